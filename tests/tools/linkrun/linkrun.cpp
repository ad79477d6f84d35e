// linkrun: runs one link transfer against a device (a pseudo-terminal of the
// register simulator, or a register on a serial cable), prints the progress
// lines as they come and exits 0 when the transfer ended done, 1 otherwise.
//
//   linkrun --device PATH [--baud N] [--model CLASS] [--machine N]
//           [--data DIR] [--engine DIR] [--hex] [--trace] [--block-ms N] [--timeout S]
//           ( --receive CLASS | --send CLASS | --report CLASS [--opt I=V]... )
//   linkrun --list [--model CLASS]
//
// --receive, --send and --report hand an action for the model's table or report
// of that class to the link (DoActn), as a session does. --model takes every
// register model class of the build and its ROM versions (tEcrSharp750RAC1B,
// tEcrSharp33002A, ...); linkrun_testmodel, the same program, takes the small
// tEcrSharpLinkModel (SharpTestModel.h) instead, whose tables carry some of the
// real models' class names. --data names the data folder the model's tables
// live in. --list names the model classes, or with --model the model's tables
// and reports.
#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/CommGuard.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "polling/Actn.h"
#include "polling/CommSharp.h"
#include "polling/PollSessionEvent.h"
#include "polling/PollingLibrary.h"
#include "polling/ProgressLines.h"
#ifdef LINKRUN_TEST_MODEL
#include "tests/tools/linkrun/SharpTestModel.h"
#else
#include "tests/tools/linkrun/BuiltModels.h"
#endif

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ecr;

namespace {

// The defaults are what a run uses when an option is left out. Parse fills the fields and checks
// only that a device and a transfer are named; whether the model and the class exist is found out
// later.
struct Options {
    std::string device;
    int baud = 9600;
    // This default also means "no model named" to --list, which then prints the model classes
    // instead of one model's tables.
    std::string model = "tEcrSharp";
    long machine = 1;
    std::string data, engine;
    bool hex = false, trace = false, list = false;
    // 0 leaves the link's own block time in place.
    int blockMs = 0;
    int timeoutS = 600;
    // The option's name without its dashes; MakeAction and the end of main compare it as text.
    std::string kind; // receive, send, report
    std::string what;
    // Option number to value. A number given twice keeps its last value.
    std::map<int, int> opts;
};

// Returns 2 for main to pass on as the exit status, so a wrong command line can be told from a
// transfer that did not succeed, which gives 1.
int Usage(const std::string& why) {
    std::cerr << "linkrun: " << why << "\n"
              << "usage: linkrun --device PATH [--baud N] [--model CLASS] [--machine N] [--data DIR]\n"
                 "               [--engine DIR] [--hex] [--trace] [--block-ms N] [--timeout S]\n"
                 "               (--receive CLASS | --send CLASS | --report CLASS [--opt I=V]...)\n"
                 "       linkrun --list [--model CLASS]\n";
    return 2;
}

// On false, `why` holds the reason. The final check relies on `why` being empty when the call
// begins.
bool Parse(int argc, char** argv, Options& o, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves `i` past it, so the loop does not read the value
        // as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                why = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        // The three switches without a value have to be tested before value(v) runs, because
        // everything after that point consumes an argument. An unknown name standing last is
        // therefore reported as lacking a value.
        if (a == "--hex")
            o.hex = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--list")
            o.list = true;
        else if (!value(v))
            return false;
        else if (a == "--device")
            o.device = v;
        else if (a == "--baud")
            o.baud = std::atoi(v.c_str());
        else if (a == "--model")
            o.model = v;
        else if (a == "--machine")
            o.machine = std::atol(v.c_str());
        else if (a == "--data")
            o.data = v;
        else if (a == "--engine")
            o.engine = v;
        else if (a == "--block-ms")
            o.blockMs = std::atoi(v.c_str());
        else if (a == "--timeout")
            o.timeoutS = std::atoi(v.c_str());
        else if (a == "--opt") {
            // "5=0" splits at position 1 and sets option 5 to 0.
            const std::size_t eq = v.find('=');
            if (eq == std::string::npos) {
                why = "--opt takes I=V";
                return false;
            }
            o.opts[std::atoi(v.substr(0, eq).c_str())] = std::atoi(v.substr(eq + 1).c_str());
        } else if (a == "--receive" || a == "--send" || a == "--report") {
            // A second transfer is refused even when it repeats the first, since one run holds a
            // single action and a single result.
            if (!o.kind.empty()) {
                why = "one transfer at a time";
                return false;
            }
            o.kind = a.substr(2);
            o.what = v;
        } else {
            why = "unknown argument " + a;
            return false;
        }
    }
    // A listing opens no port, so it needs neither device nor transfer.
    if (o.list)
        return true;
    if (o.device.empty())
        why = "--device is required";
    else if (o.kind.empty())
        why = "name a transfer (--receive, --send or --report)";
    return why.empty();
}

// Stands in for the session owner: takes the link's WM_POLLSESSION.
class SessionSink : public QObject {
public:
    // -1 means that no end has been reported yet; main tests for it before waiting and again for
    // the result.
    int message = -1;
    QEventLoop loop;

protected:
    // Only the session event is taken here. Others go to QObject, which needs them for its own
    // work, such as deferred deletion.
    bool event(QEvent* e) override {
        if (e->type() != PollSessionEventType())
            return QObject::event(e);
        message = static_cast<TPollSessionEvent*>(e)->Message();
        // A quit before exec() is lost, because exec() starts afresh. That is why main looks at
        // `message` before it enters the loop.
        loop.quit();
        return true;
    }
};

// Two digits a byte with spaces between: the bytes 02 and 9A give "02 9A", and an empty string
// gives an empty one.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        if (!out.empty())
            out += ' ';
        // Without the cast, a byte above 7F could be negative where char is signed and index
        // outside the digits.
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

void PrintWorkFile(int slot) {
    TWorkFile file(WorkFilePath(slot));
    if (!file.Exists()) {
        std::cout << "no work file\n";
        return;
    }
    // Reset has to come before the first ReadBlock. The count is only printed; the loop below runs
    // until ReadBlock returns false.
    const int32_t count = file.Reset();
    std::cout << "work file: " << count << " blocks\n";
    std::string block;
    for (int n = 1; file.ReadBlock(block); ++n)
        std::cout << "block " << n << " (" << block.size() << "): " << Hex(block) << "\n";
}

// A polled report: its row of all polls and the number of report rows of that poll.
void PrintStoredPoll(tEcrRpt& rpt) {
    if (rpt.PollId == 0) {
        std::cout << "no poll stored\n";
        return;
    }
    // This table belongs to the shared data module, so it is opened for the report's database here
    // and closed again before the report's own table is read.
    TTable& polls = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(rpt.DataBaseName(), rpt.TableType());
    // Locate also moves to the row it finds, so the fields printed next are those of this poll.
    if (polls.Locate("Poll Id", {TVariant(rpt.PollId)}))
        std::cout << "all polls: Poll Id " << rpt.PollId << ", Poll Type "
                  << polls.FieldByName("Poll Type").AsString() << ", Polled Area "
                  << polls.FieldByName("Polled Area").AsString() << "\n";
    else
        std::cout << "all polls: no row for Poll Id " << rpt.PollId << "\n";
    polls.Close();
    TTable table;
    rpt.OpenRptTable(table);
    int rows = 0;
    // The table may hold rows of other polls, so all are read and each match adds 1: ids 4, 5, 5
    // with PollId 5 give 2.
    for (table.First(); !table.Eof(); table.Next())
        rows += table.FieldByName("Poll Id").AsInteger() == rpt.PollId;
    table.Close();
    std::cout << "report rows: " << rows << "\n";
}

// Each word brings its own leading space, so the result can follow the quoted name directly and is
// empty for a table with neither ability.
std::string Caps(const tEcrPrg& prg) {
    const tEcrPrgCapSet caps = prg.PrgCapSet();
    std::string out;
    if (caps.Contains(EcrPrgReceive))
        out += " receive";
    if (caps.Contains(EcrPrgSend))
        out += " send";
    return out;
}

// The model classes, or the model's tables and reports: class, name and what the link does with it.
int List(const Options& o, const std::string& modelClass) {
    if (modelClass.empty()) {
#ifdef LINKRUN_TEST_MODEL
        std::cout << "tEcrSharpLinkModel\n";
#else
        for (const std::string& cls : test::PollableModelClasses())
            std::cout << cls << "\n";
#endif
        return 0;
    }
    // An unknown name and a class that is no register model both end as a null `model` and share
    // one message. `obj` keeps ownership while the lists are printed.
    TClassRef cls = FindStreamableClass(modelClass);
    std::unique_ptr<TObject> obj = cls ? cls->CreateInstance() : nullptr;
    auto* model = dynamic_cast<tEcr*>(obj.get());
    if (!model)
        return Usage("no register model class " + modelClass);
    // Tables and reports are numbered from 1.
    for (int i = 1; i <= model->PrgCount(); ++i) {
        const tEcrPrg& prg = *model->Prg(i);
        std::cout << "table  " << prg.ClassName() << "  \"" << prg.PrgName() << "\"" << Caps(prg) << "\n";
    }
    for (int i = 1; i <= model->RptCount(); ++i) {
        const tEcrRpt& rpt = *model->Rpt(i);
        std::cout << "report " << rpt.ClassName() << "  \"" << rpt.RptName() << "\"\n";
    }
    (void)o;
    return 0;
}

// Builds the action from the machine's own model, so the machine must already have one. Null means
// that the model lacks the class, with the reason in `why`.
std::unique_ptr<tActn> MakeAction(const Options& o, tMachine& machine, std::string& why) {
    tEcr& ecr = *machine.FEcr();
    if (o.kind == "report") {
        tEcrRpt* rpt = ecr.FindRptByClass(o.what);
        if (!rpt) {
            why = "the model has no report of class " + o.what;
            return nullptr;
        }
        auto a = std::make_unique<tActnRpt>(&machine, ecr);
        // The object has to be set first, because the options are then written through the
        // action's Rpt().
        a->SetActnObj(*rpt);
        for (const auto& [i, v] : o.opts)
            a->Rpt()->SetOpt(i, v);
        return a;
    }
    tEcrPrg* prg = ecr.FindPrgByClass(o.what);
    if (!prg) {
        why = "the model has no programming table of class " + o.what;
        return nullptr;
    }
    std::unique_ptr<tActnPrg> a;
    // Parse lets through only three kinds and reports are handled above, so the else branch is a
    // receive.
    if (o.kind == "send")
        a = std::make_unique<tActnPrgSnd>(&machine, ecr);
    else
        a = std::make_unique<tActnPrgRec>(&machine, ecr);
    a->SetActnObj(*prg);
    for (const auto& [i, v] : o.opts)
        a->Prg()->SetOpt(i, v);
    return a;
}

} // namespace

// The order matters: classes are registered before the model is created by name, the machine has
// its model before it is asked for a link, and the link is set up before it gets the action. The
// end comes back as an event to SessionSink.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    std::string why;
    if (!Parse(argc, argv, o, why))
        return Usage(why);
    // Set before the registrations and any database use, so that whatever reads the variable later
    // finds this folder. The 1 replaces a value already in the environment.
    if (!o.engine.empty())
        setenv("ECRPOLL_ENGINE_DIR", o.engine.c_str(), 1);
    RegisterPollingLibrary();
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    // The small test model names some of its tables as the real models do: one
    // program holds it (linkrun_testmodel), the other the build's models.
#ifdef LINKRUN_TEST_MODEL
    test::RegisterSharpLinkTestModel();
#else
    test::RegisterBuiltModels();
#endif
    if (o.list)
        return List(o, o.model == "tEcrSharp" ? std::string() : o.model);
    // Rethrowing is the way to get at the text of an exception held by pointer. The handler only
    // prints; the run still ends by the session's message or the time-out.
    SetCommExceptionHandler([](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::cout << "\nerror: " << x.what() << std::endl;
        }
    });

    try {
        if (!o.data.empty())
            Session().AddStandardAlias(GetDataAlias(), o.data);

        TClassRef cls = FindStreamableClass(o.model);
        std::unique_ptr<TObject> obj = cls ? cls->CreateInstance() : nullptr;
        // For a moment two pointers own the same object. If the cast fails, `model` is null and
        // `obj` alone frees it; if it succeeds, the release below leaves `model` as the only
        // owner. An early return between the two that skipped the release would free it twice.
        std::unique_ptr<tEcr> model(dynamic_cast<tEcr*>(obj.get()));
        if (!model)
            return Usage("no register model class " + o.model);
        obj.release();

        tMachine machine;
        machine.MachineId = "linkrun";
        machine.CommPort = o.device;
        machine.BaudRate = o.baud;
        machine.MachineNumber = static_cast<int32_t>(o.machine);
        machine.SetEcr(std::move(model));

        SessionSink session;
        TProgressLineList memo;
        // Appended text continues the current line and other text starts a new one. No newline
        // follows, hence the flush here and the leading newline in the later messages.
        memo.OnChange = [](const std::string& text, bool appended) {
            std::cout << (appended ? "" : "\n") << text << std::flush;
        };

        TComPort port;
        port.setDeviceName(o.device);
        TdmCommBase* module = machine.FEcr()->NewCommModule(&session);
        // A Sharp model that supplies no link of its own still gets the standard one. The cast
        // below then turns away a link of another kind.
        if (!module)
            if (auto* sharp = dynamic_cast<tEcrSharp*>(machine.FEcr()))
                module = NewSharpCommModule(*sharp, &session);
        TdmCommSharp* link = dynamic_cast<TdmCommSharp*>(module);
        if (!link)
            return Usage("the model " + o.model + " has no Sharp link");
        // Times and trace are set before Create and DoActn, so they hold from the first step.
        if (o.blockMs > 0)
            link->Times().blockMs = o.blockMs;
        if (o.trace)
            link->OnTrace = [](const std::string& t) { std::cout << "\n  trace: " << t << std::flush; };
        link->Create(&session, &machine, &port, 1, &session, &memo);
        port.Open();

        std::unique_ptr<tActn> action = MakeAction(o, machine, why);
        if (!action)
            return Usage(why);
        link->DoActn(*action);
        QCoreApplication::processEvents();
        // No message and no steps means that DoActn started nothing. Without this test the run
        // would sit idle until the time-out.
        if (session.message < 0 && link->Steps().Empty()) {
            std::cout << "\nlinkrun: this link has no transfer for a " << o.kind << " yet" << std::endl;
            return 1;
        }
        if (session.message < 0) {
            // The loop is the timer's context object, so the callback cannot run once the loop is
            // gone. After a time-out `message` is still -1, which prints "none" and exits with 1.
            QTimer::singleShot(o.timeoutS * 1000, &session.loop, [&] {
                std::cout << "\nlinkrun: no end after " << o.timeoutS << " s" << std::endl;
                session.loop.quit();
            });
            session.loop.exec();
        }
        // After a time-out the transfer may still be under way, so the link is stopped before its
        // port is closed.
        link->StopAll();
        port.Close();
        std::cout << "\nresult: " << (session.message >= 0 ? MpMessageName(session.message) : "none")
                  << std::endl;
        // Printed whatever the result, so the blocks of a failed transfer can be looked at too.
        if (o.hex)
            PrintWorkFile(1);
        // Any reported end will do, not just success: PrintStoredPoll itself tells whether a poll
        // was stored.
        if (o.kind == "report" && session.message >= 0)
            if (tEcrRpt* rpt = machine.FEcr()->FindRptByClass(o.what))
                PrintStoredPoll(*rpt);
        return session.message == MpmSuccessfull ? 0 : 1;
    } catch (const std::exception& e) {
        // Catches what is thrown during set-up or directly by the calls above.
        std::cout << "\nlinkrun: " << e.what() << std::endl;
        return 1;
    }
}
