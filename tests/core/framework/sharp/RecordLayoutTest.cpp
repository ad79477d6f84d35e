/*
 * Checks that a declarative record layout turns a table record into a fixed character image and
 * back. kTestLayout mixes the field kinds, FillRecord stores one known record, and kImage is the
 * image that record must give, so these three change together. The fixture's width array feeds the
 * layout through the context and sets the length of the "Name" text. Encoding and decoding work on
 * the table's current record, so the tests position, append or edit it first. The failure tests
 * check that an error names the record and the fields at fault.
 */
#include "core/framework/sharp/RecordLayout.h"
#include "core/framework/sharp/SharpErrors.h"
#include "tests/core/framework/sharp/SharpTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using namespace layout;

// One field of every codec and option.
const TRecordLayout kTestLayout("TestLayout", {
                                                  Bcd(0, 2, "Number"),
                                                  Bcd(2, 5, "Amount").Signed().Scaled(2),
                                                  Bcd(7, 6, "Rate").Scaled(4),
                                                  Bcd(13, 5, "Stock").Scaled(3, TRounding::Truncate),
                                                  Bin(18, 4, "Code"),
                                                  Bits(22, 0, 3, "Kind").Bias(1),
                                                  ZeroBits(22, 3, 1),
                                                  Flag(22, 4, "Active"),
                                                  Flag(22, 5, "Hidden").Inverted(),
                                                  Bits(22, 6, 2, "Level"),
                                                  Flag(24, 0, "Item#").Repeat(10),
                                                  ZeroBits(26, 2, 6),
                                                  Text(28, 0, "Name").Width(0),
                                                  Date(36, 6, 1, "Day"),
                                                  Time(42, 4, "At"),
                                                  Bcd(46, 2, "Field ##").Repeat(3, 2),
                                                  Filler(52, 2, 'F'),
                                                  Bcd(54, 2, "Received").DecodeOnly(),
                                                  Text(TLayoutField::FollowPrevious, 4, "Tail"),
                                              });

// The image of the record that FillRecord writes.
const std::string kImage = "07"
                           "1234D"
                           "012345"
                           "12345"
                           "1A2B"
                           "B3"
                           "05"
                           "02"
                           "4142FD00"
                           "123199"
                           "1430"
                           "012233"
                           "FF"
                           "00"
                           "5A00";

class RecordLayoutTest : public test::SharpTableTest {
protected:
    // The base set-up runs first, before the fixture creates its table. The table's field names
    // have to match the names the layout expands to, such as "Item1" to "Item10" and "Field 01" to
    // "Field 03".
    void SetUp() override {
        SharpTableTest::SetUp();
        widths.fill(0);
        // Slot 0 is the one that Width(0) of "Name" refers to. Eight image characters hold four
        // text characters, so "AB~" leaves one pair of zeros.
        widths[0] = 8;
        TFieldDefs f;
        f.Add("Number", ftInteger);
        f.Add("Amount", ftCurrency);
        f.Add("Rate", ftFloat);
        f.Add("Stock", ftFloat);
        f.Add("Code", ftInteger);
        f.Add("Kind", ftSmallint);
        f.Add("Active", ftBoolean);
        f.Add("Hidden", ftBoolean);
        f.Add("Level", ftSmallint);
        for (int i = 1; i <= 10; ++i)
            f.Add("Item" + std::to_string(i), ftBoolean);
        f.Add("Name", ftString, 16);
        f.Add("Day", ftDate);
        f.Add("At", ftTime);
        for (const char* n : {"Field 01", "Field 02", "Field 03"})
            f.Add(n, ftSmallint);
        f.Add("Received", ftSmallint);
        f.Add("Tail", ftString, 4);
        table = create("Layout.DB", f);
        ctx.widths = &widths;
    }

    void FillRecord() {
        table->Append();
        set("Number", 7);
        // Two decimals make this 1234 hundredths. The five characters hold four digits and the
        // sign, giving "1234D".
        table->FieldByName("Amount").SetAsFloat(-12.34);
        table->FieldByName("Rate").SetAsFloat(1.2345);
        // Three decimals give 12345.6, and this field truncates, so the image holds 12345.
        // Rounding would have given 12346.
        table->FieldByName("Stock").SetAsFloat(12.3456);
        set("Code", 6699);
        set("Kind", 2);
        table->FieldByName("Active").SetAsBoolean(true);
        // The flag is inverted, so false sets bit 5. The byte at 22 is then Kind 2 + 1 = 3, Active
        // 0x10, Hidden 0x20 and Level 2 in bits 6-7 = 0x80, together "B3".
        table->FieldByName("Hidden").SetAsBoolean(false);
        set("Level", 2);
        // Items 1 and 3 are bits 0 and 2 of the first byte, "05". Item 10 is bit 1 of the second,
        // "02".
        for (int i = 1; i <= 10; ++i)
            table->FieldByName("Item" + std::to_string(i)).SetAsBoolean(i == 1 || i == 3 || i == 10);
        table->FieldByName("Name").SetAsString("AB~");
        table->FieldByName("Day").SetAsDateTime(EncodeDate(1999, 12, 31));
        table->FieldByName("At").SetAsDateTime(EncodeTime(14, 30, 0));
        set("Field 01", 1);
        set("Field 02", 22);
        set("Field 03", 33);
        set("Received", 99); // never sent
        table->FieldByName("Tail").SetAsString("Z");
        table->Post();
    }

    // Puts the first record back to the values FillRecord gave it.
    void restore() {
        table->First();
        table->Delete();
        FillRecord();
    }

    void set(const char* name, int v) { table->FieldByName(name).SetAsInteger(v); }
    // Encodes the current record without moving the table. The record starts at 10 rather than 0,
    // which shows that layout offsets count from the record's start. The buffer is filled with
    // NUL, so a position the layout failed to write would differ from the "0" characters in
    // kImage.
    std::string encodeCurrent() {
        tEcrBuf buf = MakeEcrBuf("", '\0');
        kTestLayout.Encode(buf, 10, *table, ctx);
        return GetChars(buf, 10, static_cast<int>(kImage.size()));
    }

    std::unique_ptr<TTable> table;
    TFieldWidths widths{};
    // Holds a pointer to the widths array above, so a test that changes a width changes what the
    // context supplies.
    TLayoutContext ctx;
};

TEST_F(RecordLayoutTest, ExpandsRepeatedGroupsAndSizesTheRecord) {
    // Nine single fields come first, so the ten items take indexes 9 to 18. Name, Day and At
    // follow, which puts "Field 01" at 22. Fillers and zero bits have no name and are not counted.
    const auto names = kTestLayout.FieldNames();
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names[9], "Item1");
    EXPECT_EQ(names[18], "Item10");
    EXPECT_EQ(names[22], "Field 01");
    EXPECT_EQ(names[24], "Field 03");
    // Item9 and Item10 run on into the next byte.
    const auto& items = kTestLayout.Entries();
    const auto item9 = std::find_if(items.begin(), items.end(), [](auto& e) { return e.name == "Item9"; });
    // A byte takes two characters, so the one after offset 24 is at 26.
    EXPECT_EQ(item9->field.offset, 26);
    EXPECT_EQ(item9->field.bit, 0);
    // "Tail" follows "Received", which ends at 56, and adds its four characters.
    EXPECT_EQ(kTestLayout.Size(&widths), 60);
    // The text starts at 28 and would now reach 68, beyond the end of "Tail" at 60. The size is
    // therefore the farthest end of a field, not the end of the last one declared.
    widths[0] = 40;
    EXPECT_EQ(kTestLayout.Size(&widths), 68); // the text now ends the record
    // Fields declared to follow a variable-width field move with it.
    const TRecordLayout follow("Follow",
                               {Text(4, 0, "A").Width(3), Bcd(TLayoutField::FollowPrevious, 2, "B")});
    // "A" starts at 4 and takes its length from slot 3, then "B" adds two: 4 + 10 + 2 = 16, and
    // with a width of 24 it is 30.
    widths[3] = 10;
    EXPECT_EQ(follow.Size(&widths), 16);
    widths[3] = 24;
    EXPECT_EQ(follow.Size(&widths), 30);
    // Sizing leaves the marker in the entry, so the same layout can be used again with other
    // widths.
    EXPECT_EQ(follow.Entries()[1].field.offset, TLayoutField::FollowPrevious);
}

TEST_F(RecordLayoutTest, EncodesTheRecordByteForByte) {
    FillRecord();
    EXPECT_EQ(encodeCurrent(), kImage);
}

TEST_F(RecordLayoutTest, DecodesAnImageIntoTheRecord) {
    std::string image = kImage;
    image.replace(54, 2, "42"); // the field only the register sends
    tEcrBuf buf = MakeEcrBuf("", '0');
    PutChars(buf, 10, image);
    // Decode fills the record that Append opened, and Post stores it afterwards.
    table->Append();
    kTestLayout.Decode(buf, 10, *table, ctx);
    table->Post();
    EXPECT_EQ(table->FieldByName("Number").AsInteger(), 7);
    EXPECT_EQ(table->FieldByName("Amount").AsFloat(), -12.34);
    EXPECT_EQ(table->FieldByName("Rate").AsFloat(), 1.2345);
    EXPECT_EQ(table->FieldByName("Stock").AsFloat(), 12.345);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 6699);
    EXPECT_EQ(table->FieldByName("Kind").AsInteger(), 2);
    EXPECT_TRUE(table->FieldByName("Active").AsBoolean());
    EXPECT_FALSE(table->FieldByName("Hidden").AsBoolean());
    EXPECT_EQ(table->FieldByName("Level").AsInteger(), 2);
    EXPECT_TRUE(table->FieldByName("Item10").AsBoolean());
    // Item 9 shares its byte with item 10, so this pair shows that the repeat keeps neighbouring
    // bits apart.
    EXPECT_FALSE(table->FieldByName("Item9").AsBoolean());
    EXPECT_EQ(table->FieldByName("Name").AsString(), "AB~");
    EXPECT_EQ(table->FieldByName("Day").AsDateTime(), EncodeDate(1999, 12, 31));
    EXPECT_EQ(table->FieldByName("At").AsDateTime(), EncodeTime(14, 30, 0));
    EXPECT_EQ(table->FieldByName("Field 02").AsInteger(), 22);
    EXPECT_EQ(table->FieldByName("Received").AsInteger(), 42);
    EXPECT_EQ(table->FieldByName("Tail").AsString(), "Z");
}

// Every field comes back as it went out (the field that is never sent aside).
TEST_F(RecordLayoutTest, RoundTripKeepsEveryField) {
    FillRecord();
    table->First();
    table->Edit();
    table->FieldByName("Stock").SetAsFloat(12.345); // what truncation keeps
    // The field is sent as "00" whatever it holds, so it must be 0 here to compare equal after
    // decoding.
    table->FieldByName("Received").SetAsInteger(0);
    table->Post();
    tEcrBuf buf = MakeEcrBuf("", '\0');
    kTestLayout.Encode(buf, 0, *table, ctx);
    // The values are copied before Append, because from then on FieldByName reads the new record.
    std::vector<TVariant> sent;
    for (const auto& n : kTestLayout.FieldNames())
        sent.push_back(table->FieldByName(n).AsVariant());
    table->Append();
    kTestLayout.Decode(buf, 0, *table, ctx);
    table->Post();
    std::size_t i = 0;
    for (const auto& n : kTestLayout.FieldNames())
        EXPECT_EQ(table->FieldByName(n).AsVariant().AsString(), sent[i++].AsString()) << n;
}

TEST_F(RecordLayoutTest, EmptyFieldsEncodeAsZeros) {
    table->Append();
    set("Number", 1);
    table->Post();
    const std::string image = encodeCurrent();
    EXPECT_EQ(image.substr(0, 22), "01"
                                   "00000"
                                   "000000"
                                   "00000"
                                   "0000");
    // The date starts at 36 and an empty one takes six zeros, as checked next.
    EXPECT_EQ(image.substr(22, 2), "21"); // Kind 0 + bias 1, Hidden (inverted) false
    EXPECT_EQ(image.substr(36, 6), "000000");
}

TEST_F(RecordLayoutTest, ValuesThatDoNotFitNameRecordAndField) {
    const struct {
        const char* field;
        double value;
    } cases[] = {
        {"Number", 123},   // three digits in two
        {"Amount", 1000},  // 100000 hundredths in four digits and a sign
        {"Kind", 7},       // 8 in three bits
        {"Level", 4},      // 4 in two bits
        {"Code", 70000},   // five hexadecimal digits in four
        {"Field 03", 100}, // a repeated field
        {"Number", -1},    // negative in an unsigned field
    };
    FillRecord();
    for (const auto& c : cases) {
        table->First();
        table->Edit();
        // The table of cases holds doubles so that one setter serves currency, integer and small
        // integer fields alike.
        table->FieldByName(c.field).SetAsFloat(c.value);
        table->Post();
        try {
            encodeCurrent();
            ADD_FAILURE() << c.field << " " << c.value << " was encoded";
        } catch (const ELayoutFieldError& e) {
            const std::string msg = e.what();
            // The table holds a single record on every pass, since restore deletes it before
            // adding a new one, so the number in the message stays 1.
            EXPECT_NE(msg.find("TestLayout: record 1, field \"" + std::string(c.field) + "\""),
                      std::string::npos)
                << msg;
        }
        // Without this the bad value would stay in the record and fail again beside the next
        // case's field.
        restore();
    }
}

// An encode goes on past a field that does not fit: the error lists every
// failing field with its value, and the fields that fit are written.
TEST_F(RecordLayoutTest, AnEncodeNamesEveryFieldThatDoesNotFit) {
    FillRecord();
    table->First();
    table->Edit();
    set("Number", 123);
    set("Code", 70000);
    set("Level", 4);
    table->Post();
    tEcrBuf buf = MakeEcrBuf("", '\0');
    try {
        kTestLayout.Encode(buf, 10, *table, ctx);
        ADD_FAILURE() << "three fields too wide were encoded";
    } catch (const ELayoutFieldError& e) {
        EXPECT_NE(std::string(e.what()).find("TestLayout: record 1, field \"Number\""), std::string::npos)
            << e.what();
        std::vector<std::pair<std::string, std::string>> named;
        // The faults are compared as an ordered list, and the order is that of the layout: Number
        // at 0, Code at 18, Level at 22.
        for (const TFieldFault& f : e.faults())
            named.emplace_back(f.field, f.value);
        EXPECT_EQ(named, (std::vector<std::pair<std::string, std::string>>{
                             {"Number", "123"}, {"Code", "70000"}, {"Level", "4"}}));
    }
    // Buffer positions are the record's start of 10 plus the layout offset: 12 is "Amount" at 2,
    // and 38 is "Name" at 28. "Amount" lies between two failing fields, which shows that the
    // encode carried on.
    EXPECT_EQ(GetChars(buf, 12, 5), "1234D"); // "Amount", which fits
    EXPECT_EQ(GetChars(buf, 38, 8), "4142FD00");
}

TEST_F(RecordLayoutTest, RefusesMissingFieldsAndWidths) {
    FillRecord();
    const TRecordLayout missing("Missing", {Bcd(0, 2, "No Such Field")});
    tEcrBuf buf{};
    EXPECT_THROW(missing.Encode(buf, 0, *table), ELayoutFieldError);
    // A context without widths cannot give "Name" its length, so the layout refuses to encode
    // instead of assuming one.
    TLayoutContext noWidths;
    EXPECT_THROW(kTestLayout.Encode(buf, 0, *table, noWidths), ELayoutFieldError);
    // A record placed past the buffer's end is refused, not written.
    EXPECT_THROW(kTestLayout.Encode(buf, 4090, *table, ctx), ELayoutFieldError);
    // Sixty characters from 4090 would run to 4149. Decoding has to refuse this just as encoding
    // does.
    EXPECT_THROW(kTestLayout.Decode(buf, 4090, *table, ctx), ELayoutFieldError);
}

} // namespace
} // namespace ecr
