#include "core/forms/FuncKeys.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ecr;

namespace {

TEST(FunctionKeyTest, NewComponentIsEmpty) {
    TFunctionKey key;
    EXPECT_EQ(key.Title, "");
    EXPECT_EQ(key.KeyNumber, 0);
    EXPECT_EQ(key.Pattern, 0);
    EXPECT_EQ(key.Tag, 0);
    EXPECT_NO_THROW(key.DoMaintain()); // no handler: nothing happens
}

TEST(FunctionKeyTest, MaintainHandsTheComponentToItsHandler) {
    // A data module's keys share one handler that tells them apart by Sender.
    std::vector<TFunctionKey*> seen;
    TMaintainEvent handler = [&](TFunctionKey* sender) { seen.push_back(sender); };
    TFunctionKey percent("%2", 2), tip("Tip", 55);
    percent.OnMaintain = handler;
    tip.OnMaintain = handler;
    tip.DoMaintain();
    percent.DoMaintain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]->KeyNumber, 55);
    EXPECT_EQ(seen[1], &percent);
}

} // namespace
