#pragma once
// The engine as a test starts it, on top of a test's temporary folders.
#include "tests/support/TempEnv.h"

#include <filesystem>

namespace ecr::test {

// Empties every process-wide cache (ClearProcessCaches), closes the program and object
// databases and unloads the table-definition library; then points the engine configuration at
// the built library and the data alias ("OD_SHARP_DATA") at `dataDir`.
void StartTestEngine(const std::filesystem::path& dataDir);
// Closes the program and object databases, unloads the library and empties the caches again.
void StopTestEngine();

// A fixture on `Base` (TempEnvTest or a fixture derived from it) whose every test starts with
// the engine started on its own data folder and ends with it stopped. A derived fixture's
// TearDown does its own work first and then calls this one.
template <class Base = TempEnvTest> class EngineFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        StartTestEngine(this->dataDir);
    }
    void TearDown() override {
        StopTestEngine();
        Base::TearDown();
    }
};

using EngineTest = EngineFixture<>;

} // namespace ecr::test
