/*
 * Keeps a list of radio buttons in a vector and a button group in step, so that a button's group
 * id equals its vector position. Items are only appended or all cleared, which keeps the two
 * numberings equal. Selection changes from a mouse click or from SetItemIndex both pass through
 * the group's toggle signal and come out as Click.
 */
#include "core/forms/RadioGroup.h"

#include "platform/ui/QtText.h"

#include <QGridLayout>

namespace ecr {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    setLayout(new QGridLayout);
    // A switch toggles two buttons, one off and one on; reacting only to the checked one gives a
    // single Click.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    ClearItems();
    for (const std::string& item : items)
        AddItem(item);
}

void TRadioGroup::AddItem(const std::string& item) {
    auto* button = new QRadioButton(ToQ(item), this);
    button->setObjectName(objectName() + QString::number(Count()));
    // Count() is still the old size here, so the id is the position the button takes in the next
    // statement.
    group_->addButton(button, Count());
    buttons_.push_back(button);
    Arrange();
}

void TRadioGroup::ClearItems() {
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
}

std::string TRadioGroup::Item(int index) const {
    return FromQ(Button(index)->text());
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    // With no items this gives -1, which falls into the branch below instead of indexing an empty
    // vector.
    if (index >= Count())
        index = Count() - 1;
    if (index < 0) {
        // An exclusive group cannot uncheck its checked button directly.
        if (QAbstractButton* checked = group_->checkedButton()) {
            group_->setExclusive(false);
            checked->setChecked(false);
            group_->setExclusive(true);
        }
        return;
    }
    buttons_[static_cast<size_t>(index)]->setChecked(true);
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = columns < 1 ? 1 : columns;
    Arrange();
}

void TRadioGroup::Arrange() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int n = Count();
    // Rounds up, and the buttons then fill column by column: 5 items in 2 columns give 3 rows,
    // with items 0 to 2 on the left and 3 and 4 on the right.
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        grid->removeWidget(buttons_[static_cast<size_t>(i)]);
        grid->addWidget(buttons_[static_cast<size_t>(i)], rows ? i % rows : 0, rows ? i / rows : 0);
    }
}

} // namespace ecr
