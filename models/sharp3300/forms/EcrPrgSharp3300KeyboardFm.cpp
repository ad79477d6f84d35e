/*
 * Turns one screen of the keyboard table into the layout editor's key list and writes the edited
 * list back. The button handler builds a TSharp3300KeyboardScreen from the form's choices and runs
 * Load, the editor and Store on that same object, in that order, because Store needs the column
 * count and function list that Load fills. Captions and colours come from whichever linked table
 * LinkedRow positions, so loading, length checks and storing all move the cursors of those shared
 * tables. The form holds the table pointers and opens them on activation.
 */
#include "models/sharp3300/forms/EcrPrgSharp3300KeyboardFm.h"

#include "core/forms/KeyLook.h"
#include "core/forms/PEPClass.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "models/sharp3300/Sharp3300KeyFunctions.h"
#include "models/sharp3300/Sharp3300Keys.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <memory>

namespace ecr {

namespace {

constexpr const char* kNoKeyboard = "You must first save the keyboard from the register.";
// Also the offset to the large-key rows: screen 3 is read from table screen 3 with small keys and
// from 21 with large ones.
constexpr int kScreens = 18;
// The register's screen is 24 lines of 80 characters.
constexpr int kScreenLines = 24;
constexpr int kScreenColumns = 80;
// The OEM character set of the key captions.
constexpr int kOemCharset = 255;
// A caption of this one character shows empty.
constexpr const char* kBlankCaption = "\x01";

// A key colour of the palette as the platform's colour value.
int KeyColor(uint32_t rgb) {
    return ColorFromQ(QColor::fromRgb(rgb));
}

uint32_t RgbOf(int color) {
    // QColor's rgb() carries an opaque alpha in its top byte; the mask leaves the plain 0xRRGGBB
    // value for the palette comparison.
    return ColorToQ(color).rgb() & 0xFFFFFFu;
}

// A hit leaves the table's cursor on the key's row, and both callers go on to read or edit that
// current row.
bool LocateKey(TTable& keyboard, int screen, int key) {
    return keyboard.Locate("Screen;Key Num", {TVariant(screen), TVariant(key)});
}

// What the caption field of a linked table holds: the register's width where
// the table's program gives one, and never more than the table keeps.
TFieldLimits CaptionLimits(const TSharp3300KeyLinks& links, const TTable& row, const std::string& field) {
    TFieldLimits limits;
    // The program is picked by comparing addresses, so row must be the very table object held in
    // links, not a copy. Any table other than the first three is taken as the attribute table.
    const char* program = &row == links.Dept        ? "tEcrPrgSharp3300Dept"
                          : &row == links.Plu       ? "tEcrPrgSharp3300PLU"
                          : &row == links.ComboMeal ? "tEcrPrgSharp3300ComboMealTbl"
                                                    : "tEcrPrgSharp3300AttributeTbl";
    if (tEcrPrg* prg = links.Model ? FindPrgByClass(links.Model, program) : nullptr) {
        prg->PrepareFieldLimits();
        limits = prg->FieldLimits(field);
    }
    // A size of 0 or less adds no bound, so the limits from the program, or the default ones,
    // stand alone.
    if (const int size = row.FieldByName(field).Size(); size > 0)
        limits = TFieldLimits::Text(size).Within(limits);
    return limits;
}

} // namespace

TSharp3300KeyboardScreen::TSharp3300KeyboardScreen(TTable& keyboard, const TSharp3300KeyLinks& links,
                                                   int screen, int windowSize, bool largeKeys)
    : keyboard_(keyboard), links_(links), screen_(screen),
      tableScreen_(largeKeys ? screen + kScreens : screen), windowSize_(windowSize) {}

// Codes from 1 to kSharp3300DirectKeys go through the direct-key table to a department, PLU or
// combo meal; all other codes go straight to the attribute table by attributeNum. Although const,
// this moves the cursors of the linked tables, and a row returned earlier from the same table
// moves with them. The two field names are set only when a row is returned.
TTable* TSharp3300KeyboardScreen::LinkedRow(int code, int attributeNum, std::string& textField,
                                            std::string& colorField) const {
    auto open = [](TTable* t) { return t && t->Active(); };
    if (code < 1 || code > kSharp3300DirectKeys) {
        if (!open(links_.Attribute) || !links_.Attribute->Locate("Number", {TVariant(attributeNum)}))
            return nullptr;
        textField = "Text";
        colorField = "Key Attribute";
        return links_.Attribute;
    }
    // Uses the plain screen number, not tableScreen_, so both key sizes of a screen share the same
    // direct-key rows.
    if (!open(links_.DirectKey) ||
        !links_.DirectKey->Locate("Screen Num;Key Num", {TVariant(screen_), TVariant(code)}))
        return nullptr;
    const TTable& key = *links_.DirectKey;
    const int type = key.FieldByName("Key Type").AsInteger();
    // With DirectKeyLevel 3 this reads "Level3". Only PLU and combo-meal keys use it.
    const int64_t level = key.FieldByName("Level" + std::to_string(links_.DirectKeyLevel)).AsLargeInt();
    switch (type) {
    // A department key takes its number from "Level1" whatever level the operator chose.
    case tEcrPrgSharp3300DirectKey::Dept:
        if (!open(links_.Dept) ||
            !links_.Dept->Locate("Dept Num", {TVariant(key.FieldByName("Level1").AsLargeInt())}))
            return nullptr;
        textField = "Key Text";
        colorField = "Key Attribute";
        return links_.Dept;
    case tEcrPrgSharp3300DirectKey::Plu:
        if (!open(links_.Plu) || !links_.Plu->Locate("PLU Num", {TVariant(level)}))
            return nullptr;
        // The price level selects the caption field, so level 2 edits "Key Text2", while the
        // colour field is the same for all price levels. Its name here is "Key Attrib", unlike the
        // other tables.
        textField = "Key Text" + std::to_string(links_.PriceLevel);
        colorField = "Key Attrib";
        return links_.Plu;
    case tEcrPrgSharp3300DirectKey::ComboPlu:
        if (!open(links_.ComboMeal) || !links_.ComboMeal->Locate("Table Number", {TVariant(level)}))
            return nullptr;
        textField = "Key Text";
        colorField = "Key Attribute";
        return links_.ComboMeal;
    // A direct key of another type has no linked row, so Load keeps the caption and colour of the
    // keyboard row.
    default:
        return nullptr;
    }
}

int TSharp3300KeyboardScreen::CaptionLength(int functionIndex) const {
    const TFunctionList& functions = edit_.Functions();
    if (functionIndex < 0 || functionIndex >= static_cast<int>(functions.size()))
        return 0;
    // Resolves the code and attribute number the same way Store does, so the length offered while
    // editing is the one checked on storing.
    const int code = functions[static_cast<size_t>(functionIndex)].Object->KeyNumber;
    std::string textField, colorField;
    const TTable* row = LinkedRow(code, Sharp3300KeyAttributeNum(code), textField, colorField);
    return row ? CaptionLimits(links_, *row, textField).MaxChars() : 0;
}

bool TSharp3300KeyboardScreen::Load() {
    // The functions go in first, because each key below is tied to its function by an index into
    // this list.
    for (const TSharp3300KeyFunction& f : Sharp3300KeyFunctions(screen_))
        edit_.AddFunction(f.title, f.code);
    // Besides testing that the screen exists, this puts the cursor on key 1, where the reading
    // loop starts.
    if (!LocateKey(keyboard_, tableScreen_, 1)) {
        ShowMessage(kNoKeyboard);
        return false;
    }
    height_ = keyboard_.FieldByName("Height").AsInteger();
    width_ = keyboard_.FieldByName("Width").AsInteger();
    // A cell of no size gives no grid.
    if (height_ <= 0 || width_ <= 0 || height_ > kScreenLines || width_ > kScreenColumns) {
        ShowMessage(kNoKeyboard);
        return false;
    }
    // Whole cells only: a height of 4 and a width of 10 give 6 rows and 8 columns, and a remainder
    // is dropped. The check above keeps both divisors above zero and both results at least 1.
    rows_ = kScreenLines / height_;
    cols_ = kScreenColumns / width_;

    const TFunctionList& functions = edit_.Functions();
    // Reads on from key 1 and stops at the first row of another screen, so the rows must come in
    // screen and key order. Keys are added by position, not by their stored number.
    for (; !keyboard_.Eof() && keyboard_.FieldByName("Screen").AsInteger() == tableScreen_;
         keyboard_.Next()) {
        if (keyboard_.FieldByName("Key Num").AsInteger() == tEcrPrgSharp3300Keyboard::kScreenEnd)
            continue;
        const int index = edit_.FindFunction(keyboard_.FieldByName("Soft Key Num").AsInteger());
        TButtonProps key;
        key.FunctionIndex = index;
        key.Type = keyboard_.FieldByName("BtnType").AsInteger();
        key.Title = keyboard_.FieldByName("Title").AsString();
        // An empty title stands for the function's own text. A caption meant to be blank is
        // therefore stored as the one-character marker, which is tested only after this step.
        if (key.Title.empty())
            key.Title = functions.at(static_cast<size_t>(index)).Text;
        if (key.Title == kBlankCaption || key.Type == ktNone)
            key.Title.clear();
        key.Color = keyboard_.FieldByName("Color").AsInteger();
        key.Font.Name = keyboard_.FieldByName("FontName").AsString();
        key.Font.Bold = keyboard_.FieldByName("FontBold").AsBoolean();
        key.Font.Italic = keyboard_.FieldByName("FontItalic").AsBoolean();
        key.Font.Underline = keyboard_.FieldByName("FontUnderline").AsBoolean();
        key.Font.StrikeOut = keyboard_.FieldByName("FontStrikeOut").AsBoolean();
        key.Font.Size = keyboard_.FieldByName("FontSize").AsInteger();
        key.Font.Color = keyboard_.FieldByName("FontColor").AsInteger();
        key.Font.Charset = kOemCharset;
        const TField& picture = keyboard_.FieldByName("Picture");
        // A null field and an empty value both mean no picture.
        if (!picture.IsNull() && !picture.AsBytes().empty()) {
            key.Picture = picture.AsBytes();
            key.HasPicture = true;
        }
        // The linked row has the last word on the title, even when its text is empty. Keys of type
        // ktNone are left out, so they stay blank.
        if (key.Type != ktNone) {
            std::string textField, colorField;
            const int code = functions.at(static_cast<size_t>(index)).Object->KeyNumber;
            // Loading uses the attribute number stored in the row, whereas Store works it out
            // afresh from the function code.
            if (const TTable* row = LinkedRow(code, keyboard_.FieldByName("Attribute Num").AsInteger(),
                                              textField, colorField)) {
                key.Title = row->FieldByName(textField).AsString();
                const int n = row->FieldByName(colorField).AsInteger();
                // Only 0 to 15 index the palette. Any other number leaves the key and caption
                // colours read from the keyboard row.
                if (n >= 0 && n < 16) {
                    key.Color = KeyColor(Sharp3300KeyPalette()[static_cast<size_t>(n)]);
                    key.Font.Color = KeyColor(Sharp3300KeyCaptionColor(n));
                }
            }
        }
        edit_.AddKey(key);
    }
    // Positions past the screen's rows stay empty (the editor would repeat the
    // last key over them).
    for (int i = static_cast<int>(edit_.Keys().size()); i < rows_ * cols_; ++i)
        edit_.AddKey(TButtonProps{});
    return true;
}

// Needs a successful Load first: cols_ is 0 until then and is used as a divisor below.
void TSharp3300KeyboardScreen::Store() {
    const TFunctionList& functions = edit_.Functions();
    const TKeyList& keys = edit_.Keys();
    std::string refused;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Key i + 1 belongs to list index i. The padding Load added has no table row and is passed
        // over here.
        if (!LocateKey(keyboard_, tableScreen_, static_cast<int>(i) + 1))
            continue;
        // A copy, so the overrides below do not change the editor's list.
        TButtonProps key = *keys[i].Object;
        // With 8 columns, index 10 (key 11) falls in grid row 1, column 2, both counted from 0.
        const int gridRow = static_cast<int>(i) / cols_;
        const int gridCol = static_cast<int>(i) % cols_;
        int code = 0;
        // The window is a square of cells at the top left. With a window size of 2 and 8 columns,
        // keys 1, 2, 9 and 10 become empty area, whatever the editor put there; a size of 0
        // reserves nothing.
        if (gridRow < windowSize_ && gridCol < windowSize_) {
            key.Type = ktNone;
            code = kSharp3300EmptyAreaCode;
        } else if (key.FunctionIndex < 0 || key.FunctionIndex >= static_cast<int>(functions.size())) {
            // A position without a valid function becomes an inhibited key with no caption. If
            // that code links to a row, the empty text and this colour are written there too.
            code = kSharp3300InhibitCode;
            key.Type = ktSingle;
            key.Title.clear();
            key.Color = kSharp3300NoFunctionColor;
        } else {
            code = functions[static_cast<size_t>(key.FunctionIndex)].Object->KeyNumber;
        }
        const int attributeNum = Sharp3300KeyAttributeNum(code);
        keyboard_.Edit();
        // Comes after the overrides because the displayed size depends on the final key type as
        // well as on the row's own cell size.
        const TSharp3300KeySize disp =
            Sharp3300DisplaySize(key.Type, keyboard_.FieldByName("Height").AsInteger(),
                                 keyboard_.FieldByName("Width").AsInteger());
        keyboard_.FieldByName("Disp Height").SetAsInteger(disp.height);
        keyboard_.FieldByName("Disp Width").SetAsInteger(disp.width);
        keyboard_.FieldByName("Soft Key Num").SetAsInteger(code);
        keyboard_.FieldByName("BtnType").SetAsInteger(key.Type);
        keyboard_.FieldByName("Attribute Num").SetAsInteger(attributeNum);
        if (key.Type != ktNone) {
            std::string textField, colorField;
            // When several keys link to the same row, each pass overwrites it, so the last key in
            // order decides its text and colour.
            if (TTable* row = LinkedRow(code, attributeNum, textField, colorField)) {
                const std::string why =
                    FieldRefusal(CaptionLimits(links_, *row, textField), textField, key.Title);
                row->Edit();
                // A refused caption holds back only the text; the colour below is still stored and
                // the row posted.
                if (why.empty())
                    row->FieldByName(textField).SetAsString(key.Title);
                else
                    refused += (refused.empty() ? "" : "\n") + ("Key " + std::to_string(i + 1) + ", " + why);
                // The table keeps a colour number rather than the RGB value, and Load turns that
                // number back into a palette colour.
                row->FieldByName(colorField).SetAsInteger(Sharp3300NearestKeyColor(RgbOf(key.Color)));
                row->Post();
            }
        }
        keyboard_.Post();
    }
    if (!refused.empty())
        ShowMessage(refused);
}

// ---- form ------------------------------------------------------------------

TfrmEcrPrgSharp3300Keyboard::TfrmEcrPrgSharp3300Keyboard(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp3300Keyboard");
    setWindowTitle("Keyboard Overlay");
    resize(600, 330);
    rgKeyBoardScreen = new TRadioGroup(this);
    rgKeyBoardScreen->setObjectName("rgKeyBoardScreen");
    rgKeyBoardScreen->setTitle("Key Board Screen");
    rgKeyBoardScreen->SetColumns(3);
    // The order matters: the item index plus 1 is the screen number, so "Home" is 1 and "Drive
    // Through" is 18, matching kScreens.
    rgKeyBoardScreen->SetItems({"Home", "Main2", "Main3", "Sub", "Sub2", "Sub3", "Condiment/Menu",
                                "Condiment/Menu2", "Condiment/Menu3", "Func.Menu01", "Func.Menu02",
                                "Func.Menu03", "Func.Menu04", "Func.Menu05", "Func.Menu06", "Func.Menu07",
                                "Payment", "Drive Through"});
    rgKeyBoardScreen->SetItemIndex(0);
    rgKeyBoardScreen->setGeometry(8, 8, 380, 180);

    rgDirectKeyLevel = new TRadioGroup(this);
    rgDirectKeyLevel->setObjectName("rgDirectKeyLevel");
    rgDirectKeyLevel->setTitle("Direct Key Level");
    rgDirectKeyLevel->SetColumns(5);
    rgDirectKeyLevel->SetItems({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    rgDirectKeyLevel->SetItemIndex(0);
    rgDirectKeyLevel->setGeometry(8, 196, 230, 70);

    rgPLUPriceLevel = new TRadioGroup(this);
    rgPLUPriceLevel->setObjectName("rgPLUPriceLevel");
    rgPLUPriceLevel->setTitle("PLU Price Level");
    rgPLUPriceLevel->SetColumns(5);
    rgPLUPriceLevel->SetItems({"1", "2", "3", "4", "5"});
    rgPLUPriceLevel->SetItemIndex(0);
    rgPLUPriceLevel->setGeometry(246, 196, 200, 70);

    btnDisplayKeyboardScreen = new QPushButton("Display Keyboard Screen", this);
    btnDisplayKeyboardScreen->setObjectName("btnDisplayKeyboardScreen");
    btnDisplayKeyboardScreen->setGeometry(400, 80, 180, 33);
    ui::ConnectGuarded(btnDisplayKeyboardScreen, &QPushButton::clicked, this,
                       [this] { btnDisplayKeyboardScreenClick(); });
}

void TfrmEcrPrgSharp3300Keyboard::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // An empty keyboard gets no blank key: such a row would be sent as a key.
    if (tblToUse && tblToUse->Active() && tblToUse->State() == dsInsert)
        tblToUse->Cancel();
    if (!Prg())
        return;
    const tEcr* model = Prg()->Owner();
    // A table that is already active is kept. One whose program the model lacks stays null, which
    // LinkedRow treats as having no row.
    auto open = [model](TTable*& table, const char* cls) {
        if (table && table->Active())
            return;
        if (tEcrPrg* prg = FindPrgByClass(model, cls))
            table = &prg->OpenPrgTable();
    };
    open(tblKeySize, "tEcrPrgSharp3300KeySizeTable");
    open(tblAttribute, "tEcrPrgSharp3300AttributeTbl");
    open(tblDirectKey, "tEcrPrgSharp3300DirectKey");
    open(tblPLU, "tEcrPrgSharp3300PLU");
    open(tblDept, "tEcrPrgSharp3300Dept");
    open(tblComboMeal, "tEcrPrgSharp3300ComboMealTbl");
}

void TfrmEcrPrgSharp3300Keyboard::FormClose(TCloseAction& action) {
    TFrmEcrPrgMntCtrl::FormClose(action);
    // The pointers stay set after closing, so users must test Active(), and the next activation
    // opens the tables again.
    for (TTable* table : {tblAttribute, tblDirectKey, tblPLU, tblDept, tblComboMeal})
        if (table && table->Active())
            table->Close();
}

TSharp3300KeyLinks TfrmEcrPrgSharp3300Keyboard::Links() const {
    TSharp3300KeyLinks links;
    links.Model = Prg() ? Prg()->Owner() : nullptr;
    links.DirectKey = tblDirectKey;
    links.Dept = tblDept;
    links.Plu = tblPLU;
    links.ComboMeal = tblComboMeal;
    links.Attribute = tblAttribute;
    // Radio items count from 0 and levels from 1, so the first item gives level 1.
    links.DirectKeyLevel = rgDirectKeyLevel->ItemIndex() + 1;
    links.PriceLevel = rgPLUPriceLevel->ItemIndex() + 1;
    return links;
}

void TfrmEcrPrgSharp3300Keyboard::btnDisplayKeyboardScreenClick() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // Without an open key-size table, or with an empty one, the screen has no window area and uses
    // the small-key rows.
    int windowSize = 0;
    bool largeKeys = false;
    if (tblKeySize && tblKeySize->Active()) {
        tblKeySize->First();
        if (!tblKeySize->Eof()) {
            windowSize = tblKeySize->FieldByName("Window Size").AsInteger();
            largeKeys = tblKeySize->FieldByName("Key Size").AsBoolean();
        }
    }
    TSharp3300KeyboardScreen screen(*tblToUse, Links(), rgKeyBoardScreen->ItemIndex() + 1, windowSize,
                                    largeKeys);
    if (!screen.Load())
        return;
    TPepParams params;
    params.Cols = screen.Cols();
    params.Rows = screen.Rows();
    // Scales character cells to the editor's units: a cell 10 wide and 4 high becomes 1.0 by 0.8.
    params.Width = screen.CellWidth() * 0.1;
    params.Height = screen.CellHeight() * 0.2;
    params.GapH = 0.25;
    params.GapV = 0.25;
    params.Margin = 0.25;
    params.Centimetres = false;
    params.ColumnOrder = false;
    params.Landscape = true;
    // Captures screen by reference, so the callback is valid only while this local object lives,
    // which covers the Execute call.
    params.TitleLength = [&screen](int functionIndex) { return screen.CaptionLength(functionIndex); };
    // The editor is handed the screen's own key list, the same one Store reads next.
    TPEP::Execute(params, screen.Edit().Functions(), screen.Edit().Keys(), this);
    screen.Store();
}

} // namespace ecr
