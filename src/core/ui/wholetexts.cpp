#include "wholetexts.h"

#include "readingtaborder.h"

#include "windowplacement.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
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
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

// Room a control keeps to its parent's edge, and a backdrop around what stands on it.
constexpr int Gap = 3;
// Room a moved control keeps from the one before it, at most: a label's gap to its box, and
// enough of a column's gap to keep the columns apart.
constexpr int KeptGap = 8;
// Room a control growing into free room beside it leaves to its neighbour.
constexpr int FreeGap = 2;

const char* const KeptColumns = "textFitKeptColumns";
const char* const WatchedModel = "textFitModel";
const char* const AskedSize = "textFitAskedSize";
const char* const RefitQueued = "textFitRefitQueued";
const char* const KeptSize = "textFitKeptSize";
// A window whose layout needed more room than its screen has: its text boxes are squeezed.
const char* const SqueezedBoxes = "textFitSqueezedBoxes";
// The largest size a shown window was kept wholly on its screen at.
const char* const SizeKeptOnScreen = "textFitSizeKeptOnScreen";
const char* const LaidOutRowHeight = "textFitLaidOutRowHeight";
const char* const FittedRowHeight = "textFitRowHeight";
const char* const ChoiceWidth = "textFitChoiceWidth";
const char* const ChoicesWatched = "textFitChoicesWatched";
const char* const StartShown = "textFitStartShown";
const char* const CodeBox = "textFitCodeBox";
const char* const ShowsColumns = "textFitShowsColumns";
// The rows a grid shows at least (SetShowsRows), and the rows its window opens with (SetOpensWithRows).
const char* const ShowsRows = "textFitShowsRows";
const char* const OpensWithRows = "textFitOpensWithRows";
// Set as a window shows: its next fitting is its opening.
const char* const Opening = "textFitOpening";
// The widths the fitting last gave a grid's columns (column -> pixels).
const char* const FittedColumnWidths = "textFitColumnWidths";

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

// A grid cell's value that must show whole: a value text, a short text of a few words (a
// code, a status such as "Approved", a type such as "Inventory Part", a short name), or an
// e-mail address. Longer names, descriptions and other free text may be elided.
bool isCellValueText(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (isValueText(t))
        return true;
    if (!t.contains(space) && t.contains(QLatin1Char('@')) && t.size() <= 64)
        return true;
    return t.size() <= 20 && t.split(space).size() <= 3;
}

// A combo box's entry that must show whole: a value or a name (a status, a report, a template,
// a location), whatever its length; not a separator line.
bool isChoiceText(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    return text.contains(word);
}

// The most a combo's entry may take: the room its window has on its screen right of the combo's
// left edge, so that a combo grows with its longest name but no window past its screen.
int choiceRoom(const QComboBox* combo)
{
    const QWidget* window = combo->window();
    const QScreen* screen = window->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1 << 16;
    const int left = combo->mapTo(window, QPoint(0, 0)).x();
    return std::max(0, screenWidth - left - 2 * Gap);
}

// The width a line edit lays its text out in before it scrolls it: the advance, or the last
// glyph's ink where it overhangs it (an "r" at 14 pt).
int laidOutWidth(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return std::max(QFontMetrics(font).horizontalAdvance(text), int(std::ceil(line.naturalTextWidth())));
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
// has around the room, and the text. A dimension the text does not need (0) is 0.
QSize grownFor(const QWidget* w, QSize text, const QRect& room)
{
    return QSize(text.width() > 0 ? w->width() - room.width() + text.width() : 0,
                 text.height() > 0 ? w->height() - room.height() + text.height() : 0);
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
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        // As wide as the style asks, which keeps room around the text for the focus frame.
        const bool check = qobject_cast<const QCheckBox*>(button);
        room = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
        const QSize needs = grownFor(button, text_, room);
        return QSize(std::max(needs.width(), button->sizeHint().width()), needs.height());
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
    return QSize(label.width() + 2 * std::max(0, label.left()) + 1, 0);
}

int widestChoice(const QComboBox* combo);

// The room a line edit gives its text (its own coordinates).
QRect lineEditRoom(const QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    // The line edit keeps two pixels of its own on each side.
    return room.adjusted(m.left() + 2, m.top(), -(m.right() + 2), -m.bottom());
}

// The width of a box made for codes or names (SetShowsCodes) whose designed width is
// designWidth: its text's room as much wider than designed as its font is wider than the
// program's window font.
int codeBoxWidth(const QLineEdit* edit, int designWidth)
{
    const qreal scale =
        QFontMetricsF(edit->font()).averageCharWidth() / QFontMetricsF(ProgramWindowFont()).averageCharWidth();
    if (scale <= 1)
        return designWidth;
    const int around = edit->width() - lineEditRoom(edit).width();
    return around + int(std::ceil((designWidth - around) * scale));
}

QSize lineEditNeeds(const QLineEdit* edit)
{
    const auto* combo = qobject_cast<const QComboBox*>(edit->parentWidget());
    const bool whole = edit->echoMode() == QLineEdit::Normal
                       && (combo ? !combo->property(FreeTextEntries).toBool() && isChoiceText(edit->text()) : isValueText(edit->text()));
    const QRect room = lineEditRoom(edit);
    const QFontMetrics fm = edit->fontMetrics();
    // Every box holds a line of its font; a value, and each entry of its combo, shows whole, with
    // room for the cursor after it, so that the box does not scroll it.
    int width = whole ? laidOutWidth(edit->font(), edit->text()) : 0;
    if (combo)
        width = std::min(std::max(width, widestChoice(combo)), choiceRoom(combo));
    return grownFor(edit, QSize(width > 0 ? width + 3 : 0, fm.ascent() + fm.descent()), room);
}

// What a control needs for what its inner box needs, dimension by dimension.
QSize outerNeeds(const QWidget* outer, const QWidget* inner, QSize innerNeeds)
{
    return QSize(innerNeeds.width() > 0 ? outer->width() + innerNeeds.width() - inner->width() : 0,
                 innerNeeds.height() > 0 ? outer->height() + innerNeeds.height() - inner->height() : 0);
}

// The open list of a combo shows each entry whole, a separator line too: it is as wide as the
// widest entry (widest, an index; -1 for none) needs, with the list's frame and scroll bar,
// however narrow the combo, and no wider than the screen.
void fitOpenList(const QComboBox* combo, int widest)
{
    QAbstractItemView* view = combo->view();
    if (!view)
        return;
    int width = 0;
    if (widest >= 0) {
        const QModelIndex entry = combo->model()->index(widest, combo->modelColumn(), combo->rootModelIndex());
        width = view->sizeHintForIndex(entry).width() + 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view);
        if (combo->count() > combo->maxVisibleItems())
            width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        if (const QScreen* screen = combo->screen())
            width = std::min(width, screen->availableGeometry().width());
    }
    if (view->minimumWidth() != width)
        view->setMinimumWidth(width);
}

// The widest of the choices among a combo's entries (0 when none is): a combo is made to show
// its entries, so it is as wide as they need whichever is chosen, and a choice moves nothing.
// Kept until the entries or the font change; its open list is fitted with it.
int widestChoice(const QComboBox* combo)
{
    QAbstractItemModel* model = combo->model();
    const QString key = combo->font().key() + QLatin1Char('|') + QString::number(quintptr(model));
    const QVariantList kept = combo->property(ChoiceWidth).toList();
    const int room = choiceRoom(combo);
    if (kept.size() == 2 && kept[0].toString() == key)
        return std::min(kept[1].toInt(), room);
    if (model && combo->property(ChoicesWatched).value<QObject*>() != model) {
        auto* self = const_cast<QComboBox*>(combo);
        self->setProperty(ChoicesWatched, QVariant::fromValue<QObject*>(model));
        auto forget = [self] { self->setProperty(ChoiceWidth, QVariant()); };
        QObject::connect(model, &QAbstractItemModel::modelReset, self, forget);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, self, forget);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, self, forget);
        QObject::connect(model, &QAbstractItemModel::dataChanged, self, forget);
    }
    int widest = 0;
    int widestEntry = -1;
    qreal widestAdvance = -1;
    const QFontMetricsF fm(combo->font());
    const bool freeText = combo->property(FreeTextEntries).toBool();
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (const qreal advance = fm.horizontalAdvance(text); advance > widestAdvance) {
            widestAdvance = advance;
            widestEntry = i;
        }
        if (!freeText && isChoiceText(text))
            widest = std::max(widest, laidOutWidth(combo->font(), text));
    }
    fitOpenList(combo, widestEntry);
    const_cast<QComboBox*>(combo)->setProperty(ChoiceWidth, QVariantList{key, widest});
    return std::min(widest, room);
}

QSize comboNeeds(const QComboBox* combo)
{
    if (combo->isEditable()) {
        const QLineEdit* edit = combo->lineEdit();
        return edit ? outerNeeds(combo, edit, lineEditNeeds(edit)) : QSize();
    }
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm = combo->fontMetrics();
    int width = widestChoice(combo);
    if (!combo->property(FreeTextEntries).toBool() && isChoiceText(combo->currentText()))
        width = std::min(std::max(width, fm.horizontalAdvance(combo->currentText())), choiceRoom(combo));
    return grownFor(combo, QSize(width > 0 ? width + 1 : 0, fm.ascent() + fm.descent()), room);
}

QSize spinBoxNeeds(const QAbstractSpinBox* spin)
{
    const QLineEdit* edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return edit ? outerNeeds(spin, edit, lineEditNeeds(edit)) : QSize();
}

// A text area holds at least one line of its font without scrolling (the text areas scroll
// once a line reaches within a pixel or two of their bottom margin).
QSize textAreaNeeds(const QAbstractScrollArea* area, const QFont& font, qreal documentMargin)
{
    const int line = QFontMetrics(font).lineSpacing() + int(std::ceil(2 * documentMargin)) + 2;
    return grownFor(area, QSize(0, line), area->viewport()->geometry());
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
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return textAreaNeeds(text, text->font(), text->document()->documentMargin());
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return textAreaNeeds(text, text->font(), text->document()->documentMargin());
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

// Rows as high as a line of the grid's font, with its grid line and a pixel above and below.
void fitRows(QTableView* grid)
{
    QHeaderView* rows = grid->verticalHeader();
    const QFontMetrics fm(grid->font());
    const int needed = fm.ascent() + fm.descent() + 4;
    if (rows->defaultSectionSize() >= needed)
        return;
    grid->setProperty(LaidOutRowHeight, rows->defaultSectionSize());
    rows->setDefaultSectionSize(needed);
    grid->setProperty(FittedRowHeight, needed);
}

void fitColumns(QTableView* grid)
{
    watchGrid(grid);
    fitRows(grid);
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
    // As fitted, for the width of a grid that shows its columns: a drag later keeps its own.
    if (!grid->property(ShowsColumns).toBool())
        return;
    QVariantMap fitted = grid->property(FittedColumnWidths).toMap();
    for (int c = 0; c < header->count(); ++c)
        if (!kept.contains(c))
            fitted.insert(QString::number(c), header->sectionSize(c));
    grid->setProperty(FittedColumnWidths, fitted);
}

// The width a grid that shows its columns needs: its frame, row headings, the columns shown
// (each as the program set it and the fitting widened it; one the user dragged as it was before)
// and the vertical scroll bar when its rows do not fit (with no horizontal one, which a drag
// may bring).
int columnsWidth(const QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QVariantMap fitted = grid->property(FittedColumnWidths).toMap();
    int width = 2 * grid->frameWidth();
    if (!grid->verticalHeader()->isHidden())
        width += grid->verticalHeader()->width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += fitted.value(QString::number(c), header->sectionSize(c)).toInt();
    const int rowsRoom = grid->height() - 2 * grid->frameWidth() - (grid->horizontalHeader()->isHidden() ? 0 : grid->horizontalHeader()->height());
    if (grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
        || (grid->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && grid->verticalHeader()->length() > rowsRoom))
        width += grid->verticalScrollBar()->sizeHint().width();
    return width;
}

// The height grid needs to show rows lines whole: its frame, its heading, the rows (as high as
// they are now) and the horizontal scroll bar when it shows.
int rowsHeight(const QTableView* grid, int rows)
{
    int height = 2 * grid->frameWidth() + rows * grid->verticalHeader()->defaultSectionSize();
    if (!grid->horizontalHeader()->isHidden())
        height += grid->horizontalHeader()->sizeHint().height();
    if (grid->horizontalScrollBar()->isVisible())
        height += grid->horizontalScrollBar()->height();
    return height;
}

// How much taller window must be for each of its grids marked SetOpensWithRows to show its rows.
int openingRowsLacking(const QWidget* window)
{
    int lacking = 0;
    for (const QTableView* grid : window->findChildren<QTableView*>())
        // Its own grids, not those of the windows it owns.
        if (const int rows = grid->property(OpensWithRows).toInt(); rows > 0 && grid->isVisible() && grid->window() == window)
            lacking = std::max(lacking, rowsHeight(grid, rows) - grid->height());
    return lacking;
}

// --- placing the controls of a container that its own code does not arrange
//
// Each fitting starts from where the program placed the controls (their design places), so
// that fitting a window again at the same font changes nothing, whatever the earlier fittings
// did. The controls' edges are variables shared by every control whose edge stood at the same
// place: a column of boxes keeps its left edge, a row its top, a label column its right edge.
// A control grows to its needs; what stood after it on its line (or below it in its column)
// moves as far as it must, keeping its gap (at most KeptGap); nothing moves left or up, except a
// right-aligned text's column growing left into free room.

// What a container needs: at least its size (more when its children lack room).
struct Needs {
    QSize size;
};

bool changed = false;
// Whether the text boxes a layout holds are given their texts' widths only (SqueezedBoxes).
bool squeezingBoxes = false;
// Whether this fitting may raise the minimum size of what the window's own layout holds (which
// grows the window).
bool mayGrowWindow = false;

const char* const DesignRect = "textFitDesign";
const char* const FittedRect = "textFitPlaced";
const char* const OwnArrangement = "textFitOwnArrangement";

// Where the program placed w: its place, unless that is where the fitting put it.
QRect designOf(QWidget* w)
{
    const QVariant fitted = w->property(FittedRect);
    if (fitted.isValid() && fitted.toRect() == w->geometry())
        return w->property(DesignRect).toRect();
    w->setProperty(DesignRect, w->geometry());
    w->setProperty(FittedRect, QVariant());
    return w->geometry();
}

struct Item {
    QWidget* w;
    QRect design; // where the program placed it (a text control trimmed off what it overlapped)
    QRect now;
    QSize need;
    bool shown;
};

// Captions: labels (but pictures), check boxes and option buttons.
bool isCaption(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull();
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// A label standing just before a box on its line, which it names.
constexpr int PairGap = 8;
bool isBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w);
}

int overlapOf(int a0, int a1, int b0, int b1) { return std::min(a1, b1) - std::max(a0, b0) + 1; }

// Captions overlapping a sibling by design give up the overlapped strip (their growth then
// moves the sibling rather than slipping under it). Ones standing on each other for the most
// part (a caption laid on a picture) are left as they are.
void trimOverlaps(QList<Item>& items)
{
    for (int i = 0; i < items.size(); ++i) {
        for (int j = 0; j < items.size(); ++j) {
            Item& a = items[i];
            const Item& b = items[j];
            if (i == j || !a.shown || !b.shown || !isCaption(a.w))
                continue;
            // Of two captions the upper (or left) one gives way.
            if (isCaption(b.w) && std::pair(b.design.top(), b.design.left()) < std::pair(a.design.top(), a.design.left()))
                continue;
            const QRect& r = a.design;
            const QRect& o = b.design;
            if (!r.intersects(o) || r.contains(o) || o.contains(r))
                continue;
            const int deep = overlapOf(r.top(), r.bottom(), o.top(), o.bottom());
            const int wide = overlapOf(r.left(), r.right(), o.left(), o.right());
            QRect t = r;
            if (deep <= wide && deep * 2 < r.height()) {
                if (o.top() > r.top())
                    t.setBottom(o.top() - 1);
                else
                    t.setTop(o.bottom() + 1);
            } else if (wide < deep && wide * 2 < r.width()) {
                if (o.left() > r.left())
                    t.setRight(o.left() - 1);
                else
                    t.setLeft(o.right() + 1);
            }
            a.design = t;
        }
    }
}

// One axis of a container: the edges of its controls as shared variables, and the rules
// "edge v at least edge u + w" between them.
class Axis {
public:
    int variable(int coordinate, bool end)
    {
        QMap<int, int>& map = end ? ends_ : starts_;
        auto it = map.find(coordinate);
        if (it != map.end())
            return *it;
        const int v = int(orig_.size());
        orig_ << coordinate;
        pos_ << coordinate;
        map.insert(coordinate, v);
        return v;
    }
    void atLeast(int to, int from, int weight) { links_.append({from, to, weight}); }
    // The least start of a variable (a column growing left).
    void lower(int v, int position) { pos_[v] = std::min(pos_[v], position); }
    int orig(int v) const { return orig_[v]; }
    int pos(int v) const { return pos_[v]; }
    void solve()
    {
        // In the order of the edges, so that one pass settles what the design ordered; more
        // passes only where rules point backwards (a label following its box).
        std::stable_sort(links_.begin(), links_.end(), [this](const Link& a, const Link& b) {
            return std::pair(orig_[a.from], orig_[a.to]) < std::pair(orig_[b.from], orig_[b.to]);
        });
        for (int pass = 0; pass <= orig_.size(); ++pass) {
            bool moved = false;
            for (const Link& l : links_)
                if (pos_[l.to] < pos_[l.from] + l.weight) {
                    pos_[l.to] = pos_[l.from] + l.weight;
                    moved = true;
                }
            if (!moved)
                break;
        }
    }

private:
    struct Link {
        int from, to, weight;
    };
    QMap<int, int> starts_, ends_;
    QList<int> orig_, pos_;
    QList<Link> links_;
};

struct Span {
    int start, end; // end exclusive
};
Span horizontal(const QRect& r) { return {r.left(), r.right() + 1}; }
Span vertical(const QRect& r) { return {r.top(), r.bottom() + 1}; }

// Places items along one axis (horizontal when across is the vertical extent): each grows to
// its need, and what stood after it on its line moves. Returns the new spans.
QList<Span> placeAlong(const QList<Item>& items, bool alongX, const QRect& inside)
{
    Axis axis;
    auto span = [alongX](const QRect& r) { return alongX ? horizontal(r) : vertical(r); };
    auto across = [alongX](const QRect& r) { return alongX ? vertical(r) : horizontal(r); };
    QList<int> starts, ends;
    for (const Item& it : items) {
        const Span s = span(it.design);
        starts << axis.variable(s.start, false);
        ends << axis.variable(s.end, true);
    }
    // The gap each label column keeps to its box column: the widest any of its labels asks.
    QMap<std::pair<int, int>, int> labelGaps;
    for (int i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        if (!a.shown)
            continue;
        const Span sa = span(a.design);
        const int need = alongX ? a.need.width() : a.need.height();
        const bool grew = need > sa.end - sa.start;
        axis.atLeast(ends[i], starts[i], std::max(sa.end - sa.start, need));
        // Across spans: for widths the design's lines, for heights the columns as now placed.
        const Span ca = across(alongX ? a.design : a.now);
        for (int j = 0; j < items.size(); ++j) {
            const Item& b = items[j];
            if (i == j || !b.shown)
                continue;
            const Span sb = span(b.design);
            const Span cb = across(alongX ? b.design : b.now);
            if (overlapOf(ca.start, ca.end - 1, cb.start, cb.end - 1) < 1)
                continue;
            const int gap = sb.start - sa.end;
            // A backdrop (a frame or shape the controls stand on) keeps holding b, at its
            // margin (at most Gap).
            if (a.design.contains(b.design) && a.design != b.design) {
                axis.atLeast(starts[j], starts[i], sb.start - sa.start);
                axis.atLeast(ends[i], ends[j], std::min(sa.end - sb.end, Gap));
                continue;
            }
            // b after a on a's line (a pixel of overlap is rounding), at its gap; a grown
            // control keeps a little room before b even where they touched.
            if (sa.start < sb.start && gap >= -1) {
                int kept = grew ? std::max(std::min(gap, KeptGap), FreeGap) : std::min(gap, KeptGap);
                // A label keeps to its box, on its line and at that gap. A grown label, its text
                // now as wide as itself, keeps a space of its font from the box: its text would
                // touch the box.
                if (alongX && qobject_cast<const QLabel*>(a.w) && isBox(b.w) && gap <= PairGap) {
                    if (grew)
                        kept = std::max(kept, a.w->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
                    const std::pair<int, int> columns{ends[i], starts[j]};
                    labelGaps.insert(columns, std::max(kept, labelGaps.value(columns, kept)));
                } else {
                    axis.atLeast(starts[j], ends[i], kept);
                }
            }
        }
        // A label beside its box moves up and down with it.
        if (!alongX && qobject_cast<const QLabel*>(a.w))
            for (int j = 0; j < items.size(); ++j) {
                const Item& b = items[j];
                if (!b.shown || !isBox(b.w))
                    continue;
                const int gap = b.design.left() - a.design.right() - 1;
                const int centre = a.design.center().y();
                if (gap >= -1 && gap <= PairGap && centre >= b.design.top() && centre <= b.design.bottom()) {
                    const int offset = a.design.top() - b.design.top();
                    axis.atLeast(starts[i], starts[j], offset);
                    axis.atLeast(starts[j], starts[i], -offset);
                }
            }
    }
    for (auto it = labelGaps.cbegin(); it != labelGaps.cend(); ++it) {
        axis.atLeast(it.key().second, it.key().first, it.value());
        axis.atLeast(it.key().first, it.key().second, -it.value());
    }
    // A right-aligned text grows left into free room first, its column with it.
    if (alongX) {
        QMap<int, int> wanted; // start variable -> pixels
        for (int i = 0; i < items.size(); ++i)
            if (items[i].shown && growsLeft(items[i].w) && items[i].need.width() > items[i].design.width())
                wanted[starts[i]] = std::max(wanted.value(starts[i]), items[i].need.width() - items[i].design.width());
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            const int v = it.key();
            int room = axis.orig(v) - (inside.left() + std::clamp(axis.orig(v) - inside.left(), 0, Gap));
            for (int i = 0; i < items.size(); ++i) {
                if (starts[i] != v || !items[i].shown)
                    continue;
                for (const Item& o : items) {
                    if (&o == &items[i] || !o.shown
                        || overlapOf(o.design.top(), o.design.bottom(), items[i].design.top(), items[i].design.bottom()) < 1)
                        continue;
                    const int gap = items[i].design.left() - o.design.right() - 1;
                    if (o.design.left() < items[i].design.left() && gap >= 0)
                        room = std::min(room, gap - std::min(gap, FreeGap));
                }
            }
            if (room > 0)
                axis.lower(v, axis.orig(v) - std::min(room, it.value()));
        }
    }
    axis.solve();
    QList<Span> out;
    for (int i = 0; i < items.size(); ++i) {
        const Span s = span(items[i].design);
        int start = axis.pos(starts[i]);
        int end = axis.pos(ends[i]);
        // A hidden control moves with the edges it shares, keeping its size otherwise.
        if (!items[i].shown && axis.pos(ends[i]) == axis.orig(ends[i]))
            end = start + (s.end - s.start);
        out.append({start, std::max(end, start + (s.end - s.start))});
    }
    return out;
}

Needs fitChildren(QWidget* parent, const QSize& parentDesign);

// What child needs: its own text, and what its children need.
void measure(Item& it)
{
    QWidget* child = it.w;
    const QSize text = ownNeeds(child);
    it.need = it.design.size().expandedTo(text.isValid() ? text : QSize()).expandedTo(child->minimumSize());
    if (auto* edit = qobject_cast<QLineEdit*>(child); edit && edit->property(CodeBox).toBool())
        it.need.setWidth(std::max(it.need.width(), codeBoxWidth(edit, it.design.width())));
    if (auto* grid = qobject_cast<QTableView*>(child)) {
        fitColumns(grid);
        if (grid->property(ShowsColumns).toBool())
            it.need.setWidth(std::max(it.need.width(), columnsWidth(grid)));
        if (const int rows = grid->property(ShowsRows).toInt(); rows > 0)
            it.need.setHeight(std::max(it.need.height(), rowsHeight(grid, rows)));
    }
    if (!isComposite(child))
        it.need = it.need.expandedTo(fitChildren(child, it.design.size()).size);
}

bool arrangedByOwner(const QWidget* w) { return w->property(OwnArrangement).toBool(); }

// What a child placed by others needs beyond the size it has, dimension by dimension (0 where
// it has enough): a need equal to its size is no minimum, or a stretched panel would keep
// every width it was once given.
QSize lacking(const Item& it)
{
    return QSize(it.need.width() > it.now.width() ? it.need.width() : 0,
                 it.need.height() > it.now.height() ? it.need.height() : 0);
}

// Fits the children of parent (their own children first) and returns what parent needs to
// hold them; parentDesign is the size parent was given by the program.
Needs fitChildren(QWidget* parent, const QSize& parentDesign)
{
    // Placed by the program from twips, and so by the fitting.
    const bool free = !parent->layout() && !arrangesItself(parent) && !arrangedByOwner(parent);
    QList<Item> items;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const QRect design = free ? designOf(w) : w->geometry();
        // A control parked wholly outside its parent shows nothing, by design. A check box or
        // option button there is still reached by the keyboard: it keeps the width its caption
        // asks for, where it stands.
        if (!design.intersects(QRect(QPoint(0, 0), parentDesign.expandedTo(parent->size())))) {
            if (free && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) && !w->isHidden()) {
                const QRect fitted(design.topLeft(), QSize(std::max(design.width(), ownNeeds(w).width()), design.height()));
                if (w->geometry() != fitted) {
                    w->setGeometry(fitted);
                    changed = true;
                }
                w->setProperty(FittedRect, fitted);
            }
            continue;
        }
        items.append({w, design, design, design.size(), !w->isHidden()});
    }
    if (items.isEmpty())
        return {parentDesign};
    if (free)
        trimOverlaps(items);
    for (Item& it : items)
        if (it.shown)
            measure(it);

    // A layout manager places the children: it must not squeeze a text below its size, and
    // the parent needs what the layout then needs.
    if (parent->layout() && !arrangesItself(parent)) {
        if (parent->isWindow() && !mayGrowWindow)
            return {parent->size()};
        for (const Item& it : items) {
            if (!it.shown)
                continue;
            // Its text's size, and more when what it holds lacks room.
            QSize wanted = ownNeeds(it.w);
            if (!wanted.isValid())
                wanted = QSize(0, 0);
            wanted = wanted.expandedTo(lacking(it));
            // A text box is not squeezed below the width its font asks for by larger captions
            // beside it (unless its width is fixed, or its window lacks the room on its screen:
            // then its text's width is its least, whatever the fitting gave it before).
            if (qobject_cast<const QLineEdit*>(it.w) && squeezingBoxes) {
                const int least = std::max(wanted.width(), it.w->minimumSizeHint().width());
                if (it.w->minimumWidth() != least) {
                    it.w->setMinimumWidth(least);
                    changed = true;
                }
                continue;
            }
            if (qobject_cast<const QLineEdit*>(it.w) && it.w->maximumWidth() >= it.w->sizeHint().width())
                wanted.setWidth(std::max(wanted.width(), it.w->sizeHint().width()));
            // The layout gives a control its minimum size hint unless told a minimum, which wins
            // even where it is the smaller (a combo given a least width by its window): one is
            // set only where that falls short.
            const QSize own = it.w->minimumSize();
            const QSize hint = it.w->minimumSizeHint();
            const QSize least(own.width() > 0 ? own.width() : std::max(0, hint.width()),
                              own.height() > 0 ? own.height() : std::max(0, hint.height()));
            if (wanted.width() > least.width() || wanted.height() > least.height()) {
                it.w->setMinimumSize(least.expandedTo(wanted));
                changed = true;
            }
        }
        // Minimum sizes raised by the children's own code (a status line following its font)
        // count too.
        parent->layout()->invalidate();
        parent->layout()->activate();
        QSize least = parent->layout()->totalMinimumSize();
        // Wrapped texts take the height they need at the width given.
        if (parent->layout()->hasHeightForWidth())
            least.setHeight(std::max(least.height(), parent->layout()->totalHeightForWidth(parent->width())));
        return {parent->size().expandedTo(least)};
    }
    if (arrangedByOwner(parent)) {
        // Its own code places the children: each is given what it needs as its minimum size,
        // and the parent arranges them anew (and says what it needs by its own minimum size).
        for (const Item& it : items) {
            if (!it.shown)
                continue;
            const QSize least = it.w->minimumSize().expandedTo(lacking(it));
            if (least != it.w->minimumSize()) {
                it.w->setMinimumSize(least);
                changed = true;
            }
        }
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(parent, &request);
        // It may have placed a panel's controls anew (narrower for its screen): fitted again.
        for (const Item& it : items)
            for (QObject* o : it.w->children())
                if (auto* c = qobject_cast<QWidget*>(o)) {
                    const QVariant fitted = c->property(FittedRect);
                    if (fitted.isValid() && fitted.toRect() != c->geometry())
                        changed = true;
                }
        return {parentDesign.expandedTo(parent->minimumSize())};
    }
    if (arrangesItself(parent)) {
        // Its children cannot be placed from here: it grows by what they lack.
        QSize extra(0, 0);
        for (const Item& it : items)
            if (it.shown)
                extra = extra.expandedTo(it.need - it.now.size());
        return {parent->size() + extra};
    }

    const QRect inside = QRect(QPoint(0, 0), parentDesign).marginsRemoved(parent->contentsMargins());
    const QList<Span> xs = placeAlong(items, true, inside);
    for (int i = 0; i < items.size(); ++i)
        items[i].now = QRect(xs[i].start, items[i].design.top(), xs[i].end - xs[i].start, items[i].design.height());
    const QList<Span> ys = placeAlong(items, false, inside);
    for (int i = 0; i < items.size(); ++i)
        items[i].now = QRect(items[i].now.left(), ys[i].start, items[i].now.width(), ys[i].end - ys[i].start);

    QSize need = parentDesign;
    for (const Item& it : items) {
        if (it.w->geometry() != it.now) {
            it.w->setGeometry(it.now);
            changed = true;
        }
        it.w->setProperty(FittedRect, it.w->geometry());
        if (!it.shown)
            continue;
        // A child beyond its parent's edge: the parent grows, keeping the child's margin (at
        // most Gap). A strip larger than its parent (scrolled through it) does not count.
        auto grow = [](int size, int designEnd, int end) {
            if (designEnd > size)
                return size;
            return std::max(size, end + std::min(size - designEnd, Gap));
        };
        need.setWidth(std::max(need.width(), grow(parentDesign.width(), it.design.right() + 1, it.now.right() + 1)));
        need.setHeight(std::max(need.height(), grow(parentDesign.height(), it.design.bottom() + 1, it.now.bottom() + 1)));
    }
    return {need};
}

// --- the start of a text wider than its box
//
// A box scrolls a text wider than itself to show the cursor, which a text set by the program
// (or typed) leaves at its end: the start of a code or a name would be out of view. A box the
// user is not at shows the text's start: each text set while the focus is elsewhere, and the
// box's text once the focus leaves it (not for a popup or another window: the user comes back).

// Whether the user is at edit: it, or the combo it is part of, is its window's focus control
// (also while the window is not active yet).
bool userIsAt(const QLineEdit* edit)
{
    const QWidget* focus = edit->window()->focusWidget();
    return focus && (focus == edit || focus == edit->focusProxy());
}

// Shows the start of edit's text where the user is not at it: the focus has just left it (left),
// or it is not the focus control, holds the program's text (a text the user typed, and not set
// since, marks the box modified) and no mouse selects in it (a box that takes no focus).
void showStart(QLineEdit* edit, bool left = false)
{
    const bool selecting = QGuiApplication::mouseButtons() != Qt::NoButton && edit->underMouse();
    if (edit->cursorPosition() != 0 && (left || (!userIsAt(edit) && !edit->isModified() && !selecting)))
        edit->setCursorPosition(0);
}

// Watches a box as it shows. Setting a text moves the cursor to its end (also when the text is
// the one the box held, which changes no text).
void watchStart(QLineEdit* edit)
{
    if (!edit->property(StartShown).toBool()) {
        // A spin box places its own cursor; the editor of a grid cell selects its text for typing over.
        for (const QWidget* p = edit->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
                return;
        edit->setProperty(StartShown, true);
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [edit] { showStart(edit); });
    }
    showStart(edit);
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

    void refit(QWidget* control)
    {
        if (QWidget* window = control->window(); isFittedWindow(window) && window->isVisible())
            schedule(window, true);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                return false;
            if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->lineEdit())
                watched = combo->lineEdit();
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->property(StartShown).toBool())
                showStart(edit, true);
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Resize)
            return false;
        if (auto* handle = qobject_cast<QWindow*>(watched)) {
            if (type == QEvent::Show && !event->spontaneous())
                open(handle);
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && type == QEvent::Show)
            watchStart(edit);
        if (type == QEvent::Show && !event->spontaneous() && w->isWindow() && isFittedWindow(w)) {
            w->setProperty(SizeKeptOnScreen, QVariant());
            w->setProperty(Opening, true);
        }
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
    // A window is fitted and placed as its platform window is about to map, after the widget
    // and its own show handling are done: it goes to the window manager at the size and place
    // it keeps. A move asked while the window manager frames a window may be lost (the window
    // stays where it was first mapped, partly past the screen).
    static void open(QWindow* handle)
    {
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle) {
                w = top;
                break;
            }
        if (!w || !isFittedWindow(w) || !w->property(Opening).toBool() || fitting)
            return;
        // A dialog nothing placed is centred here rather than by Qt: Qt places the frame's
        // corner before the frame is known, and the window manager may then put the title bar
        // above the screen or shift the window by its border, differently at each opening.
        // Placed by its inner area, from the frame the other windows have, at its fitted size,
        // it opens at the same place each time.
        const bool unplaced = qobject_cast<QDialog*>(w) && !w->testAttribute(Qt::WA_Moved);
        FitTexts(w, !w->property(KeptSize).toBool());
        SetReadingTabOrder(w);
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        if (unplaced) {
            QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            CentreOnWindow(w, owner && owner->isVisible() && !owner->isMinimized() ? owner : nullptr);
        }
        // Wholly within its screen's free area, wherever it was stored or put.
        if (const QRect kept = WhollyOnScreen(w, w->geometry()); kept != w->geometry())
            w->setGeometry(kept);
    }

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
            if (window && window->isVisible()) {
                FitTexts(window, grow);
                // Tab follows the controls where the fitting left them.
                SetReadingTabOrder(window);
            }
    }

    QList<std::pair<QPointer<QWidget>, bool>> pending_;
};

TextFitter* fitter = nullptr;

} // namespace

QFont ProgramWindowFont()
{
    // Arial's widths, which the windows' twips were laid out for, in a face every desktop
    // of ours installs (and that "Arial" resolves to).
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    return f;
}

namespace {

// Gives a top-level window the size the fitting asks for; a window of fixed size keeps it fixed.
void resizeWindow(QWidget* window, const QSize& size)
{
    window->setProperty(AskedSize, size);
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size.boundedTo(window->maximumSize()));
}

} // namespace

void FitTexts(QWidget* window, bool growWindow)
{
    if (!window || fitting)
        return;
    fitting = true;
    // A window placed on a screen stays wholly on it, frame and all, as it grows (its own layout
    // may grow it too, after the fitting): moved back from the screen's edge, no larger than the
    // screen. Its inner corner decides: a dialog placed by Qt at the screen's edge may have its
    // border just past it, and one the user put partly off the screen is left there. Only growth
    // past the largest size it had moves it: while the window manager frames a window, it passes
    // through places and sizes it does not keep (the screen's corner, the size before the last
    // growth), and a window moved on one of those would stay there.
    const bool placed = window->isWindow() && window->isVisible() && !window->isMaximized() && !window->isFullScreen();
    const QList<QRect> screens = AvailableScreenAreas();
    const bool onScreen = placed && std::any_of(screens.cbegin(), screens.cend(), [window](const QRect& s) {
                              return s.contains(window->geometry().topLeft());
                          });
    // A control's own resize handling may place its children anew: fit until nothing moves.
    // The first fitting after the window shows is its opening, also for a window given its size.
    const bool opening = window->property(Opening).toBool();
    window->setProperty(Opening, QVariant());
    const bool resizable = window->isWindow() && !window->isMaximized() && !window->isFullScreen();
    // No window grows past its screen's free area: what it holds beyond that is its own to
    // arrange (a picker's columns scroll).
    const QSize room = resizable ? RoomOnScreen(window) : QSize();
    if (room.isValid() && (window->width() > room.width() || window->height() > room.height()))
        resizeWindow(window, window->size().boundedTo(room));
    QSize need;
    auto fitInRounds = [&] {
        for (int round = 0; round < 4; ++round) {
            changed = false;
            mayGrowWindow = growWindow;
            need = fitChildren(window, window->size()).size;
            QSize wanted = growWindow ? need : window->size();
            // An opening window grows for its main grid's lines, within its screen's height; only
            // then: a later fitting (after the reload of a save) may meet the grid in passing, a
            // few pixels short, and the window would grow at each save.
            if (opening && room.isValid())
                if (const int lacking = openingRowsLacking(window); lacking > 0)
                    wanted.setHeight(std::max(wanted.height(), std::min(window->height() + lacking, room.height())));
            if (room.isValid())
                wanted = wanted.boundedTo(room);
            // A maximised window has the size of its screen: growing it would drop its normal place.
            if (resizable && (wanted.width() > window->width() || wanted.height() > window->height())) {
                resizeWindow(window, wanted.expandedTo(window->size()));
                changed = true;
            }
            if (!changed)
                break;
        }
    };
    squeezingBoxes = window->property(SqueezedBoxes).toBool();
    fitInRounds();
    // What its layout holds needs more than the screen has: its text boxes give up the width
    // their font asks for beyond their texts, from now on.
    if (!squeezingBoxes && room.isValid() && window->layout() && (need.width() > room.width() || need.height() > room.height())) {
        window->setProperty(SqueezedBoxes, true);
        squeezingBoxes = true;
        fitInRounds();
    }
    squeezingBoxes = false;
    const QSize largest = window->property(SizeKeptOnScreen).toSize();
    if (onScreen && (window->width() > largest.width() || window->height() > largest.height())) {
        window->setProperty(SizeKeptOnScreen, window->size().expandedTo(largest));
        const QRect kept = WhollyOnScreen(window, window->geometry());
        if (kept != window->geometry())
            window->setGeometry(kept);
    }
    fitting = false;
}

void SetShowsCodes(QLineEdit* box)
{
    if (box)
        box->setProperty(CodeBox, true);
}

void SetShowsItsColumns(QTableView* grid)
{
    if (!grid || grid->property(ShowsColumns).toBool())
        return;
    grid->setProperty(ShowsColumns, true);
    // A column the program widens later (a button cell's text) makes the grid wider with it.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid, [grid](int column, int, int size) {
        if (fittingColumns || QGuiApplication::mouseButtons() != Qt::NoButton
            || grid->property(FittedColumnWidths).toMap().value(QString::number(column)).toInt() >= size)
            return;
        QVariantMap fitted = grid->property(FittedColumnWidths).toMap();
        fitted.insert(QString::number(column), size);
        grid->setProperty(FittedColumnWidths, fitted);
        FitTextsAgain(grid);
    });
}

void SetShowsRows(QTableView* grid, int rows)
{
    if (grid)
        grid->setProperty(ShowsRows, rows);
}

void SetOpensWithRows(QTableView* grid, int rows)
{
    if (grid)
        grid->setProperty(OpensWithRows, rows);
}

void SetFreeTextEntries(QComboBox* combo)
{
    if (combo)
        combo->setProperty(FreeTextEntries, true);
}

void KeepWindowSize(QWidget* window)
{
    if (window)
        window->setProperty(KeptSize, true);
}

void SetArrangedByOwner(QWidget* container)
{
    if (container)
        container->setProperty(OwnArrangement, true);
}

void FitTextsAgain(QWidget* control)
{
    if (fitter && control)
        fitter->refit(control);
}

void InstallTextFitting()
{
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

int DesignedRowHeight(const QTableView* grid)
{
    const int now = grid->verticalHeader()->defaultSectionSize();
    return grid->property(FittedRowHeight).toInt() == now ? grid->property(LaidOutRowHeight).toInt() : now;
}

ProgramColumnWidths::ProgramColumnWidths() : was_(std::exchange(fittingColumns, true)) {}
ProgramColumnWidths::~ProgramColumnWidths() { fittingColumns = was_; }

void KeepColumnWidth(QTableView* grid, int column)
{
    QList<int> kept = KeptColumnWidths(grid);
    if (grid && !kept.contains(column))
        SetKeptColumnWidths(grid, kept << column);
}
