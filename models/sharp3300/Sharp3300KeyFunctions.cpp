/*
 * Builds the list of functions a key can be given, and answers questions about a key from its
 * numeric code. The list is a copy of a fixed table plus generated direct and condiment keys,
 * sorted by title, with "INHIBIT" added behind the sorted part. Its last place matters, because
 * the index lookup falls back to it for codes the list lacks. The attribute lookup works from code
 * ranges and the fixed table rather than from a built list, so both have to agree on the same
 * constants. The functions keep no state between calls.
 */
#include "models/sharp3300/Sharp3300KeyFunctions.h"

#include "platform/base/Ansi.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

namespace {

// The register's built-in functions: title, "Soft Key Num" and "Attribute Num".
const std::vector<TSharp3300KeyFunction>& BuiltInFunctions() {
    // The code identifies a function; title and attribute do not. "RECALL" stands for both 22016
    // and 28674, and attribute 154 belongs to "TABLE #" and "PERSON#" alike. A new entry needs a
    // code not used here and outside 1 to 65, 24576 to 28671 and 65535, since
    // Sharp3300KeyAttributeNum answers those before it searches the table. "DIRECT PLU MENU"
    // (24576) lies in that range already, and its attribute 230 is the one the range gives.
    static const std::vector<TSharp3300KeyFunction> functions = {
        {"0", 256, 11},
        {"1", 257, 12},
        {"2 ", 258, 13},
        {"3", 259, 14},
        {"4", 260, 15},
        {"5", 261, 16},
        {"6", 262, 17},
        {"7", 263, 18},
        {"8", 264, 19},
        {"9", 265, 20},
        {"00", 266, 21},
        {"000", 267, 22},
        {".", 512, 23},
        {"CL", 768, 2},
        {"@/FOR", 1024, 24},
        {"SBTL", 1280, 25},
        {"MDSE SBTL", 1281, 30},
        {"TRAY SBTL", 1282, 31},
        {"MODE", 1536, 3},
        {"UP", 1792, 4},
        {"DOWN", 1793, 5},
        {"LEFT", 1794, 6},
        {"RIGHT", 1795, 7},
        {"CANCEL", 2048, 1},
        {"ENTER", 2304, 8},
        {"CA/AT", 2561, 10},
        {"CA2", 2562, 110},
        {"PAGE UP", 2816, 26},
        {"PAGE DOWN", 2817, 27},
        {"BACK SPACE", 3072, 28},
        {"DELETE", 3328, 29},
        {"#", 3584, 32},
        {"NS", 3840, 33},
        {"SCALE", 4096, 34},
        {"PLU/SUB", 4352, 35},
        {"AMT", 4608, 237},
        {"L1", 4864, 36},
        {"L2", 4865, 37},
        {"L3", 4866, 38},
        {"L4", 4867, 39},
        {"L5", 4868, 40},
        {"L5", 4869, 41},
        {"L6", 4870, 42},
        {"L7", 4871, 43},
        {"L8", 4872, 44},
        {"L9", 4873, 45},
        {"PRICE SHIFT 1", 5120, 46},
        {"PRICE SHIFT 2", 5121, 47},
        {"PRICE SHIFT 3", 5122, 48},
        {"PRICE SHIFT 4", 5123, 49},
        {"PRICE SHIFT 5", 5124, 50},
        {"TAX1 SHIFT ", 5376, 51},
        {"TAX2 SHIFT", 5377, 52},
        {"TAX3 SHIFT", 5378, 53},
        {"TAX4 SHIFT", 5379, 54},
        {"VP", 5632, 237},
        {"BILL", 5633, 55},
        {"RCPT", 5634, 56},
        {"LAST(DIRECT)VOID", 5888, 60},
        {"PAST VOID", 5889, 61},
        {"ST VOID", 5890, 62},
        {"REFUND", 6144, 63},
        {"RETURN", 6145, 64},
        {"% 1", 6657, 65},
        {"% 2", 6658, 66},
        {"% 3", 6659, 67},
        {"% 4", 6660, 68},
        {"% 5", 6661, 69},
        {"% 6", 6662, 70},
        {"% 7", 6663, 71},
        {"% 8", 6664, 72},
        {"% 9", 6665, 73},
        {"(-) 1", 6913, 74},
        {"(-) 2", 6914, 75},
        {"(-) 3", 6915, 76},
        {"(-) 4", 6916, 77},
        {"(-) 5", 6917, 78},
        {"(-) 6", 6918, 79},
        {"(-) 7", 6919, 80},
        {"(-) 8", 6920, 81},
        {"(-) 9", 6921, 82},
        {"TAX", 7168, 83},
        {"Check1", 7425, 111},
        {"Check2", 7426, 112},
        {"Check3", 7427, 113},
        {"Check4", 7428, 114},
        {"EMPLOYEE CHRGE", 7680, 123},
        {"CH1", 7681, 115},
        {"CH2", 7682, 116},
        {"CH3", 7683, 117},
        {"CH4", 7684, 118},
        {"CH5", 7685, 119},
        {"CH6", 7686, 120},
        {"CH7", 7687, 121},
        {"CH8", 7688, 122},
        {"Conv 1", 7937, 124},
        {"Conv 2", 7938, 125},
        {"Conv 3", 7939, 126},
        {"Conv 4", 7940, 127},
        {"RA1", 8449, 137},
        {"RA2", 8450, 138},
        {"PO1", 8705, 139},
        {"PO2", 8706, 140},
        {"AUTO", 8961, 85},
        {"AUTO 2", 8962, 86},
        {"AUTO 3", 8963, 87},
        {"AUTO 4", 8964, 88},
        {"AUTO 5", 8965, 89},
        {"AUTO 6", 8966, 90},
        {"AUTO 7", 8967, 91},
        {"AUTO 8", 8968, 92},
        {"AUTO 9", 8969, 93},
        {"AUTO10", 8970, 94},
        {"AUTO11", 8971, 95},
        {"AUTO12", 8972, 96},
        {"AUTO13", 8973, 97},
        {"AUTO14", 8974, 98},
        {"AUTO15", 8975, 99},
        {"AUTO16", 8976, 100},
        {"AUTO17", 8977, 101},
        {"AUTO18", 8978, 102},
        {"AUTO19", 8979, 103},
        {"AUTO20", 8980, 104},
        {"AUTO21", 8981, 105},
        {"AUTO22", 8982, 106},
        {"AUTO23", 8983, 107},
        {"AUTO24", 8984, 108},
        {"AUTO25", 8985, 109},
        {"GLU/PBLU", 9216, 128},
        {"N.C", 9217, 130},
        {"GLU/PLU2", 9472, 129},
        {"N.C2", 9473, 131},
        {"Service", 9728, 132},
        {"FINAL", 9729, 133},
        {"COVER COUNT", 10496, 84},
        {"DEPOSIT", 10752, 134},
        {"DEPOSIT RF", 10753, 135},
        {"B.T. ", 11008, 136},
        {"TRANS OUT", 11009, 152},
        {"TRANS IN", 11010, 153},
        {"B.S. ", 11011, 254},
        {"CASH TIP", 11520, 58},
        {"CH TIP", 11521, 57},
        {"TIP PD", 11522, 59},
        {"SRV #", 12288, 141},
        {"MGR #", 12289, 142},
        {"EMP #", 12290, 143},
        {"TABLE #", 13056, 154},
        {"EAT IN 1", 13313, 144},
        {"EAT IN 2", 13314, 145},
        {"EAT IN 3", 13315, 146},
        {"RP SEND", 13568, 147},
        {"GRATUITY EX", 13824, 148},
        {"OPEN TARE", 14080, 149},
        {"REPEAT", 14848, 151},
        {"BALANCE", 16384, 150},
        {"PERSON#", 16640, 154},
        {"I.PAY", 16896, 155},
        {"E.SALE", 17152, 156},
        {"F.MENU", 17408, 157},
        {"RCP.SW", 18432, 158},
        {"TIME IN", 19200, 164},
        {"TIME OUT", 19201, 165},
        {"BREAK IN/OUT", 19202, 166},
        {"PLU MENU 01", 19713, 177},
        {"PLU MENU 02", 19714, 178},
        {"PLU MENU 03", 19715, 179},
        {"PLU MENU 04", 19716, 180},
        {"PLU MENU 05", 19717, 181},
        {"PLU MENU 06", 19718, 182},
        {"PLU MENU 07", 19719, 183},
        {"PLU MENU 08", 19720, 184},
        {"PLU MENU 09", 19721, 185},
        {"PLU MENU 10", 19722, 186},
        {"PLU MENU 11", 19723, 187},
        {"PLU MENU 12", 19724, 188},
        {"PLU MENU 13", 19725, 189},
        {"PLU MENU 14", 19726, 190},
        {"PLU MENU 15", 19727, 191},
        {"PLU MENU 16", 19728, 192},
        {"PLU MENU 17", 19729, 193},
        {"PLU MENU 18", 19730, 194},
        {"PLU MENU 19", 19731, 195},
        {"PLU MENU 20", 19732, 196},
        {"PLU MENU 21", 19733, 197},
        {"PLU MENU 22", 19734, 198},
        {"PLU MENU 23", 19735, 199},
        {"PLU MENU 24", 19736, 200},
        {"PLU MENU 25", 19737, 201},
        {"PLU MENU 26", 19738, 202},
        {"PLU MENU 27", 19739, 203},
        {"PLU MENU 28", 19740, 204},
        {"PLU MENU 29", 19741, 205},
        {"PLU MENU 30", 19742, 206},
        {"PLU MENU 31", 19743, 207},
        {"PLU MENU 32", 19744, 208},
        {"PLU MENU 33", 19745, 209},
        {"PLU MENU 34", 19746, 210},
        {"PLU MENU 35", 19747, 211},
        {"PLU MENU 36", 19748, 212},
        {"PLU MENU 37", 19749, 213},
        {"PLU MENU 38", 19750, 214},
        {"PLU MENU 39", 19751, 215},
        {"PLU MENU 40", 19752, 216},
        {"PLU MENU 41", 19753, 217},
        {"PLU MENU 42", 19754, 218},
        {"PLU MENU 43", 19755, 219},
        {"PLU MENU 44", 19756, 220},
        {"PLU MENU 45", 19757, 221},
        {"PLU MENU 46", 19758, 222},
        {"PLU MENU 47", 19759, 223},
        {"PLU MENU 48", 19760, 224},
        {"PLU MENU 49", 19761, 225},
        {"PLU MENU 50", 19762, 226},
        {"WASTE", 20480, 162},
        {"C_NEXT", 20736, 163},
        {"UPDATE", 20992, 232},
        {"WAIT", 21760, 159},
        {"RECALL", 22016, 160},
        {"FUNC.MN 1", 23040, 167},
        {"FUNC.MN 2", 23296, 168},
        {"FUNC.MN 3", 17920, 169},
        {"FUNC.MN 4", 17664, 170},
        {"FUNC.MN 5", 18176, 171},
        {"FUNC.MN 6", 23552, 172},
        {"FUNC.MN 7", 22528, 173},
        {"FUNC.MN 8", 22784, 174},
        {"DRIVE THRU", 23808, 175},
        {"NEXT$", 24064, 176},
        {"MCR", 18688, 237},
        {"REAL CLERK", 18944, 237},
        {"CHARACTER", 36864, 237},
        {"TIME OUT", 37120, 237},
        {"HARD CODE", 37376, 337},
        {"NEXT", 28672, 247},
        {"PREV", 28673, 248},
        {"RECALL", 28674, 251},
        {"INSERT", 28675, 235},
        {"HOME", 28676, 0},
        {"SUB", 28677, 237},
        {"DIRECT PLU MENU", 24576, 230},
    };
    return functions;
}

// The two-digit number keeps text order equal to number order: "Direct Key 02" sorts before
// "Direct Key 10", where an unpadded "2" would come after "10". The longest title made here,
// "Condiment Key 51", has 16 characters and fits the buffer easily.
std::string NumberedKey(const char* word, int n) {
    char title[40];
    std::snprintf(title, sizeof title, "%s%02d", word, n);
    return title;
}

} // namespace

std::vector<TSharp3300KeyFunction> Sharp3300KeyFunctions(int screen) {
    // A copy, so that adding and sorting below leave the shared table in its own order.
    std::vector<TSharp3300KeyFunction> list = BuiltInFunctions();
    // A direct key's code is its own number, so "Direct Key 07" has code 7.
    for (int n = 1; n <= kSharp3300DirectKeys; ++n)
        list.push_back({NumberedKey("Direct Key ", n), n, kSharp3300DirectKeyAttribute});
    // Codes run on from 0x6001 (24577), so key 51 gets 24627. On other screens the condiment keys
    // are left out, and Sharp3300FunctionIndex then answers such a code with the position of
    // "INHIBIT".
    if (screen >= 7 && screen <= 9)
        for (int n = 1; n <= kSharp3300CondimentKeys; ++n)
            list.push_back({NumberedKey("Condiment Key ", n), kSharp3300FirstCondimentCode + n - 1,
                            kSharp3300MenuKeyAttribute});
    // Stable, so functions with equal titles keep the order they were added in: "TIME OUT" 19201
    // stays ahead of "TIME OUT" 37120, and the list comes out the same each time.
    std::stable_sort(list.begin(), list.end(),
                     [](const TSharp3300KeyFunction& a, const TSharp3300KeyFunction& b) {
                         return AnsiCompareText(a.title, b.title) < 0;
                     });
    // Added after the sort on purpose. Sorted in with the rest it would land among the titles
    // starting with I, and Sharp3300FunctionIndex would fall back to some other function.
    list.push_back({kSharp3300Inhibit, kSharp3300InhibitCode, kSharp3300InhibitAttribute});
    return list;
}

// Ranges are tested before the table because the direct keys, the condiment keys and "INHIBIT"
// have no rows in it. A code that matches nothing gives 0, the same answer as the empty area and
// "HOME", so 0 does not tell whether a code is known.
int Sharp3300KeyAttributeNum(int code) {
    if (code >= 1 && code <= kSharp3300DirectKeys)
        return kSharp3300DirectKeyAttribute;
    if (code == kSharp3300EmptyAreaCode)
        return 0;
    // This is 0x6000 to 0x6FFF, wider than the 51 condiment keys offered: 24628 also gets 230. The
    // next code, 28672 ("NEXT"), is outside and takes its 247 from the table.
    if (code >= 24576 && code <= 28671)
        return kSharp3300MenuKeyAttribute;
    if (code == kSharp3300InhibitCode)
        return kSharp3300InhibitAttribute;
    for (const TSharp3300KeyFunction& f : BuiltInFunctions())
        if (f.code == code)
            return f.attribute;
    return 0;
}

// Expects a list from Sharp3300KeyFunctions, whose last entry is "INHIBIT". The empty area's code
// 0 has no entry there, so it too gives the last position; a caller that must tell the two apart
// has to test the code itself. An empty list gives -1.
int Sharp3300FunctionIndex(const std::vector<TSharp3300KeyFunction>& list, int code) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code)
            return static_cast<int>(i);
    return list.empty() ? -1 : static_cast<int>(list.size()) - 1; // "INHIBIT"
}

// The button type says how many cells the key covers: type 3 over a cell of height 10 and width 20
// gives 20 by 40, type 4 gives 10 by 60. Sharp3300ButtonType works the other way round, so a new
// type has to be added in both.
TSharp3300KeySize Sharp3300DisplaySize(int btnType, int height, int width) {
    switch (btnType) {
    case 0:
        return {height, width};
    case 1:
        return {height, 2 * width};
    case 2:
        return {2 * height, width};
    case 3:
        return {2 * height, 2 * width};
    case 4:
        return {height, 3 * width};
    // 255 by 255 marks a key without a usable type; Sharp3300ButtonType turns that pair back into
    // -1.
    default:
        return {255, 255};
    }
}

} // namespace ecr
