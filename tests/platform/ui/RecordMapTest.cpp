// The grid's flat record map against a standard map, through long runs of
// sets, lookups and erases over crowded keys (runs that wrap round the table,
// erases inside runs), and through growth and clearing.
#include "platform/ui/RecordMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <unordered_map>

namespace ecr::ui {
namespace {

// Each random step goes to both maps; the results of Set and Erase, the size and the lookups must
// agree, so the standard map defines the right answer.
TEST(RecordMap, AgreesWithAStandardMapThroughSetsAndErases) {
    struct Case {
        const char* what;
        std::int64_t span; // ids drawn from [-span / 4, span)
        int steps;
        int erasePercent;
    };
    const Case cases[] = {
        {"few ids, many erases: long runs that wrap", 40, 20000, 45},
        {"ids apart, growing", 1000000, 20000, 10},
        {"dense ids as rowids are", 5000, 30000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixed seed repeats the same steps on each run with the same standard library, so a
        // step number in a failure message can be reached again.
        std::mt19937_64 random(7);
        std::uniform_int_distribution<std::int64_t> ids(-c.span / 4, c.span - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        TRecordMap map;
        std::unordered_map<std::int64_t, int> want;
        for (int step = 0; step < c.steps; ++step) {
            const std::int64_t id = ids(random);
            if (percent(random) < c.erasePercent) {
                ASSERT_EQ(map.Erase(id), want.erase(id) > 0) << "step " << step;
            } else {
                // Set reports whether the id was new, so this must compare before want[id] is
                // assigned; afterwards count(id) would be 1.
                ASSERT_EQ(map.Set(id, step), want.count(id) == 0) << "step " << step;
                want[id] = step;
            }
            ASSERT_EQ(map.Size(), want.size());
            if (step % 97 == 0) {
                // The window holds absent ids too, for which Find gives -1. A span of 40 checks
                // -10 to 39, a span of 1000000 checks -50 to 199.
                for (std::int64_t k = std::max<std::int64_t>(-c.span / 4, -50);
                     k < std::min<std::int64_t>(c.span, 200); ++k) {
                    // The count comes first so that want[k] is not evaluated for an absent id,
                    // which would insert it and upset the size comparison.
                    ASSERT_EQ(map.Find(k), want.count(k) ? want[k] : -1) << "id " << k << " at step " << step;
                }
            }
        }
        for (const auto& [id, value] : want) {
            ASSERT_TRUE(map.Contains(id));
            ASSERT_EQ(*map.Slot(id), value);
        }
        map.Clear();
        EXPECT_EQ(map.Size(), 0u);
        EXPECT_EQ(map.Find(want.empty() ? 1 : want.begin()->first), -1);
        EXPECT_TRUE(map.Set(3, 1));
        EXPECT_EQ(map.Find(3), 1);
    }
}

TEST(RecordMap, AnEmptyMapFindsNothingAndReservesRoomUpFront) {
    TRecordMap map;
    EXPECT_EQ(map.Find(0), -1);
    EXPECT_EQ(map.Find(5, -7), -7);
    EXPECT_FALSE(map.Erase(5));
    EXPECT_EQ(map.Slot(5), nullptr);
    map.Reserve(1000);
    int* first = nullptr;
    for (int i = 0; i < 1000; ++i) {
        map.Set(std::numeric_limits<std::int64_t>::max() - i, i);
        if (i == 0)
            first = map.Slot(std::numeric_limits<std::int64_t>::max());
    }
    // An address from Slot can be kept only while the entries stay in place; equality after 1000
    // sets shows that Reserve had made the room.
    EXPECT_EQ(map.Slot(std::numeric_limits<std::int64_t>::max()), first) << "reserved: nothing moved";
    EXPECT_EQ(map.Find(std::numeric_limits<std::int64_t>::max() - 999), 999);
}

} // namespace
} // namespace ecr::ui
