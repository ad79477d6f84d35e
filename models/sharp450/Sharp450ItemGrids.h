#pragma once
// What the 450 PLU and UPC/EAN grids do to their tables, apart from the
// widgets: default descriptors, the check for blank fields, filling blanks
// with defaults and the comma-separated item listing.
#include "core/framework/EcrFnct.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

class TDataSet;

// One item table as its grid sees it.
struct TSharp450ItemGridSpec {
    const char* prefix;                                      // of the default descriptor: "PLU", "UPC"
    const char* codeField;                                   // "PLU Code", "UPCEAN Code"
    const char* tableWord;                                   // in "... Table Verified": "PLU", "UPCEAN"
    std::vector<const char*> verifyFields;                   // must not be blank, in this order
    std::vector<std::pair<const char*, const char*>> blanks; // field and default ("" the descriptor)
    const char* listingCode;                                 // listing column names: "PLU Num", "UPC Num"
    const char* listingName;                                 // "PLU Name", "UPC Name"
};
const TSharp450ItemGridSpec& Sharp450PluGridSpec();
const TSharp450ItemGridSpec& Sharp450UpcGridSpec();

// The prefix and the code text zero-filled to five digits, cut to eight
// characters (PLU00042 for 42, UPC12345 for 123456789012).
std::string Sharp450DefaultDescriptor(const std::string& prefix, const std::string& codeText);
// The code of the current row as plain decimal text.
std::string Sharp450ItemCodeText(TDataSet& table, const TSharp450ItemGridSpec& spec);

// The check of the current row: "Field <code> must be greater than 0", else
// "Field <f> is blank" for the first blank field of the list; "" when it passes.
std::string Sharp450VerifyItem(const TDataSet& row, const TSharp450ItemGridSpec& spec);
// "<word> Table Verified": the answer for a table whose rows all pass.
std::string Sharp450VerifiedMessage(const TSharp450ItemGridSpec& spec);
// Gives every blank field of the list of the current row (in edit) its default; true when it filled any.
bool Sharp450FillItem(TDataSet& row, const TSharp450ItemGridSpec& spec);

// Checks every row from the first; stops on the first faulty row (left current)
// and answers its message, else the verified message.
std::string Sharp450VerifyItems(TDataSet& table, const TSharp450ItemGridSpec& spec);
// Sharp450FillItem row by row (a row with nothing to fill is left as it was).
void Sharp450FillBlanks(TDataSet& table, const TSharp450ItemGridSpec& spec);

// The settings section "SharpExport": "ListingIndex" (3 written as 1, 4 as 2)
// and "Headers".
struct TSharp450ListingOptions {
    int listingIndex = 0;
    bool headers = true;
};
TSharp450ListingOptions ReadSharp450ListingOptions();
// Writes the listing of the table from its first row into `path` (created or
// replaced) and leaves the table on its first row. EWriteError when the file
// cannot be written.
void WriteSharp450Listing(TDataSet& table, const std::filesystem::path& path,
                          const TSharp450ListingOptions& options, const TSharp450ItemGridSpec& spec);

} // namespace ecr
