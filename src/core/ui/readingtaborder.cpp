#include "readingtaborder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <numeric>

namespace {

// Pixels two edges may miss each other by and still stand together (the fitting rounds).
constexpr int Slack = 2;
// Pixels two blocks may overlap by and still stand apart (a panel placed on the edge of another).
constexpr int Overlap = 4;
// Pixels between a box and a control standing against it on its line.
constexpr int Touching = 6;

// A control whose children are parts of it: Tab stops at it as one.
bool isWhole(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w);
}

bool isBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// A box's own button ("...", a calendar's): small, standing against its right edge. A command
// button of its own size (one between two columns of boxes) belongs to no box.
bool isBoxButton(const QWidget* w)
{
    auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && !button->isCheckable() && w->width() * 2 <= w->height() * 5;
}

bool isCheck(const QWidget* w) { return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w); }

// Whether the control left stands before right in one field: the check box before its box, the
// box before its button.
bool leads(const QWidget* left, const QWidget* right)
{
    return (isCheck(left) && isBox(right)) || (isBox(left) && isBoxButton(right));
}

// w itself takes the focus (a spin box through the line it holds). Tab may stop there only
// later: an option button of a group takes Tab only while it is the group's last focused one.
bool takesTab(const QWidget* w)
{
    if (QWidget* proxy = w->focusProxy())
        return w->isAncestorOf(proxy);
    return w->focusPolicy() != Qt::NoFocus;
}

// A block of a container: a control, a field, or a child container with its controls in order.
struct Unit {
    QRect place;                // in the container's coordinates
    QList<QWidget*> stops;      // in Tab order
    bool single = false;        // one control standing alone, which may join a field
};

QList<QWidget*> ordered(QWidget* container, const QWidget* window);

QList<Unit> unitsOf(QWidget* container, const QWidget* window)
{
    QList<Unit> units;
    for (QObject* o : container->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisibleTo(window))
            continue;
        Unit u{child->geometry(), {}, false};
        if (takesTab(child))
            u.stops << child;
        if (!isWhole(child))
            u.stops += ordered(child, window);
        u.single = u.stops.size() == 1 && u.stops.first() == child;
        if (!u.stops.isEmpty())
            units << u;
    }
    return units;
}

// Joins the single controls that touch one another on a line into fields: a box with the check
// box before it and its button after it.
QList<Unit> joinFields(const QList<Unit>& units)
{
    QList<int> root(units.size());
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int i) {
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    auto sameLine = [](const QRect& a, const QRect& b) {
        return a.center().y() >= b.top() && a.center().y() <= b.bottom() && b.center().y() >= a.top() && b.center().y() <= a.bottom();
    };
    for (int i = 0; i < units.size(); ++i)
        for (int j = 0; j < units.size(); ++j) {
            const Unit& a = units[i];
            const Unit& b = units[j];
            if (i == j || !a.single || !b.single || !leads(a.stops.first(), b.stops.first()))
                continue;
            const int gap = b.place.left() - a.place.right() - 1;
            if (gap >= -Slack && gap <= Touching && sameLine(a.place, b.place))
                root[find(i)] = find(j);
        }
    QList<Unit> out;
    QHash<int, qsizetype> fieldAt;
    for (int i = 0; i < units.size(); ++i) {
        const int r = find(i);
        if (!fieldAt.contains(r)) {
            fieldAt.insert(r, out.size());
            out << units[i];
            continue;
        }
        // A field's controls left to right.
        Unit& f = out[fieldAt[r]];
        f.place |= units[i].place;
        f.stops += units[i].stops;
        f.single = false;
        std::sort(f.stops.begin(), f.stops.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    }
    return out;
}

int start(const QRect& r, Qt::Orientation o) { return o == Qt::Horizontal ? r.left() : r.top(); }
int end(const QRect& r, Qt::Orientation o) { return o == Qt::Horizontal ? r.right() : r.bottom(); }

// The units in strips (Horizontal: side by side, left to right) or bands (Vertical: one under
// another, top down) that nothing spans.
QList<QList<Unit>> split(QList<Unit> units, Qt::Orientation o)
{
    std::stable_sort(units.begin(), units.end(), [o](const Unit& a, const Unit& b) { return start(a.place, o) < start(b.place, o); });
    QList<QList<Unit>> parts;
    int reach = 0;
    for (const Unit& u : units) {
        if (parts.isEmpty() || start(u.place, o) > reach - Overlap) {
            parts.append(QList<Unit>());
            reach = end(u.place, o);
        }
        parts.last() << u;
        reach = std::max(reach, end(u.place, o));
    }
    return parts;
}

// Whether the upper and the lower unit stand as a column: one left edge and width, the lower
// close under the upper, nothing of among between them.
bool column(const Unit& upper, const Unit& lower, const QList<Unit>& among)
{
    const QRect a = upper.place;
    const QRect b = lower.place;
    if (std::abs(a.left() - b.left()) > Slack || std::abs(a.width() - b.width()) > Slack || b.top() < a.bottom() - Slack
        || b.top() - a.bottom() > std::max(a.height(), b.height()))
        return false;
    const QRect between(a.left(), a.bottom() + 1, a.width(), b.top() - a.bottom() - 1);
    return between.height() <= 0 || std::none_of(among.begin(), among.end(), [&](const Unit& u) {
               return u.place != a && u.place != b && u.place.intersects(between);
           });
}

QList<QWidget*> arrange(const QList<Unit>& units);

QList<QWidget*> flatten(const QList<QList<Unit>>& parts)
{
    QList<QWidget*> out;
    for (const QList<Unit>& p : parts)
        out += arrange(p);
    return out;
}

// Interlocked units, which no line parts: by their tops, then left to right.
QList<QWidget*> byPlace(QList<Unit> units)
{
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.place.top() != b.place.top() ? a.place.top() < b.place.top() : a.place.left() < b.place.left();
    });
    QList<QWidget*> out;
    for (const Unit& u : units)
        out += u.stops;
    return out;
}

// Bands held together by a column of fields: the strip of the column (and each beside it)
// from the top down, left to right.
QList<QWidget*> arrangeAcross(const QList<Unit>& units)
{
    if (const QList<QList<Unit>> strips = split(units, Qt::Horizontal); strips.size() > 1)
        return flatten(strips);
    return flatten(split(units, Qt::Vertical));
}

// In reading order: bands from the top down, the blocks of a band left to right; bands that
// carry on a column of the band above go with it, so that the column is gone down before what
// stands beside it.
QList<QWidget*> arrange(const QList<Unit>& units)
{
    if (units.size() == 1)
        return units.first().stops;
    const QList<QList<Unit>> bands = split(units, Qt::Vertical);
    if (bands.size() > 1) {
        QList<QList<Unit>> groups{bands.first()};
        QList<bool> joined{false};
        for (qsizetype i = 1; i < bands.size(); ++i) {
            const QList<Unit> together = groups.last() + bands[i];
            const bool carriesOn = std::any_of(groups.last().begin(), groups.last().end(), [&](const Unit& upper) {
                return std::any_of(bands[i].begin(), bands[i].end(), [&](const Unit& lower) { return column(upper, lower, together); });
            });
            if (carriesOn) {
                groups.last() += bands[i];
                joined.last() = true;
            } else {
                groups << bands[i];
                joined << false;
            }
        }
        QList<QWidget*> out;
        for (qsizetype g = 0; g < groups.size(); ++g)
            out += joined[g] ? arrangeAcross(groups[g]) : arrange(groups[g]);
        return out;
    }
    if (const QList<QList<Unit>> strips = split(units, Qt::Horizontal); strips.size() > 1)
        return flatten(strips);
    return byPlace(units);
}

QList<QWidget*> ordered(QWidget* container, const QWidget* window)
{
    const QList<Unit> units = joinFields(unitsOf(container, window));
    return units.isEmpty() ? QList<QWidget*>() : arrange(units);
}

} // namespace

void SetReadingTabOrder(QWidget* window)
{
    if (!window)
        return;
    const QList<QWidget*> order = ordered(window, window);
    if (order.isEmpty())
        return;
    // From the window itself, so that its first control is the first of the order: Qt moves a
    // control only after one that takes the focus.
    const Qt::FocusPolicy own = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, order.first());
    window->setFocusPolicy(own);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
