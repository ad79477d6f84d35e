/*
 * Tests the helpers that create labels, edits, lists, check boxes and radio groups at positions
 * computed from a TFormMetrics. Two sets of metrics, one without and one with a gap and buddies,
 * run through a parameterised test of the labelled rows. A second test covers the helpers that
 * place a single control. Expected rectangles are written out as left, top, width and height.
 */
#include "core/forms/FormControls.h"

#include "core/forms/RadioGroup.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace ecr;

namespace {

// labelGap and buddies are left at their defaults; the expected rows show that the default gap is
// 0.
constexpr TFormMetrics kPlain{.labelWidth = 110,
                              .labelDrop = 3,
                              .labelHeight = 20,
                              .controlHeight = 22,
                              .checkHeight = 22,
                              .editWidth = 80,
                              .listWidth = 130,
                              .checkWidth = 160};
// Differs from kPlain in each size, so a helper that mixed up two fields would give a wrong
// rectangle.
constexpr TFormMetrics kSpaced{.labelWidth = 130,
                               .labelGap = 8,
                               .labelDrop = 0,
                               .labelHeight = 16,
                               .controlHeight = 24,
                               .checkHeight = 20,
                               .editWidth = 150,
                               .listWidth = 90,
                               .checkWidth = 100,
                               .buddies = true};

struct RowCase {
    const char* name;
    // Refers to one of the constants above, which live for the whole program and so outlast the
    // cases.
    const TFormMetrics& metrics;
    int width, labelWidth; // 0: the metrics'
    // One label rectangle serves all the rows, since each is placed at the same left and top.
    QRect label, edit, list;
};

class FormControlsRows : public testing::TestWithParam<RowCase> {};

TEST_P(FormControlsRows, PlaceLabelAndControlByTheMetrics) {
    const RowCase& c = GetParam();
    // Parent of all the controls made here, and deletes them at the end of the test. It is not
    // shown, so it does not matter that the three rows overlap.
    QWidget form;
    // 7 is the maximum length, and 10 and 40 are the row's left and top; the label's drop is added
    // to that top, but the control's is not.
    const TLabelled<ui::TDBEdit> edit =
        LabelledEdit(&form, c.metrics, "edtPrice", "Price", "Price 1", 7, 10, 40, c.width, c.labelWidth);
    EXPECT_EQ(edit.label->text(), "Price");
    EXPECT_EQ(edit.label->geometry(), c.label);
    EXPECT_EQ(edit.control->geometry(), c.edit);
    EXPECT_EQ(edit.control->objectName(), "edtPrice");
    EXPECT_EQ(edit.control->DataField(), "Price 1");
    EXPECT_EQ(edit.control->maxLength(), 7);
    // Only metrics with buddies set tie the label to its control; otherwise the buddy must be
    // null.
    EXPECT_EQ(edit.label->buddy(), c.metrics.buddies ? edit.control : nullptr);

    const TLabelled<QComboBox> list =
        LabelledList(&form, c.metrics, "cbxSign", "Sign", {"+", "-"}, 10, 40, c.width, c.labelWidth);
    EXPECT_EQ(list.label->geometry(), c.label);
    EXPECT_EQ(list.control->geometry(), c.list);
    EXPECT_EQ(list.control->count(), 2);
    EXPECT_EQ(list.label->buddy(), c.metrics.buddies ? list.control : nullptr);

    const TLabelled<ui::TDBComboBox> dbList = LabelledDBList(&form, c.metrics, "cbxType", "Type", "Type",
                                                             {"A", "B", "C"}, 10, 40, c.width, c.labelWidth);
    EXPECT_EQ(dbList.control->geometry(), c.list);
    EXPECT_EQ(dbList.control->DataField(), "Type");
    EXPECT_FALSE(dbList.control->isEditable());
}

// In "Defaults" the label sits at 40 + 3 = 43 and the control at 10 + 110 = 120. "Given" replaces
// both widths: the control moves to 10 + 90 = 100, and edit and list are both 60 wide. "Gap" adds
// 8, giving 10 + 130 + 8 = 148, and with no drop the label stays at 40.
INSTANTIATE_TEST_SUITE_P(
    Metrics, FormControlsRows,
    testing::Values(
        RowCase{"Defaults", kPlain, 0, 0, {10, 43, 110, 20}, {120, 40, 80, 22}, {120, 40, 130, 22}},
        RowCase{"Given", kPlain, 60, 90, {10, 43, 90, 20}, {100, 40, 60, 22}, {100, 40, 60, 22}},
        RowCase{"Gap", kSpaced, 0, 0, {10, 40, 130, 16}, {148, 40, 150, 24}, {148, 40, 90, 24}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(FormControls, CheckListAndGroupTakeTheirOwnPlace) {
    QWidget form;
    ui::TDBCheckBox* check = FormCheck(&form, kSpaced, "chkSign", "Sign Is Negative", "Sign", 12, 100);
    EXPECT_EQ(check->objectName(), "chkSign");
    EXPECT_EQ(check->text(), "Sign Is Negative");
    EXPECT_EQ(check->DataField(), "Sign");
    EXPECT_EQ(check->geometry(), QRect(12, 100, 100, 20));
    // The last argument, 70, replaces the metrics' check width of 160, while the height still
    // comes from the metrics.
    EXPECT_EQ(FormCheck(&form, kPlain, "chkTax", "Tax", "Tax", 12, 130, 70)->geometry(),
              QRect(12, 130, 70, 22));

    // Without a label, the list starts exactly at the given left, with no label width added.
    EXPECT_EQ(FormList(&form, kPlain, "cbxBaud", {"300", "1200"}, 110, 40)->geometry(),
              QRect(110, 40, 130, 22));
    // A label made on its own gets the same drop as in a row: 40 + 3 = 43.
    EXPECT_EQ(FormLabel(&form, kPlain, "Baud Rate", 10, 40, 100)->geometry(), QRect(10, 43, 100, 20));

    TRadioGroup* group =
        FormGroup(&form, "rgpAmount", "Amount Type", {"Inhibit", "Open", "Preset"}, 10, 200, 150, 2);
    EXPECT_EQ(group->objectName(), "rgpAmount");
    EXPECT_EQ(group->title(), "Amount Type");
    EXPECT_EQ(group->Count(), 3);
    // The height is 24 plus two rows of 22, so 68: three captions need two rows when the last
    // argument is 2.
    EXPECT_EQ(group->geometry(), QRect(10, 200, 150, 24 + 2 * 22));
}

} // namespace
