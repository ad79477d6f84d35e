/*
 * These tests drive the table component against real table files in a temporary data folder, going
 * from creation through reads, edits and posts to deletion. The fixture's helpers supply the
 * tables: most tests fill one with a few short records and compare the text that `walk` joins from
 * one field with a literal list, so order, range and contents are checked together. Later tests
 * open a second table on the same file or a separate SQLite connection to it, to show what happens
 * when others change records in between. Those depend on strict order: read, foreign change, then
 * the call under test. Counting SQL statements on the table's own connection shows when a read is
 * skipped or put off.
 */
#include "DbTestSupport.h"

#include "platform/base/Ansi.h"
#include "platform/db/DbError.h"
#include "platform/db/TableFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ecr;
using namespace ecr::test;

using TableTest = DbTest;

// Checks that one set of records comes out in the order of whichever index is selected, forward
// and backward. The records go in out of number order, so the primary order 1,2,3,4,5 can't be
// mistaken for the order of insertion.
TEST_F(TableTest, CursorFollowsTheSelectedIndex) {
    auto t = namesTable();
    const std::pair<int, const char*> rows[] = {{3, "b"}, {1, "A"}, {5, "c"}, {2, "a"}, {4, "B"}};
    for (auto [n, s] : rows)
        add(*t, n, s);
    struct Case {
        const char* index;
        const char* numbers;
    } cases[] = {
        {"", "1,2,3,4,5"},
        {"ByName", "1,4,2,3,5"},     // A B a b c (by code)
        {"ByNameCI", "1,2,3,4,5"},   // A a b B c: equal names in insertion order
        {"ByNameDesc", "5,3,2,4,1"}, // c b a B A
    };
    for (const auto& c : cases) {
        t->SetIndexName(c.index);
        std::string forward = walk(*t, "Number");
        std::string back = walk(*t, "Number", true);
        std::string reversed;
        // Reversing the text character by character gives the reversed list only because every
        // number here has one digit. The test `i-- > 0` compares before it decrements, so index 0
        // is still copied and the unsigned counter ends the loop without being used after it
        // wraps.
        for (size_t i = forward.size(); i-- > 0;)
            reversed += forward[i];
        EXPECT_EQ(forward, c.numbers) << c.index;
        EXPECT_EQ(back, reversed) << c.index;
        EXPECT_EQ(t->RecordCount(), 5);
    }
    // RecNo counts from 1 in the selected order. Under ByNameCI the order is 1,2,3,4,5, so Last
    // gives position 5, and setting position 2 lands on Number 2, the "a" that follows "A".
    t->SetIndexName("ByNameCI");
    t->Last();
    EXPECT_EQ(t->RecNo(), 5);
    t->SetRecNo(2);
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 2);
    EXPECT_EQ(t->RecNo(), 2);
}

// Records with an empty (null) index field keep their place walking either way
// and scanning back from a record: first in ascending order, last in descending.
TEST_F(TableTest, EmptyIndexFieldsKeepTheirPlaceBothWays) {
    auto t = namesTable();
    // Two empty names (1 and 4) and two equal ones (3 and 6) test ties as well. The expected lists
    // keep ties in ascending number order under the descending index too: 5,3,6,2,1,4 has 3 before
    // 6 and 1 before 4.
    const std::pair<int, const char*> rows[] = {{3, "b"}, {1, ""}, {5, "c"}, {2, "a"}, {4, ""}, {6, "b"}};
    for (auto [n, s] : rows)
        add(*t, n, s);
    const struct {
        const char* index;
        const char* numbers;
    } cases[] = {{"ByName", "1,4,2,3,6,5"}, {"ByNameDesc", "5,3,6,2,1,4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        t->SetIndexName(c.index);
        const std::string forward = walk(*t, "Number");
        EXPECT_EQ(forward, c.numbers);
        std::string reversed;
        for (size_t i = forward.size(); i-- > 0;)
            reversed += forward[i];
        EXPECT_EQ(walk(*t, "Number", true), reversed);
        // Back from the record after the empty ones (ascending) or the first empty one (descending).
        t->First();
        // Four steps from the first record reach the fifth of six: Number 6 in ascending order,
        // Number 1 in descending order. Four records lie before it in either case.
        for (int i = 0; i < 4; ++i)
            t->Next();
        const TBookmark mark = t->GetBookmark();
        std::string seen;
        t->Scan(
            true,
            [&](const TBookmark&) {
                seen += (seen.empty() ? "" : ",") + t->FieldByName("Number").AsString();
                return true;
            },
            &mark);
        // The scan starts beyond the marked record and doesn't include it. Four one-digit numbers
        // and three commas make 7 characters, so the tail of the reversed walk is the expected
        // text: "3,2,4,1" ascending and "2,6,3,5" descending.
        EXPECT_EQ(seen, reversed.substr(reversed.size() - 7));
    }
}

// Scan visits records through a callback while the cursor keeps its place. This covers both
// directions, an early stop, a start after a bookmark, a range, the refusal during an edit, and a
// scan nested in another.
TEST_F(TableTest, ScanReadsTheOrderAndRangeWithoutMovingTheCursor) {
    auto t = namesTable();
    const std::pair<int, const char*> rows[] = {{3, "b"}, {1, "A"}, {5, "c"}, {2, "a"}, {4, "B"}};
    for (auto [n, s] : rows)
        add(*t, n, s);
    t->SetIndexName("ByNameCI");
    // The bounds are compared without case under this index, so the range holds A a b B, Numbers 1
    // to 4, and leaves out 5. First and Next then put the cursor on Number 2.
    t->SetRange({TVariant("a")}, {TVariant("b")});
    t->First();
    t->Next();
    const int current = t->FieldByName("Number").AsInteger();
    const TBookmark mark = t->GetBookmark();
    // Collects the numbers a scan visits. During a visit the table's fields show the visited
    // record, which is why the callback reads them through `t`. Returning false ends the scan, so
    // `stopAfter` of 2 gives two records, and 99 is more than the table holds.
    auto scan = [&](bool backward, int stopAfter, const TBookmark* after = nullptr) {
        std::string seen;
        t->Scan(
            backward,
            [&](const TBookmark& b) {
                EXPECT_TRUE(b.valid);
                seen += (seen.empty() ? "" : ",") + t->FieldByName("Number").AsString();
                return --stopAfter > 0;
            },
            after);
        return seen;
    };
    EXPECT_EQ(scan(false, 99), walk(*t, "Number"));
    // `walk` moves the cursor, unlike Scan, so the bookmark is restored after each comparison with
    // it.
    t->GotoBookmark(mark);
    EXPECT_EQ(scan(true, 99), walk(*t, "Number", true));
    t->GotoBookmark(mark);
    EXPECT_EQ(scan(true, 2), "4,3");
    // After a record: "A" and "a" are equal without case, so the rowid orders them.
    EXPECT_EQ(scan(false, 99, &mark), "3,4");
    // With the mark on Number 2, the scan forward sees 3 and 4 and the scan backward sees only 1.
    // The marked record itself is never visited.
    EXPECT_EQ(scan(false, 1, &mark), "3");
    EXPECT_EQ(scan(true, 99, &mark), "1");
    t->GotoBookmark(mark);
    // The cursor and its record are where they were.
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), current);
    EXPECT_EQ(t->GetBookmark().id, mark.id);
    // One step from Number 2 gives position 3, which shows that the scans left the cursor's
    // position in the range intact, not only the field values.
    t->Next();
    EXPECT_EQ(t->RecNo(), 3);
    t->Edit();
    // A scan is refused while the record is being edited. Cancel then brings the table back to
    // browsing before the index is changed.
    EXPECT_THROW(t->Scan(false, [](const TBookmark&) { return true; }), EDatabaseError);
    t->Cancel();
    // A descending order, without a range.
    t->SetIndexName("ByNameDesc");
    t->First();
    const TBookmark first = t->GetBookmark(); // c, then b a B A
    // Number 5 comes first here although it was outside the range a to b, so choosing another
    // index has dropped the range. After it come 3,2,4,1.
    EXPECT_EQ(scan(false, 99, &first), "3,2,4,1");
    t->Last();
    const TBookmark last = t->GetBookmark();
    EXPECT_EQ(scan(false, 99, &last), "");
    EXPECT_EQ(scan(true, 2, &last), "4,2");
    // A visitor's own scan of the same records (through another table on the file) reads them all.
    auto other = table("Names.DB");
    other->Open();
    other->SetIndexName("ByNameDesc");
    std::string pairs;
    // For each outer record the inner scan runs from start to end, giving "5:53241" and so on. If
    // the two scans shared a position on the file, the inner one would end the outer one early or
    // skip records.
    t->Scan(false, [&](const TBookmark&) {
        std::string inner;
        other->Scan(false, [&](const TBookmark&) {
            inner += other->FieldByName("Number").AsString();
            return true;
        });
        pairs += t->FieldByName("Number").AsString() + ":" + inner + " ";
        return true;
    });
    EXPECT_EQ(pairs, "5:53241 3:53241 2:53241 4:53241 1:53241 ");
}

// An order that can't be used must throw and leave the previous one in force, in the properties as
// well as in the records read. The second case has a valid first field, so a check of the leading
// field alone would not be enough.
TEST_F(TableTest, RefusedOrderKeepsTheOldOne) {
    auto t = namesTable();
    const std::pair<int, const char*> rows[] = {{3, "b"}, {1, "A"}, {2, "a"}};
    for (auto [n, s] : rows)
        add(*t, n, s);
    const std::function<void(TTable&)> refused[] = {
        [](TTable& table) { table.SetIndexName("NoSuchIndex"); },
        [](TTable& table) { table.SetIndexFieldNames("Name;NoSuchField"); },
    };
    for (const auto& change : refused) {
        // The good order is set again for each case, so that neither depends on what the previous
        // refusal left. Names b, a, A in descending order are Numbers 3,2,1.
        t->SetIndexName("ByNameDesc");
        EXPECT_ANY_THROW(change(*t));
        EXPECT_EQ(t->IndexName(), "ByNameDesc");
        EXPECT_EQ(t->IndexFieldNames(), "");
        EXPECT_EQ(walk(*t, "Number"), "3,2,1");
    }
}

// An empty table is at both ends at once. MoveBy returns the signed number of records really
// moved, which is smaller than asked when an end is hit, and only then does the end flag come on.
TEST_F(TableTest, EofBofAndMoveBy) {
    auto t = namesTable();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Eof() && t->Bof());
    for (int i = 1; i <= 4; ++i)
        add(*t, i, "n" + std::to_string(i));
    t->First();
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->MoveBy(2), 2);
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 3);
    // From Number 3 just one record is left, so asking for 5 moves 1 and sets Eof. Going back 10
    // from Number 4 then moves -3, to Number 1, and sets Bof.
    EXPECT_EQ(t->MoveBy(5), 1);
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 4); // stays on the last record
    EXPECT_EQ(t->MoveBy(-10), -3);
    EXPECT_TRUE(t->Bof());
}

// Covers the ways to find a record: by exact key, by nearest key, through a key buffer, and with
// Locate, which can search fields other than the index's. A search by key takes its values in the
// order of the selected index's fields.
TEST_F(TableTest, FindKeyNearestAndLocate) {
    auto t = namesTable();
    for (auto [n, s] :
         std::vector<std::pair<int, std::string>>{{10, "Apple"}, {20, "apricot"}, {30, "Banana"}})
        add(*t, n, s);
    EXPECT_TRUE(t->FindKey({20}));
    EXPECT_EQ(t->FieldByName("Name").AsString(), "apricot");
    EXPECT_FALSE(t->FindKey({25}));
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 20); // unchanged
    // FindNearest takes the first record at or after the key, so 25 lands on 30.
    t->FindNearest({25});
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 30);
    t->FindNearest({99});
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 30); // nothing after: the last
    // After SetKey, assigning a field fills in the value to search for and does not change the
    // record. GotoKey then searches with it and finds 10.
    t->SetKey();
    t->FieldByName("Number").SetAsInteger(10);
    EXPECT_TRUE(t->GotoKey());
    EXPECT_EQ(t->FieldByName("Name").AsString(), "Apple");

    struct Case {
        std::string value;
        TLocateOptions options;
        // With partial and case-insensitive matching "AP" fits both Apple and apricot, and the
        // first in the table's order, 10, is taken. "Apr" with case finds nothing: Apple differs
        // at the third letter and apricot at the first.
        int found; // 0: not found
    } cases[] = {
        {"apple", 0, 0},
        {"apple", loCaseInsensitive, 10},
        {"AP", loCaseInsensitive | loPartialKey, 10},
        {"apr", loPartialKey, 20},
        {"Apr", loPartialKey, 0},
        {"Banana", 0, 30},
        {"Ban", 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from the first record makes the cases independent of where the previous one
        // left the cursor. The field is asked for as "name", so Locate ignores case in field names
        // whatever the options.
        t->First();
        bool ok = t->Locate("name", {c.value}, c.options);
        EXPECT_EQ(ok, c.found != 0) << c.value;
        if (c.found) {
            EXPECT_EQ(t->FieldByName("Number").AsInteger(), c.found) << c.value;
        }
    }
    EXPECT_TRUE(t->Locate("Number;Name", {TVariant(30), TVariant("Banana")}));
    // A typed partial key on a numeric field matches the number's leading digits.
    struct NumberCase {
        std::string typed;
        TLocateOptions options;
        int found; // 0: not found
    } numberCases[] = {
        {"3", loPartialKey, 30},
        {"2", loPartialKey, 20},
        {"20", loPartialKey, 20},
        {"4", loPartialKey, 0},
        {"3", 0, 0},
    };
    // The typed value is passed as text. "3" with the partial option finds 30, while without it
    // the whole number has to match, and no record has Number 3.
    for (const auto& c : numberCases) {
        t->First();
        bool ok = t->Locate("Number", {TVariant(c.typed)}, c.options);
        EXPECT_EQ(ok, c.found != 0) << c.typed;
        if (ok) {
            EXPECT_EQ(t->FieldByName("Number").AsInteger(), c.found) << c.typed;
        }
    }

    t->SetIndexName("ByNameCI");
    // With ByNameCI selected the key is a name and no longer a number, and it is compared without
    // case. "APQ" falls between "Apple" and "apricot" (app, apq, apr), so the nearest search stops
    // on apricot.
    EXPECT_TRUE(t->FindKey({"BANANA"}));
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 30);
    t->FindNearest({"APQ"});
    EXPECT_EQ(t->FieldByName("Name").AsString(), "apricot");
}

// Ranges on a key of two fields, where the bounds may give only the leading field. The amount is
// poll * 10 + label, so 23 is poll 2, label 3, and each expected list shows directly which keys
// were taken in.
TEST_F(TableTest, RangesOverLeadingKeyFields) {
    TFieldDefs f;
    f.Add("Poll Id", ftInteger);
    f.Add("Label", ftInteger);
    f.Add("Amount", ftCurrency);
    TIndexDefs ix;
    ix.Add("", "Poll Id;Label", ixPrimary | ixUnique);
    auto t = create("Trans.DB", f, ix);
    for (int poll = 1; poll <= 3; ++poll)
        for (int label = 1; label <= 3; ++label) {
            t->Append();
            t->FieldByName("Poll Id").SetAsInteger(poll);
            t->FieldByName("Label").SetAsInteger(label);
            t->FieldByName("Amount").SetAsFloat(poll * 10 + label);
            t->Post();
        }
    struct Case {
        // Bounds are compared as whole keys, from left to right, and not field by field. From
        // {1,3} to {3,1} takes 13, all of poll 2, and 31, although label 3 is greater than label
        // 1. A bound of {2} alone covers every label of poll 2.
        std::vector<TVariant> from, to;
        const char* amounts;
    } cases[] = {
        {{2}, {2}, "21,22,23"},
        {{1, 2}, {2, 2}, "12,13,21,22"},
        {{1, 3}, {3, 1}, "13,21,22,23,31"},
        {{2, 2}, {2, 2}, "22"},
        {{4}, {5}, ""},
    };
    for (const auto& c : cases) {
        t->SetRange(c.from, c.to);
        EXPECT_EQ(walk(*t, "Amount"), c.amounts);
        // Amounts have two digits, so the text can't be reversed by characters as in the index
        // tests. Backward, only the length is compared, which shows that the same number of
        // records was visited.
        EXPECT_EQ(walk(*t, "Amount", true).size(), std::string(c.amounts).size());
    }
    t->CancelRange();
    EXPECT_EQ(t->RecordCount(), 9);
}

// A bookmark names a record and not a position. Five inserts, two of them before the marked
// record, must not shift it.
TEST_F(TableTest, BookmarksSurviveInserts) {
    auto t = namesTable();
    for (int i = 1; i <= 5; ++i)
        add(*t, i * 10, "x");
    t->FindKey({30});
    TBookmark b = t->GetBookmark();
    for (int i = 1; i <= 5; ++i)
        add(*t, i * 10 + 5, "y");
    t->First();
    t->GotoBookmark(b);
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 30);
    // Number 35 was inserted after the bookmark was taken, so the step from 30 has to use the
    // records as they are now and would give 40 otherwise.
    t->Next();
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 35);
    t->GotoBookmark(b);
    t->Delete();
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 35); // the next record
    // A bookmark to a deleted record throws and does not settle on a neighbour. FreeBookmark still
    // accepts it afterwards.
    EXPECT_THROW(t->GotoBookmark(b), EDBEngineError);
    t->FreeBookmark(b);
}

TEST_F(TableTest, BlobBytesAndAnsiTextRoundTrip) {
    TFieldDefs f;
    f.Add("Id", ftAutoInc);
    f.Add("Object", ftBlob);
    f.Add("Memo", ftMemo);
    f.Add("Desc", ftString, 255);
    f.Add("Raw", ftBytes, 4);
    TIndexDefs ix;
    ix.Add("", "Id", ixPrimary);
    auto t = create("Blobs.DB", f, ix);
    std::string all, text;
    // All 256 byte values go through the blob and the memo, including the zero byte, which would
    // cut the value short if it were handled as a C string. The text for the string field starts
    // at 0x20 and so has no zero byte.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (int i = 0x20; i < 256; ++i)
        text += static_cast<char>(i);
    t->Append();
    t->FieldByName("Object").SetAsBytes(all);
    t->FieldByName("Memo").SetAsString(all);
    t->FieldByName("Desc").SetAsString(text.substr(0, 200));
    // The length is given explicitly because the first byte is zero and the literal would
    // otherwise be read as empty. Five bytes go into a field of four, and the last one, 0x03, is
    // dropped.
    t->FieldByName("Raw").SetAsBytes(std::string("\x00\xFF\x01\x02\x03", 5));
    t->Post();
    // Closing and opening again makes the values come from the file and not from the record in
    // memory.
    t->Close();
    t->Open();
    EXPECT_EQ(t->FieldByName("Object").AsBytes(), all);
    EXPECT_EQ(t->FieldByName("Memo").AsString(), all);
    EXPECT_EQ(t->FieldByName("Desc").AsString(), text.substr(0, 200));
    EXPECT_EQ(t->FieldByName("Raw").AsBytes(), std::string("\x00\xFF\x01\x02", 4));
    t->Close();

    // The file holds the text as UTF-8.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "Blobs.DB").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The column name is quoted because DESC is an SQL keyword. Reading with plain SQLite goes
    // round the table's own conversion, so an error made alike in writing and reading would still
    // show.
    sqlite3_prepare_v2(db, "SELECT \"Desc\" FROM data", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is stepped or finalized, so it
    // is copied into a string before `sqlite3_finalize`.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
              AnsiToUtf8(text.substr(0, 200)));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Values go in and come out as text for several field types, in a table created without an index.
// Each is checked straight after the assignment and again after a reopen, so both the conversion
// and the storage are covered.
TEST_F(TableTest, FieldTextValuesAndLimits) {
    TFieldDefs f;
    f.Add("Name", ftString, 5);
    f.Add("Flag", ftBoolean);
    f.Add("Day", ftDate);
    f.Add("At", ftTime);
    f.Add("Stamp", ftDateTime);
    f.Add("Price", ftCurrency);
    f.Add("Count", ftSmallint);
    f.Add("KP Print Format Final", ftInteger);
    auto t = create("Values.DB", f, {});
    t->Append();
    struct Case {
        const char* field;
        // `in` and `out` differ where the field changes the text: a string is cut to its size of
        // 5, and a boolean comes back as "True". The last case spells the field name with other
        // capitals than its definition, which must still find it.
        std::string in, out;
    } cases[] = {
        {"Name", "ABCDEFGH", "ABCDE"},
        {"Flag", "true", "True"},
        {"Day", "3/5/2001", "3/5/2001"},
        {"At", "2:07:09 PM", "2:07:09 PM"},
        {"Stamp", "3/5/2001 2:07:09 PM", "3/5/2001 2:07:09 PM"},
        {"Price", "1.15", "1.15"},
        {"Count", "-32768", "-32768"},
        {"KP PRint Format Final", "42", "42"},
    };
    for (const auto& c : cases) {
        t->FieldByName(c.field).SetAsString(c.in);
        EXPECT_EQ(t->FieldByName(c.field).AsString(), c.out) << c.field;
    }
    t->Post();
    t->Close();
    t->Open();
    for (const auto& c : cases)
        EXPECT_EQ(t->FieldByName(c.field).AsString(), c.out) << c.field << " after reopening";
    EXPECT_EQ(t->FieldByName("day").AsDateTime(), EncodeDate(2001, 3, 5));
    EXPECT_TRUE(t->FieldByName("flag").AsBoolean());
    EXPECT_EQ(t->FindField("nosuch"), nullptr);
    EXPECT_THROW(t->FieldByName("nosuch"), EDatabaseError);
    EXPECT_THROW(t->FieldByName("Name").SetAsString("x"), EDatabaseError); // not editing

    t->Edit();
    // The count field holds -32768 to 32767, so 40000 is refused and not wrapped. Text that isn't
    // a number raises a conversion error instead.
    EXPECT_THROW(t->FieldByName("Count").SetAsInteger(40000), EDatabaseError);
    EXPECT_THROW(t->FieldByName("Price").SetAsString("abc"), EConvertError);
    // An empty string is held as null. Cancel then gives up the edit, and the stored "ABCDE" is
    // back.
    t->FieldByName("Name").SetAsString("");
    EXPECT_TRUE(t->FieldByName("Name").IsNull());
    t->Cancel();
    EXPECT_EQ(t->FieldByName("Name").AsString(), "ABCDE");
}

// Fields found by name stay right when tables holding the same name at other
// places, or not at all, are asked in turn, in any spelling.
TEST_F(TableTest, FieldsByNameAcrossTablesOfOtherLayouts) {
    TFieldDefs first, second, third;
    first.Add("Code", ftInteger);
    first.Add("Price", ftCurrency);
    second.Add("Price", ftCurrency);
    second.Add("Name", ftString, 8);
    second.Add("Code", ftInteger);
    third.Add("Name", ftString, 8);
    auto a = create("LayoutA.DB", first, {});
    auto b = create("LayoutB.DB", second, {});
    auto c = create("LayoutC.DB", third, {});
    // Code is field 1 in `a`, field 3 in `b` and missing in `c`, and Price changes places as well.
    // The second round asks again after the other tables have answered, so a position remembered
    // by name alone would give a wrong number here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->FieldByName("Code").FieldNo(), 1);
        EXPECT_EQ(b->FieldByName("Code").FieldNo(), 3);
        EXPECT_EQ(b->FieldByName("code").FieldNo(), 3);
        EXPECT_EQ(a->FieldByName("CODE").FieldNo(), 1);
        EXPECT_EQ(c->FindField("Code"), nullptr);
        EXPECT_EQ(a->FieldByName("Price").FieldNo(), 2);
        EXPECT_EQ(b->FieldByName("Price").FieldNo(), 1);
        EXPECT_EQ(c->FieldByName("Name").FieldNo(), 1);
        EXPECT_EQ(a->FindField("Name"), nullptr);
        EXPECT_EQ(b->FieldByName("Name").FieldNo(), 2);
    }
}

TEST_F(TableTest, TableNamesMatchWithoutRegardToCase) {
    auto t = namesTable("AllPolls.DB");
    add(*t, 1, "one");
    t->Close();
    // The ending may be left out, and neither the name nor the ending has to match in case. The
    // path returned is the one on disk, AllPolls.DB, and not the spelling asked for.
    for (const char* spelling : {"AllPolls", "ALLPOLLS.DB", "allpolls.db"}) {
        auto other = table(spelling);
        EXPECT_TRUE(other->Exists()) << spelling;
        other->Open();
        EXPECT_EQ(other->RecordCount(), 1) << spelling;
        EXPECT_EQ(other->FilePath(), dataDir / "AllPolls.DB");
    }
    // One entry in the folder shows that none of the spellings created a second file, as a plain
    // open could do where file names are case-sensitive.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), {}), 1);
}

TEST_F(TableTest, ANameIsFoundAfterAnotherProgramChangedTheFolder) {
    // The folder's listing is kept while the folder stays as it was: its times set
    // long back, it is not read again until something changes it.
    const std::filesystem::path dir = dataDir / "tables";
    std::filesystem::create_directory(dir);
    // Writes a single byte, which is enough because only names are looked up here and no table is
    // opened.
    const auto put = [&](const char* name) { std::ofstream(dir / name) << "x"; };
    const auto settle = [&] {
        // The first time is the last access, the second the last modification. Both are put 10
        // seconds back, so the change made afterwards gives the folder a clearly different
        // modification time.
        timespec times[2] = {{time(nullptr) - 10, 0}, {time(nullptr) - 10, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
    };
    const struct {
        const char* what;
        const char* before;           // the file there before, or null
        std::function<void()> change; // as another program does it
        const char* asked;
        const char *foundBefore, *foundAfter; // the file found, or null for the name asked
    } cases[] = {
        {"created", nullptr, [&] { put("Fresh.DB"); }, "FRESH", nullptr, "Fresh.DB"},
        {"removed", "Gone.DB", [&] { std::filesystem::remove(dir / "Gone.DB"); }, "GONE", "Gone.DB", nullptr},
        {"renamed to it", "Old.DB", [&] { std::filesystem::rename(dir / "Old.DB", dir / "New.DB"); }, "NEW",
         nullptr, "New.DB"},
        {"renamed away", "Moved.DB", [&] { std::filesystem::rename(dir / "Moved.DB", dir / "Elsewhere.DB"); },
         "MOVED", "Moved.DB", nullptr},
        {"spelt anew", "Case.DB", [&] { std::filesystem::rename(dir / "Case.DB", dir / "CASE.db"); },
         "case.DB", "Case.DB", "CASE.db"},
    };
    // Builds the path a lookup should return. Where a file is found it is that file's own
    // spelling. Otherwise it is the name as asked, with ".DB" added if it has no ending: "FRESH"
    // gives FRESH.DB before the file exists and Fresh.DB after.
    const auto expected = [&](const char* asked, const char* found) {
        std::filesystem::path p = dir / (found ? found : asked);
        if (!found && p.extension().empty())
            p += ".DB";
        return p;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::remove(e.path());
        if (c.before)
            put(c.before);
        // This has to come after `put`, since creating a file sets the folder's modification time
        // anew. The first lookup then reads the settled folder, and the second must notice the
        // change.
        settle();
        EXPECT_EQ(ResolveTableFile(dir, c.asked), expected(c.asked, c.foundBefore));
        c.change();
        EXPECT_EQ(ResolveTableFile(dir, c.asked), expected(c.asked, c.foundAfter));
        EXPECT_EQ(TableFileExists(dir, c.asked), c.foundAfter != nullptr);
    }
}

// A post refused for a duplicate key keeps the new record and its values in the insert state, so
// correcting the number and posting again is enough.
TEST_F(TableTest, KeyViolationOnPostKeepsTheInsert) {
    auto t = namesTable();
    add(*t, 1, "one");
    t->Append();
    t->FieldByName("Number").SetAsInteger(1);
    try {
        t->Post();
        FAIL() << "duplicate key posted";
    } catch (const EDBKeyViolation& e) {
        EXPECT_EQ(e.LastErrorCode(), dbierr::KeyViolation);
        // Only the first 14 characters, the length of "Key violation.", are compared, so the
        // message may go on with details.
        EXPECT_EQ(std::string(e.what()).substr(0, 14), "Key violation.");
    }
    EXPECT_EQ(t->State(), dsInsert);
    t->FieldByName("Number").SetAsInteger(2);
    t->Post();
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(TableTest, EventsFireInOrder) {
    auto t = namesTable();
    std::vector<std::string> log;
    // Makes a handler that logs its own name. The log is held by reference and must outlive the
    // calls, and the name is a pointer to a literal, which lasts for the whole run.
    auto rec = [&](const char* name) { return [&log, name](TDataSet&) { log.push_back(name); }; };
    t->BeforeInsert = rec("BeforeInsert");
    // This runs between BeforeInsert and AfterInsert, and a value set here is part of the new
    // record. It is still there after the post because the test assigns only the number.
    t->OnNewRecord = [&](TDataSet& ds) {
        log.push_back("OnNewRecord");
        ds.FieldByName("Name").SetAsString("default");
    };
    t->AfterInsert = rec("AfterInsert");
    t->BeforePost = rec("BeforePost");
    t->AfterPost = rec("AfterPost");
    t->BeforeEdit = rec("BeforeEdit");
    t->BeforeDelete = rec("BeforeDelete");
    t->AfterDelete = rec("AfterDelete");
    t->AfterScroll = rec("AfterScroll");
    t->BeforeClose = rec("BeforeClose");
    t->AfterOpen = rec("AfterOpen");

    t->Append();
    t->FieldByName("Number").SetAsInteger(7);
    t->Post();
    EXPECT_EQ(t->FieldByName("Name").AsString(), "default");
    t->Edit();
    t->Post();
    t->Delete();
    t->Close();
    t->Open();
    // An explicit Post of an edit with no changes still fires BeforePost and AfterPost.
    // AfterScroll follows the delete and the reopening even though the table is empty by then,
    // while Append logs no scroll.
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost",
                                             "AfterPost", "BeforeEdit", "BeforePost", "AfterPost",
                                             "BeforeDelete", "AfterDelete", "AfterScroll", "BeforeClose",
                                             "AfterOpen", "AfterScroll"}));
}

// Moving off a record puts only a changed edit to the file: an edit left
// unchanged is cancelled (no BeforePost, so no stamps), a changed one posted.
TEST_F(TableTest, MovingOffAnUnchangedEditWritesNothing) {
    auto t = namesTable();
    for (int i = 1; i <= 3; ++i)
        add(*t, i, "n" + std::to_string(i));
    int posts = 0;
    // The handler marks each posted record by adding a star to its name, the way a stamp would be
    // written. A post that shouldn't have happened therefore shows both in the counter and in the
    // stored names.
    t->BeforePost = [&](TDataSet& ds) {
        ++posts;
        ds.FieldByName("Name").SetAsString(ds.FieldByName("Name").AsString() + "*");
    };
    const std::function<void(TTable&)> moves[] = {
        [](TTable& table) { table.Next(); },
        [](TTable& table) { table.Prior(); },
        [](TTable& table) { table.First(); },
        [](TTable& table) { table.Locate("Number", {TVariant(3)}); },
    };
    for (const auto& move : moves) {
        // Starting on the middle record of three means that each move really leaves it: Next and
        // Locate go to 3, Prior and First to 1.
        t->Locate("Number", {TVariant(2)});
        t->Edit();
        move(*t);
        EXPECT_EQ(t->State(), dsBrowse);
        EXPECT_EQ(posts, 0);
    }
    EXPECT_EQ(walk(*t, "Name"), "n1,n2,n3");
    t->Locate("Number", {TVariant(2)});
    t->Edit();
    t->FieldByName("Number").SetAsInteger(2); // an assignment counts as a change
    // The number was assigned the value it already had, yet this move posts, the handler runs once
    // and the name becomes "n2*".
    t->Next();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(walk(*t, "Name"), "n1,n2*,n3");
}

// A detail table linked to a master shows only the rows whose Poll Id equals that of the master's
// current record, and it follows when the master moves.
TEST_F(TableTest, DetailFollowsTheMaster) {
    TFieldDefs pf;
    pf.Add("Poll Id", ftAutoInc);
    pf.Add("Report Name", ftString, 24);
    TIndexDefs pix;
    pix.Add("", "Poll Id", ixPrimary | ixUnique);
    auto polls = create("AllPolls.DB", pf, pix);
    TFieldDefs rf;
    rf.Add("Poll Id", ftInteger);
    rf.Add("Label", ftInteger);
    TIndexDefs rix;
    rix.Add("", "Poll Id;Label", ixPrimary | ixUnique);
    auto rows = create("Report.DB", rf, rix);
    // The link and its index are set up while the detail table is closed, so it opens already
    // limited to the master's record.
    rows->Close();

    TDataSource ds(polls.get());
    rows->SetMasterSource(&ds);
    rows->SetMasterFields("Poll Id");
    rows->SetIndexFieldNames("Poll Id");
    rows->Open();
    for (int poll = 1; poll <= 3; ++poll) {
        polls->Append();
        polls->FieldByName("Report Name").SetAsString("Daily");
        polls->Post();
        EXPECT_EQ(polls->FieldByName("Poll Id").AsInteger(), poll);
        // The poll just posted is now current and has no rows yet, so the detail table has to be
        // empty without being refreshed by the test.
        EXPECT_TRUE(rows->IsEmpty());
        for (int label = 1; label <= poll; ++label) {
            rows->Append(); // the master's key is set on the new record
            rows->FieldByName("Label").SetAsInteger(label);
            rows->Post();
        }
    }
    std::vector<int> counts;
    for (polls->First(); !polls->Eof(); polls->Next()) {
        // No call to the detail table comes between the master's move and this count. Polls 1, 2
        // and 3 were given 1, 2 and 3 rows.
        counts.push_back(rows->RecordCount());
        for (rows->First(); !rows->Eof(); rows->Next())
            EXPECT_EQ(rows->FieldByName("Poll Id").AsInteger(), polls->FieldByName("Poll Id").AsInteger());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));

    // Deleting the detail rows through the link removes only the master's rows.
    polls->FindKey({2});
    // The loop needs no Next, because each delete makes the following row current, and it ends
    // when the link shows none. Removing the link then uncovers the remaining 1 + 3 = 4 rows of
    // the other polls.
    rows->First();
    while (!rows->IsEmpty())
        rows->Delete();
    rows->SetMasterSource(nullptr);
    EXPECT_EQ(rows->RecordCount(), 4);
}

TEST_F(TableTest, DataSourceTellsControlsOfChanges) {
    auto t = namesTable();
    add(*t, 1, "a");
    add(*t, 2, "b");
    TDataSource ds(t.get());
    std::vector<TDataEvent> events;
    int states = 0;
    // Subscribing after the two records were added keeps the events of those inserts out of the
    // list.
    ds.Subscribe([&](TDataEvent e, TField*) { events.push_back(e); });
    ds.OnStateChange = [&](TDataSource&) { ++states; };
    t->First();
    t->Next();
    t->Edit();
    t->FieldByName("Name").SetAsString("c");
    t->Post();
    EXPECT_EQ(events,
              (std::vector<TDataEvent>{deDataSetScroll, deDataSetScroll, deUpdateState, deRecordChange,
                                       deFieldChange, deUpdateRecord, deUpdateState, deDataSetChange}));
    // The two calls match the two deUpdateState entries above: one for entering the edit and one
    // for returning to browsing with the post.
    EXPECT_EQ(states, 2);
    events.clear();
    // While controls are disabled nothing is delivered, and the moves aren't queued either:
    // enabling them sends one deDataSetChange in place of two scroll events.
    t->DisableControls();
    t->First();
    t->Next();
    EXPECT_TRUE(events.empty());
    t->EnableControls();
    EXPECT_EQ(events, (std::vector<TDataEvent>{deDataSetChange}));
}

// A transaction belongs to the database object, and posts made through the table are part of it.
TEST_F(TableTest, TransactionsCommitAndRollBack) {
    auto t = namesTable();
    TDatabase& db = t->Database();
    db.StartTransaction();
    for (int i = 1; i <= 100; ++i)
        add(*t, i, "bulk");
    db.Rollback();
    // The rows are gone from the file after the rollback, and Refresh makes the table read it
    // again before counting. After the commit a separately opened table counts them, so the result
    // doesn't rest on what `t` holds.
    t->Refresh();
    EXPECT_EQ(t->RecordCount(), 0);
    db.StartTransaction();
    for (int i = 1; i <= 100; ++i)
        add(*t, i, "bulk");
    db.Commit();
    auto other = table("Names.DB");
    other->Open();
    EXPECT_EQ(other->RecordCount(), 100);
}

// Emptying works while the table is open, but an exclusive open or a deletion of the file needs
// all other tables on it to be closed.
TEST_F(TableTest, EmptyDeleteAndExclusive) {
    auto t = namesTable();
    add(*t, 1, "a");
    add(*t, 2, "b");
    t->EmptyTable();
    EXPECT_TRUE(t->IsEmpty());
    auto excl = table("Names.DB");
    excl->SetExclusive(true);
    try {
        excl->Open();
        FAIL() << "exclusive open of a table in use";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.LastErrorCode(), dbierr::TableBusy);
    }
    EXPECT_THROW(table("Names.DB")->DeleteTable(), EDBEngineError); // still open
    // With `t` closed nothing holds the file, so the same `excl` object can open it now. It closes
    // again before the deletion, which would otherwise be refused as above.
    t->Close();
    excl->Open();
    excl->Close();
    table("Names.DB")->DeleteTable();
    EXPECT_FALSE(table("Names.DB")->Exists());
}

namespace {

// Another connection to a table file, as another program has it.
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const std::string& path) {
        // Without the create flag SQLite opens only a file that exists, so a wrong path can't
        // leave a new empty database behind.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Waits up to 15 seconds for a lock held by the table's own connection instead of failing
        // at once with a busy error.
        sqlite3_busy_timeout(db, 15000);
    }
    ~OtherConnection() { sqlite3_close_v2(db); }
    void exec(const std::string& sql) {
        // A fatal assertion returns only from the function it stands in, so after a failed
        // statement the calling test is marked as failed but goes on.
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

// The statements `t`'s file runs while `run` runs.
int statementsDuring(TTable& t, const std::function<void()>& run) {
    int statements = 0;
    // SQLite calls back as each statement starts on this connection, so statements of other tables
    // sharing the handle would count too. The callback must be a plain function, hence a lambda
    // without captures, with the counter passed as the context pointer.
    sqlite3_trace_v2(
        t.FileHandle()->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* n, void*, void*) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &statements);
    run();
    // The trace has to be removed before returning, because SQLite keeps the pointer to
    // `statements`, which ends with this function.
    sqlite3_trace_v2(t.FileHandle()->Handle(), 0, nullptr, nullptr);
    return statements;
}

} // namespace

// A post writes the fields the edit changed: another program's change to a field the
// edit left alone stays. A post that changed no value writes the whole record, and a
// record deleted under the edit is reported either way.
TEST_F(TableTest, APostWritesTheFieldsTheEditChanged) {
    TFieldDefs f;
    f.Add("Number", ftInteger);
    f.Add("Name", ftString, 10);
    f.Add("Note", ftString, 10);
    TIndexDefs i;
    i.Add("", "Number", ixPrimary | ixUnique);
    i.Add("ByName", "Name", 0);
    auto t = create("Notes.DB", f, i);
    const struct {
        const char* what;
        // Whether a field changed is judged by its final value: a name set to "mine" and back to
        // "a" leaves the other program's name alone. When no field differs the whole record is
        // written, so the note goes back from "theirs" to "n". With the key changed to 7, the
        // record must still be found by what it was before.
        std::function<void(TTable&)> change;
        const char* other;    // another program's update between the edit and the post
        const char* expected; // Number,Name,Note afterwards
    } cases[] = {
        {"name changed", [](TTable& t) { t.FieldByName("Name").SetAsString("mine"); },
         "UPDATE data SET Note = 'theirs'", "1,mine,theirs"},
        {"key changed", [](TTable& t) { t.FieldByName("Number").SetAsInteger(7); },
         "UPDATE data SET Name = 'theirs'", "7,theirs,n"},
        {"changed and set back",
         [](TTable& t) {
             t.FieldByName("Name").SetAsString("mine");
             t.FieldByName("Name").SetAsString("a");
             t.FieldByName("Note").SetAsString("mine");
         },
         "UPDATE data SET Name = 'theirs'", "1,theirs,mine"},
        {"nothing changed", [](TTable& t) { t.FieldByName("Name").SetAsString("a"); },
         "UPDATE data SET Note = 'theirs'", "1,a,n"},
    };
    OtherConnection other(t->OpenFilePath().string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with one record, 1,a,n. That is why the other program's statements can
        // do without a condition.
        t->EmptyTable();
        t->Append();
        t->FieldByName("Number").SetAsInteger(1);
        t->FieldByName("Name").SetAsString("a");
        t->FieldByName("Note").SetAsString("n");
        t->Post();
        t->Edit();
        c.change(*t);
        // The foreign update falls between the edit and the post, so the table's copy of the
        // untouched field is out of date when the post runs.
        other.exec(c.other);
        t->Post();
        // Reads the record from the file again, since the copy in memory needn't have the other
        // program's value.
        t->Refresh();
        EXPECT_EQ(t->FieldByName("Number").AsString() + "," + t->FieldByName("Name").AsString() + "," +
                      t->FieldByName("Note").AsString(),
                  c.expected);
        t->SetIndexName("ByName"); // the index over a written field holds the record as it is now
        EXPECT_TRUE(t->FindKey({TVariant(t->FieldByName("Name").AsString())}));
        t->SetIndexName("");
        // The record deleted under the edit.
        t->Edit();
        c.change(*t);
        other.exec("DELETE FROM data");
        try {
            t->Post();
            // This records a failure without leaving the function, so the Cancel below still runs.
            // It is needed because a refused post leaves the table editing.
            ADD_FAILURE() << "posted a deleted record";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.LastErrorCode(), dbierr::RecordDeleted);
        }
        t->Cancel();
    }
}

// Each set of changed fields has its statement; sets beyond the kept ones are written as well.
TEST_F(TableTest, ManySetsOfChangedFieldsAreEachWritten) {
    TFieldDefs f;
    f.Add("Number", ftInteger);
    for (int k = 0; k < 10; ++k)
        f.Add("F" + std::to_string(k), ftInteger);
    TIndexDefs i;
    i.Add("", "Number", ixPrimary | ixUnique);
    auto t = create("Wide.DB", f, i);
    t->Append();
    t->FieldByName("Number").SetAsInteger(1);
    t->Post();
    std::vector<int> expected(10, 0);
    // The bits of `set` choose the fields to change, so 1 to 399 are 399 different combinations.
    // `expected` keeps the last number written to each field: F0 ends at 399 and F4 at 383, the
    // last number with bit 4. F9 would need 512, so it is never written and reads as 0.
    for (int set = 1; set < 400; ++set) {
        t->Edit();
        for (int k = 0; k < 10; ++k)
            if (set & (1 << k)) {
                expected[k] = set;
                t->FieldByName("F" + std::to_string(k)).SetAsInteger(set);
            }
        t->Post();
    }
    // A second table reads the result from the file, so values left in the first table's record
    // can't hide a post that was not stored.
    auto other = table("Wide.DB");
    other->Open();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(other->FieldByName("F" + std::to_string(k)).AsInteger(), expected[k]) << k;
}

// An edit reads its record again unless nothing can have changed it since the table
// read it: a write of another program or of another table on the file, a rollback, a
// delete, or a read inside an older snapshot all leave the edit with the record as
// stored now.
TEST_F(TableTest, AnEditHoldsTheRecordAsStoredNow) {
    auto t = namesTable();
    auto second = table("Names.DB");
    second->Open();
    OtherConnection other(t->OpenFilePath().string());
    // Writes through a table object and finds record 1 first, because `t` empties and refills the
    // file before each case and the other table's cursor may be stale.
    const auto setName = [](TTable& table, const char* name) {
        table.FindKey({TVariant(1)});
        table.Edit();
        table.FieldByName("Name").SetAsString(name);
        table.Post();
    };
    const struct {
        const char* what;
        std::function<void()> between; // after `t` read record 1
        const char* seen;              // the name the edit holds; null: the record is gone
    } cases[] = {
        {"nothing", [] {}, "a"},
        {"another program's write", [&] { other.exec("UPDATE data SET Name = 'theirs'"); }, "theirs"},
        {"another table's write", [&] { setName(*second, "second"); }, "second"},
        {"another table's write not committed yet",
         [&] {
             // The transaction is left open on purpose and ended at the foot of the loop. `t` sees
             // "inside" before any commit because both tables work through the same connection.
             t->FileHandle()->Begin();
             setName(*second, "inside");
         },
         "inside"},
        {"a write rolled back",
         [&] {
             // `t` reads the record as written inside the transaction, which is then rolled back.
             auto file = t->FileHandle();
             file->Begin();
             setName(*second, "undone");
             // Puts the undone value into the table's own copy. After the rollback the file holds
             // "a" again, so an edit relying on that copy would bring back a value that was never
             // committed.
             t->FindKey({TVariant(1)});
             EXPECT_EQ(t->FieldByName("Name").AsString(), "undone");
             file->RollbackTx();
         },
         "a"},
        {"a read in an older snapshot",
         [&] {
             // Read again while a scan holds the snapshot from before another program's write.
             second->Scan(false, [&](const TBookmark&) {
                 other.exec("UPDATE data SET Name = 'later'");
                 t->FindKey({TVariant(1)});
                 EXPECT_EQ(t->FieldByName("Name").AsString(), "a");
                 return false;
             });
         },
         "later"},
        {"another program's delete", [&] { other.exec("DELETE FROM data"); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t->EmptyTable();
        add(*t, 1, "a");
        // Gives `t` a fresh read of the record, so that whatever `between` does comes after it.
        t->FindKey({TVariant(1)});
        c.between();
        if (!c.seen) {
            EXPECT_THROW(t->Edit(), EDBEngineError);
            continue;
        }
        t->Edit();
        EXPECT_EQ(t->FieldByName("Name").AsString(), c.seen);
        t->Cancel();
        // Ends the transaction that the uncommitted case left open, so that it doesn't reach into
        // the next one. The edit is cancelled first.
        t->FileHandle()->RollbackTx();
    }
    // Nothing in between: the edit reads nothing.
    t->EmptyTable();
    add(*t, 1, "a");
    t->FindKey({TVariant(1)});
    // Zero statements means that the copy from FindKey was used for the edit. This is the
    // counterpart of the cases above, which an edit that always read again would pass as well.
    EXPECT_EQ(statementsDuring(*t, [&] { t->Edit(); }), 0);
    t->Cancel();
}

// After a delete the record that takes its place (the next one, else the one before) is
// read when something asks for it, from the file as it is then; a search that finds a
// record in the meantime reads no other.
TEST_F(TableTest, ADeleteReadsTheRecordInItsPlaceWhenAskedFor) {
    auto t = namesTable();
    OtherConnection other(t->OpenFilePath().string());
    const struct {
        const char* what;
        std::vector<int> numbers;
        int deleted;
        // These statements show when the neighbour is chosen. If it were picked at the delete of
        // 20, it would be 30 in both cases, but it is 25 after the insert and 10 once 30 is gone.
        const char* between; // another program's statement after the delete, or null
        const char* seen;    // the record then current, and Eof and Bof
    } cases[] = {
        {"the next one", {10, 20, 30}, 20, nullptr, "30 eof=0 bof=0"},
        {"the one before at the end", {10, 20, 30}, 30, nullptr, "20 eof=0 bof=0"},
        {"none left", {10}, 10, nullptr, "empty eof=1 bof=1"},
        {"another program's insert after it",
         {10, 20, 30},
         20,
         "INSERT INTO data VALUES (25, 'x')",
         "25 eof=0 bof=0"},
        {"another program's delete of the next",
         {10, 20, 30},
         20,
         "DELETE FROM data WHERE Number = 30",
         "10 eof=0 bof=0"},
    };
    // Each of these needs to know the current record, so each must set off the pending read by
    // itself. The results are thrown away, since only being the first to ask matters here.
    const std::pair<const char*, std::function<void()>> firstAsked[] = {
        {"a value", [&] { t->FieldByName("Name").AsString(); }},
        {"Eof", [&] { t->Eof(); }},
        {"IsEmpty", [&] { t->IsEmpty(); }},
        {"RecNo", [&] { t->RecNo(); }},
        {"a bookmark", [&] { t->GetBookmark(); }},
        {"a scan", [&] { t->Scan(false, [](const TBookmark&) { return false; }); }},
    };
    // Describes the current record and both end flags in one text. The flags tell of moves that
    // ran into an end and not of the position: falling back to 20 at the end of the table leaves
    // Eof at 0.
    const auto seen = [&] {
        std::string s = t->IsEmpty() ? "empty" : t->FieldByName("Number").AsString();
        return s + " eof=" + std::to_string(t->Eof()) + " bof=" + std::to_string(t->Bof());
    };
    for (const auto& c : cases)
        for (const auto& [asked, ask] : firstAsked) {
            SCOPED_TRACE(std::string(c.what) + ", " + asked + " asked first");
            t->EmptyTable();
            for (int n : c.numbers)
                add(*t, n, "n" + std::to_string(n));
            t->FindKey({TVariant(c.deleted)});
            t->Delete();
            if (c.between)
                other.exec(c.between);
            // Runs after the other program's statement, so the pending read finds the file already
            // changed. Every question is tried with every case, and the answer must not depend on
            // which was asked first.
            ask();
            EXPECT_EQ(seen(), c.seen);
        }

    // A key search that finds a record after the delete: two statements, the delete's and its own.
    t->EmptyTable();
    for (int n : {10, 20, 30})
        add(*t, n, "n");
    t->FindKey({TVariant(20)});
    // A third statement here would be the read of 30, the record in the deleted one's place, which
    // is wasted when the search moves on to 10 anyway.
    EXPECT_EQ(statementsDuring(*t,
                               [&] {
                                   t->Delete();
                                   EXPECT_TRUE(t->FindKey({TVariant(10)}));
                               }),
              2);
    EXPECT_EQ(seen(), "10 eof=0 bof=0");
    // One that finds none leaves the record in the deleted one's place to be read.
    t->FindKey({TVariant(10)});
    t->Delete();
    // The failed search must not lose the pending read. With 20 and 10 deleted only 30 is left,
    // and it becomes current when `seen` asks.
    EXPECT_FALSE(t->FindKey({TVariant(99)}));
    EXPECT_EQ(seen(), "30 eof=0 bof=0");
}
