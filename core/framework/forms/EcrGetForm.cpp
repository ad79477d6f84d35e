#include "core/framework/forms/EcrGetForm.h"

#include "core/framework/Ecr.h"
#include "platform/ui/ChooserList.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

// What the label asks for: "Select Manufacturer" -> "Choose the register's manufacturer:".
QString AskText(const std::string& caption) {
    const std::string prefix = "Select ";
    std::string what = caption.rfind(prefix, 0) == 0 ? caption.substr(prefix.size()) : caption;
    if (what == "Manufacturer" || what == "Model")
        what[0] = static_cast<char>(what[0] - 'A' + 'a');
    else if (what == "ROM Version")
        what = "ROM version";
    return ToQ("Choose the register's " + what + ":");
}

} // namespace

TfmEcrGet::TfmEcrGet(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), lblMfgGet(new QLabel(this)), lbMfgGet(new QListWidget(this)),
      btnOK(new QPushButton("OK", this)), btnCancel(new QPushButton("Cancel", this)),
      context_(ui::ContextAs<TEcrGetContext>(context)) {
    setObjectName("TfmEcrGet");
    setWindowTitle(ToQ(context_.Caption));
    // The step this one nests in (the manufacturer's for the model's).
    if (auto* outer = qobject_cast<TfmEcrGet*>(QApplication::activeModalWidget()))
        previousStep_ = outer;
    lblMfgGet->setObjectName("lblMfgGet");
    lblMfgGet->setText(AskText(context_.Caption));
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMfgGet);
    layout->addWidget(lbMfgGet, 1);
    layout->addStretch(); // takes what a short list leaves
    layout->addLayout(buttons);
    lbMfgGet->setObjectName("lbMfgGet");
    lbMfgGet->setSortingEnabled(true);
    for (const auto& [text, model] : context_.Items) {
        auto* item = new QListWidgetItem(ToQ(text));
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(model)));
        lbMfgGet->addItem(item);
    }
    // The client area of the design, widened so that the window manager shows the
    // whole caption beside its buttons, and heightened for the label and buttons.
    constexpr int kTitleButtons = 120;
    const int titleWidth =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle());
    const QSize hint = sizeHint();
    resize(std::max({191, titleWidth + kTitleButtons, hint.width()}), std::max(156, hint.height()));
    // A click or Enter chooses; the arrows only move (Escape cancels).
    ui::MakeChooserList(lbMfgGet, [this](QListWidgetItem*) { lbMfgGetClick(); });
    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { ui::ChooseHighlighted(lbMfgGet); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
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
    // A nested step opens cascaded, its caller's caption and list still in sight.
    if (previousStep_) {
        constexpr int kCascade = 32;
        move(previousStep_->frameGeometry().topLeft() + QPoint(kCascade, kCascade));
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
