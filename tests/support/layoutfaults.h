#pragma once
// Finds what a window shows out of place: controls that overlap a sibling, a control of
// another frame (a frame placed over another) or the title of the group box they stand in,
// controls partly under one that fills its background, controls cut by their parent's edge,
// controls over or under the status line, and labels parted from the box they stood beside (or
// above) in a reference layout of the same window.
// Measured from the geometry alone, independently of the code that places the controls.
// Parts of composite controls (a grid's viewport and scroll bars, a combo's edit) and a
// dialog's size grip are not controls of their own.
#include "support/clippedtexts.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

namespace layoutfaults_detail {

// Controls whose children are their own business.
inline bool isComposite(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w)
           || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// The controls of window that are shown, with the parent each is judged in.
inline QList<QWidget*> shownControls(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || w->width() <= 0 || w->height() <= 0
            || qobject_cast<QSizeGrip*>(w))
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (isComposite(p) || p->inherits("StatusLine"))
                part = true;
        if (part)
            continue;
        // A control parked wholly outside its parent shows nothing, by design.
        if (!w->geometry().intersects(w->parentWidget()->rect()))
            continue;
        out << w;
    }
    return out;
}

// The part of w its parents show, in window coordinates.
inline QRect shownInWindow(const QWidget* w)
{
    return clipped_detail::shownRect(w).translated(w->mapTo(w->window(), QPoint(0, 0)));
}

inline bool isBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w);
}

inline bool isCaption(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->text().trimmed().isEmpty() && label->pixmap().isNull();
}

// What of w a reader sees, in its parent's coordinates: a label without frame or background
// shows its text alone, a check box or option button its indicator and text; any other
// control its whole rectangle.
inline QRect inkRect(const QWidget* w)
{
    auto textSize = [](const QFontMetrics& fm, const QString& text) {
        const QSize s = fm.size(Qt::TextShowMnemonic, text);
        return QSize(s.width(), std::max(fm.ascent() + fm.descent(), s.height() - fm.leading()));
    };
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->frameShape() != QFrame::NoFrame || label->autoFillBackground() || !isCaption(label)
            || label->wordWrap() || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return w->geometry();
        const int m = label->margin();
        QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        // An indent keeps the text off the edge it is aligned to.
        if (label->indent() > 0)
            room.adjust(label->alignment() & Qt::AlignRight ? 0 : label->indent(), 0,
                        label->alignment() & Qt::AlignRight ? -label->indent() : 0, 0);
        const QRect text = QStyle::alignedRect(label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                               textSize(label->fontMetrics(), label->text()), room);
        return text.translated(w->pos());
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* button = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(button);
        const bool check = qobject_cast<const QCheckBox*>(w);
        const QRect indicator = w->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, w);
        const QRect contents = w->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, w);
        QRect ink = indicator;
        if (!button->text().isEmpty())
            ink |= QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                       textSize(w->fontMetrics(), button->text()), contents);
        return (ink & w->rect()).translated(w->pos());
    }
    return w->geometry();
}

// Transparent controls show their ink: any overlap of it counts. Opaque ones share a pixel of
// border where twips round.
inline bool isTransparent(const QWidget* w)
{
    return inkRect(w) != w->geometry();
}

// The path of a control inside its window, unnamed ones told apart by their place among their
// parent's children ("fraBilling/QLabel#3").
inline QString uniquePath(const QWidget* w)
{
    QStringList parts;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (!p->objectName().isEmpty())
            parts.prepend(p->objectName());
        else if (p == w)
            parts.prepend(QStringLiteral("%1#%2").arg(QString::fromLatin1(p->metaObject()->className()))
                              .arg(p->parentWidget()->children().indexOf(const_cast<QWidget*>(p))));
    }
    return parts.join(QLatin1Char('/'));
}

// Whether w, or a parent of it, lies wholly behind a sibling shown in front of it (the contact
// labels under a hosted pane).
inline bool isCovered(const QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const QObjectList siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* front = qobject_cast<QWidget*>(siblings[i]);
            if (front && !front->isWindow() && front->isVisible() && front->geometry().contains(w->geometry()))
                return true;
        }
    }
    return false;
}

// Where a group box's title shows its text (its leading blanks place it), in the box's
// coordinates; empty for none.
inline QRect titleInk(const QGroupBox* box)
{
    const QString title = box->title();
    const qsizetype blanks = title.size() - QString(title).remove(QRegularExpression(QStringLiteral("^\\s+"))).size();
    if (blanks == title.size())
        return QRect();
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = title;
    opt.lineWidth = 1;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxLabel;
    if (box->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    label.setLeft(label.left() + box->fontMetrics().horizontalAdvance(title.left(blanks)));
    return label & box->rect();
}

// A strip or page larger than its parent, scrolled through it.
inline bool isScrolled(const QWidget* w)
{
    const QSize parent = w->parentWidget()->size();
    return w->width() > parent.width() || w->height() > parent.height();
}

// A control that paints all of its rectangle, hiding what lies under it.
inline bool isOpaque(const QWidget* w)
{
    return w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent) || qobject_cast<const QAbstractScrollArea*>(w);
}

// What of w a reader sees, in window coordinates.
inline QRect inkInWindow(const QWidget* w)
{
    return inkRect(w).translated(w->parentWidget()->mapTo(w->window(), QPoint(0, 0))) & shownInWindow(w);
}

// The shown, opaque controls drawn over w: those standing after w, or after a parent of w, among
// their siblings.
inline QList<const QWidget*> opaqueInFront(const QWidget* w)
{
    QList<const QWidget*> out;
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const QObjectList siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* front = qobject_cast<QWidget*>(siblings[i]);
            if (front && !front->isWindow() && front->isVisible() && isOpaque(front))
                out << front;
        }
    }
    return out;
}

} // namespace layoutfaults_detail

// Every overlap of two sibling controls or of two controls of different frames, every control
// partly covered, every control cut by its parent's edge, every control the status line covers
// or that covers it.
inline QStringList LayoutFaults(QWidget* window)
{
    using namespace layoutfaults_detail;
    const auto pathOf = [](const QWidget* w) { return uniquePath(w); };
    QStringList out;
    const QList<QWidget*> controls = shownControls(window);
    QHash<QWidget*, QList<QWidget*>> byParent;
    for (QWidget* w : controls)
        byParent[w->parentWidget()] << w;
    for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
        const QList<QWidget*>& siblings = it.value();
        for (int i = 0; i < siblings.size(); ++i) {
            const QRect a = siblings[i]->geometry();
            for (int j = i + 1; j < siblings.size(); ++j) {
                const QRect b = siblings[j]->geometry();
                // One standing wholly on the other: a backdrop (a frame, a shape) or an overlay
                // (a navigator on its grid), by design; so is a page scrolled under its bars.
                if (a.contains(b) || b.contains(a) || isScrolled(siblings[i]) || isScrolled(siblings[j]))
                    continue;
                const QRect shared = inkRect(siblings[i]) & inkRect(siblings[j]);
                const bool rounding = !isTransparent(siblings[i]) && !isTransparent(siblings[j])
                                      && std::min(shared.width(), shared.height()) <= 1;
                if (!shared.isEmpty() && !rounding)
                    out << QStringLiteral("%1 and %2 overlap by %3x%4 px")
                               .arg(pathOf(siblings[i]), pathOf(siblings[j]))
                               .arg(shared.width())
                               .arg(shared.height());
            }
            const QRect parent = it.key()->rect();
            if (!parent.contains(a) && !isScrolled(siblings[i]))
                out << QStringLiteral("%1 (%2,%3 %4x%5) is cut by the edge of its parent (%6x%7)")
                           .arg(pathOf(siblings[i]))
                           .arg(a.x())
                           .arg(a.y())
                           .arg(a.width())
                           .arg(a.height())
                           .arg(parent.width())
                           .arg(parent.height());
        }
    }
    // Controls of different frames over each other where one frame stands over the whole of
    // another (a frame placed over another), unless the one behind lies under a control that
    // fills its background; and a control partly under a frame that fills its background.
    QList<QWidget*> leaves;
    for (QWidget* w : controls)
        if (!byParent.contains(w))
            leaves << w;
    auto hiddenAt = [](const QWidget* w, const QRect& part) {
        for (const QWidget* front : opaqueInFront(w))
            if (shownInWindow(front).contains(part))
                return true;
        return false;
    };
    for (int i = 0; i < leaves.size(); ++i) {
        QWidget* a = leaves[i];
        for (int j = i + 1; j < leaves.size(); ++j) {
            QWidget* b = leaves[j];
            if (a->parentWidget() == b->parentWidget() || a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // The sibling frames (or controls) a and b stand in.
            const QWidget* branchA = a;
            while (!branchA->parentWidget()->isAncestorOf(b))
                branchA = branchA->parentWidget();
            const QWidget* branchB = b;
            while (branchB->parentWidget() != branchA->parentWidget())
                branchB = branchB->parentWidget();
            const QObjectList order = branchA->parentWidget()->children();
            const bool aInFront = order.indexOf(const_cast<QWidget*>(branchA)) > order.indexOf(const_cast<QWidget*>(branchB));
            const QWidget* front = aInFront ? branchA : branchB;
            const QWidget* back = aInFront ? branchB : branchA;
            // Only a frame over the whole of another: one standing on another (a navigator on
            // its grid, controls on a shape drawn round them) is by design, and frames over
            // part of each other are siblings that overlap.
            if (!front->geometry().contains(back->geometry()))
                continue;
            const QRect shared = inkInWindow(a) & inkInWindow(b);
            const bool rounding = !isTransparent(a) && !isTransparent(b) && std::min(shared.width(), shared.height()) <= 1;
            if (shared.isEmpty() || rounding || hiddenAt(a, shared) || hiddenAt(b, shared))
                continue;
            out << QStringLiteral("%1 and %2 overlap by %3x%4 px")
                       .arg(pathOf(a), pathOf(b))
                       .arg(shared.width())
                       .arg(shared.height());
        }
    }
    for (QWidget* w : leaves) {
        // A page scrolled under its bars is by design.
        if (isScrolled(w))
            continue;
        const QRect shown = inkInWindow(w);
        for (const QWidget* front : opaqueInFront(w)) {
            if (!byParent.contains(const_cast<QWidget*>(front)))
                continue; // a control over another: siblings that overlap
            // A frame standing on a shape drawn round it, by design.
            const QRect cover = shownInWindow(front);
            if (cover.intersects(shown) && !cover.contains(shown) && !shown.contains(cover) && !hiddenAt(front, cover & shown))
                out << QStringLiteral("%1 lies partly under %2").arg(pathOf(w), pathOf(front));
        }
    }
    // A group box's title reads apart from the controls in its band.
    for (QWidget* w : controls) {
        auto* box = qobject_cast<QGroupBox*>(w);
        const QRect title = box ? titleInk(box) : QRect();
        if (title.isEmpty())
            continue;
        for (QWidget* c : byParent.value(box)) {
            // A backdrop the title stands on (a border drawn round the box's content).
            if (c->geometry().contains(title))
                continue;
            const QRect shared = inkRect(c) & title;
            if (!shared.isEmpty())
                out << QStringLiteral("the title of %1 and %2 overlap by %3x%4 px")
                           .arg(pathOf(box), pathOf(c))
                           .arg(shared.width())
                           .arg(shared.height());
        }
    }
    for (QWidget* status : controls) {
        if (!status->inherits("StatusLine"))
            continue;
        const QRect line = shownInWindow(status);
        for (QWidget* w : controls) {
            const QRect shared = shownInWindow(w) & line;
            if (w != status && !w->isAncestorOf(status) && !shared.isEmpty() && !isCovered(w))
                out << QStringLiteral("%1 and the status line overlap by %2x%3 px").arg(pathOf(w)).arg(shared.width()).arg(shared.height());
        }
    }
    return out;
}

// Controls of one parent whose left (or right) edges stood together, in a column. Only where
// the window places its controls itself: in a layout manager's rows, edges meet by chance.
struct Column {
    QStringList controls;
    bool right = false;
};

inline QList<Column> Columns(QWidget* window)
{
    using namespace layoutfaults_detail;
    QHash<QPair<QWidget*, int>, QStringList> lefts, rights;
    for (QWidget* w : shownControls(window)) {
        if (w->parentWidget()->layout())
            continue;
        lefts[{w->parentWidget(), w->x()}] << uniquePath(w);
        rights[{w->parentWidget(), w->geometry().right()}] << uniquePath(w);
    }
    QList<Column> out;
    for (const QStringList& c : std::as_const(lefts))
        if (c.size() > 1)
            out.append({c, false});
    for (const QStringList& c : std::as_const(rights))
        if (c.size() > 1)
            out.append({c, true});
    return out;
}

// The columns of the reference layout whose controls no longer line up.
inline QStringList BrokenColumns(QWidget* window, const QList<Column>& reference)
{
    using namespace layoutfaults_detail;
    QHash<QString, QWidget*> byPath;
    for (QWidget* w : shownControls(window))
        byPath.insert(uniquePath(w), w);
    QStringList out;
    for (const Column& c : reference) {
        QMap<int, QStringList> edges;
        for (const QString& path : c.controls)
            if (QWidget* w = byPath.value(path))
                edges[c.right ? w->geometry().right() : w->x()] << path;
        if (edges.size() > 1) {
            QStringList parts;
            for (auto it = edges.cbegin(); it != edges.cend(); ++it)
                parts << QStringLiteral("%1 at %2").arg(it.value().join(QStringLiteral(", "))).arg(it.key());
            out << QStringLiteral("a column's %1 edges part: %2").arg(c.right ? QStringLiteral("right") : QStringLiteral("left"),
                                                                     parts.join(QStringLiteral("; ")));
        }
    }
    return out;
}

// A label and the box it stands beside (on its line, just left of it) or above (just over it).
struct LabelPair {
    QString label;
    QString box;
    bool above = false;
    int gap = 0; // between the label's edge and the box's, in the reference layout
};

// The label/box pairs of a window as it stands (the reference layout).
inline QList<LabelPair> LabelPairs(QWidget* window)
{
    using namespace layoutfaults_detail;
    constexpr int Near = 8;
    QList<LabelPair> beside, above;
    QSet<QWidget*> named;
    const QList<QWidget*> controls = shownControls(window);
    for (QWidget* l : controls) {
        if (!isCaption(l))
            continue;
        const QRect a = l->geometry();
        QWidget* right = nullptr;
        QWidget* below = nullptr;
        for (QWidget* b : controls) {
            if (b->parentWidget() != l->parentWidget() || !isBox(b))
                continue;
            const QRect r = b->geometry();
            const int centre = a.center().y();
            if (centre >= r.top() && centre <= r.bottom() && r.left() > a.left() && r.left() - a.right() - 1 <= Near
                && (!right || r.left() < right->x()))
                right = b;
            const bool overlapsColumn = std::min(a.right(), r.right()) - std::max(a.left(), r.left()) >= 4;
            if (overlapsColumn && r.top() > a.top() && r.top() - a.bottom() - 1 <= Near && a.bottom() < r.center().y()
                && (!below || r.top() < below->y()))
                below = b;
        }
        if (right) {
            beside.append({uniquePath(l), uniquePath(right), false, right->x() - a.right() - 1});
            named.insert(right);
        } else if (below) {
            above.append({uniquePath(l), uniquePath(below), true, below->y() - a.bottom() - 1});
        }
    }
    // A box named by the caption beside it is not named by one above it (a window's title).
    QList<LabelPair> out = beside;
    for (const LabelPair& p : above) {
        bool isNamed = false;
        for (QWidget* w : named)
            isNamed = isNamed || uniquePath(w) == p.box;
        if (!isNamed)
            out.append(p);
    }
    return out;
}

// Labels beside a box whose text comes nearer to the box than a space of the label's font: the
// text reads as touching the box.
inline QStringList CrowdedLabels(QWidget* window)
{
    using namespace layoutfaults_detail;
    QHash<QString, QWidget*> byPath;
    for (QWidget* w : shownControls(window))
        byPath.insert(uniquePath(w), w);
    QStringList out;
    for (const LabelPair& p : LabelPairs(window)) {
        QWidget* l = byPath.value(p.label);
        QWidget* b = byPath.value(p.box);
        if (p.above || !l || !b || !isTransparent(l))
            continue;
        const int gap = b->x() - inkRect(l).right() - 1;
        const int space = l->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        if (gap < space)
            out << QStringLiteral("the text of %1 stands %2 px from %3, less than a space (%4 px)").arg(p.label).arg(gap).arg(p.box).arg(space);
    }
    return out;
}

// The pairs of the reference layout that window no longer keeps: a label no longer beside (or
// above) its box, or farther from it than it stood (a couple of pixels aside; a label beside its
// box may keep a space of its font from it).
inline QStringList PartedLabels(QWidget* window, const QList<LabelPair>& reference)
{
    using namespace layoutfaults_detail;
    QHash<QString, QWidget*> byPath;
    for (QWidget* w : shownControls(window))
        byPath.insert(layoutfaults_detail::uniquePath(w), w);
    QStringList out;
    for (const LabelPair& p : reference) {
        QWidget* l = byPath.value(p.label);
        QWidget* b = byPath.value(p.box);
        if (!l || !b)
            continue;
        const QRect a = l->geometry();
        const QRect r = b->geometry();
        int allowed = std::max(p.gap, 0) + 2;
        if (p.above) {
            const int gap = r.top() - a.bottom() - 1;
            const bool column = std::min(a.right(), r.right()) - std::max(a.left(), r.left()) >= 4;
            if (!column || gap > allowed)
                out << QStringLiteral("%1 stands %2 px above %3 (was %4)").arg(p.label).arg(gap).arg(p.box).arg(p.gap);
        } else {
            const int gap = r.left() - a.right() - 1;
            allowed = std::max(allowed, l->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 2);
            const bool line = a.center().y() >= r.top() && a.center().y() <= r.bottom();
            if (!line)
                out << QStringLiteral("%1 is no longer on the line of %2").arg(p.label, p.box);
            else if (gap > allowed)
                out << QStringLiteral("%1 stands %2 px left of %3 (was %4)").arg(p.label).arg(gap).arg(p.box).arg(p.gap);
        }
    }
    return out;
}
