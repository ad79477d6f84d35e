/*
 * Checks, completes and lists the rows of the PLU and UPC/EAN tables with one set of functions.
 * What differs between the tables sits in two constant specs: the code field, the fields that must
 * be filled, their default values and the listing titles. Sharp450VerifyItems and
 * Sharp450FillBlanks walk the table and apply a single-row function to each row they reach, while
 * WriteSharp450Listing writes the rows as comma-separated text. These walks move the table's own
 * cursor, so a caller that needs its position must save it first.
 */
#include "models/sharp450/Sharp450ItemGrids.h"

#include "core/framework/Globals.h"
#include "platform/base/Exception.h"
#include "platform/base/TextLines.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/settings/StRegIni.h"

#include <cmath>

namespace ecr {

const TSharp450ItemGridSpec& Sharp450PluGridSpec() {
    // The first list is checked in this order, so it decides which blank field is reported first.
    // The second holds the same fields with their defaults, which lets a fill clear all
    // blank-field faults. An empty default, as for Descriptor, means the text is built from the
    // item code.
    static const TSharp450ItemGridSpec spec{"PLU",
                                            "PLU Code",
                                            "PLU",
                                            {"Descriptor", "Price", "Dept Num", "Base Quantity",
                                             "Amount Entry Type", "Link PLU", "Taxable 1", "Taxable 2",
                                             "Taxable 3", "Taxable 4", "Food Stamp", "Sign", "Tare Table Num",
                                             "Scale Entry", "Age Limitation"},
                                            {{"Descriptor", ""},
                                             {"Price", "0"},
                                             {"Dept Num", "1"},
                                             {"Base Quantity", "0"},
                                             {"Amount Entry Type", "0"},
                                             {"Link PLU", "False"},
                                             {"Taxable 1", "False"},
                                             {"Taxable 2", "False"},
                                             {"Taxable 3", "False"},
                                             {"Taxable 4", "False"},
                                             {"Food Stamp", "False"},
                                             {"Sign", "False"},
                                             {"Tare Table Num", "0"},
                                             {"Scale Entry", "0"},
                                             {"Age Limitation", "0"}},
                                            "PLU Num",
                                            "PLU Name"};
    return spec;
}

const TSharp450ItemGridSpec& Sharp450UpcGridSpec() {
    // Follows the same rules as the PLU spec. A field added to the checked list needs a default in
    // the second list too, or filling blanks would leave it failing the check.
    static const TSharp450ItemGridSpec spec{"UPC",
                                            "UPCEAN Code",
                                            "UPCEAN",
                                            {"Descriptor",
                                             "Price",
                                             "Price 2",
                                             "Price 3",
                                             "Dept Num",
                                             "Base Quantity",
                                             "Record Delete",
                                             "Type",
                                             "Link UPCEAN",
                                             "Taxable 1",
                                             "Taxable 2",
                                             "Taxable 3",
                                             "Taxable 4",
                                             "Food Stamp",
                                             "Sign",
                                             "Tare Table Num",
                                             "Scale Entry",
                                             "Age Limitation",
                                             "Price Shift",
                                             "Mix Match Table",
                                             "Last Purch Date Day",
                                             "Last Purch Date Mo"},
                                            {{"Descriptor", ""},
                                             {"Price", "0"},
                                             {"Price 2", "0"},
                                             {"Price 3", "0"},
                                             {"Dept Num", "1"},
                                             {"Base Quantity", "0"},
                                             {"Record Delete", "False"},
                                             {"Type", "0"},
                                             {"Link UPCEAN", "False"},
                                             {"Taxable 1", "False"},
                                             {"Taxable 2", "False"},
                                             {"Taxable 3", "False"},
                                             {"Taxable 4", "False"},
                                             {"Food Stamp", "False"},
                                             {"Sign", "False"},
                                             {"Tare Table Num", "0"},
                                             {"Scale Entry", "0"},
                                             {"Age Limitation", "0"},
                                             {"Price Shift", "0"},
                                             {"Mix Match Table", "0"},
                                             {"Last Purch Date Day", "0"},
                                             {"Last Purch Date Mo", "0"}},
                                            "UPC Num",
                                            "UPC Name"};
    return spec;
}

std::string Sharp450DefaultDescriptor(const std::string& prefix, const std::string& codeText) {
    std::string text = codeText;
    // Zeros go between prefix and code until the text has 8 characters: "PLU" and "12" give
    // "PLU00012". Longer texts are cut on the right, so "PLU" and "123456" give "PLU12345".
    while (prefix.size() + text.size() <= 7)
        text.insert(0, "0");
    return (prefix + text).substr(0, 8);
}

std::string Sharp450ItemCodeText(TDataSet& table, const TSharp450ItemGridSpec& spec) {
    const TField& f = table.FieldByName(spec.codeField);
    // A null code reads as "0", so the default descriptor and the listing have a number to show in
    // any case.
    return f.IsNull() ? std::string("0") : FloatToStr(f.AsFloat());
}

namespace {
bool Blank(const TField& f) {
    // Null and empty text count alike. A field holding "0" or "False" is filled.
    return f.IsNull() || f.AsString().empty();
}
} // namespace

std::string Sharp450VerifyItem(const TDataSet& row, const TSharp450ItemGridSpec& spec) {
    const TField& code = row.FieldByName(spec.codeField);
    // The code is tested before the other fields, and filling blanks does not supply it: a row
    // without a positive code keeps failing until one is entered.
    if (code.IsNull() || code.AsFloat() <= 0)
        return std::string("Field ") + spec.codeField + " must be greater than 0";
    for (const char* name : spec.verifyFields)
        if (Blank(row.FieldByName(name)))
            return std::string("Field ") + name + " is blank";
    // An empty result means the row passed; Sharp450VerifyItems relies on this.
    return {};
}

std::string Sharp450VerifiedMessage(const TSharp450ItemGridSpec& spec) {
    return std::string(spec.tableWord) + " Table Verified";
}

bool Sharp450FillItem(TDataSet& row, const TSharp450ItemGridSpec& spec) {
    bool filled = false;
    for (const auto& [name, value] : spec.blanks) {
        TField& f = row.FieldByName(name);
        // Values already present are left alone, so filling a table twice changes nothing the
        // second time.
        if (!Blank(f))
            continue;
        // An empty default selects the generated descriptor. The row must already be in edit mode,
        // which Sharp450FillBlanks sees to.
        f.SetAsString(*value ? std::string(value)
                             : Sharp450DefaultDescriptor(spec.prefix, Sharp450ItemCodeText(row, spec)));
        filled = true;
    }
    return filled;
}

std::string Sharp450VerifyItems(TDataSet& table, const TSharp450ItemGridSpec& spec) {
    // Stops at the first fault with the cursor still on the faulty row. After a clean pass, or
    // with an empty table, the cursor is at the end and the success message is returned.
    for (table.First(); !table.Eof(); table.Next())
        if (std::string fault = Sharp450VerifyItem(table, spec); !fault.empty())
            return fault;
    return Sharp450VerifiedMessage(spec);
}

void Sharp450FillBlanks(TDataSet& table, const TSharp450ItemGridSpec& spec) {
    for (table.First(); !table.Eof(); table.Next()) {
        // Edit has to come first because Sharp450FillItem writes straight into the fields. Its
        // result then decides: a row with nothing to fill is cancelled rather than posted, so it
        // is not rewritten.
        table.Edit();
        if (Sharp450FillItem(table, spec))
            table.Post();
        else
            table.Cancel();
    }
}

TSharp450ListingOptions ReadSharp450ListingOptions() {
    auto ini = OpenSettings("SharpExport");
    TSharp450ListingOptions options;
    // Without stored settings the listing uses layout 0, the numbered one, with a header line.
    options.listingIndex = ini->ReadInteger("ListingIndex", 0);
    options.headers = ini->ReadBoolean("Headers", true);
    return options;
}

void WriteSharp450Listing(TDataSet& table, const std::filesystem::path& path,
                          const TSharp450ListingOptions& options, const TSharp450ItemGridSpec& spec) {
    TLineFile file(path);
    // The listings have no stock column: 3 is 1 and 4 is 2.
    int layout = options.listingIndex;
    if (layout == 3)
        layout = 1;
    else if (layout == 4)
        layout = 2;
    // Any other index writes neither header nor rows.
    const bool known = layout >= 0 && layout <= 2;
    if (known && options.headers) {
        // Layout 1 has these three columns, layout 0 puts a running number in front, and layout 2
        // adds the department at the end. The row loop below must build its columns in the same
        // order.
        std::vector<std::string> names = {spec.listingCode, spec.listingName, "Price"};
        if (layout == 0)
            names.insert(names.begin(), "AutoNum");
        if (layout == 2)
            names.emplace_back("Dept Num");
        std::string line;
        // Puts each title in quotes, with a comma before all but the first.
        for (const std::string& n : names)
            line += (line.empty() ? "\"" : ",\"") + n + "\"";
        file.WriteLine(line);
    }
    int number = 0;
    for (table.First(); known && !table.Eof(); table.Next()) {
        double price = table.FieldByName("Price").AsFloat();
        // Sign turns the price negative in the listing; a null Sign counts as positive.
        const TField& sign = table.FieldByName("Sign");
        if (!sign.IsNull() && sign.AsBoolean())
            price = -price;
        // Rounds to four decimals so that binary remainders do not show up in the text. A price of
        // -0.00001 becomes a negative zero here, which the next test turns into a plain 0.
        price = std::round(price * 10000.0) / 10000.0;
        if (price == 0)
            price = 0; // no "-0"
        std::string line = Sharp450ItemCodeText(table, spec) + ",\"" +
                           table.FieldByName("Descriptor").AsString() + "\"," + FloatToStr(price);
        // Counts from 1 in table order and is independent of the item code.
        if (layout == 0)
            line = std::to_string(++number) + "," + line;
        if (layout == 2) {
            // An item without a department is listed with 0, so the column is present in all rows.
            const TField& dept = table.FieldByName("Dept Num");
            line += "," + std::to_string(dept.IsNull() ? 0 : dept.AsLargeInt());
        }
        file.WriteLine(line);
    }
    // Returns the cursor to the first row, also when the index was unknown and no row was read.
    table.First();
}

} // namespace ecr
