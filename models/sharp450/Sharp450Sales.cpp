#include "models/sharp450/Sharp450Sales.h"

#include "core/framework/Ecr.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/base/Exception.h"
#include "platform/db/Table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ecr {

// The items of a list sit in the binary field as one text, so a row is a whole list keyed by its
// number.
TTableDef tEcrPrgSharp450PLUSale::TableDefinition() const {
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary}},
            {PrimaryIndex(1)}};
}

std::vector<std::string> Sharp450ListLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Dropping the CR lets texts with bare LF ends split the same way. A final line end adds
        // no empty line, but blank lines in between are kept, since an item's lines are found by
        // position.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    if (lines.empty())
        lines.emplace_back("0");
    return lines;
}

namespace {
int CountOf(const std::string& line) {
    char* end = nullptr;
    const long n = std::strtol(line.c_str(), &end, 10);
    // The empty check is needed because strtol gives 0 for an empty text and leaves end on its
    // terminator, which would pass as a count of 0.
    if (line.empty() || *end != '\0' || n < 0)
        throw EConvertError("'" + line + "' is not a valid integer value");
    return static_cast<int>(n);
}
} // namespace

std::vector<TSharp450SaleItem> Sharp450ListItems(const std::string& text) {
    const std::vector<std::string> lines = Sharp450ListLines(text);
    const int n = CountOf(lines[0]);
    // A count of 2 needs 1 + 4 * 2 = 9 lines. Lines beyond the counted items are ignored.
    if (lines.size() < 1 + 4 * static_cast<std::size_t>(n))
        throw EConvertError("The sale list ends inside an item");
    std::vector<TSharp450SaleItem> items;
    for (int k = 1; k <= n; ++k) {
        const std::size_t i = 4 * static_cast<std::size_t>(k) - 3;
        items.push_back({lines[i], lines[i + 1], lines[i + 2], lines[i + 3]});
    }
    return items;
}

std::string Sharp450ListText(const std::vector<TSharp450SaleItem>& items) {
    std::string text = std::to_string(items.size()) + "\r\n";
    for (const TSharp450SaleItem& it : items)
        text += it.code + "\r\n" + it.descriptor + "\r\n" + it.regPrice + "\r\n" + it.salePrice + "\r\n";
    return text;
}

std::string Sharp450CurrencyText(double amount) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(amount));
    // The sign goes before the currency sign, so the digits are formatted from the absolute value.
    // An amount that rounds to zero gets no minus: -0.004 gives "$0.00".
    return std::string(amount < 0 && std::round(amount * 100) != 0 ? "-$" : "$") + buf;
}

double Sharp450CurrencyValue(const std::string& text) {
    std::string digits;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] != ',')
            digits += text[i];
    // "-$1.25": the sign came first, the currency sign follows it.
    bool negative = !text.empty() && text[0] == '-';
    // For "-$1.25" the loop leaves "$1.25", which strtod could not read until the currency sign is
    // removed.
    if (negative && !digits.empty() && digits[0] == '$')
        digits.erase(0, 1);
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    if (digits.empty() || *end != '\0')
        throw EConvertError("'" + text + "' is not a valid currency value");
    return negative ? -v : v;
}

bool Sharp450SalePrice(TTable& lists, const std::string& code, TDateTime today, double& price) {
    const double day = std::floor(today);
    for (lists.First(); !lists.Eof(); lists.Next()) {
        const double begin = std::floor(lists.FieldByName("List Begin Date").AsDateTime());
        const double end = std::floor(lists.FieldByName("List End Date").AsDateTime());
        // Both end days count as active, because whole days are compared.
        if (begin > day || end < day)
            continue;
        const std::vector<std::string> lines = Sharp450ListLines(lists.FieldByName("List Items").AsBytes());
        bool found = false;
        for (std::size_t i = 1; i < lines.size(); i += 4) {
            if (lines[i] != code)
                continue;
            if (i + 3 >= lines.size())
                throw EConvertError("The sale list ends inside an item");
            price = Sharp450CurrencyValue(lines[i + 3]);
            found = true;
        }
        // Checked only after the whole list is read, so the last equal code in it wins. The price
        // is left untouched when no list matches.
        if (found)
            return true;
    }
    return false;
}

void RegisterSharp450Sales() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450PLUSale, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450UPCSale, tEcrPrgSharp450PLUSale>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
