#pragma once
// Finds the texts a window shows cut off: captions of labels, buttons, check boxes, option
// buttons, group boxes and tabs, grid header sections, the row numbers and the numbers and
// dates the program put in a box or a grid cell of the rows in view, a cell's short text (a
// code, a status, a type) or e-mail address, a combo box's choices (each of its entries: any
// may be chosen), a grid row's line and a text area's first line; and a box showing the end of
// a text wider than itself, its start out of view, where the user is not at it. A check box or
// option button is as wide as its style asks, also where it is parked out of view (the
// keyboard still reaches it).
// Measured here from the fonts and the style's content rectangles, independently of the code
// that sizes the controls. Free text of a grid cell or list may be elided and is not looked at;
// nor are texts a control paints itself.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace clipped_detail {

inline QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

// The path of a control inside its window ("picTotals/lblBalance").
inline QString pathOf(const QWidget* w)
{
    QStringList parts;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() || p == w)
            parts.prepend(nameOf(p));
    return parts.join(QLatin1Char('/'));
}

// A number, a date or a document number: digits with separators, a month name, or a short
// letter suffix ("000123sr"); not words.
inline bool isValueText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return false;
    for (const QLocale& l : {QLocale(), QLocale::c()})
        for (int m = 1; m <= 12; ++m) {
            t.replace(l.monthName(m, QLocale::LongFormat), QString(), Qt::CaseInsensitive);
            t.replace(l.monthName(m, QLocale::ShortFormat), QString(), Qt::CaseInsensitive);
        }
    static const QRegularExpression letters(QStringLiteral("\\p{L}{1,3}$|^\\p{L}{1,3}"));
    t.remove(letters);
    return !t.contains(QRegularExpression(QStringLiteral("\\p{L}")));
}

// A grid cell's value: a value text, a short text of a few words (a code, a status, a type), or
// an e-mail address; not longer free text.
inline bool isCellValueText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (isValueText(t))
        return true;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    if (!t.contains(space) && t.contains(QLatin1Char('@')) && t.size() <= 64)
        return true;
    return t.size() <= 20 && t.split(space).size() <= 3;
}

// A combo box's entry: a value or a name (a status, a report, a template, a location), whatever
// its length; not a separator line.
inline bool isChoiceText(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]")));
}

// Whether a combo must show an entry width pixels wide whole: a choice, unless the combo could
// not hold it within its window's room on the screen (the room right of the combo's left edge,
// less what the combo has beside its text).
inline bool isChoiceShownWhole(const QComboBox* combo, const QString& entry, int width, int besideText)
{
    // Free text (comments), marked by the fitting of texts, need not show whole.
    if (combo->property("textFitFreeText").toBool())
        return false;
    const QWidget* window = combo->window();
    const int screen = window->screen() ? window->screen()->availableGeometry().width() : 1 << 16;
    const int room = screen - combo->mapTo(window, QPoint(0, 0)).x() - besideText - 6;
    return isChoiceText(entry) && width <= room;
}

// The width a line edit needs to show text without scrolling: the line as laid out (the last
// glyph's ink may overhang its advance), and the pixel the box adds to it.
inline int lineEditTextWidth(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qRound(line.naturalTextWidth()) + 1;
}

// The room a line edit gives its text, in its own coordinates.
inline QRect lineEditRoom(const QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    return room.adjusted(m.left() + 2, m.top(), -(m.right() + 2), -m.bottom()); // the line edit's own 2-pixel margin
}

// Whether a line edit shows its text from the start: it scrolls only to keep the cursor in view,
// so a cursor at the start shows the start. The box the user is at shows where the cursor is.
inline bool showsStart(const QLineEdit* edit)
{
    const QWidget* focus = edit->window()->focusWidget();
    return edit->cursorPosition() == 0 || (focus && (focus == edit || focus == edit->focusProxy()));
}

// The part of w's rectangle that its parents show (in w's coordinates): a control standing
// beyond its parent's edge is cut by the parent. Scroll areas show their content by scrolling.
inline QRect shownRect(const QWidget* w)
{
    QRect r = w->rect();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(p->parentWidget()))
            break;
        r &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return r;
}

} // namespace clipped_detail

struct ClippedText {
    QString control; // path of the control in the window
    QString text;
    QString what;    // "width" or "height"
    int needed = 0;
    int available = 0;
};

// The row labels (row numbers) of a grid's vertical header that do not fit its width, of the
// rows in view: each label within the style's margins, laid out in fractions of a pixel (the
// header elides a label wider by one), in bold for a selected row where the header highlights
// its sections (as the header paints it).
inline QList<ClippedText> ClippedRowLabels(const QHeaderView* header)
{
    QList<ClippedText> out;
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Vertical || header->isHidden())
        return out;
    const auto* view = qobject_cast<const QAbstractItemView*>(header->parentWidget());
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int first = std::max(0, header->logicalIndexAt(0));
    int last = header->logicalIndexAt(header->viewport()->height() - 1);
    if (last < 0)
        last = header->count() - 1;
    for (int r = first; r <= last && r < header->count(); ++r) {
        if (header->isSectionHidden(r))
            continue;
        const QString text = model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        const QVariant own = model->headerData(r, Qt::Vertical, Qt::FontRole);
        QFont font = own.isValid() ? own.value<QFont>() : header->font();
        if (header->highlightSections() && selection && selection->isRowSelected(r))
            font.setBold(true);
        const int needed = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + margin;
        if (needed > header->viewport()->width()) {
            out.append({clipped_detail::pathOf(header) + QStringLiteral("[row %1]").arg(r), text, QStringLiteral("width"),
                        needed, header->viewport()->width()});
            break;
        }
    }
    return out;
}

// Every text of window (and its visible children) that does not fit, in the order found.
inline QList<ClippedText> ClippedTexts(QWidget* window)
{
    using namespace clipped_detail;
    QList<ClippedText> out;
    auto check = [&](const QWidget* w, const QString& text, QSize needed, QRect available) {
        const QRect shown = shownRect(w);
        const QRect room = available & shown;
        if (needed.width() > room.width())
            out.append({pathOf(w), text, QStringLiteral("width"), needed.width(), room.width()});
        else if (needed.height() > room.height())
            out.append({pathOf(w), text, QStringLiteral("height"), needed.height(), room.height()});
    };
    auto textSize = [](const QFontMetrics& fm, const QString& text) {
        const QSize s = fm.size(Qt::TextShowMnemonic, text);
        // The line's ink, not its leading, must fit.
        return QSize(s.width(), std::max(fm.ascent() + fm.descent(), s.height() - fm.leading()));
    };

    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible() || w->window() != window || w->width() <= 0 || w->height() <= 0)
            continue;
        // A control parked wholly outside its parent shows nothing, by design (but a check box or
        // option button is still as wide as its style asks).
        const bool parked = !w->isWindow() && !w->geometry().intersects(w->parentWidget()->rect());
        if (parked && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w))
            continue;
        // Parts of composite controls are judged through their owner.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            if (!qobject_cast<QLineEdit*>(w))
                continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            const QRect cr = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                            -label->margin());
            if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(text);
                if (label->wordWrap())
                    doc.setTextWidth(cr.width());
                check(w, doc.toPlainText(), doc.size().toSize(), cr);
            } else if (label->wordWrap()) {
                const QRect r = fm.boundingRect(QRect(0, 0, cr.width(), 100000), Qt::TextWordWrap | Qt::TextShowMnemonic, text);
                check(w, text, QSize(std::min(r.width(), cr.width()), r.height() - fm.leading()), cr);
                // A single word wider than the label is cut even when wrapped.
                for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > cr.width()) {
                        check(w, text, QSize(fm.horizontalAdvance(word), 0), cr);
                        break;
                    }
            } else {
                int indent = label->indent();
                if (indent < 0)
                    indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
                QRect room = cr;
                if (indent > 0)
                    room.adjust(label->alignment() & Qt::AlignRight ? 0 : indent, 0,
                                label->alignment() & Qt::AlignRight ? -indent : 0, 0);
                check(w, text, textSize(fm, text), room);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = button->text();
            if (text.trimmed().isEmpty())
                continue;
            QSize needed = textSize(fm, text);
            if (!button->icon().isNull())
                needed.rwidth() += button->iconSize().width() + 4;
            QRect room;
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                const bool box = qobject_cast<QCheckBox*>(w);
                QStyleOptionButton opt;
                opt.initFrom(button);
                opt.text = text;
                opt.icon = button->icon();
                opt.iconSize = button->iconSize();
                // The style's width keeps room around the text for the focus frame.
                QSize contents = fm.size(Qt::TextShowMnemonic, text);
                if (!button->icon().isNull())
                    contents.rwidth() += button->iconSize().width() + 4;
                const int asked =
                    w->style()->sizeFromContents(box ? QStyle::CT_CheckBox : QStyle::CT_RadioButton, &opt, contents, w).width();
                if (asked > w->width())
                    out.append({pathOf(w), text, QStringLiteral("width"), asked, w->width()});
                if (parked)
                    continue;
                room = w->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, w);
            } else if (auto* push = qobject_cast<QPushButton*>(w)) {
                QStyleOptionButton opt;
                opt.initFrom(push);
                if (push->isDefault())
                    opt.features |= QStyleOptionButton::DefaultButton;
                room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
            } else {
                const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
                room = w->rect().adjusted(frame, frame, -frame, -frame);
            }
            check(w, text, needed, room);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().trimmed().isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(box);
            opt.text = box->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            opt.lineWidth = 1;
            opt.textAlignment = box->alignment();
            if (box->isCheckable())
                opt.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect label = w->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, w);
            // The title stands inside the box's frame, as far from its right edge as from its left.
            const int needed = label.width() + 2 * std::max(0, label.left());
            check(w, box->title(), QSize(needed, 0), w->rect());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QRect r = tabs->tabRect(i);
                const int needed = fm.size(Qt::TextShowMnemonic, tabs->tabText(i)).width()
                                   + w->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, w);
                const int shown = std::min(r.right(), tabs->width() - 1) - std::max(r.left(), 0) + 1;
                if (needed > shown)
                    out.append({pathOf(w) + QStringLiteral("[tab %1]").arg(i), tabs->tabText(i), QStringLiteral("width"),
                                needed, shown});
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() == Qt::Vertical)
                out += ClippedRowLabels(header);
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            QAbstractItemModel* model = header->model();
            const int margin = 2 * w->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, w);
            auto* view = qobject_cast<QTableView*>(header->parentWidget());
            // A row holds a line of the grid's font, less the grid line.
            if (view && view->model() && view->model()->rowCount() > 0) {
                const QFontMetrics vfm(view->font());
                const int first = std::max(0, view->rowAt(0));
                const int row = view->rowHeight(first) - (view->showGrid() ? 1 : 0);
                if (vfm.ascent() + vfm.descent() > row)
                    out.append({pathOf(view) + QStringLiteral("[rows]"), QString(), QStringLiteral("height"),
                                vfm.ascent() + vfm.descent(), row});
            }
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c) || header->sectionSize(c) <= 0)
                    continue;
                const QString text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                const QString where = pathOf(w) + QStringLiteral("[%1]").arg(c);
                int needed = fm.horizontalAdvance(text) + margin;
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                    needed += w->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, w) + margin / 2;
                if (!text.trimmed().isEmpty() && needed > header->sectionSize(c))
                    out.append({where, text, QStringLiteral("width"), needed, header->sectionSize(c)});
                if (!view || !view->model())
                    continue;
                // The values of the rows in view.
                // The text's margins in its cell, and the grid line the cell gives up.
                const int cellMargin = 2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1)
                                       + (view->showGrid() ? 1 : 0);
                const int first = std::max(0, view->rowAt(0));
                int last = view->rowAt(view->viewport()->height() - 1);
                if (last < 0)
                    last = view->model()->rowCount() - 1;
                for (int r = first; r <= last && r < view->model()->rowCount(); ++r) {
                    if (view->isRowHidden(r))
                        continue;
                    const QModelIndex index = view->model()->index(r, c);
                    const QString value = index.data(Qt::DisplayRole).toString();
                    if (!isCellValueText(value))
                        continue;
                    const QVariant f = index.data(Qt::FontRole);
                    // Laid out in fractions of a pixel: the cell elides a text wider by one.
                    const QFontMetricsF cfm(f.isValid() ? f.value<QFont>() : view->font());
                    const int need = int(std::ceil(cfm.horizontalAdvance(value.trimmed()))) + cellMargin;
                    if (need > view->columnWidth(c)) {
                        out.append({pathOf(view) + QStringLiteral("[%1,%2]").arg(r).arg(c), value, QStringLiteral("width"),
                                    need, view->columnWidth(c)});
                        break;
                    }
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->echoMode() != QLineEdit::Normal)
                continue;
            auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
            const QRect room = lineEditRoom(edit);
            const QString text = edit->text();
            const int needed = text.isEmpty() ? 0 : lineEditTextWidth(edit->font(), text);
            const int besideText = combo ? combo->width() - room.width() : 0;
            if (combo ? isChoiceShownWhole(combo, text, needed, besideText) : isValueText(text))
                check(w, text, QSize(needed, fm.ascent() + fm.descent()), room);
            else if (needed > (room & shownRect(w)).width() && !showsStart(edit))
                out.append({pathOf(w), text, QStringLiteral("start"), needed, room.width()});
            // The box of a combo is made to show each of its entries.
            for (int i = 0; combo && i < combo->count(); ++i) {
                const QString entry = combo->itemText(i);
                const int width = lineEditTextWidth(edit->font(), entry);
                if (isChoiceShownWhole(combo, entry, width, besideText) && width > room.width()) {
                    out.append({pathOf(w) + QStringLiteral("[entry %1]").arg(i), entry, QStringLiteral("width"),
                                lineEditTextWidth(edit->font(), entry), room.width()});
                    break;
                }
            }
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // A text area holds a line of its font without scrolling.
            auto* area = static_cast<QAbstractScrollArea*>(w);
            auto* plain = qobject_cast<QPlainTextEdit*>(w);
            const QTextDocument* doc = plain ? plain->document() : static_cast<QTextEdit*>(w)->document();
            if (doc->blockCount() <= 1 && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn
                && area->verticalScrollBar()->isVisible() && !doc->toPlainText().contains(QLatin1Char('\n')))
                out.append({pathOf(w), doc->toPlainText(), QStringLiteral("height"), fm.lineSpacing(),
                            area->viewport()->height()});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                continue;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = false;
            const QRect room = w->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w);
            const int besideText = combo->width() - room.width();
            if (isChoiceShownWhole(combo, combo->currentText(), fm.horizontalAdvance(combo->currentText()), besideText))
                check(w, combo->currentText(), QSize(fm.horizontalAdvance(combo->currentText()), 0), room);
            // It is made to show each of its entries.
            for (int i = 0; i < combo->count(); ++i) {
                const QString entry = combo->itemText(i);
                if (isChoiceShownWhole(combo, entry, fm.horizontalAdvance(entry), besideText) && fm.horizontalAdvance(entry) > room.width()) {
                    out.append({pathOf(w) + QStringLiteral("[entry %1]").arg(i), entry, QStringLiteral("width"),
                                fm.horizontalAdvance(entry), room.width()});
                    break;
                }
            }
        }
    }
    return out;
}

inline QString Describe(const QString& window, const ClippedText& c)
{
    return QStringLiteral("%1: %2 \"%3\" needs %4 px of %5, has %6").arg(window, c.control, c.text).arg(c.needed).arg(c.what).arg(c.available);
}
