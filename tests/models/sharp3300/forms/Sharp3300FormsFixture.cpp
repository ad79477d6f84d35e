/*
 * Registers the forms, then builds the model whose program tables the tests bind a form to, one at
 * a time.
 */
#include "tests/models/sharp3300/forms/Sharp3300FormsFixture.h"

#include "core/forms/MntForms.h"
#include "core/framework/EcrForms.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"

namespace ecr::test {

void Sharp3300FormsFixture::SetUp() {
    Sharp3300Test::SetUp();
    RegisterMntForms();
    RegisterSharp3300Forms();
    model = std::make_unique<tEcrSharp33002A>();
}

void Sharp3300FormsFixture::TearDown() {
    // The form is bound to the source, so it goes first; the model goes last because the programs
    // belong to it.
    handle.reset();
    source.reset();
    model.reset();
    Sharp3300Test::TearDown();
}

QObject* Sharp3300FormsFixture::CreateBoundForm(const std::string& formName) {
    TEcrPrgMntContext context;
    context.Prg = prg;
    context.Table = table;
    context.Source = source.get();
    handle = ui::FormRegistry::Instance().Create(formName, &context, nullptr);
    return handle->Object();
}

} // namespace ecr::test
