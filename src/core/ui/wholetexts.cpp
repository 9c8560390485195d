#include "wholetexts.h"

#include "windowplacement.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace {

// Room kept between a grown control and the one it moves, and to its parent's edge.
constexpr int Gap = 3;
// Room a control growing into free room beside it leaves to its neighbour.
constexpr int FreeGap = 2;
// Rectangles that share fewer rows (or columns) of pixels than this are on different lines.
constexpr int LineOverlap = 4;
// Controls whose edges cross by at most this much still stand side by side.
constexpr int EdgeTolerance = 3;

const char* const KeptColumns = "textFitKeptColumns";
const char* const WatchedModel = "textFitModel";
const char* const AskedSize = "textFitAskedSize";
const char* const RefitQueued = "textFitRefitQueued";
const char* const KeptSize = "textFitKeptSize";

// A text the program put in a box or a grid cell that must show whole: a number, a date or a
// document number (digits and separators, month names, a letter suffix such as "sr").
bool isValueText(const QString& text)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    static const QRegularExpression edgeLetters(QStringLiteral("^\\p{L}{1,3}|\\p{L}{1,3}$"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 40 || !t.contains(digit))
        return false;
    if (t.contains(letter)) {
        for (const QLocale& l : {QLocale(), QLocale::c()})
            for (int m = 1; m <= 12; ++m) {
                t.replace(l.monthName(m, QLocale::LongFormat), QString(), Qt::CaseInsensitive);
                t.replace(l.monthName(m, QLocale::ShortFormat), QString(), Qt::CaseInsensitive);
            }
        t.remove(edgeLetters);
    }
    return !t.contains(letter);
}

// A grid cell's value that must show whole: a value text, or one short word (a code, a status
// such as "Approved"). Names, descriptions and other free text may be elided.
bool isCellValueText(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    const QString t = text.trimmed();
    return isValueText(t) || (!t.isEmpty() && t.size() <= 16 && !t.contains(space));
}

// A combo box's entry that must show whole: a value text, or a short choice (a status, a
// template's name).
bool isChoiceText(const QString& text)
{
    const QString t = text.trimmed();
    return isValueText(t) || (!t.isEmpty() && t.size() <= 24);
}

// The size a line of text takes: its width and the height of its ink (leading may be cut).
QSize textSize(const QFontMetrics& fm, const QString& text)
{
    const QSize s = fm.size(Qt::TextShowMnemonic, text);
    return QSize(s.width() + 1, std::max(fm.ascent() + fm.descent(), s.height() - fm.leading()));
}

// Controls whose insides are their own business.
bool isComposite(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QMenuBar*>(w)
           || qobject_cast<const QToolBar*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QStatusBar*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QLabel*>(w);
}

// Containers that place their children themselves, by sizes they take from their own.
bool arrangesItself(const QWidget* w)
{
    return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w)
           || qobject_cast<const QSplitter*>(w) || qobject_cast<const QMainWindow*>(w)
           || qobject_cast<const QDockWidget*>(w);
}

// The size w needs to show text of size text in the room given (w's own coordinates): what it
// has around the room, and the text. A dimension the text does not need (0) stays w's own.
QSize grownFor(const QWidget* w, QSize text, const QRect& room)
{
    return QSize(text.width() > 0 ? w->width() - room.width() + text.width() : w->width(),
                 text.height() > 0 ? w->height() - room.height() + text.height() : w->height());
}

QSize labelNeeds(const QLabel* label)
{
    const QString text = label->text();
    if (text.trimmed().isEmpty() || !label->pixmap().isNull())
        return {};
    const QFontMetrics fm = label->fontMetrics();
    const int m = label->margin();
    QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (indent > 0)
        room.setWidth(room.width() - indent);
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        return grownFor(label, doc.size().toSize() + QSize(1, 0), room);
    }
    if (label->wordWrap()) {
        int widest = 0;
        static const QRegularExpression space(QStringLiteral("\\s+"));
        for (const QString& word : text.split(space, Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word) + 1);
        const int width = std::max(room.width(), widest);
        const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        return grownFor(label, QSize(widest, r.height() - fm.leading()), room);
    }
    return grownFor(label, textSize(fm, text), room);
}

QSize buttonNeeds(const QAbstractButton* button)
{
    const QString text = button->text();
    if (text.trimmed().isEmpty())
        return {};
    QSize text_ = textSize(button->fontMetrics(), text);
    if (!button->icon().isNull())
        text_.rwidth() += button->iconSize().width() + 4;
    QStyleOptionButton opt;
    opt.initFrom(button);
    QStyle* style = button->style();
    QRect room;
    if (qobject_cast<const QCheckBox*>(button)) {
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, button);
    } else if (qobject_cast<const QRadioButton*>(button)) {
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, button);
    } else if (auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        // A caption that touches the frame reads as cut.
        room.adjust(2, 0, -2, 0);
    } else {
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        room = button->rect().adjusted(frame, frame, -frame, -frame);
    }
    return grownFor(button, text_, room);
}

QSize groupBoxNeeds(const QGroupBox* box)
{
    if (box->title().trimmed().isEmpty())
        return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    return QSize(label.width() + 2 * std::max(0, label.left()) + 1, box->height());
}

QSize lineEditNeeds(const QLineEdit* edit)
{
    const bool inCombo = qobject_cast<const QComboBox*>(edit->parentWidget());
    if (edit->echoMode() != QLineEdit::Normal || !(inCombo ? isChoiceText(edit->text()) : isValueText(edit->text())))
        return {};
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    // The line edit keeps two pixels of its own on each side.
    room.adjust(m.left() + 2, m.top(), -(m.right() + 2), -m.bottom());
    const QFontMetrics fm = edit->fontMetrics();
    // With room for the cursor after the text, so that the box does not scroll it.
    return grownFor(edit, QSize(fm.horizontalAdvance(edit->text()) + 3, fm.ascent() + fm.descent()), room);
}

QSize comboNeeds(const QComboBox* combo)
{
    if (combo->isEditable()) {
        const QLineEdit* edit = combo->lineEdit();
        const QSize inner = edit ? lineEditNeeds(edit) : QSize();
        return inner.isValid() ? combo->size() + (inner - edit->size()) : QSize();
    }
    if (!isChoiceText(combo->currentText()))
        return {};
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    return grownFor(combo, QSize(combo->fontMetrics().horizontalAdvance(combo->currentText()) + 1, 0), room);
}

QSize spinBoxNeeds(const QAbstractSpinBox* spin)
{
    const QLineEdit* edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    const QSize inner = edit ? lineEditNeeds(edit) : QSize();
    return inner.isValid() ? spin->size() + (inner - edit->size()) : QSize();
}

// The size a control needs to show its own text whole, which may be less than it has; invalid
// when it shows no text that must fit.
QSize ownNeeds(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return labelNeeds(label);
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return buttonNeeds(button);
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return groupBoxNeeds(box);
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return lineEditNeeds(edit);
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return comboNeeds(combo);
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spinBoxNeeds(spin);
    return {};
}

// A control whose text is right-aligned grows to the left into free room first.
bool growsLeft(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->alignment() & Qt::AlignRight;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->alignment() & Qt::AlignRight;
    return false;
}

bool fittingColumns = false;

void fitColumns(QTableView* grid);

// Refits a grid's columns when its rows change, and takes a drag of a header section as the
// user's width.
void watchGrid(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model || grid->property(WatchedModel).value<QObject*>() == model)
        return;
    const bool first = !grid->property(WatchedModel).isValid();
    grid->setProperty(WatchedModel, QVariant::fromValue<QObject*>(model));
    QPointer<QTableView> view(grid);
    // Rows often come in many signals at once (a fetch, lines added one by one): one refit
    // serves them all.
    auto refit = [view] {
        if (!view || view->property(RefitQueued).toBool())
            return;
        view->setProperty(RefitQueued, true);
        QTimer::singleShot(0, view, [view] {
            if (!view)
                return;
            view->setProperty(RefitQueued, false);
            if (view->isVisible())
                fitColumns(view);
        });
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, refit);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, refit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, refit);
    // A caption set later (a column mapped in the import window) needs its room too.
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid, refit);
    if (first)
        QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid, [view](int column) {
            if (view && !fittingColumns && QGuiApplication::mouseButtons() != Qt::NoButton)
                KeepColumnWidth(view, column);
        });
}

void fitColumns(QTableView* grid)
{
    watchGrid(grid);
    QHeaderView* header = grid->horizontalHeader();
    QAbstractItemModel* model = grid->model();
    if (!model || header->isHidden())
        return;
    QStyle* style = grid->style();
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 1;
    // The text's margins in its cell, and the grid line the cell gives up.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    // Texts are laid out in fractions of a pixel: a cell elides one wider by a fraction.
    auto width = [](const QFont& font, const QString& text) {
        return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    };
    const int first = std::max(0, grid->rowAt(0));
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    const QList<int> kept = KeptColumnWidths(grid);
    fittingColumns = true;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || kept.contains(c))
            continue;
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
        if (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed)
            continue;
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int needed = caption.trimmed().isEmpty() ? 0 : width(header->font(), caption) + headerMargin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
            needed += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + headerMargin / 2;
        for (int r = first; r <= last && r < model->rowCount(); ++r) {
            if (grid->isRowHidden(r))
                continue;
            const QModelIndex index = model->index(r, c);
            const QString value = index.data(Qt::DisplayRole).toString();
            if (!isCellValueText(value))
                continue;
            const QVariant font = index.data(Qt::FontRole);
            needed = std::max(needed, width(font.isValid() ? font.value<QFont>() : grid->font(), value.trimmed()) + cellMargin);
        }
        if (header->sectionSize(c) > 0 && needed > header->sectionSize(c))
            header->resizeSection(c, needed);
    }
    fittingColumns = false;
}

struct Item {
    QWidget* w;
    QRect orig; // where it stood before this fitting
    QRect now;
    QSize need;
    QSize text;     // what its own text needs (invalid: none)
    int narrowest;  // the width it may shrink to when moved against its parent's edge
};

// What a container needs: at least its size (more when its children lack room), and the
// width that would still hold what it holds.
struct Needs {
    QSize size;
    int narrowest;
};

bool sameLine(const QRect& a, const QRect& b)
{
    return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1 >= LineOverlap;
}
bool sameColumn(const QRect& a, const QRect& b)
{
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left()) + 1 >= LineOverlap;
}
// a stood wholly to the left of b (up to a crossing of the tolerance).
bool leftOf(const QRect& a, const QRect& b) { return a.left() < b.left() && a.right() < b.left() + EdgeTolerance; }
bool above(const QRect& a, const QRect& b) { return a.top() < b.top() && a.bottom() < b.top() + EdgeTolerance; }

// The gap b keeps from a when moved: what it had, no more than Gap.
int keptGap(int had) { return std::min(had, Gap); }

bool changed = false;
// Whether this fitting may raise the minimum size of what the window's own layout holds (which
// grows the window).
bool mayGrowWindow = false;

Needs fitChildren(QWidget* parent);

// What child needs: its own text, and what its children need.
void measure(Item& it)
{
    QWidget* child = it.w;
    it.text = ownNeeds(child);
    it.need = child->size().expandedTo(it.text.isValid() ? it.text : QSize());
    it.narrowest = child->width();
    if (auto* grid = qobject_cast<QTableView*>(child))
        fitColumns(grid);
    if (!isComposite(child)) {
        const Needs inner = fitChildren(child);
        it.need = it.need.expandedTo(inner.size);
        it.narrowest = std::max(inner.narrowest, it.text.isValid() ? it.text.width() : 0);
    }
}

// Fits the children of parent (their own children first) and returns what parent needs to
// hold them.
Needs fitChildren(QWidget* parent)
{
    QList<Item> items;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // A control parked wholly outside its parent shows nothing, by design.
        if (!w->geometry().intersects(parent->rect()))
            continue;
        items.append({w, w->geometry(), w->geometry(), w->size(), QSize(), w->width()});
    }
    if (items.isEmpty())
        return {parent->size(), 0};
    for (Item& it : items)
        if (!it.w->isHidden())
            measure(it);

    // A layout manager places the children: it must not squeeze a text below its size, and
    // the parent needs what the layout then needs.
    if (parent->layout() && !arrangesItself(parent)) {
        if (parent->isWindow() && !mayGrowWindow)
            return {parent->size(), parent->width()};
        for (const Item& it : items) {
            if (it.w->isHidden())
                continue;
            // Its text's size, and more when what it holds lacks room.
            QSize wanted = it.text.isValid() ? it.text : QSize(0, 0);
            if (it.need.width() > it.now.width() || it.need.height() > it.now.height())
                wanted = wanted.expandedTo(it.need);
            const QSize least = it.w->minimumSize().expandedTo(wanted);
            if (least != it.w->minimumSize()) {
                it.w->setMinimumSize(least);
                changed = true;
            }
        }
        parent->layout()->activate();
        const QSize least = parent->layout()->totalMinimumSize();
        return {parent->size().expandedTo(least), least.width()};
    }
    if (arrangesItself(parent)) {
        // Its children cannot be placed from here: it grows by what they lack.
        QSize extra(0, 0);
        for (const Item& it : items)
            if (!it.w->isHidden())
                extra = extra.expandedTo(it.need - it.now.size());
        return {parent->size() + extra, parent->width() + extra.width()};
    }

    // Widths: into the free room beside the control (first on the side its text is aligned
    // to), then to the right, moving what stands there.
    const QRect inside = parent->contentsRect();
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.orig.left() < b.orig.left(); });
    for (Item& it : items) {
        int more = it.need.width() - it.now.width();
        if (more <= 0)
            continue;
        // The parent's edges, less the margin the control kept from them (at most Gap).
        int leftLimit = std::min(it.orig.left(), inside.left() + std::clamp(it.orig.left() - inside.left(), 0, Gap));
        int rightLimit = std::max(it.orig.right(), inside.right() - std::clamp(inside.right() - it.orig.right(), 0, Gap));
        for (const Item& o : items) {
            if (&o == &it || o.w->isHidden() || !sameLine(o.orig, it.orig))
                continue;
            if (leftOf(o.orig, it.orig))
                leftLimit = std::max(leftLimit, o.now.right() + 1 + std::min(it.orig.left() - o.orig.right() - 1, FreeGap));
            else if (leftOf(it.orig, o.orig))
                rightLimit = std::min(rightLimit, o.now.left() - 1 - std::min(o.orig.left() - it.orig.right() - 1, FreeGap));
        }
        const int leftRoom = std::max(0, it.now.left() - leftLimit);
        const int rightRoom = std::max(0, rightLimit - it.now.right());
        const int first = std::min(more, growsLeft(it.w) ? leftRoom : rightRoom);
        const int second = std::min(more - first, growsLeft(it.w) ? rightRoom : leftRoom);
        const int toLeft = growsLeft(it.w) ? first : second;
        it.now.setLeft(it.now.left() - toLeft);
        it.now.setRight(it.now.right() + more - toLeft);
    }
    // What stands to the right on the same line moves as far as it must; a panel moved against
    // the parent's edge gives up room it does not use rather than stand beyond the edge.
    for (int i = 0; i < items.size(); ++i) {
        Item& b = items[i];
        int left = b.now.left();
        for (int j = 0; j < i; ++j) {
            const Item& a = items[j];
            if (leftOf(a.orig, b.orig) && sameLine(a.orig, b.orig))
                left = std::max(left, a.now.right() + 1 + keptGap(b.orig.left() - a.orig.right() - 1));
        }
        if (left == b.now.left())
            continue;
        const int right = b.now.right();
        b.now.moveLeft(left);
        const int edge = std::max(b.orig.right(), parent->width() - 1 - std::clamp(parent->width() - 1 - b.orig.right(), 0, Gap));
        if (b.now.right() > edge && b.narrowest < b.now.width())
            b.now.setRight(std::max({edge, right, b.now.left() + b.narrowest - 1}));
    }
    // Heights: down, moving what stands below.
    for (Item& it : items)
        if (it.need.height() > it.now.height())
            it.now.setHeight(it.need.height());
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.orig.top() < b.orig.top(); });
    for (int i = 0; i < items.size(); ++i) {
        Item& b = items[i];
        int top = b.now.top();
        for (int j = 0; j < i; ++j) {
            const Item& a = items[j];
            if (above(a.orig, b.orig) && (sameColumn(a.orig, b.orig) || sameColumn(a.now, b.now)))
                top = std::max(top, a.now.bottom() + 1 + keptGap(b.orig.top() - a.orig.bottom() - 1));
        }
        b.now.moveTop(top);
    }

    QSize need = parent->size();
    int narrowest = 0;
    for (const Item& it : items) {
        if (it.now != it.orig) {
            it.w->setGeometry(it.now);
            changed = true;
        }
        if (it.w->isHidden())
            continue;
        // A child moved or grown beyond its parent's edge: the parent grows, keeping the
        // child's margin (at most Gap). A text that stood cut by the edge already counts too.
        auto grow = [](int size, int origEnd, int end, int textEnd) {
            const int margin = std::clamp(size - origEnd, 0, Gap);
            const int over = std::max(end - std::max(origEnd, size - margin), textEnd - (size - margin));
            return std::max(0, over);
        };
        const bool rightAligned = growsLeft(it.w);
        const int textRight = !it.text.isValid() ? -1 : rightAligned ? it.now.right() + 1 : it.now.left() + it.text.width();
        const int textBottom = it.text.isValid() ? it.now.top() + it.text.height() : -1;
        need.setWidth(std::max(need.width(), parent->width() + grow(parent->width(), it.orig.right() + 1, it.now.right() + 1, textRight)));
        need.setHeight(std::max(need.height(), parent->height() + grow(parent->height(), it.orig.bottom() + 1, it.now.bottom() + 1, textBottom)));
        narrowest = std::max(narrowest, it.now.left() + std::min(it.now.width(), it.narrowest) + Gap);
    }
    return {need, narrowest};
}

bool fitting = false;

bool isFittedWindow(const QWidget* w)
{
    // A message box sizes itself to its text; a minimum set on its label would undo that.
    if (!w->isWindow() || qobject_cast<const QMenu*>(w) || qobject_cast<const QMessageBox*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

class TextFitter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        if (type == QEvent::Resize) {
            // A window, or a panel whose own code places its controls anew when resized. The
            // window may grow on when it has the size the fitting asked for (a window system
            // resizes later), not after the user resized it.
            QWidget* window = w->window();
            if (!fitting && isFittedWindow(window) && window->isVisible() && (w == window || !w->children().isEmpty()))
                schedule(window, window->property(AskedSize).toSize() == window->size());
        } else if (QWidget* window = w->window(); isFittedWindow(window)) {
            schedule(window, true);
        }
        return false;
    }

private:
    void schedule(QWidget* window, bool grow)
    {
        grow = grow && !window->property(KeptSize).toBool();
        auto it = std::find_if(pending_.begin(), pending_.end(), [window](const auto& p) { return p.first == window; });
        if (it != pending_.end()) {
            it->second = it->second || grow;
            return;
        }
        pending_.append({window, grow});
        if (pending_.size() == 1)
            QTimer::singleShot(0, this, [this] { run(); });
    }

    void run()
    {
        const auto windows = std::exchange(pending_, {});
        for (const auto& [window, grow] : windows)
            if (window && window->isVisible())
                FitTexts(window, grow);
    }

    QList<std::pair<QPointer<QWidget>, bool>> pending_;
};

} // namespace

QFont ProgramWindowFont()
{
    // Arial's widths, which the windows' twips were laid out for, in a face every desktop
    // of ours installs (and that "Arial" resolves to).
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    return f;
}

void FitTexts(QWidget* window, bool growWindow)
{
    if (!window || fitting)
        return;
    fitting = true;
    // A window wholly on its screen stays so as it grows (its own layout may grow it too):
    // moved back from the screen's edge, no larger than the screen.
    const bool placed = window->isWindow() && window->isVisible() && !window->isMaximized() && !window->isFullScreen();
    const bool onScreen = placed && WhollyOnScreen(window, window->geometry()) == window->geometry();
    // A control's own resize handling may place its children anew: fit until nothing moves.
    for (int round = 0; round < 4; ++round) {
        changed = false;
        mayGrowWindow = growWindow;
        const QSize need = fitChildren(window).size;
        if (growWindow && window->isWindow() && (need.width() > window->width() || need.height() > window->height())) {
            const QSize size = need.expandedTo(window->size());
            window->setProperty(AskedSize, size);
            if (window->minimumSize() == window->maximumSize())
                window->setFixedSize(size);
            else
                window->resize(size.boundedTo(window->maximumSize()));
            changed = true;
        }
        if (!changed)
            break;
    }
    if (onScreen) {
        const QRect kept = WhollyOnScreen(window, window->geometry());
        if (kept != window->geometry())
            window->setGeometry(kept);
    }
    fitting = false;
}

void KeepWindowSize(QWidget* window)
{
    if (window)
        window->setProperty(KeptSize, true);
}

void InstallTextFitting()
{
    static TextFitter* fitter = nullptr;
    if (fitter)
        return;
    QApplication::setFont(ProgramWindowFont());
    fitter = new TextFitter(qApp);
    qApp->installEventFilter(fitter);
}

QList<int> KeptColumnWidths(const QTableView* grid)
{
    QList<int> out;
    if (grid)
        for (const QVariant& v : grid->property(KeptColumns).toList())
            out << v.toInt();
    return out;
}

void SetKeptColumnWidths(QTableView* grid, const QList<int>& columns)
{
    if (!grid)
        return;
    QVariantList kept;
    for (int c : columns)
        kept << c;
    grid->setProperty(KeptColumns, kept);
}

void KeepColumnWidth(QTableView* grid, int column)
{
    QList<int> kept = KeptColumnWidths(grid);
    if (grid && !kept.contains(column))
        SetKeptColumnWidths(grid, kept << column);
}
