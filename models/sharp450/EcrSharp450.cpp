/*
 * Supplies the 450's side of the register framework: it maps general query fields to this model's
 * table columns, answers item list and poll queries, and holds the financial code table. The
 * constructor creates the model's table and report objects from the catalogue's class names, and
 * the queries later look those objects up by the same names. GetPLUPoll depends on GetPLURptFields
 * to turn a report name into a class and its columns. RegisterSharp450 makes the model and its
 * classes known, and has to run before a model object can be built from them.
 */
#include "models/sharp450/EcrSharp450.h"

#include "core/framework/Globals.h"
#include "core/objects/Streamable.h"
#include "models/sharp450/Sharp450Catalogue.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/base/Ansi.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace ecr {

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Fixed notation with `decimals` places (the values are whole codes and money).
std::string Fixed(double v, int decimals) {
    // Output beyond 63 characters would be cut by snprintf, never overrun. Fixed(12.5, 2) gives
    // "12.50" and Fixed(4011, 0) gives "4011".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

tEcrSharp450::tEcrSharp450() {
    CreateListedFunctions(Sharp450PrgClasses(), Sharp450RptClasses());
}

TdmCommBase* tEcrSharp450::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}

void tEcrSharp450::GetPLUPrgFields(TItemPrgFields& map) const {
    // The base fills the map first, so a field not assigned below keeps the base's value; calling
    // it last could undo the 450's own names.
    tEcrSharp::GetPLUPrgFields(map);
    map.PrgClass = "tEcrPrgSharp450PLU";
    map.CodeField = "PLU Code";
    map.CodeType = "Integer";
    map.CodeDigits = 6;
    map.NameField = "Descriptor";
    map.PriceFields = {"Price"};
    map.DeptField = "Dept Num";
    map.SignField = "Sign";
    map.ScaleField = "Scale Entry";
    map.AddedField = "DtAdded";
    map.ModifiedField = "DtModified";
    map.DescField = "Descriptor";
    map.SpareField.clear();
}

void tEcrSharp450::GetUPCPrgFields(TItemPrgFields& map) const {
    // Starts from the complete PLU map and then replaces just what differs, so a change to the PLU
    // columns reaches the UPC/EAN map too. The overrides must stay after this call.
    GetPLUPrgFields(map);
    map.PrgClass = "tEcrPrgSharp450UPCEAN";
    map.CodeField = "UPCEAN Code";
    map.CodeDigits = 14;
}

// RptClass is both input and output: the report name is copied in upper case before the class name
// overwrites it. GetPLUPoll relies on this exchange.
void tEcrSharp450::GetPLURptFields(TItemRptFields& map) const {
    const std::string name = Upper(map.RptClass);
    // The extra columns are cleared so that a reused map carries nothing over. An empty level
    // column tells GetPLUPoll not to filter by level.
    auto set = [&map](const char* cls, const char* code, const char* level) {
        map.RptClass = cls;
        map.CodeField = code;
        map.LevelField = level;
        map.QuantityField = "Quantity";
        map.AmountField = "Amount";
        map.Extra1Field.clear();
        map.Extra2Field.clear();
    };
    // UPC is tested first, so a name holding both words selects the UPC/EAN report. A name with
    // neither changes only RptClass, to a piece of query text that is no class name and cannot be
    // used for a lookup.
    if (name.find("UPC") != std::string::npos)
        set("tEcrRptSharp450UPCEAN", "UPCEAN", "Level");
    else if (name.find("PLU") != std::string::npos)
        set("tEcrRptSharp450PLU", "PLU", "");
    else
        // Both item reports, for a query that puts the class between double quotes.
        map.RptClass = "tEcrRptSharp450PLU\" or AllPolls.db.\"EcrRptClass\" = \"tEcrRptSharp450UPCEAN";
}

void tEcrSharp450::GetFnclRptFields(TFnclRptFields& map) const {
    map.RptClass = "tEcrRptSharp450Transaction";
    map.Coded = true;
    const auto& codes = Sharp450FnclCodes();
    map.CodeCount = static_cast<int>(codes.size());
    // The list is flat pairs: one heading pair, then code and label for each row. Codes are
    // written in decimal, so 0x1201 becomes "4609" followed by "(-)1"; 89 rows give 180 strings.
    map.List = {"Label", "Amount"};
    for (const TSharp450FnclCode& c : codes) {
        map.List.push_back(std::to_string(c.code));
        map.List.push_back(c.label);
    }
}

// No base call here, so fields of the map not named below keep what the caller put in them.
void tEcrSharp450::GetGroupPrgFields(TGroupPrgFields& map) const {
    map.PrgClass = "tEcrPrgSharp450Dept";
    map.CodeField = "Dept Code";
    map.NameField = "Descriptor";
}

void tEcrSharp450::GetGroupRptFields(TGroupRptFields& map) const {
    map.RptClass = "tEcrRptSharp450Department";
    map.CodeField = "Department";
    map.AmountField = "Amount";
}

void tEcrSharp450::GetPLUList(std::vector<std::string>& answer) {
    tEcrSharp::GetPLUList(answer);
    // Without a UPC/EAN table object the answer is simply the base's PLU list.
    tEcrPrg* upc = FindPrgByClass("tEcrPrgSharp450UPCEAN");
    if (!upc)
        return;
    TTable* t = nullptr;
    try {
        t = &upc->OpenPrgTable();
    } catch (const std::exception&) {
        return; // the PLU list stays as it is
    }
    if (!t->Active())
        return;
    const long long plus = t->RecordCount();
    // The first string is the item count as text. A base count of "120" and 30 UPC/EAN records
    // make "150"; atoll reads unusable text as 0.
    const long long count = answer.empty() ? 0 : std::atoll(answer[0].c_str());
    if (answer.empty())
        answer.emplace_back();
    answer[0] = std::to_string(count + plus);
    // Each item is one string with tabs between code, name and price. The code passes through a
    // double, which holds 14-digit whole numbers exactly, and is printed without decimals.
    for (t->First(); !t->Eof(); t->Next())
        answer.push_back(Fixed(t->FieldByName("UPCEAN Code").AsFloat(), 0) + "\t" +
                         t->FieldByName("Descriptor").AsString() + "\t" +
                         Fixed(t->FieldByName("Price").AsFloat(), 2));
}

void tEcrSharp450::GetPLUPoll(std::vector<std::string>& answer, const std::string& pollId) {
    answer.clear();
    // std::stoi throws when the text does not begin with a number or is out of range; the answer
    // has already been emptied by then.
    const int id = std::stoi(pollId);
    std::string reportName;
    // Checking for the file first lets a missing poll table end in a count of 0 instead of a
    // failed query.
    if (TableFileExists(GetAliasDirectory(GetDataAlias()), "AllPolls.DB")) {
        TQuery q;
        q.SetDatabaseName(GetDataAlias());
        q.SetSQL("SELECT \"Report Name\" FROM \"AllPolls.DB\" WHERE \"Poll Id\" = :PollId");
        q.ParamByName("PollId").SetAsInteger(id);
        q.Open();
        // An unknown poll leaves the name empty, which leads to the count 0 below.
        if (!q.Eof())
            reportName = Upper(q.FieldByName("Report Name").AsString());
        q.Close();
    }
    TItemRptFields map;
    map.RptClass = reportName;
    GetPLURptFields(map);
    // Repeats the two name tests of GetPLURptFields, because its third outcome is query text for
    // both reports and must not reach FindRptByClass.
    const bool single = !reportName.empty() && (reportName.find("UPC") != std::string::npos ||
                                                reportName.find("PLU") != std::string::npos);
    tEcrRpt* rpt = single ? FindRptByClass(map.RptClass) : nullptr;
    std::size_t count = 0;
    if (rpt) {
        // A table name cannot be a query parameter, so it is quoted by hand with inner quotes
        // doubled: a"b becomes "a""b". The poll number is still bound as a parameter.
        std::string table = "\"";
        for (char c : rpt->TableName())
            table += c == '"' ? std::string("\"\"") : std::string(1, c);
        table += "\"";
        TQuery q;
        q.SetDatabaseName(rpt->DataBaseName());
        q.SetSQL("SELECT * FROM " + table + " WHERE \"Poll Id\" = :PollId");
        q.ParamByName("PollId").SetAsInteger(id);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // Only the UPC/EAN map names a level column, so PLU rows all pass.
            if (!map.LevelField.empty() && q.FieldByName(map.LevelField).AsInteger() != 1)
                continue;
            // Counts rows, not strings. Each row adds five strings, so two rows answer "2"
            // followed by ten strings.
            ++count;
            answer.push_back(FloatToStr(q.FieldByName(map.CodeField).AsFloat()));
            answer.push_back(FloatToStr(q.FieldByName(map.QuantityField).AsFloat()));
            answer.push_back(FloatToStr(q.FieldByName(map.AmountField).AsFloat()));
            answer.push_back(map.Extra1Field.empty() ? "0"
                                                     : FloatToStr(q.FieldByName(map.Extra1Field).AsFloat()));
            answer.push_back(map.Extra2Field.empty() ? "0"
                                                     : FloatToStr(q.FieldByName(map.Extra2Field).AsFloat()));
        }
    }
    // The count goes in last because the level filter makes it unknown until the loop ends.
    answer.insert(answer.begin(), std::to_string(count));
}

// Row order is part of the data: positions key the register's own texts, so inserting or moving a
// row shifts every later key. The table is built on the first call and the reference stays valid
// afterwards.
const std::vector<TSharp450FnclCode>& Sharp450FnclCodes() {
    static const std::vector<TSharp450FnclCode> codes = {
        {0x1201, "(-)1"},
        {0x1202, "(-)2"},
        {0x1203, "(-)3"},
        {0x1204, "(-)4"},
        {0x1001, "1%"},
        {0x1002, "2%"},
        {0x1003, "3%"},
        {0x1004, "4%"},
        {0x3001, "NET1"},
        {0x2001, "TAXABLE1 ST"},
        {0x2201, "GROSS TAX1"},
        {0x2301, "REFUND TAX1"},
        {0x2101, "NET TAX1"},
        {0x2F01, "EXEMPT TAX1"},
        {0x2002, "TAXABLE2 ST"},
        {0x2202, "GROSS TAX2"},
        {0x2302, "REFUND TAX2"},
        {0x2102, "NET TAX2"},
        {0x2F02, "EXEMPT TAX2"},
        {0x2003, "TAXABLE3 ST"},
        {0x2203, "GROSS TAX3"},
        {0x2303, "REFUND TAX3"},
        {0x2103, "NET TAX3"},
        {0x2F03, "EXEMPT TAX3"},
        {0x2004, "TAXABLE4 ST"},
        {0x2204, "GROSS TAX4"},
        {0x2304, "REFUND TAX4"},
        {0x2104, "NET TAX4"},
        {0x2F04, "EXEMPT TAX4"},
        {0x2500, "GROSS M-TAX"},
        {0x2600, "REFUND M-TAX"},
        {0x2400, "NET M-TAX"},
        {0x2900, "NON GST SUBTOTAL"},
        {0x2A00, "PST TOTAL"},
        {0x2B00, "GST TOTAL"},
        {0x2801, "FS1 FORGIVE"},
        {0x2802, "FS2 FORGIVE"},
        {0x2803, "FS3 FORGIVE"},
        {0x2700, "TOTAL TAX"},
        {0x3000, "NET"},
        {0x3002, "NET2"},
        {0x1400, "COUPON PLU"},
        {0x1700, "VENDER COUPON UPC"},
        {0x4100, "VOID"},
        {0x4400, "SBTL VOID"},
        {0x4300, "MANAGER VOID"},
        {0x4200, "VOID MODE"},
        {0x4000, "REFUND"},
        {0x4D08, "HASH VOID"},
        {0x4500, "HASH REFUND"},
        {0x5100, "NO SALE"},
        {0x5300, "VP COUNTER"},
        {0x5900, "BILL COUNTER"},
        {0x5400, "DRAWER COUNTER"},
        {0x6000, "PBAL COUNTER"},
        {0x6100, "SERVICE COUNTER"},
        {0x6500, "DEPOSIT"},
        {0x6600, "DEPOSIT REFUND"},
        {0x5000, "CUSTOMER"},
        {0x3003, "NET3 (SALES)"},
        {0x7001, "CASH"},
        {0x7002, "CASH2"},
        {0xC000, "FS SALE"},
        {0xD001, "RA1"},
        {0xD002, "RA2"},
        {0xD101, "PO1"},
        {0xD102, "PO2"},
        {0x8300, "CHECK CASHING"},
        {0x8200, "CHECK CHANGE"},
        {0xC200, "FS CHANGE"},
        {0xB001, "CONV 1"},
        {0xB002, "CONV 2"},
        {0xB003, "CONV 3"},
        {0xB004, "CONV 4"},
        {0xC100, "FS IN DRAWER"},
        {0x9101, "GROSS CHARGE1"},
        {0x9201, "REFUND CHARGE1"},
        {0x9102, "GROSS CHARGE2"},
        {0x9202, "REFUND CHARGE2"},
        {0x9103, "GROSS CHARGE3"},
        {0x9203, "REFUND CHARGE3"},
        {0x9104, "GROSS CHARGE4"},
        {0x9204, "REFUND CHARGE4"},
        {0x9105, "GROSS CHARGE5"},
        {0x9205, "REFUND CHARGE5"},
        {0x8001, "CHECK"},
        {0x8002, "CHECK2"},
        {0x7200, "CASH+CHECK IN DRAWER"},
        {0x7100, "CASH IN DRAWER"},
    };
    return codes;
}

// Scans from the top and counts from 1, so 0x1001 at index 4 gives 5. An unlisted code gives 89,
// the same position as 0x7100 in the last row, so the result alone does not show whether the code
// was found.
int Sharp450FnclPosition(std::int32_t code) {
    const auto& codes = Sharp450FnclCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i].code == code)
            return static_cast<int>(i) + 1;
    return static_cast<int>(codes.size());
}

void RegisterSharp450() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once instead of registering twice.
    done = true;
    // The framework goes first and the model's bases precede the groups of tables and reports, so
    // that what a class builds on is registered ahead of it.
    RegisterSharpFramework();
    TEcrModelTable table;
    TEcrModelDecl model;
    model.model = EcrClass<tEcrSharp450, tEcrSharp>();
    model.selectLevel = -1;
    table.models = {model};
    RegisterEcrModels(table);
    RegisterSharp450Bases();
    RegisterSharp450Settings();
    RegisterSharp450Depts();
    RegisterSharp450Reports();
    RegisterSharp450Sales();
    RegisterSharp450Items();
    RegisterSharp450Options();
    RegisterSharp450Keys();
    RegisterSharp450ItemReports();
    RegisterSharp450Links();
    RegisterSharp450TaxStack();
    RegisterSharp450FunctionKeys();
    RegisterSharp450KeyboardLogo();
}

// An explicit call elsewhere may coexist with this start-up hook, since the flag lets only the
// first one do the work.
ECR_STARTUP(RegisterSharp450)

} // namespace ecr
