/*
 * Measures texts against the space their widgets or print boxes give them and reports those that
 * don't fit. WidgetTextProblems walks a window's widgets and hands each visible one of a known
 * type to its check; PrintoutTextProblems walks the pages, bands and rows of a printout. Both only
 * collect messages, and the two ExpectTextFits overloads turn each message into a test failure.
 * Widget sizes mean something only once the window is shown and laid out, so showing comes first
 * and pending events run before anything is measured.
 */
#include "platform/ui/testing/TextFit.h"

#include "platform/base/Ansi.h"
#include "platform/print/QrDocument.h"
#include "platform/ui/Captions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace ecr::ui::test {
namespace {

// Builds the name a message starts with: the object name, or the class name without one, prefixed
// by the nearest named ancestor only. An unnamed QLabel in an unnamed frame of fmMain gives
// "fmMain.QLabel".
std::string Where(const QWidget* w) {
    std::string name = w->objectName().toStdString();
    if (name.empty())
        name = w->metaObject()->className();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            name = p->objectName().toStdString() + "." + name;
            break;
        }
    return name;
}

std::string Problem(const std::string& where, const QString& text, int needs, int has) {
    return where + ": \"" + text.toStdString() + "\" needs " + std::to_string(needs) + " px, has " +
           std::to_string(has);
}

// The widest line of a text in a font.
int TextWidth(const QFontMetrics& fm, const QString& text) {
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// isVisible needs the ancestors up to the window to be shown as well, so a window that was never
// shown yields no problems at all.
bool Shown(const QWidget* w) {
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

void CheckLabel(const QLabel* l, std::vector<std::string>& out) {
    if (!Shown(l) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
        return;
    QString text = l->text();
    // Rich text is reduced to its visible characters first, since its tags would otherwise count
    // as width. For AutoText this makes the same guess as QLabel.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    text.remove(QLatin1Char('&'));
    // The margin lies on both sides, the indent on one. A negative indent leaves the choice to Qt
    // and counts as 0 here: 100 px of contents with margin 2 and indent -1 leave 96.
    const int has = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
    const int needs = TextWidth(l->fontMetrics(), text);
    if (needs > has)
        out.push_back(Problem(Where(l), text, needs, has));
}

void CheckButton(const QAbstractButton* b, std::vector<std::string>& out) {
    if (!Shown(b) || b->text().isEmpty())
        return;
    // A push button: its caption and the style's margins (its least width is a
    // style's choice, not a cut caption); a check box or radio button: the style's
    // measure with the indicator.
    const int needs = qobject_cast<const QPushButton*>(b) ? CaptionWidth(*b) : b->sizeHint().width();
    // One pixel too many is let pass: a button 80 px wide may need 81, but 82 is reported.
    if (needs > b->width() + 1)
        out.push_back(Problem(Where(b), b->text(), needs, b->width()));
}

void CheckGroup(const QGroupBox* g, std::vector<std::string>& out) {
    if (!Shown(g) || g->title().isEmpty())
        return;
    const int needs = g->fontMetrics().horizontalAdvance(g->title()) + 16;
    if (needs > g->width())
        out.push_back(Problem(Where(g), g->title(), needs, g->width()));
}

void CheckView(const QAbstractItemView* v, QHeaderView* header, std::vector<std::string>& out) {
    if (!Shown(v) || !v->model() || !header)
        return;
    const bool titles = !header->isHidden();
    const QAbstractItemModel* model = v->model();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A header that highlights the current column's section draws its title bold:
    // any column may become the current one, so every title must fit in bold.
    QFont headFont = header->font();
    if (header->highlightSections())
        headFont.setBold(true);
    const QFontMetrics headFm(headFont);
    const QFontMetrics cellFm(v->font());
    // Rows are counted directly under the view's root, so the child rows of a tree are not
    // measured. The cap of 40 bounds the cost on a large model.
    const int rows = std::min(model->rowCount(v->rootIndex()), 40);
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) <= 0)
            continue;
        const int has = header->sectionSize(c);
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int titleNeeds = TextWidth(headFm, title) + 2 * margin;
        if (titles && !title.isEmpty() && titleNeeds > has)
            out.push_back(Problem(Where(v) + " column " + std::to_string(c), title, titleNeeds, has));
        // A column the view cuts off with no scroll bar to reach the rest.
        const int right = header->sectionViewportPosition(c) + has;
        const QScrollBar* bar = v->horizontalScrollBar();
        // A column that starts at 180 and is 60 px wide ends at 240, so a 200 px viewport cuts it.
        // That is reported unless a visible scroll bar has a range to move through.
        if (right > v->viewport()->width() + 1 && !(bar && bar->isVisible() && bar->maximum() > 0))
            out.push_back(Where(v) + " column " + std::to_string(c) + ": cut at the view's edge (" +
                          std::to_string(right) + " px of " + std::to_string(v->viewport()->width()) + ")");
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c, v->rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            int indent = 0;
            if (auto* tree = qobject_cast<const QTreeView*>(v); tree && c == 0)
                indent = tree->indentation() * (tree->rootIsDecorated() ? 1 : 0);
            const int needs = TextWidth(cellFm, text) + 6 + indent;
            if (needs > has) {
                out.push_back(Problem(Where(v) + " row " + std::to_string(r) + " column " + std::to_string(c),
                                      text, needs, has));
                break; // one cell a column tells it
            }
        }
    }
}

} // namespace

std::vector<std::string> WidgetTextProblems(QWidget* root) {
    std::vector<std::string> out;
    if (!root)
        return out;
    QApplication::processEvents();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Skips what is hidden inside the window itself, such as the pages of a stack that are not
        // current.
        if (!w->isVisibleTo(root) && w != root)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            CheckLabel(l, out);
        else if (auto* b = qobject_cast<QAbstractButton*>(w);
                 b && (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                       qobject_cast<QRadioButton*>(w)))
            CheckButton(b, out);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            CheckGroup(g, out);
        else if (auto* t = qobject_cast<QTableView*>(w))
            CheckView(t, t->horizontalHeader(), out);
        else if (auto* tr = qobject_cast<QTreeView*>(w))
            CheckView(tr, tr->header(), out);
    }
    return out;
}

std::vector<std::string> PrintoutTextProblems(const TQrDocument& document, const std::string& only) {
    std::vector<std::string> out;
    for (size_t p = 0; p < document.pages.size(); ++p)
        for (const TQrPlacedBand& band : document.pages[p].bands) {
            if (!only.empty() && band.name != only)
                continue;
            for (const auto& row : TQrDocument::BandRows(band)) {
                // Starts afresh for each row, so only texts of one row are compared. Items that
                // are not text, or whose text has no width, are passed over and never become the
                // neighbour.
                const TQrItem* previous = nullptr;
                double previousRight = 0;
                for (const TQrItem* item : row) {
                    if (item->kind != TQrItem::Kind::Text)
                        continue;
                    double text = 0;
                    for (const std::string& line : item->lines)
                        text = std::max(text, QrTextWidth(item->font, line));
                    if (text <= 0)
                        continue;
                    if (item->wordWrap)
                        text = std::min(text, item->width); // it wraps within its box
                    const std::string where =
                        "page " + std::to_string(p + 1) + " " + band.name + "." + item->controlName;
                    // The message quotes the first line although the widest one was measured, so
                    // the quoted text need not be the line that is too wide.
                    const std::string shown =
                        item->lines.empty() ? std::string() : AnsiToUtf8(item->lines[0]);
                    // Half a unit of slack is allowed: 40.5 in a box of 40 passes, while 40.7 is
                    // reported as needing 41.
                    if (!item->wordWrap && text > item->width + 0.5)
                        out.push_back(where + ": \"" + shown + "\" needs " + std::to_string(int(text + 0.5)) +
                                      " units, has " + std::to_string(int(item->width)));
                    // Where the text stands on the line, by its alignment.
                    double left = item->left;
                    // In a box from 100 to 150, a text of 30 starts at 120 when right-justified
                    // and at 110 when centred. A text wider than its box starts left of it, at 90
                    // for 60 units right-justified, and so can run into the item before it.
                    if (item->alignment == TQrAlignment::taRightJustify)
                        left = item->left + item->width - text;
                    else if (item->alignment == TQrAlignment::taCenter)
                        left = item->left + (item->width - text) / 2;
                    // Compares with where the earlier text ends, not with its box: boxes may
                    // overlap as long as their texts don't.
                    if (previous && left < previousRight - 0.5)
                        out.push_back(where + ": \"" + shown + "\" overlaps " + previous->controlName);
                    previous = item;
                    previousRight = left + text;
                }
            }
        }
    return out;
}

void ExpectTextFits(QWidget* root, const std::string& name) {
    if (root && !root->isVisible())
        root->show();
    for (const std::string& p : WidgetTextProblems(root))
        ADD_FAILURE() << name << ": " << p;
}

void ExpectTextFits(const TQrDocument& document, const std::string& name, const std::string& band) {
    for (const std::string& p : PrintoutTextProblems(document, band))
        ADD_FAILURE() << name << ": " << p;
}

} // namespace ecr::ui::test
