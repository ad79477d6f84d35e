// Every number and text field of a table that goes to the register has
// limits: the forms, the grids and the import refuse through them what its
// register field cannot hold. The test walks every programming table of every model and ROM
// version of the build, so a table added later is covered without a test of
// its own. What is left without limits is listed below with the reason:
// fields the register does not hold as they stand (ids, derived values), and
// the fields whose limits are still to come.
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/TableScan.h"
#include "platform/base/Ansi.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/models/allmodels/ModelVersions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace ecr::test {
namespace {

// One exception to the rule that a sent field has limits. It applies where both the class pattern
// and the field pattern match, so a field name is excused only in the tables its entry names.
struct TUnlimited {
    // Takes a star at either end: "*Keyboard" covers every class whose name ends so,
    // "tEcrPrgSharp750Dept*" every class that begins so.
    const char* prgClass;
    const char* field; // a trailing "*" matches any rest of the name
    // For the reader of the list; the tests neither compare nor print it.
    const char* why;
};

// Numbers and texts the register does not hold as the table stores them.
const TUnlimited kIntended[] = {
    {"*Keyboard", "Title", "the layout editor's caption of the key, kept on the workstation"},
    {"*Keyboard", "FontName", "the layout editor's look of the key, kept on the workstation"},
    {"*FreeKey", "Title", "the layout editor's caption of the key, kept on the workstation"},
    {"*FreeKey", "FontName", "the layout editor's look of the key, kept on the workstation"},
    {"tEcrPrgSharp600PLU", "Index", "the row's place in the received file, not sent"},
    {"tEcrPrgSharp600PLU", "Last Modified", "kept on the workstation, not part of the record"},
    {"tEcrPrgSharp600PLUAppend", "Index", "the row's place in the received file, not sent"},
    {"tEcrPrgSharp600PLUAppend", "Last Modified", "kept on the workstation, not part of the record"},
    {"tEcrPrgSharp600PluCO", "Index", "the row's place in the received file, not sent"},
    {"tEcrPrgSharp600PluCO", "Last Modified", "kept on the workstation, not part of the record"},
    {"tEcrPrgSharp600DynUpc", "Index", "the row's place in the received file, not sent"},
    {"tEcrPrgSharp600DynUpc", "Last Modified", "kept on the workstation, not part of the record"},
    {"tEcrPrgSharp550SModeOptions", "Number", "the setting's number, counted on receive, not sent"},
    {"tEcrPrgSharp550ScaleTable", "Number", "the entry's place in the file, not sent"},
    {"tEcrPrgSharp550TransText", "Number", "the text's place in the file, not sent"},
    {"tEcrPrgSharp550AutoKey", "Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp550DirectKey", "Key Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp550TransactnPrst", "Key Number", "chooses the key's slice of the record, not sent"},
    {"tEcrPrgSharp550TransactnPrst", "Key Pattern", "derived from the key number"},
    {"*DateTime", "Computer", "chooses the clock that is sent, not sent itself"},
    {"tEcrPrgSharp410DirectKey", "Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp420DirectKey", "Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp450DirectKey", "Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp600DirectKey", "Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp770DirectKey", "Number", "the key's place in the file, not sent"},
    {"*Keyboard", "Key Num", "the key's place on the keyboard (on its screen), not sent"},
    {"tEcrPrgSharp550Keyboard", "Number", "the key's place on the keyboard, not sent"},
    {"*FreeKey", "Number", "the key's place on the keyboard, not sent"},
    {"tEcrPrgSharp3300Keyboard", "Screen", "the screen the key is on, counted on receive, not sent"},
    {"tEcrPrgSharp3300DirectKey", "Screen", "the screen's name, shown from its number, not sent"},
    {"tEcrPrgSharp3300Keyboard", "BtnType", "derived from the key's sizes, kept on the workstation"},
    {"*Keyboard", "BtnType", "the layout editor's key shape, kept on the workstation"},
    {"*FreeKey", "BtnType", "the layout editor's key shape, kept on the workstation"},
    {"*Keyboard", "*Color", "the layout editor's look of the key, kept on the workstation"},
    {"*FreeKey", "*Color", "the layout editor's look of the key, kept on the workstation"},
    {"*Keyboard", "FontSize", "the layout editor's look of the key, kept on the workstation"},
    {"*FreeKey", "FontSize", "the layout editor's look of the key, kept on the workstation"},
    {"tEcrPrgSharp450GraphicLogo*", "Line",
     "the picture row's place, set by the logo form (no import), not sent"},
    {"tEcrPrgSharp600GraphicLogo*", "Line",
     "the picture row's place, set by the logo form (no import), not sent"},
    {"tEcrPrgSharp410SRVParameter", "Num Of Sbtl Disc Per Trns", "kept in the table, not part of the record"},
    {"tEcrPrgSharp420SRVParameter", "Num Of Sbtl Disc Per Trns", "kept in the table, not part of the record"},
    {"tEcrPrgSharp600Srv", "Broadcast Comm", "kept on the workstation for the link, not part of the record"},
    {"tEcrPrgSharp600Srv", "SRN Carrier Off Wait", "kept in the table, not part of the record"},
    {"tEcrPrgSharp450LogoText", "Number", "the line's place in its block, not sent"},
    {"tEcrPrgSharp450NonPLU", "Number", "the format's place in its block, not sent"},
    {"tEcrPrgSharp450TransactionText", "Number", "the text's place in the stream, not sent"},
    {"tEcrPrgSharp410TransactionText", "Number", "the text's place in the file, not sent"},
    {"tEcrPrgSharp420TransactionText", "Number", "the text's place in the file, not sent"},
    {"tEcrPrgSharp450FunctionKey", "Key Number", "the key's place in the record, not sent"},
    {"tEcrPrgSharp550PLULevel", "Number", "the range's place in the file, not sent"},
    {"tEcrPrgSharp600GLUCode", "Drive Thru*", "kept on the workstation, never sent"},
    {"*TaxTable", "Number", "the tax's place in the file, not sent"},
    {"*TaxTbl", "Number", "the tax's place in the file, not sent"},
    {"*AutoKey", "Auto Key Num", "the key's place in the stream, not sent"},
    {"tEcrPrgSharp750DirectKey", "Number", "the key's place in the file, not sent"},
    {"tEcrPrgSharp750FuncKeys", "Key Number", "the key's place in the option stream, not sent"},
    {"tEcrPrgSharp3300FuncKeys", "Key Number", "the key's place in the option stream, not sent"},
    {"tEcrPrgSharp750Dept*", "SIF", "kept in the table and shown in the grid only, not part of the record"},
    {"tEcrPrgSharp750FunctionText", "Function Num", "the text's place in the file, not sent"},
    {"tEcrPrgSharp770Preset", "Hourly Rpt", "lies past the end of the record, never sent"},
    {"tEcrPrgSharp3300AttributeTbl", "Number", "the entry's place in the stream, not sent"},
};

// Fields still without limits: the send refuses what does not fit, the forms
// do not yet. No number is left.
const std::vector<TUnlimited> kNotYet = {};

// Compares without regard to case. The stars are cut off first and only remembered as flags, and
// the bare text is then sought at the end, at the start, anywhere or as the whole name. A star in
// the middle of a pattern is an ordinary character.
bool Matches(const std::string& pattern, const std::string& name) {
    std::string p = pattern;
    bool lead = false, trail = false;
    if (!p.empty() && p.front() == '*') {
        lead = true;
        p.erase(0, 1);
    }
    // Looks at what is left after the leading star was cut, so a pattern of "*" alone counts as
    // leading only; its empty rest then matches every name.
    if (!p.empty() && p.back() == '*') {
        trail = true;
        p.pop_back();
    }
    const std::string n = AnsiUpperCase(name), q = AnsiUpperCase(p);
    if (lead && trail)
        return n.find(q) != std::string::npos;
    // The length is tested first because the subtraction is unsigned: for a name shorter than the
    // pattern it would wrap to a huge position, and compare would throw.
    if (lead)
        return n.size() >= q.size() && n.compare(n.size() - q.size(), q.size(), q) == 0;
    // Needs no length test: compare stops at the end of a shorter name, which then simply differs
    // from the pattern.
    if (trail)
        return n.compare(0, q.size(), q) == 0;
    return n == q;
}

// A template so that it takes both the array and the vector. The first matching entry wins, but
// the tests only ask whether there is one, so overlapping entries such as
// "tEcrPrgSharp3300Keyboard" and "*Keyboard" for "BtnType" do no harm. The pointer leads into the
// list itself.
template <class TList>
const TUnlimited* Listed(const TList& list, const std::string& prgClass, const std::string& field) {
    for (const TUnlimited& u : list)
        if (Matches(u.prgClass, prgClass) && Matches(u.field, field))
            return &u;
    return nullptr;
}

// Together with IsText this decides what the tests look at: a field of a type that neither accepts
// is passed over and needs no entry in the lists.
bool IsNumber(int type) {
    return type == pxNumber || type == pxMoney || type == pxShort || type == pxLongInt;
}

bool IsText(int type) {
    return type == pxAlpha;
}

// The parameter of the tests: a run for each kind reports missing number limits apart from missing
// text limits.
struct TFieldKind {
    const char* name;
    bool (*is)(int type);
};

// Found by the test library through the argument's namespace, so a failure shows the kind's name
// and not the bytes of the struct.
void PrintTo(const TFieldKind& kind, std::ostream* out) {
    *out << kind.name;
}

// The names become part of the test names, so they must differ and hold only letters, digits and
// underscores.
const TFieldKind kKinds[] = {{"Numbers", IsNumber}, {"Texts", IsText}};

// Every table of every built model and ROM version that goes to the register,
// each class once.
std::vector<std::unique_ptr<tEcr>> AllModels() {
    // Owns the models; the tables the tests reach through them are used only while this vector
    // lives. The same table class can turn up under several models, and the tests drop the repeats
    // themselves. Only each entry's number is used: limits are asked of the tables, so no forms
    // need registering.
    std::vector<std::unique_ptr<tEcr>> all;
    for (const TBuiltModelForms& built : BuiltModelForms())
        for (auto& model : ModelsAndVersions(ModelClassNames(built.number)))
            all.push_back(std::move(model));
    return all;
}

class FieldLimitsCoverage : public ::testing::TestWithParam<TFieldKind> {};

TEST_P(FieldLimitsCoverage, EveryFieldOfEverySentTableHasLimitsButTheListedOnes) {
    const TFieldKind& kind = GetParam();
    const auto models = AllModels();
    // Without any model the loops below would find nothing to complain about and the test would
    // pass.
    ASSERT_FALSE(models.empty());
    // Keyed by class name, so the first model that holds a table class answers for all the others
    // that share it.
    std::set<std::string> seen;
    int checked = 0;
    for (const auto& model : models)
        for (int i = 1; i <= model->PrgCount(); ++i) {
            tEcrPrg* prg = model->Prg(i);
            // The order of the two conditions matters: a table that cannot be sent is skipped
            // before its class is noted, so the same class is still checked if a later model does
            // send it.
            if (!prg->PrgCapSet().Contains(EcrPrgSend) || !seen.insert(prg->ClassName()).second)
                continue; // kept on the workstation or received only
            for (const TTableFieldDef& f : prg->TableDefinition().fields) {
                // A field is settled by the first of these that holds: it is of the other kind, it
                // has limits, or a list excuses it.
                if (!kind.is(f.type) || prg->FieldLimits(f.name).Any() ||
                    Listed(kIntended, prg->ClassName(), f.name) || Listed(kNotYet, prg->ClassName(), f.name))
                    continue;
                // Records the failure and goes on, so one run names every field still without
                // limits, along with the model it was found under.
                ADD_FAILURE() << model->ClassName() << " " << prg->ClassName() << " \"" << prg->PrgName()
                              << "\": \"" << f.name << "\" has no limits";
            }
            // Counts tables, not fields, and includes those with no field of this kind.
            ++checked;
        }
    // Fails if models were found but none of their tables can be sent, which would leave the test
    // with nothing checked.
    EXPECT_GT(checked, 0);
}

// A listed field that gets limits is no exception any more: the lists hold
// only what is really left without them.
TEST_P(FieldLimitsCoverage, NoListedFieldHasLimits) {
    const TFieldKind& kind = GetParam();
    const auto models = AllModels();
    std::set<std::string> seen;
    for (const auto& model : models)
        for (int i = 1; i <= model->PrgCount(); ++i) {
            tEcrPrg* prg = model->Prg(i);
            // Unlike the test above, this one does not ask whether the table is sent: an entry
            // must hold for received and workstation tables too.
            if (!seen.insert(prg->ClassName()).second)
                continue;
            for (const TTableFieldDef& f : prg->TableDefinition().fields)
                if (kind.is(f.type) && (Listed(kIntended, prg->ClassName(), f.name) ||
                                        Listed(kNotYet, prg->ClassName(), f.name))) {
                    // An entry with a star is judged on each field it matches. If one "Color"
                    // field of a keyboard table gained limits, the entry "*Color" would fail here
                    // for that field and would have to be narrowed, even though the other colours
                    // still have none.
                    EXPECT_FALSE(prg->FieldLimits(f.name).Any())
                        << prg->ClassName() << " \"" << f.name << "\" is listed as unlimited but has limits";
                }
        }
}

// Two tests times two kinds make four runs, ending in "/Numbers" or "/Texts" in place of an index.
INSTANTIATE_TEST_SUITE_P(EveryKind, FieldLimitsCoverage, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<TFieldKind>& info) { return info.param.name; });

} // namespace
} // namespace ecr::test
