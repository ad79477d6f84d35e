#include "core/framework/forms/EcrGetForm.h"

#include "core/framework/Ecr.h"
#include "platform/ui/ChooserList.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace ecr {

TfmEcrGet::TfmEcrGet(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), lbMfgGet(new QListWidget(this)), context_(ui::ContextAs<TEcrGetContext>(context)) {
    setObjectName("TfmEcrGet");
    setWindowTitle(ToQ(context_.Caption));
    resize(191, 156);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbMfgGet);
    lbMfgGet->setObjectName("lbMfgGet");
    lbMfgGet->setSortingEnabled(true);
    for (const auto& [text, model] : context_.Items) {
        auto* item = new QListWidgetItem(ToQ(text));
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(model)));
        lbMfgGet->addItem(item);
    }
    // A click or Enter chooses; the arrows only move (Escape cancels).
    ui::MakeChooserList(lbMfgGet, [this](QListWidgetItem*) { lbMfgGetClick(); });
}

void TfmEcrGet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    const int count = lbMfgGet->count();
    const int itemHeight = count > 0 ? lbMfgGet->sizeHintForRow(0) : 0;
    if (count > 0 && count * itemHeight < lbMfgGet->height())
        lbMfgGet->setFixedHeight((count + 1) * itemHeight);
    if (count > 0) {
        const QSignalBlocker block(lbMfgGet);
        lbMfgGet->setCurrentRow(count - 1);
    }
    shown_ = true;
}

void TfmEcrGet::lbMfgGetClick() {
    QListWidgetItem* item = lbMfgGet->currentItem();
    if (!item || choosing_)
        return;
    choosing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{choosing_};
    auto* model = reinterpret_cast<tEcr*>(item->data(Qt::UserRole).value<quintptr>());
    if (model && context_.Model)
        model->GetModel(*context_.Model);
    accept();
}

} // namespace ecr
