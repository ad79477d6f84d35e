// Test main of the logic folders: a QCoreApplication for timers and posted events.
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace ecr::test {
void InitProcessTempRoot();
void RemoveProcessTempRoot();
} // namespace ecr::test

int main(int argc, char** argv) {
    ecr::test::InitProcessTempRoot();
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    int rc = RUN_ALL_TESTS();
    ecr::test::RemoveProcessTempRoot();
    return rc;
}
