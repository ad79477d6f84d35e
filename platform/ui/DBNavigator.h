#pragma once
#include "platform/ui/DataLink.h"

#include <QToolButton>
#include <QWidget>

#include <array>

namespace ecr::ui {

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};

// The data navigator: buttons that move through, edit, post, cancel and
// refresh the data source's data set, enabled as its position and state allow.
// Delete asks "Delete record?" first unless ConfirmDelete is off. Each button
// is named after its kind ("nbFirst" ... "nbRefresh").
class TDBNavigator : public QWidget, public TDBControl {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    TDataSource* DataSource() const override { return source; }
    void SetDataSource(TDataSource* dataSource) override;
    bool ConfirmDelete() const { return confirmDelete; }
    void SetConfirmDelete(bool on) { confirmDelete = on; }

    QToolButton* Button(TNavigateBtn which) const { return buttons[size_t(which)]; }
    // Does what the button does (also when it is disabled, like the platform's).
    void BtnClick(TNavigateBtn which);

private:
    void UpdateButtons();
    TDataSet* Active() const;

    TDataSource* source = nullptr;
    int subscription = 0;
    bool confirmDelete = true;
    std::array<QToolButton*, 10> buttons{};
};

} // namespace ecr::ui
