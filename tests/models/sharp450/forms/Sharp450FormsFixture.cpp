/*
 * Registers the forms for the 450 maintenance tests and takes down whatever form a test left open.
 */
#include "tests/models/sharp450/forms/Sharp450FormsFixture.h"

#include "core/forms/MntForms.h"
#include "models/sharp450/forms/Sharp450Forms.h"

namespace ecr::test {

void Sharp450FormsTest::SetUp() {
    Sharp450Test::SetUp();
    RegisterMntForms();
    RegisterSharp450Forms();
}

void Sharp450FormsTest::TearDown() {
    // The guarded pointer is null once a test has deleted the form itself, and deleting null does
    // nothing.
    delete form.data();
    source.reset();
    Sharp450Test::TearDown();
}

} // namespace ecr::test
