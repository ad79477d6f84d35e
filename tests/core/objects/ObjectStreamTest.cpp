/*
 * Pins down the stored byte format of objects and single values, the registry that maps class and
 * function names, and the conversion between double and ten-byte extended numbers. Most record
 * tests turn an object into bytes with RecordOf, compare them in hex with a handwritten record,
 * and feed such bytes back through ReadBytes or Clone. Value tests put a TObjectWriter or
 * TObjectReader straight on a stream, so no record header surrounds the value. The tests share the
 * process-wide registry, which must hold TVersioned and THolder before their records are written
 * or read, and the counter TVersioned::alive.
 */
#include "core/objects/ObjectStream.h"
#include "core/objects/Array.h"
#include "core/objects/Extended.h"
#include "core/objects/StringCombo.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace ecr;
using ecr::test::HexBytes;
using ecr::test::ToHex;

namespace {

// A class with three stored layouts; each reader records which one ran.
class TVersioned : public TObject {
public:
    // Construction and destruction keep the alive count, so a test can tell whether a failed read
    // left an instance behind.
    TVersioned() { ++alive; }
    ~TVersioned() override { --alive; }
    int Value = 0;
    // Stays 0 until a reader has finished; each reader sets it last, to its own version number.
    int ReadBy = 0;
    static inline int alive = 0;
};

void WriteV1(const TVersioned& o, TObjectWriter& w) {
    w.WriteInteger(o.Value);
}
// Stores the number as decimal text, so version 2 data cannot be mistaken for version 1: 7 becomes
// 06 01 37 instead of 02 07.
void WriteV2(const TVersioned& o, TObjectWriter& w) {
    w.WriteString(std::to_string(o.Value));
}
// The trailing boolean is what sets this layout apart from version 1; its value is not kept in the
// object.
void WriteV3(const TVersioned& o, TObjectWriter& w) {
    w.WriteInteger(o.Value);
    w.WriteBoolean(true);
}
void ReadV1(TVersioned& o, TObjectReader& r) {
    o.Value = r.ReadInteger();
    o.ReadBy = 1;
}
void ReadV2(TVersioned& o, TObjectReader& r) {
    o.Value = std::stoi(r.ReadString());
    o.ReadBy = 2;
}
void ReadV3(TVersioned& o, TObjectReader& r) {
    o.Value = r.ReadInteger();
    // The value is dropped, but the byte has to be consumed so that the stream ends up behind the
    // record.
    r.ReadBoolean();
    o.ReadBy = 3;
}

// Holds one nested object and an integer written after it.
class THolder : public TObject {
public:
    // Owned by the holder; null is a valid state and is stored as a nil record.
    std::unique_ptr<TObject> Inner;
    int After = 0;
};

// The integer goes behind the nested record on purpose: it reads back correctly only if the nested
// read stops exactly at its own end.
void WriteHolder(const THolder& h, TObjectWriter& w) {
    TObjectStream::WriteNestedObject(w, h.Inner.get());
    w.WriteInteger(h.After);
}
// Must read in the order WriteHolder writes, because nothing in the data names the fields.
void ReadHolder(THolder& h, TObjectReader& r) {
    h.Inner = TObjectStream::ReadNestedObject(r);
    h.After = r.ReadInteger();
}

// Known to C++ but never registered.
class TUnregistered : public TObject {};

void RegisterTestClasses() {
    static bool done = false;
    // A second registration of the same class throws EDuplicateRegisteredClass, so repeated calls
    // have to return early.
    if (done)
        return;
    done = true;
    // The place in the list gives the version: ReadV1 and WriteV1 serve version 1, ReadV3 and
    // WriteV3 version 3. New layouts belong at the end, since inserting one would renumber the
    // stored versions.
    RegisterStreamable<TVersioned>({&ReadV1, &ReadV2, &ReadV3}, {&WriteV1, &WriteV2, &WriteV3});
    RegisterStreamable<THolder>({&ReadHolder}, {&WriteHolder});
}
ECR_STARTUP(RegisterTestClasses)

std::string Bytes(TObjectStream& s) {
    return s.Stream().Bytes();
}

// Accepts null, which produces the nil record.
std::string RecordOf(const TObject* obj) {
    TObjectStream s;
    s.WriteObject(obj);
    return Bytes(s);
}

// Reads just the first record in the bytes; anything after it is not checked here.
std::unique_ptr<TObject> ReadBytes(const std::string& bytes) {
    TObjectStream s(std::make_unique<TMemoryStream>(bytes));
    return s.ReadObject();
}

using ecr::test::ErrorOf;

// Header of a TVersioned record with the given raw version bytes.
std::string VersionedHeader(const std::string& versionHex) {
    // Four signature bytes, then the class name as a short string: tag 06, length 0A for the ten
    // characters of "TVersioned". The version follows as two raw bytes, low byte first, so "03 00"
    // is version 3.
    return HexBytes("54 50 46 30 06 0A") + "TVersioned" + HexBytes(versionHex);
}

} // namespace

// The size adds up as 4 signature bytes, 2 for string tag and length, and 11 for the name. No
// version follows the nil name.
TEST(ObjectRecord, NilIsSeventeenBytesAndReadsAsNil) {
    std::string bytes = RecordOf(nullptr);
    EXPECT_EQ(ToHex(bytes), ToHex(HexBytes("54 50 46 30 06 0B") + "*NilObject*"));
    EXPECT_EQ(bytes.size(), 17u);
    EXPECT_EQ(ReadBytes(bytes), nullptr);
}

// The 25 bytes are 4 of signature, 2 of tag and length, 12 of name, 2 of version, 4 for the string
// "AB" and 1 boolean. That boolean says whether an object follows: 08 ends the record, 09 is
// followed by a complete nested record.
TEST(ObjectRecord, StringComboWorkedExamples) {
    TStringCombo plain("AB");
    std::string expected = HexBytes("54 50 46 30 06 0C") + "TStringCombo" + HexBytes("01 00 06 02 41 42 08");
    EXPECT_EQ(ToHex(RecordOf(&plain)), ToHex(expected));
    EXPECT_EQ(expected.size(), 25u);

    TStringCombo withStream("AB", std::make_unique<TMemoryStream>(HexBytes("01 02 03")));
    // The nested TMemoryStream record has its own signature, name and version, then its length as
    // an integer (02 03) and the three raw bytes.
    std::string nested = HexBytes("54 50 46 30 06 0C") + "TStringCombo" + HexBytes("01 00 06 02 41 42 09") +
                         HexBytes("54 50 46 30 06 0D") + "TMemoryStream" + HexBytes("01 00 02 03 01 02 03");
    EXPECT_EQ(ToHex(RecordOf(&withStream)), ToHex(nested));

    auto back = ReadBytes(nested);
    auto* combo = dynamic_cast<TStringCombo*>(back.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Text(), "AB");
    EXPECT_TRUE(combo->OwnsObject());
    auto* ms = dynamic_cast<TMemoryStream*>(combo->Object());
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->Bytes(), HexBytes("01 02 03"));
}

// Records lie back to back with no separator, so a reader that took one byte too many or too few
// would break the next read. The final position check covers the nil record as well.
TEST(ObjectRecord, ReaderLeavesStreamBehindTheRecord) {
    TObjectStream s;
    TStringCombo a("first"), b("second");
    s.WriteObject(&a);
    s.WriteObject(&b);
    s.WriteObject(nullptr);
    s.Rewind();
    auto x = s.ReadObjectAs<TStringCombo>();
    auto y = s.ReadObjectAs<TStringCombo>();
    EXPECT_EQ(x->Text(), "first");
    EXPECT_EQ(y->Text(), "second");
    EXPECT_EQ(s.ReadObject(), nullptr);
    EXPECT_EQ(s.Stream().Position(), s.Stream().Size());
}

// One value or short sequence to write, with the bytes expected for it; name becomes the suffix of
// the test's name.
struct ValueCase {
    const char* name;
    std::function<void(TObjectWriter&)> write;
    std::string hex;
};

class ValueEncoding : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueEncoding, WritesTheSmallestTag) {
    TObjectStream s;
    // The writer works on the stream that s owns, so Bytes(s) holds just what the case wrote.
    TObjectWriter w(s, s.Stream());
    GetParam().write(w);
    EXPECT_EQ(ToHex(Bytes(s)), ToHex(HexBytes(GetParam().hex)));
}

// Integers take the shortest signed form, low byte first: tag 02 with one byte, 03 with two, 04
// with four. 127 fits a signed byte, but 128 does not and becomes 03 80 00; -129 is FF7F in 16
// bits, hence 03 7F FF. The case names spell the minus as "m" because GoogleTest allows only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Integers, ValueEncoding,
    ::testing::Values(
        ValueCase{"i127", [](TObjectWriter& w) { w.WriteInteger(127); }, "02 7F"},
        ValueCase{"i128", [](TObjectWriter& w) { w.WriteInteger(128); }, "03 80 00"},
        ValueCase{"im128", [](TObjectWriter& w) { w.WriteInteger(-128); }, "02 80"},
        ValueCase{"im129", [](TObjectWriter& w) { w.WriteInteger(-129); }, "03 7F FF"},
        ValueCase{"i32767", [](TObjectWriter& w) { w.WriteInteger(32767); }, "03 FF 7F"},
        ValueCase{"i32768", [](TObjectWriter& w) { w.WriteInteger(32768); }, "04 00 80 00 00"},
        ValueCase{"im32769", [](TObjectWriter& w) { w.WriteInteger(-32769); }, "04 FF 7F FF FF"},
        ValueCase{"imin", [](TObjectWriter& w) { w.WriteInteger(std::numeric_limits<int32_t>::min()); },
                  "04 00 00 00 80"},
        ValueCase{"bools",
                  [](TObjectWriter& w) {
                      w.WriteBoolean(false);
                      w.WriteBoolean(true);
                  },
                  "08 09"},
        ValueCase{"list",
                  [](TObjectWriter& w) {
                      w.WriteListBegin();
                      w.WriteInteger(0);
                      w.WriteListEnd();
                  },
                  "01 02 00 00"},
        ValueCase{"float1", [](TObjectWriter& w) { w.WriteFloat(1.0); }, "05 00 00 00 00 00 00 00 80 FF 3F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueEncoding, StringLengthBoundary) {
    // 255 and 256 lie on either side of the change from a one-byte to a four-byte length; 70000
    // also needs the third length byte.
    for (size_t n : {size_t(0), size_t(255), size_t(256), size_t(70000)}) {
        TObjectStream s;
        TObjectWriter w(s, s.Stream());
        std::string text(n, 'x');
        w.WriteString(text);
        std::string b = Bytes(s);
        if (n < 256) {
            ASSERT_EQ(b.size(), n + 2) << n;
            EXPECT_EQ(uint8_t(b[0]), 0x06);
            // The cast matters where char is signed: the length byte FF would otherwise compare as
            // -1 instead of 255.
            EXPECT_EQ(uint8_t(b[1]), n);
        } else {
            ASSERT_EQ(b.size(), n + 5) << n;
            EXPECT_EQ(uint8_t(b[0]), 0x0C);
            // The length is stored low byte first: 70000 is 0x11170, giving 70 11 01 00. The top
            // byte can be a constant 0 because the tested lengths stay below 2^24.
            EXPECT_EQ(ToHex(b.substr(1, 4)),
                      ToHex(std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), 0}));
        }
        s.Rewind();
        TObjectReader r(s, s.Stream());
        EXPECT_EQ(r.ReadString(), text);
    }
}

TEST(ValueDecoding, AcceptedTagsAndBooleans) {
    // One continuous run of values, read in order: 02 FF is -1, 03 00 80 is -32768, 04 01 00 00 00
    // is 1, 02 05 is read as a float, the ten bytes after 05 are -2.5, then come three booleans
    // and an empty list. A changed read shifts all that follow.
    TObjectStream s(std::make_unique<TMemoryStream>(
        HexBytes("02 FF 03 00 80 04 01 00 00 00 02 05 05 00 00 00 00 00 00 00 A0 00 C0 09 08 07 01 00")));
    TObjectReader r(s, s.Stream());
    EXPECT_EQ(r.ReadInteger(), -1);
    EXPECT_EQ(r.ReadInteger(), -32768);
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.ReadFloat(), 5.0); // a float accepts integer tags
    EXPECT_EQ(r.ReadFloat(), -2.5);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean()); // any byte but 0x09 reads as false
    r.ReadListBegin();
    // EndOfList only looks at the 00 terminator; the byte is still there afterwards, as the count
    // of 1 shows, and ReadListEnd has to consume it.
    EXPECT_TRUE(r.EndOfList());
    EXPECT_EQ(s.Stream().Remaining(), 1);
    r.ReadListEnd();
}

// Two kinds of failure are kept apart: a tag of the wrong type gives "Invalid property value",
// while a good tag whose data runs out gives "Stream read error". An empty stream counts as the
// second kind.
TEST(ValueDecoding, ErrorTexts) {
    struct Case {
        const char* hex;
        std::function<void(TObjectReader&)> read;
        const char* message;
    } cases[] = {
        {"06 01 41", [](TObjectReader& r) { r.ReadInteger(); }, "Invalid property value"},
        {"05 00", [](TObjectReader& r) { r.ReadString(); }, "Invalid property value"},
        {"08", [](TObjectReader& r) { r.ReadFloat(); }, "Invalid property value"},
        {"00", [](TObjectReader& r) { r.ReadListBegin(); }, "Invalid property value"},
        {"01", [](TObjectReader& r) { r.ReadListEnd(); }, "Invalid property value"},
        {"03 01", [](TObjectReader& r) { r.ReadInteger(); }, "Stream read error"},
        {"", [](TObjectReader& r) { r.ReadBoolean(); }, "Stream read error"},
        {"06 05 41 42", [](TObjectReader& r) { r.ReadString(); }, "Stream read error"},
        // a huge stored length fails at once instead of allocating it
        {"0C FF FF FF 7F 41", [](TObjectReader& r) { r.ReadString(); }, "Stream read error"},
        {"05 00 00 00", [](TObjectReader& r) { r.ReadFloat(); }, "Stream read error"},
    };
    for (const Case& c : cases) {
        // A fresh stream for each case, so the position left by one failed read cannot influence
        // the next.
        TObjectStream s(std::make_unique<TMemoryStream>(HexBytes(c.hex)));
        TObjectReader r(s, s.Stream());
        EXPECT_EQ(ErrorOf<EReadError>([&] { c.read(r); }), c.message) << c.hex;
    }
}

TEST(ObjectRecord, CurrentVersionIsTheNumberOfWriters) {
    TVersioned v;
    v.Value = 300;
    std::string bytes = RecordOf(&v);
    // Three writers are registered, so version 3 is written. 300 is 0x012C and takes the two-byte
    // form 03 2C 01; the 09 is the boolean that WriteV3 adds.
    EXPECT_EQ(ToHex(bytes), ToHex(VersionedHeader("03 00") + HexBytes("03 2C 01 09")));
    auto back = ReadBytes(bytes);
    auto* r = dynamic_cast<TVersioned*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ReadBy, 3);
    EXPECT_EQ(r->Value, 300);
}

TEST(ObjectRecord, OlderVersionsReadWithTheirOwnReader) {
    // Both records hold 7, as an integer in version 1 and as the one-character string "7" in
    // version 2. Choosing the wrong reader would fail on the tag.
    for (auto [versionHex, dataHex, readBy] :
         {std::tuple{"01 00", "02 07", 1}, std::tuple{"02 00", "06 01 37", 2}}) {
        auto back = ReadBytes(VersionedHeader(versionHex) + HexBytes(dataHex));
        auto* r = dynamic_cast<TVersioned*>(back.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ReadBy, readBy);
        EXPECT_EQ(r->Value, 7);
    }
}

TEST(ObjectRecord, UnknownVersionLeavesNoInstance) {
    // Compared with a snapshot rather than with 0, so the check does not depend on instances that
    // may exist elsewhere.
    int before = TVersioned::alive;
    // Valid versions run from 1 to 3; these are the values just outside both ends and the largest
    // 16-bit one.
    for (const char* version : {"00 00", "04 00", "FF FF"}) {
        EXPECT_EQ(ErrorOf<EClassVersionNotRegistered>(
                      [&] { ReadBytes(VersionedHeader(version) + HexBytes("02 07")); }),
                  "Class version not registered");
        EXPECT_EQ(TVersioned::alive, before);
    }
    // A reader failing half-way frees its instance too.
    EXPECT_THROW(ReadBytes(VersionedHeader("01 00") + HexBytes("03")), EReadError);
    // The data was a lone 03 tag without its two bytes, so ReadV1 threw before it set any field.
    EXPECT_EQ(TVersioned::alive, before);
}

// After lies behind the nested record, so getting 42 back shows that the outer read carried on,
// both past a nil and past a real object.
TEST(ObjectRecord, NestedNilDoesNotEndTheOuterRecord) {
    THolder h;
    h.After = 42;
    auto copy = Clone(h);
    EXPECT_EQ(copy->Inner, nullptr);
    EXPECT_EQ(copy->After, 42);

    h.Inner = std::make_unique<TStringCombo>("inner");
    copy = Clone(h);
    ASSERT_NE(dynamic_cast<TStringCombo*>(copy->Inner.get()), nullptr);
    EXPECT_EQ(static_cast<TStringCombo&>(*copy->Inner).Text(), "inner");
    EXPECT_EQ(copy->After, 42);
}

TEST(ObjectRecord, DeepNestingIsRefused) {
    // Each level: signature, "THolder", version 1, then the next record.
    std::string level = HexBytes("54 50 46 30 06 07") + "THolder" + HexBytes("01 00");
    // Every level opens another Inner and none is closed, so the nesting reaches past kMaxDepth.
    std::string deep;
    for (int i = 0; i < TObjectStream::kMaxDepth + 5; ++i)
        deep += level;
    EXPECT_EQ(ErrorOf<EReadError>([&] { ReadBytes(deep); }), "Invalid stream format");

    // Ten holders around a nil. The ten integers at the end are the After fields, read from the
    // innermost holder outwards as the nested reads return.
    std::string fine;
    for (int i = 0; i < 10; ++i)
        fine += level;
    fine += HexBytes("54 50 46 30 06 0B") + "*NilObject*";
    for (int i = 0; i < 10; ++i)
        fine += HexBytes("02 01");
    EXPECT_NE(ReadBytes(fine), nullptr);
}

TEST(ObjectRecord, ErrorTexts) {
    // The fourth signature byte is 31 instead of 30, which is enough to refuse the record even
    // though the rest is a proper nil.
    EXPECT_EQ(ErrorOf<EReadError>([] { ReadBytes(HexBytes("54 50 46 31 06 0B") + "*NilObject*"); }),
              "Invalid stream format");
    EXPECT_EQ(ErrorOf<EReadError>([] { ReadBytes(HexBytes("54 50")); }), "Invalid stream format");
    // The signature is right, but an integer tag stands where the class name string has to be.
    EXPECT_EQ(ErrorOf<EReadError>([] { ReadBytes(HexBytes("54 50 46 30 02 01")); }),
              "Invalid property value");
    // Only one of the two version bytes is present.
    EXPECT_EQ(ErrorOf<EReadError>([] { ReadBytes(VersionedHeader("01")); }), "Stream read error");
    EXPECT_EQ(ErrorOf<EClassNotRegistered>(
                  [] { ReadBytes(HexBytes("54 50 46 30 06 04") + "TXyz" + HexBytes("01 00")); }),
              "Class not registered");
    TUnregistered u;
    EXPECT_EQ(ErrorOf<EClassNotRegistered>([&] { CloneObject(u); }), "Class not registered");
    // TVersioned is already in the registry through RegisterTestClasses, so even a shorter list of
    // readers and writers is refused.
    EXPECT_EQ(
        ErrorOf<EDuplicateRegisteredClass>([] { RegisterStreamable<TVersioned>({&ReadV1}, {&WriteV1}); }),
        "Duplicate registered class");
    EXPECT_EQ(ErrorOf<EClassNotRegistered>([] { GetStreamableClass("TUnregistered"); }),
              "Class not registered");
}

// The class has to be looked up before the signature goes out; otherwise a refused object would
// leave a broken record in the middle of the stream.
TEST(ObjectRecord, FailedWriteOfUnregisteredClassWritesNothing) {
    TObjectStream s;
    TUnregistered u;
    EXPECT_THROW(s.WriteObject(&u), EClassNotRegistered);
    EXPECT_EQ(s.Stream().Size(), 0);
}

TEST(ObjectRecord, GraphicsAndMemoryStreamsKeepTheirBytes) {
    std::string block = HexBytes("00 FF 10 42");
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one initializer list.
    for (auto make : {+[]() -> std::unique_ptr<TGraphicData> { return std::make_unique<TBitmap>(); },
                      +[]() -> std::unique_ptr<TGraphicData> { return std::make_unique<TIcon>(); },
                      +[]() -> std::unique_ptr<TGraphicData> { return std::make_unique<TMetafile>(); }}) {
        auto g = make();
        g->Data = block;
        std::string rec = RecordOf(g.get());
        std::string name = g->ClassName();
        // The class name differs per turn, so its length byte is computed. After version 1 come
        // the data's length as an integer, 02 04, and the four raw bytes.
        EXPECT_EQ(ToHex(rec), ToHex(HexBytes("54 50 46 30 06") + char(name.size()) + name +
                                    HexBytes("01 00 02 04") + block));
        auto back = Clone(*g);
        EXPECT_EQ(back->ClassName(), name);
        EXPECT_EQ(back->Data, block);
    }
    // 300 bytes are more than a one-byte integer can count, so this also covers a longer length
    // than the block above.
    TMemoryStream ms(std::string(300, 'z'));
    ms.SetPosition(200); // written from position 0 whatever the position
    auto copy = Clone(ms);
    EXPECT_EQ(copy->Bytes(), std::string(300, 'z'));
    EXPECT_EQ(copy->Position(), 0);
}

TEST(Registry, ClassReferencesAndFactories) {
    TClassRef array = GetStreamableClass("TArray");
    EXPECT_EQ(array, ClassOf<TArray>());
    EXPECT_EQ(array->Name(), "TArray");
    EXPECT_TRUE(array->InheritsFrom(ClassOf<TContainer>()));
    EXPECT_TRUE(array->InheritsFrom(ClassOf<TObject>()));
    EXPECT_FALSE(ClassOf<TContainer>()->InheritsFrom(array));
    auto obj = array->CreateInstance();
    EXPECT_EQ(obj->ClassName(), "TArray");
    EXPECT_TRUE(ClassOf<TContainer>()->IsInstance(obj.get()));
    EXPECT_FALSE(ClassOf<TStringCombo>()->IsInstance(obj.get()));
    // A null object is an instance of nothing, not even of the root class, and asking is allowed.
    EXPECT_FALSE(ClassOf<TObject>()->IsInstance(nullptr));
    EXPECT_THROW(GetStreamableClass("TContainer")->CreateInstance(), EClassNotRegistered); // abstract
    // The Find form answers an unknown name with null, where GetStreamableClass throws
    // EClassNotRegistered.
    EXPECT_EQ(FindStreamableClass("tarray"), nullptr); // names are case-sensitive
}

// Results are codes, not signs: 0 for equal, 1 for less, 2 for greater. Code that tests for a
// negative result would not work with them.
TEST(Registry, CompareFunctions) {
    TObject a, b;
    EXPECT_EQ(GetCompareFunc("CompareEqual")(a, b), 0);
    EXPECT_EQ(GetCompareFunc("CompareLess")(a, b), 1);
    EXPECT_EQ(GetCompareFunc("CompareGreater")(a, b), 2);
    EXPECT_EQ(GetCompareFuncName(&CompareLess), "CompareLess");
    EXPECT_EQ(ErrorOf<ECompareFuncNotRegistered>([] { GetCompareFunc("compareequal"); }),
              "Compare function not registered");
    // The name alone decides: it is refused although the function offered differs from the
    // registered one.
    EXPECT_EQ(ErrorOf<EDuplicateCompareFunc>([] { RegisterCompareFunc("CompareEqual", &CompareLess); }),
              "Duplicate compare function");
    // A function registered under a second name keeps its first name.
    static auto twice = +[](const TObject&, const TObject&) { return 0; };
    RegisterCompareFunc("TestTwiceA", twice);
    RegisterCompareFunc("TestTwiceB", twice);
    EXPECT_EQ(GetCompareFuncName(twice), "TestTwiceA");
    // Being static, it can be used in the lambda below without a capture.
    static auto never = +[](const TObject&, const TObject&) { return 1; };
    EXPECT_EQ(ErrorOf<ECompareFuncNotRegistered>([] { GetCompareFuncName(never); }),
              "Compare function not registered");
}

TEST(Registry, ThreeWayHelpers) {
    EXPECT_EQ(CompareStrValues("a", "B"), 1);     // locale order, not code order
    EXPECT_EQ(CompareStrValues("abc", "ABC"), 1); // lower case first
    EXPECT_EQ(CompareStrValues("b", "a"), 2);
    EXPECT_EQ(CompareTextValues("a", "B"), 1);
    EXPECT_EQ(CompareTextValues("abc", "ABC"), 0);
    EXPECT_EQ(CompareStrValues("abc", "abc"), 0);
    EXPECT_EQ(CompareIntValues(-5, 3), 1);
    // The difference of these two does not fit an int, so a comparison by subtraction could give
    // the wrong answer.
    EXPECT_EQ(CompareIntValues(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()), 2);
    EXPECT_EQ(CompareIntValues(7, 7), 0);
}

struct ExtendedCase {
    const char* name;
    double value;
    const char* hex;
};

class ExtendedConversion : public ::testing::TestWithParam<ExtendedCase> {};

// Checks both directions against the same ten bytes, so two errors that cancel out in a round trip
// would still show.
TEST_P(ExtendedConversion, ExactBytesBothWays) {
    const auto& c = GetParam();
    TExtendedBytes e = DoubleToExtended(c.value);
    std::string bytes(reinterpret_cast<const char*>(e.data()), e.size());
    EXPECT_EQ(ToHex(bytes), ToHex(HexBytes(c.hex)));
    // The temporary string from HexBytes lives until the end of the full expression, so the
    // pointer stays valid during the call.
    double back = ExtendedToDouble(reinterpret_cast<const uint8_t*>(HexBytes(c.hex).data()));
    // Compares bits, not values, because -0.0 == 0.0 is true and would hide a lost sign.
    EXPECT_EQ(std::memcmp(&back, &c.value, 8), 0) << back;
}

// The first eight bytes are the significand, low byte first, with its leading 1 stored; the last
// two hold the sign and an exponent biased by 16383. For -2.5 = -1.25 * 2^1 the significand starts
// with A0 and the exponent is 16384, or 4000, which the sign bit makes C000. The smallest double,
// 2^-1074, is denormal as a double but normal here: 16383 - 1074 = 15309, or 3BCD.
INSTANTIATE_TEST_SUITE_P(
    Values, ExtendedConversion,
    ::testing::Values(
        ExtendedCase{"zero", 0.0, "00 00 00 00 00 00 00 00 00 00"},
        ExtendedCase{"negzero", -0.0, "00 00 00 00 00 00 00 00 00 80"},
        ExtendedCase{"one", 1.0, "00 00 00 00 00 00 00 80 FF 3F"},
        ExtendedCase{"minus2p5", -2.5, "00 00 00 00 00 00 00 A0 00 C0"},
        ExtendedCase{"e300", 1e300, "00 E0 AC 03 40 E4 21 BF E3 43"},
        ExtendedCase{"tenth", 0.1, "00 D0 CC CC CC CC CC CC FB 3F"},
        ExtendedCase{"pi", 3.141592653589793, "00 C0 68 21 A2 DA 0F C9 00 40"},
        ExtendedCase{"dblmax", std::numeric_limits<double>::max(), "00 F8 FF FF FF FF FF FF FE 43"},
        ExtendedCase{"mindenormal", std::numeric_limits<double>::denorm_min(),
                     "00 00 00 00 00 00 00 80 CD 3B"},
        ExtendedCase{"maxdenormal", 2.2250738585072009e-308, "00 F0 FF FF FF FF FF FF 00 3C"},
        ExtendedCase{"date20010305", 36955.58829861111, "00 00 DF BC 9A 96 5B 90 0E 40"},
        ExtendedCase{"infinity", std::numeric_limits<double>::infinity(), "00 00 00 00 00 00 00 80 FF 7F"}),
    [](const auto& info) { return std::string(info.param.name); });

// A double keeps 53 of the 64 significand bits, so the low 11 are rounded off and one kept unit is
// 0x800. A remainder of 0x400 is exactly half: with 0x400 the even neighbour lies below, with
// 0xC00 (one and a half units) it lies above, at two units.
TEST(ExtendedConversion, RoundsToNearestEven) {
    struct Case {
        const char* hex;
        double expected;
    } cases[] = {
        {"00 04 00 00 00 00 00 80 FF 3F", 1.0},                  // 1 + 2^-53: tie, to even
        {"08 04 00 00 00 00 00 80 FF 3F", 0x1.0000000000001p+0}, // just above the tie
        {"00 0C 00 00 00 00 00 80 FF 3F", 0x1.0000000000002p+0}, // 1 + 3*2^-53: tie, to even
        {"35 C2 68 21 A2 DA 0F C9 00 40", 3.141592653589793},    // full-precision pi
        {"00 00 00 00 00 00 00 80 FF 43", std::numeric_limits<double>::infinity()}, // 2^1024
        {"00 00 00 00 00 00 00 80 CC 3B", 0.0},                     // 2^-1075: tie, to even zero
        {"00 00 00 00 00 00 00 C0 CC 3B", 0x0.0000000000001p-1022}, // 1.5 * 2^-1075
        {"00 00 00 00 00 00 00 80 01 00", 0.0},                     // far below the double range
        {"FF FF FF FF FF FF FF FF FF 3F", 2.0},                     // carry into the exponent
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtendedToDouble(reinterpret_cast<const uint8_t*>(HexBytes(c.hex).data())), c.expected)
            << c.hex;
    // NaN is unequal to itself, so it cannot go through the EXPECT_EQ table. It shares the
    // exponent 7FFF with infinity and differs by the extra significand bit, C0 instead of 80.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(
        reinterpret_cast<const uint8_t*>(HexBytes("00 00 00 00 00 00 00 C0 FF 7F").data()))));
}
