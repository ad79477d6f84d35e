#include "tests/models/sharp600/reports/Rpt600MoreSupport.h"

#include "core/framework/sharp/SharpCodecs.h"
#include "tests/sim/SharpImage.h"

#include <cstdio>

namespace ecr::test::rpt600 {

namespace {

// Stand-ins for the 600 tables the reports read, while their classes are not registered.
class TStandIn600 : public tEcrPrgSharp600 {
public:
    void InitTable(TTable&) override {}
};
class tEcrPrgSharp600ZCounts : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        TTableDef def;
        for (const char* f : {"Transaction Z1", "Cons Trans Z1", "Server", "Hourly", "PLU", "GLU",
                              "Transaction Z2", "Cons Trans Z2", "Daily", "Department Z1", "Department Z2"})
            def.fields.push_back({f, pxLongInt});
        return def;
    }
};
class tEcrPrgSharp600Dept : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{},
                {{"Dept Num", pxLongInt}, {"Descriptor", pxAlpha, 16}, {"Group", pxShort}},
                {PrimaryIndex(1), SecondaryIndex("GroupNum", {3}, 256, 0)}};
    }
};
class tEcrPrgSharp600DynUpc : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{},
                {{"PLU Num", pxNumber},
                 {"Type", pxAlpha, 6},
                 {"Index", pxLongInt},
                 {"Department", pxShort},
                 {"Price Name 1", pxAlpha, 16}},
                {PrimaryIndex(3)}};
    }
};
class tEcrPrgSharp600Server : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"Server Code", pxLongInt}, {"Server Name", pxAlpha, 8}}, {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp600Customer : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"Code", pxNumber}, {"Name", pxAlpha, 16}}, {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp600CaptureKey : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"Capture No", pxLongInt}, {"Text", pxAlpha, 12}}, {PrimaryIndex(1)}};
    }
};

template <class T> std::unique_ptr<tEcrPrg> Make() {
    return std::make_unique<T>();
}
struct TStandInDef {
    const char* className;
    std::unique_ptr<tEcrPrg> (*make)();
};
const TStandInDef kStandIns[] = {
    {"tEcrPrgSharp600ZCounts", Make<tEcrPrgSharp600ZCounts>},
    {"tEcrPrgSharp600Dept", Make<tEcrPrgSharp600Dept>},
    {"tEcrPrgSharp600DynUpc", Make<tEcrPrgSharp600DynUpc>},
    {"tEcrPrgSharp600Server", Make<tEcrPrgSharp600Server>},
    {"tEcrPrgSharp600Customer", Make<tEcrPrgSharp600Customer>},
    {"tEcrPrgSharp600CaptureKey", Make<tEcrPrgSharp600CaptureKey>},
};

} // namespace

std::string U(long long v, int len) {
    // The number must not be negative and must fit in `len` digits, since the count of zeros is
    // the difference: U(45, 4) gives "0045".
    std::string d = std::to_string(v);
    return std::string(static_cast<size_t>(len) - d.size(), '0') + d;
}

std::string S(long long v, int len) {
    // The sign comes last and takes one of the `len` places: S(-250, 6) is "00250D" and S(250, 6)
    // is "002500".
    return U(v < 0 ? -v : v, len - 1) + (v < 0 ? "D" : "0");
}

std::string H(const std::string& text, int len) {
    std::string out;
    for (char c : text) {
        char hex[3];
        // Without the cast a character above 7F could be sign-extended and print as more than two
        // digits.
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        out += hex;
    }
    while (static_cast<int>(out.size()) < len)
        out += "20";
    // Text that is too long is cut here: `len` counts hexadecimal characters, so H("ABC", 4) is
    // "4142".
    return out.substr(0, static_cast<size_t>(len));
}

std::string Header(const std::vector<int>& byteWidths, int firstBlock) {
    std::vector<int> first(byteWidths.begin(), byteWidths.begin() + std::min<size_t>(48, byteWidths.size()));
    std::string body = sim::HeaderBlock(0x31, 1, 1, firstBlock, 2, first);
    // The first 48 widths go through HeaderBlock; slots 48 to 79 are appended here, with 00 for
    // those not given.
    for (size_t i = 48; i < 80; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", i < byteWidths.size() ? byteWidths[i] : 0);
        body += hex;
    }
    return sim::Frame("0" + body);
}

std::string Data(int number, const std::string& records, bool last) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

void Rpt600MoreTest::SetUp() {
    Sharp600Test::SetUp();
    model = machine.FEcr();
}

tEcrPrg& Rpt600MoreTest::Prg(const std::string& className) {
    if (tEcrPrg* p = model->FindPrgByClass(className))
        return *p;
    for (const TStandInDef& s : kStandIns) {
        if (className == s.className) {
            std::unique_ptr<tEcrPrg> prg = s.make();
            // The reference is taken before the move, which leaves `prg` empty while the program
            // lives on in the model.
            tEcrPrg& ref = *prg;
            model->AddPrg(std::move(prg));
            return ref;
        }
    }
    throw std::runtime_error("no program " + className);
}

} // namespace ecr::test::rpt600
