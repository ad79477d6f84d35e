// Test main of the form folders: a QApplication on Qt's offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

namespace ecr::test {
void InitProcessTempRoot();
void RemoveProcessTempRoot();
} // namespace ecr::test

int main(int argc, char** argv) {
    ecr::test::InitProcessTempRoot();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    int rc = RUN_ALL_TESTS();
    ecr::test::RemoveProcessTempRoot();
    return rc;
}
