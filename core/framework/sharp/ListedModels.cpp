/*
 * Supplies the behaviour of the Sharp models that can be selected but have no link. Each
 * constructor builds the model's lists from its declaration, which RegisterListedModels sets up
 * with one placeholder table and one report. The placeholder tables send maintenance and transfers
 * to the two functions at the top, which show a message or throw.
 */
#include "core/framework/sharp/ListedModels.h"

#include "platform/base/Messages.h"

namespace ecr {

void PlaceholderMaintain() {
    ShowMessage("Not Implemented");
}

void PlaceholderTransfer(const tEcrPrg& prg) {
    // A table without an owner is described simply as "register"; one owned by a 570 reads "Sharp
    // 570".
    const std::string model =
        prg.Owner() ? prg.Owner()->MfgName() + " " + prg.Owner()->ModelName() : "register";
    throw EPrgTransferError("The " + model + " has no link: its table " + prg.PrgName() +
                            " cannot be sent or received");
}

// Each constructor passes its own class, the same one RegisterListedModels declares.
tEcrSharp460::tEcrSharp460() {
    CreateDeclaredFunctions(ClassOf<tEcrSharp460>());
}
tEcrSharp470::tEcrSharp470() {
    CreateDeclaredFunctions(ClassOf<tEcrSharp470>());
}
tEcrSharp570::tEcrSharp570() {
    CreateDeclaredFunctions(ClassOf<tEcrSharp570>());
}
tEcrSharp610::tEcrSharp610() {
    CreateDeclaredFunctions(ClassOf<tEcrSharp610>());
}

void RegisterListedModels() {
    TEcrModelTable table;
    // The second class of each pair is the C++ base, and each base stands ahead of the class
    // derived from it.
    table.prgs = {
        EcrClass<tEcrPrgSharp460, tEcrPrg>(),      EcrClass<tEcrPrgSharp460PLU, tEcrPrgSharp460>(),
        EcrClass<tEcrPrgSharp470, tEcrPrg>(),      EcrClass<tEcrPrgSharp470PLU, tEcrPrgSharp470>(),
        EcrClass<tEcrPrgSharp570, tEcrPrgSharp>(), EcrClass<tEcrPrgSharp570PLU, tEcrPrgSharp570>(),
        EcrClass<tEcrPrgSharp610, tEcrPrgSharp>(), EcrClass<tEcrPrgSharp610PLU, tEcrPrgSharp610>(),
    };
    table.rpts = {
        EcrClass<tEcrRptSharp460, tEcrRpt>(),
        EcrClass<tEcrRptSharp470, tEcrRpt>(),
        EcrClass<tEcrRptSharp610, tEcrRptSharp>(),
    };
    // Just the PLU table goes into a model's list; its plain base class is registered but not
    // listed.
    auto model = [](TEcrClassDecl cls, TClassRef prg, TClassRef rpt) {
        TEcrModelDecl m;
        m.model = cls;
        m.prgs = {prg};
        m.rpts = {rpt};
        return m;
    };
    table.models = {
        model(EcrClass<tEcrSharp460, tEcrSharp>(), ClassOf<tEcrPrgSharp460PLU>(), ClassOf<tEcrRptSharp460>()),
        model(EcrClass<tEcrSharp470, tEcrSharp>(), ClassOf<tEcrPrgSharp470PLU>(), ClassOf<tEcrRptSharp470>()),
        model(EcrClass<tEcrSharp570, tEcrSharp>(), ClassOf<tEcrPrgSharp570PLU>(), ClassOf<tEcrRptSharp>()),
        model(EcrClass<tEcrSharp610, tEcrSharp>(), ClassOf<tEcrPrgSharp610PLU>(), ClassOf<tEcrRptSharp610>()),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
