#pragma once
#include "platform/ui/FormRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tEcr;
class tEcrFnct;
class tEcrPrg;
class tEcrRpt;
class TTable;
class TDataSource;

// What the register framework hands to the forms it opens by class name
// through the form registry (the forms come from the forms libraries).

// Option dialogs (the programming table's or report's option form): the
// function whose options the dialog edits is its owner.
class TEcrFnctFormContext : public ui::FormContext {
public:
    explicit TEcrFnctFormContext(tEcrFnct* function) : Function(function) {}
    tEcrFnct* Function;
};

// A programming table's maintenance form: the program, its open table and the
// data source the form's controls bind to.
class TEcrPrgMntContext : public ui::FormContext {
public:
    tEcrPrg* Prg = nullptr;
    TTable* Table = nullptr;
    TDataSource* Source = nullptr;
};

// A report's printout: the report (its owner), the poll to show and whether to
// preview (else print). The printout opens the table of all polls and its own
// report table, finds the poll and shows "No Data Available" when it has no rows.
class TEcrRptPrintContext : public ui::FormContext {
public:
    tEcrRpt* Rpt = nullptr;
    int PollId = 0;
    bool Preview = true;
};

// The model selection "TfmEcrGet": the caption, the candidates (text and model
// object, in the order given; the dialog's list sorts them by text) and the
// caller's variable. A click calls GetModel(*Model) on the chosen object and
// closes the dialog with OK.
class TEcrGetContext : public ui::FormContext {
public:
    std::string Caption;
    std::vector<std::pair<std::string, tEcr*>> Items;
    tEcr** Model = nullptr;
};

// Creates a framework form by class name; a class no forms library registered
// raises ui::EClassNotFound naming the form. A non-empty caption becomes the
// form's window title.
std::unique_ptr<ui::FormHandle> CreateEcrForm(const std::string& className, ui::FormContext* context,
                                              const std::string& caption = {});

// Views the logic shows while it works; the forms library installs the
// factories ("Save Progress", "Database Message"). Without a factory nothing is shown.
class TProgressView {
public:
    virtual ~TProgressView() = default;
    virtual void SetPercent(int percent) = 0;
};
class TWaitView {
public:
    virtual ~TWaitView() = default;
};
using TSaveProgressFactory = std::function<std::unique_ptr<TProgressView>(tEcrFnct& owner)>;
using TWaitMessageFactory = std::function<std::unique_ptr<TWaitView>(const std::string& text)>;
TSaveProgressFactory SetSaveProgressFactory(TSaveProgressFactory factory);
TWaitMessageFactory SetWaitMessageFactory(TWaitMessageFactory factory);
// The shown view, or null when no factory is installed.
std::unique_ptr<TProgressView> ShowSaveProgress(tEcrFnct& owner);
std::unique_ptr<TWaitView> ShowWaitMessage(const std::string& text);

// Lets the application process its pending events (the transfer loops call it between blocks).
// A yield inside another yield returns at once: the events it would run are already being
// run by the outer one, and running them again here would stack every port's handlers on
// one another, each waiting for all that came after it. Waits that must see an event
// (a flag set by a later message) run their own loop instead.
void ProcessMessages();

} // namespace ecr
