#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include <string>
#include <vector>

namespace ecr {

// A captioned group of radio buttons, one per item, laid out in columns; at
// most one is selected. ItemIndex -1 means none. Setting an index below -1
// selects none and one past the last item selects the last, as the system's
// radio group does. Each button is named after the group and its index
// ("rgMode0", "rgMode1", ...).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Items in Windows-1252; replacing them selects none.
    void SetItems(const std::vector<std::string>& items);
    void AddItem(const std::string& item);
    void ClearItems();
    int Count() const { return static_cast<int>(buttons_.size()); }
    std::string Item(int index) const;
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

    int ItemIndex() const;
    void SetItemIndex(int index);

    int Columns() const { return columns_; }
    void SetColumns(int columns);

signals:
    // The operator or the program selected another item.
    void Click();

private:
    void Arrange();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
};

} // namespace ecr
