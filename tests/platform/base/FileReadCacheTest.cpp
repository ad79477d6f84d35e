// A file's reading kept while the file stays as it was: any change of the file
// (in place, replaced, removed) is read anew, and so is a file changed just now.
#include "platform/base/FileReadCache.h"
#include "platform/base/ProcessCaches.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <vector>

using namespace ecr;
namespace fs = std::filesystem;

namespace {

long long tenSecondsAhead() {
    return RealtimeNanoseconds() + 10'000'000'000LL;
}

class FileReadCacheTest : public ecr::test::TempEnvTest {
protected:
    // Reads the file through the cache, counting the readings made.
    std::string get(TFileReadCache<std::string>& cache, const fs::path& file) {
        return *cache.Get(file, [&](std::string& text) {
            ++readings;
            text = ecr::test::ReadFileBytes(file);
        });
    }
    int readings = 0;
};

TEST_F(FileReadCacheTest, AFileIsReadAgainOnceItChanged) {
    enum Change { None, SameSizeInPlace, OtherSize, ReplacedSameSizeAndTimes, Removed };
    struct Case {
        const char* name;
        Change change;
        std::string second; // the second reading's text
        int readings;
    };
    const std::vector<Case> cases = {
        {"unchanged: read once", None, "first", 1},
        {"rewritten in place, same size", SameSizeInPlace, "other", 2},
        {"rewritten with another size", OtherSize, "longer text", 2},
        {"replaced by another file of the same size and times", ReplacedSameSizeAndTimes, "other", 2},
        {"removed", Removed, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readings = 0;
        TFileReadCache<std::string> cache;
        cache.now = &tenSecondsAhead; // every file settled
        const fs::path file = root / "settings.ini";
        ecr::test::WriteFileBytes(file, "first");
        // Written an hour ago, as a settled file was.
        const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        EXPECT_EQ(get(cache, file), "first");
        switch (c.change) {
        case None:
            break;
        case SameSizeInPlace:
            ecr::test::WriteFileBytes(file, "other");
            break;
        case OtherSize:
            ecr::test::WriteFileBytes(file, "longer text");
            break;
        case ReplacedSameSizeAndTimes: {
            const fs::path other = root / "other.ini";
            ecr::test::WriteFileBytes(other, "other");
            ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
            fs::rename(other, file);
            break;
        }
        case Removed:
            fs::remove(file);
            break;
        }
        EXPECT_EQ(get(cache, file), c.second);
        EXPECT_EQ(readings, c.readings);
    }
}

// A file changed within the last two seconds is read at every use: a second change
// in the same tick of the file system's clock would leave its times alone.
TEST_F(FileReadCacheTest, AFileChangedJustNowIsReadAtEveryUse) {
    TFileReadCache<std::string> cache;
    const fs::path file = root / "settings.ini";
    ecr::test::WriteFileBytes(file, "first");
    EXPECT_EQ(get(cache, file), "first");
    EXPECT_EQ(get(cache, file), "first");
    EXPECT_EQ(readings, 2);
}

// ClearProcessCaches empties every cache alive (a test's engine fixture starts from nothing
// read), and a cache that ended is no longer asked.
TEST_F(FileReadCacheTest, ClearingTheProcessCachesReadsEveryFileAgain) {
    const fs::path file = root / "settings.ini";
    ecr::test::WriteFileBytes(file, "first");
    {
        TFileReadCache<std::string> ended;
        ended.now = &tenSecondsAhead;
        get(ended, file);
    }
    readings = 0;
    TFileReadCache<std::string> a, b;
    a.now = b.now = &tenSecondsAhead; // the file settled
    get(a, file);
    get(b, file);
    get(a, file);
    EXPECT_EQ(readings, 2);
    ClearProcessCaches();
    get(a, file);
    get(b, file);
    EXPECT_EQ(readings, 4);
}

} // namespace
