/*
 * Exercises the key grid without a window: turning key sizes into pixels, placing, moving and
 * refusing keys, and the editing actions on top. Descriptions go from a key list into
 * TKeyboardLayout through Load and come back through WriteBack. TKeyEditTools works on the keys of
 * the layout it is built with, and its copy buffer and list of used keys carry state from one
 * action to the next. A refusal for lack of room raises a message, so a test that provokes one
 * states the expected text beforehand. Positions are a field number, then column and row, counted
 * from 0.
 */
#include "core/forms/KeyTools.h"

#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ecr;

namespace {

constexpr const char* kNoRoom = "No room for this button here";

// The cell comes out at 46 x 39 pixels with a 1 pixel line, so a column takes 47 pixels and a row
// 40. The sizes in KeySizesByType rest on the same figures.
TKeyGeometry Geometry750() {
    return TKeyGeometry::FromSizes(0.689, 0.578, 0.042, 0.03, 0.13, false);
}

struct GeometryCase {
    const char* model;
    double w, h, gapH, gapV, margin;
    bool cm;
    int cellW, cellH, wantGapH, wantGapV, wantMargin;
};

class KeyGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(KeyGeometryTest, PixelsFromKeySizes) {
    const GeometryCase& c = GetParam();
    const TKeyGeometry g = TKeyGeometry::FromSizes(c.w, c.h, c.gapH, c.gapV, c.margin, c.cm);
    EXPECT_EQ(g.CellW, c.cellW);
    EXPECT_EQ(g.CellH, c.cellH);
    EXPECT_EQ(g.GapH, c.wantGapH);
    EXPECT_EQ(g.GapV, c.wantGapV);
    EXPECT_EQ(g.Margin, c.wantMargin);
    EXPECT_EQ(g.Line, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Models, KeyGeometryTest,
    ::testing::Values(GeometryCase{"S750", 0.689, 0.578, 0.042, 0.03, 0.13, false, 46, 39, 4, 3, 13},
                      // 37.5 and 37.5 round to the even 38
                      GeometryCase{"S550", 0.687625, 0.5625, 0.031988, 0.045687, 0.375, false, 46, 38, 3, 5,
                                   38},
                      GeometryCase{"S450", 0.5, 0.5, 0.25, 0.25, 0.25, false, 33, 33, 25, 25, 25},
                      GeometryCase{"S420", 0.656, 0.51, 0.03, 0.0625, 0.0625, false, 44, 34, 3, 6, 6},
                      GeometryCase{"Centimetres", 0.689, 0.578, 0.042, 0.03, 0.13, true, 18, 15, 2, 1, 5}),
    [](const auto& info) { return std::string(info.param.model); });

// A key list the model forms would pass: one description per position.
struct KeyListFixture {
    // The list holds bare pointers into props, so the fixture has to outlive the layout calls that
    // use the list. The descriptions are on the heap and keep their addresses while props grows.
    // The functions F0 to F2 get the tags 1 to 3.
    explicit KeyListFixture(int positions) {
        for (int i = 0; i < positions; ++i) {
            props.push_back(std::make_unique<TButtonProps>());
            props.back()->Type = ktSingle;
            props.back()->FunctionIndex = 0;
            props.back()->Title = "Direct Key 0";
            list.push_back({"Direct Key 0", props.back().get()});
        }
        for (int i = 0; i < 3; ++i) {
            functions.push_back(std::make_unique<TFunctionKey>("F" + std::to_string(i), i, i + 1));
            functionList.push_back({functions.back()->Title, functions.back().get()});
        }
    }
    // Hands out the description itself, so a test can change it before Load and read it again
    // after WriteBack.
    TButtonProps& At(int i) { return *props.at(i); }
    std::vector<std::unique_ptr<TButtonProps>> props;
    TKeyList list;
    std::vector<std::unique_ptr<TFunctionKey>> functions;
    TFunctionList functionList;
};

TButtonProps Key(int type, const std::string& title, int function = 1, int color = 0x00FF00) {
    TButtonProps p;
    p.Type = type;
    p.Title = title;
    p.FunctionIndex = function;
    p.Color = color;
    return p;
}

// A key over several cells also takes in the lines between them: two cells of 46 make 2 x 46 + 1 =
// 93, three make 3 x 46 + 2 = 140, and two of 39 make 79.
TEST(KeyboardLayoutTest, KeySizesByType) {
    struct {
        int type, w, h;
    } cases[] = {{ktSingle, 46, 39},
                 {ktDualHorizontal, 93, 39},
                 {ktDualVertical, 46, 79},
                 {ktQuad, 93, 79},
                 {ktTripleHorizontal, 140, 39}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        ASSERT_TRUE(TKeyboardLayout::KeySize(c.type, 46, 39, 1, w, h)) << c.type;
        EXPECT_EQ(w, c.w) << c.type;
        EXPECT_EQ(h, c.h) << c.type;
    }
    // A false return gives no sizes to rely on, so w and h start out uninitialised here and are
    // not read.
    int w, h;
    EXPECT_FALSE(TKeyboardLayout::KeySize(5, 46, 39, 1, w, h));
    EXPECT_FALSE(TKeyboardLayout::KeySize(ktNone, 46, 39, 1, w, h));
}

// A larger key has to stay inside the 13 x 12 grid and find its cells free. A triple at column 10
// covers 10 to 12 and fits, while at 11 it would need column 13. A Single is accepted on an
// occupied cell, but still has to lie in the grid.
TEST(KeyboardLayoutTest, RoomAndFitChecks) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    ASSERT_TRUE(layout.CreateKey(0, 4, 4, Key(ktQuad, "Quad"))); // covers columns 4-5, rows 4-5
    struct {
        const char* what;
        int col, row, type;
        bool room;
    } cases[] = {
        {"single needs no room", 5, 5, ktSingle, true},
        {"dual horizontal onto the quad", 3, 4, ktDualHorizontal, false},
        {"dual vertical below the quad", 4, 6, ktDualVertical, true},
        {"dual vertical into its bottom", 5, 3, ktDualVertical, false},
        {"triple whose middle hits the quad", 3, 5, ktTripleHorizontal, false},
        {"triple beside it", 6, 4, ktTripleHorizontal, true},
        {"dual horizontal at the last column", 12, 0, ktDualHorizontal, false},
        {"dual vertical at the last row", 0, 11, ktDualVertical, false},
        {"triple two columns from the edge", 11, 0, ktTripleHorizontal, false},
        {"triple ending at the edge", 10, 0, ktTripleHorizontal, true},
        {"single outside the grid", 13, 0, ktSingle, false},
        {"unknown type", 0, 0, 7, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.HasRoom(0, c.col, c.row, c.type), c.room) << c.what;
}

TEST(KeyboardLayoutTest, NoRoomIsReportedAndNoKeyMade) {
    test::ScriptedMessages script;
    TKeyboardLayout layout(Geometry750(), 13, 12);
    layout.CreateKey(0, 0, 0, Key(ktSingle, "A"));
    script.Expect(kNoRoom);
    // Row 1 is free, but the dual key also covers row 0, where A lies. For a key larger than
    // Single the starting cell counts too.
    EXPECT_EQ(layout.CreateKey(0, 0, 0, Key(ktDualVertical, "B")), nullptr);
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].caption, "ERROR!");
    EXPECT_EQ(layout.Field(0).Keys.size(), 1u);
}

// In column order the index is column x 12 + row, so entry 20 is column 1, row 8. Two of the 156
// entries are ktNone, which leaves 154 keys.
TEST(KeyboardLayoutTest, LoadAndWriteBackInColumnOrder) {
    KeyListFixture f(156);
    f.At(5).Type = ktNone; // column 0, row 5: empty
    f.At(0) = Key(ktDualHorizontal, "Cash", 2, 0x0000FF);
    f.At(12).Type = ktNone;         // column 1, row 0: covered by the dual key
    f.At(20).FunctionIndex = 65535; // kept by the key as a 16-bit signed number
    TKeyboardLayout layout(Geometry750(), 13, 12);
    layout.Load(f.list, true, f.functionList);
    EXPECT_EQ(layout.Field(0).Keys.size(), 154u);
    EXPECT_EQ(layout.KeyAt(0, 1, 0), layout.KeyAt(0, 0, 0));
    EXPECT_EQ(layout.KeyAt(0, 0, 5), nullptr);

    layout.WriteBack(f.list, true, f.functionList);
    EXPECT_EQ(f.At(0).Title, "Cash");
    EXPECT_EQ(f.At(0).Type, ktDualHorizontal);
    EXPECT_EQ(f.At(0).FunctionIndex, 2);
    EXPECT_EQ(f.At(0).Color, 0x0000FF);
    // WriteBack also fills positions that have no key of their own. A covered one gets a marker
    // title and the function of the key over it, while an empty one such as entry 5 gets Unused
    // and function -1.
    EXPECT_EQ(f.At(12).Title, "second key");
    EXPECT_EQ(f.At(12).Type, ktNone);
    EXPECT_EQ(f.At(12).FunctionIndex, 2);
    EXPECT_EQ(f.At(12).LinkedFunction, 2);
    EXPECT_EQ(f.At(12).Color, clGray);
    EXPECT_EQ(f.At(5).Title, "Unused");
    EXPECT_EQ(f.At(5).Type, ktNone);
    EXPECT_EQ(f.At(5).FunctionIndex, -1);
    EXPECT_EQ(f.At(5).Color, clGray);
    EXPECT_FALSE(f.At(5).HasPicture);
    EXPECT_EQ(f.At(20).FunctionIndex, -1);
    EXPECT_EQ(f.list[0].Text, "Direct Key 0"); // the list's texts stay
}

// The number is columns x row + column - skipped + 1. Entry 3 is row 1, column 0 and gets 3 x 1 +
// 0 - 1 + 1 = 3. Entry 6 opens the second field with the one skip still counted, which gives 0 + 0
// - 1 + 1 = 0.
TEST(KeyboardLayoutTest, RowOrderNumbersPositions) {
    // Two fields of 3 x 2; a dual horizontal key whose function has Tag 1 skips its second position.
    KeyListFixture f(12);
    f.At(0) = Key(ktDualHorizontal, "Big", 0); // function 0 has Tag 1
    f.At(1).Type = ktNone;
    f.At(4).Type = ktNone; // main field row 1, column 1: empty
    TKeyboardLayout layout(Geometry750(), 3, 2, 3, 2);
    layout.Load(f.list, false, f.functionList);
    layout.WriteBack(f.list, false, f.functionList);
    EXPECT_EQ(f.At(0).PositionNumber, 1);
    EXPECT_EQ(f.At(1).Title, "second key");
    EXPECT_EQ(f.At(2).PositionNumber, 2); // 3 x 0 + 2 - 1 skipped + 1
    EXPECT_EQ(f.At(3).PositionNumber, 3);
    // An empty position is told apart from a covered one by this -2; a covered one carries its
    // key's function here.
    EXPECT_EQ(f.At(4).LinkedFunction, -2);
    EXPECT_EQ(f.At(5).PositionNumber, 5);
    EXPECT_EQ(f.At(6).PositionNumber, 0); // the skip count runs on into the second field
}

// A larger key may overlap cells it already covers: the dual key lies on columns 2 and 3, and at
// column 3 it needs 3 and 4, of which 3 is its own.
TEST(KeyboardLayoutTest, DropChecks) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TPepKey* single = layout.CreateKey(0, 0, 0, Key(ktSingle, "S"));
    TPepKey* dual = layout.CreateKey(0, 2, 0, Key(ktDualHorizontal, "D"));
    TPepKey* other = layout.CreateKey(0, 0, 3, Key(ktSingle, "O"));
    EXPECT_TRUE(layout.CanDrop(single, 0, 3, 0)); // onto the dual key: a single is always accepted
    EXPECT_TRUE(layout.CanDrop(dual, 0, 3, 0));   // over itself
    EXPECT_FALSE(layout.CanDrop(dual, 0, 12, 0)); // out of the grid
    EXPECT_FALSE(layout.CanDrop(dual, 0, -1, 0));
    EXPECT_FALSE(layout.CanDrop(dual, 0, 0, 3)); // onto another key
    layout.Move(single, 0, 3, 0);
    // The dual key still covers column 3, so two keys share the cell and KeyAt has to choose
    // between them.
    EXPECT_EQ(layout.KeyAt(0, 3, 0), single); // the moved key is in front
    (void)other;
}

// The buffer is a rectangle with BufferWidth entries to a row, so the index is row x 3 + column.
// Entry 4 is column 1, row 1, where no key was made. The gap keeps its entry, or the keys after it
// would land in the wrong column.
TEST(KeyToolsTest, CopiedBlockPastedAtTheLastColumnIsClipped) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TKeyEditTools tools(layout);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            if (!(c == 1 && r == 1))
                layout.CreateKey(0, c, r, Key(ktSingle, std::to_string(c) + std::to_string(r)));
    tools.MultiCopy({0, 2, 0, 1});
    ASSERT_EQ(tools.CopyBuffer.size(), 6u);
    EXPECT_EQ(tools.BufferWidth, 3);
    EXPECT_EQ(tools.CopyBuffer[1].Title, "10"); // row order
    EXPECT_EQ(tools.CopyBuffer[4].Title, kNoKeyTitle);
    // Two of the three buffer columns would fall on 13 and 14, outside the grid, so the first one
    // alone arrives, in rows 5 and 6.
    tools.PasteBlock(0, 12, 5, false);
    ASSERT_NE(layout.KeyAt(0, 12, 5), nullptr);
    EXPECT_EQ(layout.KeyAt(0, 12, 5)->Props.Title, "00");
    EXPECT_EQ(layout.KeyAt(0, 12, 6)->Props.Title, "01");
    EXPECT_EQ(layout.Field(0).Keys.size(), 5u + 2u);
}

TEST(KeyToolsTest, PasteRestylesKeysAndSpecialPasteKeepsLegends) {
    test::ScriptedMessages script;
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TKeyEditTools tools(layout);
    TPepKey* source = layout.CreateKey(0, 0, 0, Key(ktSingle, "Source", 2, 0x0000FF));
    source->Props.Font.Bold = true;
    TPepKey* target = layout.CreateKey(0, 5, 5, Key(ktSingle, "Target", 1, 0x00FF00));
    layout.CreateKey(0, 6, 6, Key(ktSingle, "Block"));
    tools.Copy(*source);
    // The flag makes this a special paste: the look comes from the copied key, while title and
    // function stay. The description from before the paste goes to UsedKeys.
    tools.PasteOnKey(target, true);
    EXPECT_EQ(target->Props.Title, "Target");
    EXPECT_EQ(target->Props.FunctionIndex, 1);
    EXPECT_EQ(target->Props.Color, 0x0000FF);
    EXPECT_TRUE(target->Props.Font.Bold);
    ASSERT_EQ(tools.UsedKeys.size(), 1u);
    EXPECT_EQ(tools.UsedKeys[0].second.Title, "Target");
    EXPECT_EQ(tools.UsedKeys[0].first, "1");

    tools.PasteBlock(0, 5, 5, false);
    EXPECT_EQ(target->Props.Title, "Source");
    EXPECT_EQ(target->Props.FunctionIndex, 2);

    // A pasted quad finds no room over the block key: the target stays as it was.
    TPepKey* quad = layout.CreateKey(0, 0, 8, Key(ktQuad, "Quad"));
    tools.Copy(*quad);
    script.Expect(kNoRoom);
    tools.PasteBlock(0, 5, 5, false);
    EXPECT_EQ(target->Type(), ktSingle);
    EXPECT_EQ(target->Props.Title, "Source");
    EXPECT_TRUE(script.AllAnswered());

    tools.PasteBlock(0, 9, 0, true); // a new key from a special paste: look only
    ASSERT_NE(layout.KeyAt(0, 9, 0), nullptr);
    // The buffer still holds the quad from the refused paste. There is no key here whose legend
    // could be kept, so the title stays empty and the function is -1.
    EXPECT_EQ(layout.KeyAt(0, 9, 0)->Props.Title, "");
    EXPECT_EQ(layout.KeyAt(0, 9, 0)->Props.FunctionIndex, -1);
    EXPECT_EQ(layout.KeyAt(0, 9, 0)->Type(), ktQuad);
}

// Positions run row by row in steps of the key's width and height. The extra parentheses around
// the expected lists keep the macro from splitting its arguments at commas inside the braces.
TEST(KeyToolsTest, FillPositionsTileTheBlock) {
    using P = std::vector<std::pair<int, int>>;
    const TKeyBlock block{1, 6, 0, 1};
    EXPECT_EQ(TKeyEditTools::FillPositions(ktSingle, {0, 1, 0, 0}), (P{{0, 0}, {1, 0}}));
    EXPECT_EQ(TKeyEditTools::FillPositions(ktDualHorizontal, block),
              (P{{1, 0}, {3, 0}, {5, 0}, {1, 1}, {3, 1}, {5, 1}}));
    EXPECT_EQ(TKeyEditTools::FillPositions(ktDualVertical, {0, 1, 2, 5}),
              (P{{0, 2}, {1, 2}, {0, 4}, {1, 4}}));
    EXPECT_EQ(TKeyEditTools::FillPositions(ktQuad, {0, 3, 0, 3}), (P{{0, 0}, {2, 0}, {0, 2}, {2, 2}}));
    // Triple horizontal: the block's third, sixth ... column, not its first.
    EXPECT_EQ(TKeyEditTools::FillPositions(ktTripleHorizontal, block), (P{{3, 0}, {6, 0}, {3, 1}, {6, 1}}));
}

TEST(KeyToolsTest, TripleFillOfThreeColumnsLandsOnTheThird) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TKeyEditTools tools(layout);
    TPepKey* source = layout.CreateKey(0, 0, 10, Key(ktTripleHorizontal, "Triple", 2));
    // The third column of the block is 6, so the key made there covers 6 to 8 and runs past the
    // block's end.
    tools.Fill(source, {4, 6, 0, 0}, false);
    TPepKey* made = layout.KeyAt(0, 6, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Col, 6);
    EXPECT_EQ(made->Type(), ktTripleHorizontal);
    EXPECT_EQ(layout.KeyAt(0, 8, 0), made); // two more columns to the right
    EXPECT_EQ(layout.KeyAt(0, 4, 0), nullptr);
    EXPECT_EQ(made->Props.Title, "Triple");
}

TEST(KeyToolsTest, SpecialFillKeepsLegendsAndFunctions) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TKeyEditTools tools(layout);
    TPepKey* source = layout.CreateKey(0, 0, 0, Key(ktSingle, "Look", 0, 0xFF0000));
    source->Props.Font.Italic = true;
    layout.CreateKey(0, 1, 0, Key(ktSingle, "Cash", 2, 0x00FF00));
    layout.CreateKey(0, 2, 0, Key(ktSingle, "Tax", 1, 0x00FF00));
    // The block takes in the source itself. Neither the source nor the new key in column 3 enters
    // the used list, which leaves Cash and Tax.
    tools.Fill(source, {0, 3, 0, 0}, true);
    struct {
        int col;
        const char* title;
        int function;
    } want[] = {{0, "Look", 0}, {1, "Cash", 2}, {2, "Tax", 1}, {3, "", -1}};
    for (const auto& w : want) {
        const TPepKey* k = layout.KeyAt(0, w.col, 0);
        ASSERT_NE(k, nullptr) << w.col;
        EXPECT_EQ(k->Props.Title, w.title) << w.col;
        EXPECT_EQ(k->Props.FunctionIndex, w.function) << w.col;
        EXPECT_EQ(k->Props.Color, 0xFF0000) << w.col;
        EXPECT_TRUE(k->Props.Font.Italic) << w.col;
    }
    EXPECT_EQ(tools.UsedKeys.size(), 2u); // the replaced keys
}

// Tall covers two positions of the block and so fills two buffer entries, but it is deleted and
// remembered once. The buffer reads Tall, A, Tall, B by rows, the used list Tall, A, B by columns.
TEST(KeyToolsTest, MultiCutDeletesAndRemembers) {
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TKeyEditTools tools(layout);
    layout.CreateKey(0, 0, 0, Key(ktDualVertical, "Tall"));
    layout.CreateKey(0, 1, 0, Key(ktSingle, "A"));
    layout.CreateKey(0, 1, 1, Key(ktSingle, "B"));
    tools.MultiCut({0, 1, 0, 1});
    EXPECT_TRUE(layout.Field(0).Keys.empty());
    ASSERT_EQ(tools.CopyBuffer.size(), 4u);
    EXPECT_EQ(tools.CopyBuffer[0].Title, "Tall"); // a key entered once per position it covers
    EXPECT_EQ(tools.CopyBuffer[2].Title, "Tall");
    ASSERT_EQ(tools.UsedKeys.size(), 3u);
    EXPECT_EQ(tools.UsedKeys[0].second.Title, "Tall"); // column by column
    EXPECT_EQ(tools.UsedKeys[2].second.Title, "B");
}

// The list is stored oldest first and read from its end. Along row 0 the triple takes columns 0 to
// 2, the quad 3 and 4, the tall key 5 and the Single 6.
TEST(KeyToolsTest, UsedKeysNewestFirstWhereTheyFit) {
    TKeyboardLayout window(Geometry750(), 13, 7);
    std::vector<TButtonProps> used;
    used.push_back(Key(ktSingle, "oldest"));
    used.push_back(Key(ktDualVertical, "tall"));
    used.push_back(Key(ktQuad, "quad"));
    used.push_back(Key(ktTripleHorizontal, "newest"));
    TKeyEditTools::LayOutUsed(used, window);
    ASSERT_NE(window.KeyAt(0, 0, 0), nullptr);
    EXPECT_EQ(window.KeyAt(0, 0, 0)->Props.Title, "newest");
    EXPECT_EQ(window.KeyAt(0, 3, 0)->Props.Title, "quad");
    EXPECT_EQ(window.KeyAt(0, 5, 0)->Props.Title, "tall");
    EXPECT_EQ(window.KeyAt(0, 6, 0)->Props.Title, "oldest");

    // A 13th column's Triple does not fit: the cell stays empty and the next cell is tried.
    TKeyboardLayout narrow(Geometry750(), 2, 2);
    // The triple is the newest and fits none of the four cells. The Single behind it does not get
    // its turn, so the window stays empty.
    TKeyEditTools::LayOutUsed({Key(ktSingle, "s"), Key(ktTripleHorizontal, "t")}, narrow);
    EXPECT_EQ(narrow.Field(0).Keys.size(), 0u);
}

TEST(KeyToolsTest, ModifyRemembersOnlyChangedKeys) {
    test::ScriptedMessages script;
    TKeyboardLayout layout(Geometry750(), 13, 12);
    TKeyEditTools tools(layout);
    TPepKey* key = layout.CreateKey(0, 0, 0, Key(ktSingle, "Old", 1));
    layout.CreateKey(0, 1, 0, Key(ktSingle, "Neighbour"));
    const TButtonProps shown = key->Description();
    EXPECT_TRUE(tools.Modify(key, shown, shown));
    EXPECT_TRUE(tools.UsedKeys.empty());
    TButtonProps wider = shown;
    wider.Type = ktDualHorizontal;
    script.Expect(kNoRoom);
    // The wider key would reach column 1, where Neighbour lies. A refused change leaves the key as
    // it was and adds nothing to UsedKeys, as the count of one further down shows.
    EXPECT_FALSE(tools.Modify(key, wider, shown));
    EXPECT_EQ(key->Type(), ktSingle);
    TButtonProps renamed = shown;
    renamed.Title = "New";
    renamed.Type = ktDualVertical;
    EXPECT_TRUE(tools.Modify(key, renamed, shown));
    EXPECT_EQ(key->Props.Title, "New");
    EXPECT_EQ(key->Type(), ktDualVertical);
    ASSERT_EQ(tools.UsedKeys.size(), 1u);
    EXPECT_EQ(tools.UsedKeys[0].second.Title, "Old");
    EXPECT_EQ(tools.UsedKeys[0].second.Type, ktSingle);
}

} // namespace
