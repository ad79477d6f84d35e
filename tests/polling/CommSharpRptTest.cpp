// The Sharp link's report poll end to end against the register simulator (the
// report into its table and a row of all polls, the consolidation, the remote
// job and a decode error), and the report, remote-job and consolidation commands
// as a table of cases.
#include "tests/polling/LinkFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFileOps.h"
#include "platform/settings/StRegIni.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/linkrun/SharpTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace ecr;
using namespace ecr::test;
using ecr::sim::SharpSim;

namespace ecr::test::rptcmd {

// A Sharp model whose name and pattern length a case chooses.
class tEcrRptCmdModel : public tEcrSharp {
public:
    std::string name = "750";
    int ptrn = 12;
    std::string ModelName() const override { return name; }
    std::int16_t PtrnStrLen() const override { return static_cast<std::int16_t>(ptrn); }
    // The inline registers and the 550's inline option, as the named model keeps them.
    std::string InlinePresetClass() const override {
        return name == "550"                    ? "tEcrPrgSharp550InlinePreset"
               : name == "600" || name == "700" ? "tEcrPrgSharp600InlinePreset"
                                                : "tEcrPrgSharp750InlinePreset";
    }
    // Inline operation is an option of the 550 alone, read afresh from the table on each call, so
    // a test can change row 902 between two commands. Another model, a 550 without the options
    // program, a table without row 902 or a "Param 1" other than 1 all answer false.
    bool ReportInline() override {
        tEcrPrg* options = name == "550" ? FindPrgByClass("tEcrPrgSharp550SModeOptions") : nullptr;
        if (!options)
            return false;
        TTable& t = options->OpenPrgTable();
        // The row must be found first: the && keeps "Param 1" from being read when Locate fails.
        const bool on = t.Locate("Number", {902}) && t.FieldByName("Param 1").AsInteger() == 1;
        t.Close();
        return on;
    }
    // The report command fields, as the named model answers them.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        // The 600 and 700 share everything but the closing 07 or 08 of the two tails. The T-LOG
        // rows of the case table show the difference: 5999////07/ for the 600 and 5999////08/ for
        // the 700, while the 750 ends at 5999/.
        if (name == "600" || name == "700") {
            codes.registers31 = true;
            codes.resetFieldsFromReport = true;
            codes.tlogResetTail = name == "600" ? "///07/" : "///08/";
            codes.broadcastTail = name == "600" ? "////07/" : "////08/";
            codes.consldtRange = "000000000001-999999999999";
            codes.consldtTable = "07";
            codes.consldtPluTable = "07";
        } else if (name == "550") {
            // The consolidation code of a 550 starts with 0 where a 750 has 1, and its report
            // number is raised by 5. With all registers and job code "10" that makes 0115, against
            // 1110 without these two settings.
            codes.consldtSelection = "0";
            codes.codePlus5 = true;
            codes.consldtRange = "0001-9999";
        } else if (name == "750" || name == "770") {
            codes.consldtRange = "000001-999999";
        } else if (name == "410" || name == "420" || name == "450") {
            // These models get a remote job without the register list. With registers 1 and 3
            // selected and job code "07" the 410 sends 1107/ where the 750 sends 1107///R1,R3/.
            codes.resetListsRegisters = false;
        }
        return codes;
    }
    // A report named here keeps the range of its area even after a consolidation. With all
    // registers selected, PLU/UPC on a 600 asks for 110000000000, where a 750 daily report asks
    // for 101000000000.
    bool RptRangeByArea(const tEcrRpt& rpt) const override {
        return (name == "600" || name == "700") && (rpt.RptName() == "PLU/UPC" || rpt.RptName() == "Server");
    }
    // The range of this report starts with 0 instead of 1: with all registers the 770 PLU asks for
    // 001000000000, and the 750 daily report for 101000000000.
    bool RptRangeFromZero(const tEcrRpt& rpt) const override {
        return name == "770" && rpt.RptName() == "PLU";
    }
    // Gives the leading digit of the remote-job code where the model departs from the usual rule;
    // an empty string leaves that rule in force. The 550 answers 0 even when all registers are
    // selected, hence 0110 for job code "10".
    std::string RptResetSelection(tEcrRpt& rpt) const override {
        if (name == "550")
            return "0";
        if (name != "770" || rpt.RptName() != "Server")
            return {};
        // The digit is the reverse of the usual one: a stand-alone selection (option 7 at 0) gives
        // 1, so job code "05" becomes 1105. The digit must be taken before the next line
        // overwrites the option.
        const std::string digit = rpt.GetOpt(7) == 0 ? "1" : "0";
        // This changes the report itself, although the method is const for the model. A second
        // call on the same report finds 1 and answers "0", so a test that needs the first answer
        // has to set option 7 again.
        rpt.SetOpt(7, 1);
        return digit;
    }
};

// A report whose identity and codes a case chooses.
class TCmdRpt : public tEcrRptSharp {
public:
    std::string name = "Daily";
    uint8_t code = 0x01;
    std::string rje, code1, code3, code4;
    std::string GetRptName() const override { return name; }
    uint8_t RptCode() const override { return code; }
    std::string GetRjeCode() const override { return rje; }
    std::string GetCode1() const override { return code1; }
    std::string GetCode3() const override { return code3; }
    std::string GetCode4() const override { return code4; }
};
// Classes the commands single out by name, and one derived from them.
// Each answers the command fields as the report class of its name does.
class tEcrRptSharp750Srvr : public TCmdRpt {
public:
    bool RangeByArea() const override { return true; }
};
class tEcrRptSharp550PLU : public TCmdRpt {
public:
    const char* ResetRange() const override { return "0000-9999"; }
};
class tEcrRptSharp600Plu : public TCmdRpt {
public:
    void InlineResetFields(std::string&, std::string& field5) const override { field5 = "08"; }
};
// Adds nothing of its own. The PLU/UPC case uses it to show that a class derived from the 600 PLU
// report gets the same remote-job fields as its parent.
class tEcrRptSharp600PluDerived : public tEcrRptSharp600Plu {};
class tEcrRptSharp600Glu : public TCmdRpt {
public:
    // Both fields are set here, unlike in the PLU report: the range comes in as the third field
    // and the body becomes 1104//0001-9999//08/.
    void InlineResetFields(std::string& field3, std::string& field5) const override {
        field3 = "0001-9999";
        field5 = "08";
    }
};
class tEcrRptSharp750IngrdntStck : public TCmdRpt {
public:
    const char* ConsldtRange() const override { return "000001-999999"; }
};

// The 600 inline preset: "Register 1" to "Register 26", ten identifiers each.
class tEcrPrgSharp600InlinePreset : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "Inline Preset 600"; }
    uint8_t PrgCode() const override { return 0x48; }
    TTableDef TableDefinition() const override {
        TTableDef def;
        def.fields = {{"Number", pxLongInt}};
        for (int n = 1; n <= 26; ++n)
            def.fields.push_back({"Register " + std::to_string(n), pxAlpha, 60});
        def.indexes = {PrimaryIndex(1)};
        return def;
    }
};
// The 550 system-mode options: "Number", "Param 1".
class tEcrPrgSharp550SModeOptions : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "S-Mode Options"; }
    uint8_t PrgCode() const override { return 0x49; }
    TTableDef TableDefinition() const override {
        return {{}, {{"Number", pxLongInt}, {"Param 1", pxLongInt}}, {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp550InlinePreset : public tEcrPrgSharp750InlinePreset {};

// Each test's SetUp calls this, but the classes go into the process-wide registry once; the static
// flag turns later calls into no-ops. The cases find their report classes there by name, so a new
// class used in the case table has to be added to this list.
void RegisterCmdClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharpLinkTestModel();
    static const TEcrModelTable table{
        .prgs = {EcrClass<tEcrPrgSharp600InlinePreset, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharp550SModeOptions, tEcrPrgSharpLinkTbl>(),
                 EcrClass<tEcrPrgSharp550InlinePreset, tEcrPrgSharp750InlinePreset>()},
        .rpts = {EcrClass<TCmdRpt, tEcrRptSharp>(), EcrClass<tEcrRptSharp750Srvr, TCmdRpt>(),
                 EcrClass<tEcrRptSharp550PLU, TCmdRpt>(), EcrClass<tEcrRptSharp600Plu, TCmdRpt>(),
                 EcrClass<tEcrRptSharp600PluDerived, tEcrRptSharp600Plu>(),
                 EcrClass<tEcrRptSharp600Glu, TCmdRpt>(), EcrClass<tEcrRptSharp750IngrdntStck, TCmdRpt>()},
        .models = {},
    };
    RegisterEcrModels(table);
}

} // namespace ecr::test::rptcmd

namespace {

using namespace ecr::test::rptcmd;

// What the database-backed tests share: the data alias, the table library and
// the table of all polls.
template <class L> class RptDbTest : public EngineFixture<LinkTestBase<L>> {
protected:
    // The base fixture comes first because the link and the database it prepares are used by the
    // lines below. The nested-receive flag and the register names are shared by the whole process,
    // so they are reset here to keep one test's values out of the next.
    void SetUp() override {
        EngineFixture<LinkTestBase<L>>::SetUp();
        RegisterMachineUnit();
        RegisterSharpAllPolls();
        RegisterCmdClasses();
        // The base class depends on the template parameter, so its members are not found by plain
        // name; this-> is required here and in TearDown.
        this->link->Times().blockMs = 3500;
        this->link->Times().lineCheckWaitMs = 0;
        TdmCommSharp::NestedReceive = false;
        ClearSharpRegisterNames();
    }
    // The link is stopped before the model is taken away, since a running poll still uses the
    // report that the model owns. The row writer and the hooks are cleared before the all-polls
    // module they serve is freed, and the base fixture goes last.
    void TearDown() override {
        this->link->StopAll();
        this->machine.SetEcr(nullptr);
        SetAllPollsRowWriter({});
        SetEcrRptHooks({});
        FreeAllPolls();
        DoneMachineUnit();
        EngineFixture<LinkTestBase<L>>::TearDown();
    }
    // Leaves the table with exactly one row. Columns not named in the list stay blank, so an empty
    // list gives a row without any register identifiers.
    void FillPreset(tEcrPrg& prg, const std::vector<std::pair<std::string, std::string>>& fields) {
        TTable& t = prg.OpenPrgTable();
        t.EmptyTable();
        t.Append();
        // ReportInline looks for this very number, which lets the same helper fill the 550 options
        // as well as the inline presets.
        t.FieldByName("Number").SetAsInteger(902);
        for (const auto& [f, v] : fields)
            t.FieldByName(f).SetAsString(v);
        t.Post();
        t.Close();
    }
};

// ---- Commands as a table of cases -------------------------------------------------------

struct CmdCase {
    const char* what;
    std::string model;
    std::string rptClass; // empty: TCmdRpt
    std::string name;
    // Option 1 picks the second digit of the remote-job code (0 gives 1, 1 gives 2). Option 5
    // picks subcommand 30 or 31 of the remote job, option 6 at 0 asks for zero skip, and option 7
    // selects registers. Option 8, when not 0, becomes the second field of the report command.
    std::array<int, 9> opts; // Opts[0..8]
    std::string rje;
    std::string code3; // GetCode3 (GetCode1 stays empty)
    // The range patterns are padded with zeros on the right up to this length.
    int ptrn;
    // Expected frame bodies (sequence digit 0); empty: not checked.
    std::string report, remoteJob, consolidation;
};

//                       0  1  2  3  4  5  6  7  8
const std::array<int, 9> kXDailyZeroSkip{0, 0, 3, 0, 0, 0, 0, 0, 0};
// Option 6 at 1 turns the subcommand from 02 to 00 and drops the second range from the report
// command.
const std::array<int, 9> kXDailyAll{0, 0, 3, 0, 0, 0, 1, 0, 0};
// Option 1 makes the job code start with 02 and option 5 makes the subcommand 31, so job code "01"
// gives 32-31/0201/. The report range becomes 108000000000.
const std::array<int, 9> kZPeriodicAll{0, 1, 3, 0, 0, 1, 1, 1, 0};
// In option 7, bit 1 (value 2) selects all registers. The report then reads the consolidated range
// 101000000000, and the first digit of the job code becomes 1, as in 1101.
const std::array<int, 9> kAllRegisters{0, 0, 3, 0, 0, 1, 1, 2, 0};
// Register n is marked by bit n + 1 of option 7: 4 is register 1 and 16 is register 3. The preset
// names them R1 and R3, and the commands carry the list R1,R3.
const std::array<int, 9> kRegisters1And3{0, 0, 3, 0, 0, 1, 0, 4 | 16, 0};

// A body reads sequence digit, command, subcommand, then fields that each end in a slash. In
// 0/20-02/01///110000000000/010000000000/ the fields are 01, two empty ones, the range and the
// zero-skip range. In the 750 rows the zero-skip range is the range with its first digit set to 0.
// The code 1107 of a remote job is the selection digit 1, the area digit 1 and the job code 07.
const CmdCase kCmdCases[] = {
    {"750 daily, stand-alone, zero skip", "750", "", "Daily", kXDailyZeroSkip, "01", "", 12,
     "0/20-02/01//"
     "/110000000000/010000000000/",
     "0/32-30/0101/", ""},
    {"750 daily, all items", "750", "", "Daily", kXDailyAll, "01", "", 12, "0/20-00/01///110000000000/", "",
     ""},
    {"Opts[8] as the second field",
     "750",
     "",
     "Daily",
     {0, 0, 3, 0, 0, 0, 1, 0, 0x2A},
     "",
     "",
     12,
     "0/20-00/01/2A//110000000000/",
     "",
     ""},
    {"periodic Z, stand-alone", "750", "", "Daily", kZPeriodicAll, "01", "", 12, "0/20-00/01///108000000000/",
     "0/32-31/0201/", ""},
    {"all registers: consolidation first", "750", "", "Daily", kAllRegisters, "01", "", 12,
     "0/20-00/01///101000000000/", "0/32-31/1101/", "0/32-30/1101//000001-999999/"},
    {"single registers: list and zero skip", "750", "", "Daily", kRegisters1And3, "07", "", 12,
     "0/20-02/01///101000000000/001000000000/", "0/32-31/1107///R1,R3/",
     "0/32-30/1107//000001-999999/R1,R3/"},
    {"server report takes the area's range", "750", "tEcrRptSharp750Srvr", "Servers", kAllRegisters, "", "",
     12, "0/20-00/01///110000000000/", "", ""},
    {"ingredient stock consolidation", "750", "tEcrRptSharp750IngrdntStck", "PLU", kAllRegisters, "02", "",
     12, "", "", "0/32-30/1102//000001-999999/"},
    {"750 PLU consolidation without range", "750", "", "PLU", kAllRegisters, "02", "", 12, "", "",
     "0/32-30/1102/"},
    {"770 PLU ranges", "770", "", "PLU", kXDailyZeroSkip, "", "", 12,
     "0/20-02/01///001000000000/010000000000/", "", ""},
    {"770 PLU all registers", "770", "", "PLU", kAllRegisters, "", "", 12, "0/20-00/01///001000000000/", "",
     ""},
    {"770 server remote job reversed", "770", "", "Server", kXDailyZeroSkip, "05", "", 12, "",
     "0/32-30/1105/", ""},
    {"550 consolidation code plus 5", "550", "", "Daily", kAllRegisters, "10", "", 12, "", "0/32-31/0110/",
     "0/32-30/0115//0001-9999/"},
    {"550 one-digit code plus 5", "550", "", "Daily", kAllRegisters, "3", "", 12, "", "",
     "0/32-30/0108//0001-9999/"},
    {"550 PLU remote job", "550", "tEcrRptSharp550PLU", "PLU", kAllRegisters, "10", "", 12, "",
     "0/32-31/0110//0000-9999/", ""},
    {"600 PLU/UPC takes the area's range", "600", "tEcrRptSharp600PluDerived", "PLU/UPC", kAllRegisters, "04",
     "", 12, "0/20-00/01///110000000000/", "0/32-31/1104////08/", "0/32-30/1104////07/"},
    {"600 GLU remote job", "600", "tEcrRptSharp600Glu", "GLU", kAllRegisters, "04", "", 12, "",
     "0/32-31/1104//0001-9999//08/", ""},
    {"600 other report", "600", "", "Daily", kAllRegisters, "04", "", 12, "", "0/32-31/1104////07/",
     "0/32-30/1104//000000000001-999999999999//07/"},
    {"600 T-LOG fixed bodies", "600", "", "T-LOG", kZPeriodicAll, "05", "", 12, "0/20-00/88/",
     "0/31-00/5999////07/", ""},
    {"700 T-LOG fixed bodies", "700", "", "T-LOG", kZPeriodicAll, "05", "", 12, "0/20-00/88/",
     "0/31-00/5999////08/", ""},
    {"750 T-LOG fixed bodies", "750", "", "T-LOG", kZPeriodicAll, "05", "", 12, "0/20-00/88/",
     "0/31-00/5999/", ""},
    {"Key Capture fixed body", "600", "", "Key Capture", kZPeriodicAll, "", "", 12, "0/20-00/A9/", "", ""},
    {"410 remote job carries no list", "410", "", "Daily", kRegisters1And3, "07", "", 12, "", "0/32-31/1107/",
     ""},
    {"own range of 12 on a 20-character model", "750", "", "Daily", kXDailyZeroSkip, "", "123456789012", 20,
     "0/20-02/01///12345678901200000000/02345678901200000000/", "", ""},
};

class RptCommandTest : public RptDbTest<TdmCommSharp> {
protected:
    void SetUp() override {
        RptDbTest::SetUp();
        sim = std::make_unique<SharpSim>(1);
        Bind(sim->slavePath()); // the machine's model pads the patterns
    }
    // The base TearDown stops the link while the simulator still holds the other end of the line;
    // the simulator may go only after that.
    void TearDown() override {
        RptDbTest::TearDown();
        sim.reset();
    }
    std::unique_ptr<SharpSim> sim;
};

// Each case builds a new model and a new report, so options changed by one case cannot reach the
// next. The commands are compared as text and nothing is sent to the simulator.
TEST_F(RptCommandTest, CommandsByOptionsReportAndModel) {
    for (const CmdCase& c : kCmdCases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<tEcrRptCmdModel>();
        // The plain pointer is taken before the machine receives ownership, and it is valid until
        // SetEcr is called again.
        tEcrRptCmdModel* model = owned.get();
        model->name = c.model;
        model->ptrn = c.ptrn;
        machine.SetEcr(std::move(owned));
        std::unique_ptr<TObject> obj =
            FindStreamableClass(c.rptClass.empty() ? "TCmdRpt" : c.rptClass)->CreateInstance();
        auto* rpt = dynamic_cast<TCmdRpt*>(obj.get());
        ASSERT_TRUE(rpt);
        // Ownership is given up only after the cast has succeeded; if the check above fails, obj
        // still frees the object. From the next line on the model owns the report.
        obj.release();
        model->AddRpt(std::unique_ptr<tEcrRpt>(rpt));
        rpt->name = c.name;
        rpt->rje = c.rje;
        rpt->code3 = c.code3;
        for (int i = 0; i < 9; ++i)
            rpt->SetOpt(i, c.opts[static_cast<std::size_t>(i)]);
        // The 600 keeps ten identifiers in one field and needs its own preset class. The row stays
        // empty, as none of the 600 cases expects a register list.
        if (c.model == "600") {
            auto preset = std::make_unique<tEcrPrgSharp600InlinePreset>();
            tEcrPrg* p = preset.get();
            model->AddPrg(std::move(preset));
            FillPreset(*p, {});
        } else {
            auto preset = std::make_unique<tEcrPrgSharp750InlinePreset>();
            tEcrPrg* p = preset.get();
            model->AddPrg(std::move(preset));
            FillPreset(*p, {{"Register 1", "R1"}, {"Register 2", "R2"}, {"Register 3", "R3"}});
        }
        if (!c.report.empty()) {
            EXPECT_EQ(link->ReportCommand(*rpt).Body(0), c.report);
        }
        if (!c.consolidation.empty()) {
            EXPECT_EQ(link->ConsolidationCommand(*rpt).Body(0), c.consolidation);
        }
        // The remote job is built last because RptResetSelection may write option 7, and the other
        // two commands should see the options as the case gave them.
        if (!c.remoteJob.empty()) {
            EXPECT_EQ(link->RemoteJobCommand(*rpt).Body(0), c.remoteJob);
        }
        // Destroys the model together with its report and preset, so rpt and model must not be
        // used past this line.
        machine.SetEcr(nullptr);
    }
}

// The 600 register list from the 256 bits of NumOpts[0..3]; the consolidation
// fills the register-name list with registers 0 to 30 whether selected or not.
TEST_F(RptCommandTest, Sharp600RegisterListFromTheBitsOfNumOpts) {
    auto owned = std::make_unique<tEcrRptCmdModel>();
    tEcrRptCmdModel* model = owned.get();
    model->name = "600";
    machine.SetEcr(std::move(owned));
    auto* rpt = new TCmdRpt;
    model->AddRpt(std::unique_ptr<tEcrRpt>(rpt));
    auto preset = std::make_unique<tEcrPrgSharp600InlinePreset>();
    tEcrPrg* p = preset.get();
    model->AddPrg(std::move(preset));
    std::string reg1, reg2;
    // Register 2 gets six zeros, the mark of an empty place, while the others get 100000 plus
    // their number.
    for (int r = 0; r < 10; ++r)
        reg1 += r == 2 ? "000000" : "10000" + std::to_string(r);
    for (int r = 10; r < 20; ++r)
        reg2 += "1000" + std::to_string(r);
    FillPreset(*p, {{"Register 1", reg1}, {"Register 2", reg2}});
    // Bits 1 and 2 stand for nothing; bit 3 is register 0, bit 4 register 1,
    // bit 5 register 2 (empty place), bit 14 register 11; bit 67 (second word,
    // its bit 3) is register 64 (an empty field).
    rpt->SetNumOpt(
        0, static_cast<int64_t>((3ULL << 62) | (1ULL << 61) | (1ULL << 60) | (1ULL << 59) | (1ULL << 50)));
    rpt->SetNumOpt(1, static_cast<int64_t>(1ULL << 61));
    EXPECT_EQ(TdmCommSharp::RegisterList600(*rpt), "100000,100001,100011");
    // The value 4 asks for single registers; which ones they are comes from NumOpts on a 600. The
    // list is the fourth field of the command, index 3 here.
    rpt->SetOpt(7, 4);
    EXPECT_EQ(link->RemoteJobCommand(*rpt).fields[3], "100000,100001,100011");
    link->ConsolidationCommand(*rpt);
    // The names are counted from 1 while the registers count from 0: name 1 is register 0 and name
    // 12 is register 11. Name 3 is the empty place, stored as its six zeros although the register
    // list leaves it out, and name 31 is register 30, whose field is blank.
    EXPECT_EQ(SharpRegisterName(1), "100000");
    EXPECT_EQ(SharpRegisterName(3), "000000");
    EXPECT_EQ(SharpRegisterName(12), "100011");
    EXPECT_EQ(SharpRegisterName(31), "");
}

// A 550 on an inline system sends its remote-job code plus 5 unless all registers are selected.
TEST_F(RptCommandTest, Sharp550InlineRemoteJobCodePlusFive) {
    auto owned = std::make_unique<tEcrRptCmdModel>();
    tEcrRptCmdModel* model = owned.get();
    model->name = "550";
    machine.SetEcr(std::move(owned));
    auto* rpt = new TCmdRpt;
    model->AddRpt(std::unique_ptr<tEcrRpt>(rpt));
    auto options = std::make_unique<tEcrPrgSharp550SModeOptions>();
    tEcrPrg* o = options.get();
    model->AddPrg(std::move(options));
    const struct {
        std::string rje;
        int param1, opts7;
        std::string field1;
    } cases[] = {{"10", 1, 1, "0115"}, {"3", 1, 0, "0108"}, {"10", 0, 1, "0110"}, {"10", 1, 2, "0110"}};
    // Job code "10" becomes 15 and "3" becomes 08, each behind the digits 01. The third case turns
    // the inline option off and the fourth selects all registers, and both keep 0110.
    for (const auto& c : cases) {
        FillPreset(*o, {{"Param 1", std::to_string(c.param1)}});
        rpt->rje = c.rje;
        rpt->SetOpt(7, c.opts7);
        EXPECT_EQ(link->RemoteJobCommand(*rpt).fields[0], c.field1)
            << c.rje << " " << c.param1 << " " << c.opts7;
    }
}

// ---- End to end against the simulator ---------------------------------------------------

class RptLinkTest : public RptDbTest<TdmCommSharp> {
protected:
    // The report belongs to the machine's model, so rpt stays valid until TearDown takes the model
    // away.
    void SetUp() override {
        RptDbTest::SetUp();
        machine.SetEcr(std::make_unique<tEcrSharpLinkModel>());
        rpt = dynamic_cast<tEcrRptSharpLinkDaily*>(machine.FEcr()->FindRptByClass("tEcrRptSharpLinkDaily"));
        ASSERT_TRUE(rpt);
        sim = std::make_unique<SharpSim>(1);
        Bind(sim->slavePath());
        link->OnTrace = [this](const std::string& t) {
            traces.push_back(t);
            auto it = hooks.find(t);
            if (it != hooks.end()) {
                // The hook is moved out and erased before it runs. It therefore fires once, and it
                // may itself add to the map or arm the same trace again without disturbing the
                // iterator.
                auto hook = std::move(it->second);
                hooks.erase(it);
                hook();
            }
        };
    }
    void TearDown() override {
        RptDbTest::TearDown();
        sim.reset();
    }
    // The 11 is the record length: two digits of line, eight of amount and one of sign. Records
    // whose total length is not a multiple of it end in a part record.
    static std::vector<std::string> Image(const std::string& records) {
        return sim::ImageBlocks(sim::HeaderBlock(0x51, 1, 3, 1, 2, {1, 9}), records, 11, 2);
    }
    // ReadRpt only starts the poll, so the event loop has to run until the link posts its result.
    // The old posts are cleared first, which lets a test compare the whole list with this one
    // result. False means that no result came within 20 seconds.
    bool Poll() {
        sink.posts.clear();
        link->ReadRpt(*rpt);
        return RunUntil([&] { return !sink.posts.empty(); }, 20000);
    }
    // One string for each row, as poll, line and amount, for all polls in the table; a second poll
    // adds its rows to the first one's.
    std::vector<std::string> ReportRows() {
        TTable t;
        rpt->OpenRptTable(t);
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("Poll Id").AsString() + ":" + t.FieldByName("Line").AsString() + ":" +
                          t.FieldByName("Amount").AsString());
        t.Close();
        return out;
    }
    std::vector<std::string> AllPollsRows() {
        TTable& t = dmAllPolls().tblAllPolls;
        dmAllPolls().OpenAllPolls(rpt->DataBaseName(), rpt->TableType());
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("Poll Id").AsString() + ":" + t.FieldByName("Machine Id").AsString() +
                          ":" + t.FieldByName("EcrRptClass").AsString() + ":" +
                          t.FieldByName("Poll Type").AsString() + ":" +
                          t.FieldByName("Polled Area").AsString());
        t.Close();
        return out;
    }
    bool HasLine(const std::string& text) const {
        for (const std::string& l : memo.Lines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<sim::SimCommand> Commands(const std::string& command) const {
        std::vector<sim::SimCommand> out;
        for (const auto& c : sim->commands())
            if (c.command == command)
                out.push_back(c);
        return out;
    }

    // Line, then the amount: eight digits and the sign.
    const std::string kRecords = "01000001230"
                                 "02000000450"
                                 "03001000000";
    tEcrRptSharpLinkDaily* rpt = nullptr;
    std::unique_ptr<SharpSim> sim;
    std::map<std::string, std::function<void()>> hooks;
};

TEST_F(RptLinkTest, DailyReadIsStoredWithItsRowOfAllPolls) {
    // The image is set for this one range, where the other tests use "*". The range is the one
    // checked in field 4 below.
    sim->setImage("51", "110000000000", Image(kRecords));
    rpt->SetOpt(1, 0);
    rpt->SetOpt(5, 0);
    rpt->SetOpt(6, 0);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    const auto reports = Commands("20");
    // ASSERT instead of EXPECT, because the lines below index the first element.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].subCommand, "02");
    EXPECT_EQ(reports[0].field(1), "51");
    EXPECT_EQ(reports[0].field(4), "110000000000");
    EXPECT_EQ(reports[0].field(5), "010000000000");
    EXPECT_EQ(ReportRows(), (std::vector<std::string>{"1:1:1.23", "1:2:0.45", "1:3:1000"}));
    EXPECT_EQ(AllPollsRows(), std::vector<std::string>{"1:REG1:tEcrRptSharpLinkDaily:X:AREA 1"});
    EXPECT_TRUE(HasLine("Reading Report Daily Report"));
    EXPECT_TRUE(Traced("ReadRptCmplt-PollDone"));
    EXPECT_TRUE(link->ReportFlag);
}

TEST_F(RptLinkTest, ZReadReceivesTheZCountersAndEndsWithTheRemoteJob) {
    sim->setImage("51", "*", Image(kRecords));
    // The Z read asks for a second report, code 47, before its own, so the simulator needs an
    // image for it too.
    sim->setImage("47", "*", sim::ImageBlocks(sim::HeaderBlock(0x47, 1, 1, 1, 1, {1, 2}), "010042", 6, 2));
    rpt->SetOpt(1, 1);
    rpt->SetOpt(2, 3);
    rpt->SetOpt(5, 1);
    rpt->SetOpt(6, 1);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    const auto receives = Commands("20");
    ASSERT_EQ(receives.size(), 2u);
    EXPECT_EQ(receives[0].field(1), "47"); // the Z counters first
    EXPECT_EQ(receives[1].field(1), "51");
    EXPECT_EQ(receives[1].field(4), "108000000000");
    ASSERT_EQ(sim->remoteJobs().size(), 1u);
    // The body joins the stand-alone digit 0, the area digit 2 from option 1 and the job code 51.
    // Subcommand 31 comes from option 5.
    EXPECT_EQ(sim->remoteJobs()[0].body, "0/32-31/0251/");
    EXPECT_EQ(AllPollsRows(), std::vector<std::string>{"1:REG1:tEcrRptSharpLinkDaily:Z:AREA 2"});
    EXPECT_EQ(ReportRows().size(), 3u);
    EXPECT_FALSE(TdmCommSharp::NestedReceive);
}

// A poll whose remote job resets the register (a Z read) is durable before the job
// goes out: the logs of the files it wrote are synced to the disk first (a commit
// alone survives the program's death, not a power cut), while the register has run
// no job. A read's remote job resets nothing and waits for no disk.
TEST_F(RptLinkTest, AResettingPollIsSyncedToDiskBeforeItsRemoteJobGoesOut) {
    sim->setImage("51", "*", Image(kRecords));
    TRetainTableFiles retain; // as in a session: the files stay open, their last commits in their logs
    // Both kinds run against the same simulator, whose list of jobs keeps growing. The counts are
    // therefore taken relative to jobsBefore.
    for (const int reset : {1, 0}) {
        SCOPED_TRACE(reset ? "Z" : "X");
        rpt->SetOpt(5, reset);
        rpt->SetOpt(6, 1);
        const size_t jobsBefore = sim->remoteJobs().size();
        std::vector<std::string> synced; // each file synced, with the remote jobs the register had run then
        const TTableSyncHook previous = SetTableSyncHook([&](const std::filesystem::path& file) {
            synced.push_back(file.filename().string() + " after " +
                             std::to_string(sim->remoteJobs().size() - jobsBefore));
        });
        const bool polled = Poll();
        // The hook refers to local variables of this pass, so the previous one is put back before
        // any ASSERT can leave the function.
        SetTableSyncHook(previous);
        ASSERT_TRUE(polled);
        ASSERT_EQ(sim->remoteJobs().size(), jobsBefore + 1);
        TTable table;
        rpt->OpenRptTable(table);
        const std::string reportFile = table.TableName() + ".DB";
        table.Close();
        // The order in which the files are synced is not part of the rule, so both lists are
        // sorted. The comparison still fails if a file is missing, is synced twice or is synced
        // after the job has run.
        std::sort(synced.begin(), synced.end());
        std::vector<std::string> expected;
        if (reset)
            expected = {"AllPolls.DB after 0", reportFile + " after 0"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(synced, expected);
    }
}

TEST_F(RptLinkTest, FailedRemoteJobIsLoggedAndThePollStaysStored) {
    sim->setImage("51", "*", Image(kRecords));
    rpt->SetOpt(5, 1);
    rpt->SetOpt(6, 1);
    // The simulator is told to refuse only when the link reaches its remote job, so the report's
    // own commands are answered normally. By then the poll is stored, which is why it still ends
    // as successful.
    hooks["RJE"] = [this] { sim->eotToNextCommand(); };
    ASSERT_TRUE(Poll());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    EXPECT_TRUE(HasLine("Remote Job Failed"));
    EXPECT_TRUE(sim->remoteJobs().empty());
    EXPECT_EQ(AllPollsRows().size(), 1u);
    EXPECT_EQ(ReportRows().size(), 3u);
    EXPECT_TRUE(Traced("ReadRptCmplt-PollDone"));
}

// A report that cannot be decoded: its poll's rows and its row of all polls
// go; a poll stored before stays (also when the header itself is refused).
TEST_F(RptLinkTest, DecodeErrorRemovesOnlyThisPoll) {
    sim->setImage("51", "*", Image(kRecords));
    rpt->SetOpt(6, 1);
    ASSERT_TRUE(Poll());
    ASSERT_EQ(AllPollsRows().size(), 1u);
    // These rows are the measure for both cases below: a failed poll has to leave the table
    // exactly as it was.
    const auto firstRows = ReportRows();

    const struct {
        const char* what;
        std::vector<std::string> image;
    } cases[] = {
        {"a part record", Image(kRecords + "0")},
        {"a short header",
         {sim::HeaderBlock(0x51, 1, 3, 1, 2, {1, 9}).substr(0, 40), sim::DataBlock(1, true, kRecords)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim->setImage("51", "*", c.image);
        ASSERT_TRUE(Poll());
        EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
        EXPECT_EQ(AllPollsRows().size(), 1u);
        EXPECT_EQ(ReportRows(), firstRows);
        EXPECT_TRUE(Traced("ReadRptCmplt-PollFailed"));
    }
}

TEST_F(RptLinkTest, AllRegistersAreConsolidatedBeforeTheReport) {
    TTable& t = machine.FEcr()->FindPrgByClass("tEcrPrgSharp750InlinePreset")->OpenPrgTable();
    t.EmptyTable();
    t.Append();
    t.FieldByName("Number").SetAsInteger(1);
    t.FieldByName("Register 1").SetAsString("000011");
    t.FieldByName("Register 2").SetAsString("000022");
    t.Post();
    t.Close();
    sim->setImage("51", "*", Image(kRecords));
    rpt->SetOpt(6, 1);
    // Bit 1 selects all registers and bit 3 marks register 2. The consolidation then carries both
    // the full range 000001-999999 and the list 000022.
    rpt->SetOpt(7, 2 | 8); // all registers, register 2 marked
    ASSERT_TRUE(Poll());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    ASSERT_EQ(sim->consolidations().size(), 1u);
    EXPECT_EQ(sim->consolidations()[0].command.body, "0/32-30/1151//000001-999999/000022/");
    // Register 1 is not marked, yet its name is stored, so a later error list can name it.
    EXPECT_EQ(SharpRegisterName(1), "000011");
    const auto reports = Commands("20");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field(4), "101000000000");
    EXPECT_TRUE(HasLine("Consolidating Daily Report"));
    // Consolidation, its status check, the report, then the closing status check.
    const auto statusChecks = Commands("99");
    EXPECT_EQ(statusChecks.size(), 2u);
    EXPECT_EQ(AllPollsRows().size(), 1u);
}

// With "SharpFailPoll" on, status A 5 after the consolidation lists the
// registers in error by their names and the report is not read.
TEST_F(RptLinkTest, ConsolidationErrorListStopsThePoll) {
    OpenSettings("Sharp")->WriteBoolean("SharpFailPoll", true);
    TTable& t = machine.FEcr()->FindPrgByClass("tEcrPrgSharp750InlinePreset")->OpenPrgTable();
    t.EmptyTable();
    t.Append();
    t.FieldByName("Number").SetAsInteger(1);
    t.FieldByName("Register 2").SetAsString("000022");
    t.Post();
    t.Close();
    sim->setImage("51", "*", Image(kRecords));
    // The second entry of the list belongs to register 2, and the preset supplies the name 000022
    // shown in the error line.
    sim->setStatus(5, 0, {0, 17});
    rpt->SetOpt(7, 2);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
    EXPECT_EQ(sim->consolidations().size(), 1u);
    EXPECT_TRUE(HasLine("REGISTER: 000022    ERROR: Busy"));
    // The poll stops between the consolidation and the report: no report command goes out and no
    // row of all polls remains.
    EXPECT_TRUE(Commands("20").empty());
    EXPECT_TRUE(AllPollsRows().empty());
}

} // namespace
