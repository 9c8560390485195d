#include "readingtaborder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// Pixels two edges may miss each other by and still stand together (the fitting rounds).
constexpr int Slack = 2;
// Pixels two blocks may overlap by and still stand apart (a panel placed on the edge of another).
constexpr int Overlap = 4;
// Pixels between a box and a control standing against it on its line.
constexpr int Touching = 6;
// Pixels of a gutter that parts blocks side by side over several lines: no control or caption
// crosses it.
constexpr int Gutter = 2;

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

// A block of a container: a control, a field, a stack, a child container with its controls in
// order, or a caption, which takes no Tab but stands where it stands (a gutter goes round it).
struct Unit {
    QRect place;                // in the container's coordinates
    QList<QWidget*> stops;      // in Tab order
    bool single = false;        // one control standing alone, which may join a field or a stack
    bool caption = false;       // a label: it takes no Tab
    bool words = false;         // a label of words, no picture or framed box: it may name a box
    bool frame = false;         // a child container: a block of its own
    bool stacked = false;       // a stack of boxes: a block of its own
};

QList<QWidget*> ordered(QWidget* container, const QWidget* window);

QList<Unit> unitsOf(QWidget* container, const QWidget* window)
{
    QList<Unit> units;
    for (QObject* o : container->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisibleTo(window))
            continue;
        Unit u{child->geometry(), {}, false, false, false, false, false};
        if (takesTab(child))
            u.stops << child;
        if (!isWhole(child))
            u.stops += ordered(child, window);
        u.single = u.stops.size() == 1 && u.stops.first() == child;
        u.caption = u.stops.isEmpty() && qobject_cast<QLabel*>(child);
        if (auto* label = u.caption ? static_cast<QLabel*>(child) : nullptr)
            u.words = !label->text().trimmed().isEmpty() && label->frameShape() == QFrame::NoFrame && label->pixmap().isNull();
        u.frame = !u.stops.isEmpty() && !u.single;
        if (!u.stops.isEmpty() || u.caption)
            units << u;
    }
    return units;
}

bool sameLine(const QRect& a, const QRect& b)
{
    return a.center().y() >= b.top() && a.center().y() <= b.bottom() && b.center().y() >= a.top() && b.center().y() <= a.bottom();
}

// The group of each of count units, by one unit of it: units i and j for which joins(i, j)
// holds are of one group, and so are the groups they join.
QList<int> groupsOf(qsizetype count, const std::function<bool(int, int)>& joins)
{
    QList<int> root(count);
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int i) {
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (i != j && joins(i, j))
                root[find(i)] = find(j);
    for (int i = 0; i < count; ++i)
        root[i] = find(i);
    return root;
}

// Joins the single controls that touch one another on a line into fields: a box with the check
// box before it and its button after it.
QList<Unit> joinFields(const QList<Unit>& units)
{
    const QList<int> group = groupsOf(units.size(), [&](int i, int j) {
        const Unit& a = units[i];
        const Unit& b = units[j];
        if (!a.single || !b.single || !leads(a.stops.first(), b.stops.first()))
            return false;
        const int gap = b.place.left() - a.place.right() - 1;
        return gap >= -Slack && gap <= Touching && sameLine(a.place, b.place);
    });
    QList<Unit> out;
    QHash<int, qsizetype> fieldAt;
    for (int i = 0; i < units.size(); ++i) {
        const int r = group[i];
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

// The caption that stands before the box on its line with nothing that takes Tab between;
// nullptr when there is none.
const Unit* captionOf(const Unit& box, const QList<Unit>& among)
{
    for (const Unit& c : among) {
        if (!c.words || !sameLine(c.place, box.place) || c.place.right() > box.place.left() + Slack)
            continue;
        const bool between = std::any_of(among.begin(), among.end(), [&](const Unit& u) {
            return !u.caption && &u != &box && sameLine(u.place, box.place) && u.place.left() >= c.place.right() - Slack
                   && u.place.right() <= box.place.left() + Slack;
        });
        if (!between)
            return &c;
    }
    return nullptr;
}

// The command button that stands against the box of u on its line, before it, as its caption
// ("Caption Font" before the caption it sets); nullptr when there is none.
const Unit* commandBefore(const Unit& u, const QList<Unit>& among)
{
    if (u.frame || u.stacked || u.stops.isEmpty() || !isBox(u.stops.first()))
        return nullptr;
    for (const Unit& b : among) {
        auto* button = b.single ? qobject_cast<const QAbstractButton*>(b.stops.first()) : nullptr;
        const int gap = u.place.left() - b.place.right() - 1;
        if (!button || button->isCheckable() || !sameLine(b.place, u.place) || gap < -Slack || gap > Touching)
            continue;
        // First on its line, as a caption stands: a button between two boxes ("=>") is none.
        const bool first = std::none_of(among.begin(), among.end(), [&](const Unit& v) {
            return !v.stops.isEmpty() && &v != &b && sameLine(v.place, b.place) && v.place.right() < b.place.left();
        });
        if (first)
            return &b;
    }
    return nullptr;
}

bool captioned(const Unit& box, const QList<Unit>& among) { return captionOf(box, among) != nullptr; }

// Whether a box at lower stands under the one at upper as the next line of a stack: one left
// edge and width, close under it, nothing of among between them.
bool stacked(const QRect& upper, const QRect& lower, const QList<Unit>& among)
{
    const QRect& a = upper;
    const QRect& b = lower;
    if (std::abs(a.left() - b.left()) > Slack || std::abs(a.width() - b.width()) > Slack || b.top() < a.bottom() - Slack
        || b.top() - a.bottom() > std::max(a.height(), b.height()))
        return false;
    const QRect between(a.left(), a.bottom() + 1, a.width(), b.top() - a.bottom() - 1);
    return between.height() <= 0 || std::none_of(among.begin(), among.end(), [&](const Unit& u) {
               return u.place != a && u.place != b && u.place.intersects(between);
           });
}

// Joins the boxes without captions of their own that stand one under another (the lines of an
// address) into stacks, each gone down as one block. A box with its caption beside it is a
// field of its row, however its neighbours line up; so is a box in a row that a captioned box
// begins (a price's method and percentage after the price).
QList<Unit> joinStacks(const QList<Unit>& units)
{
    auto inCaptionedRow = [&](const Unit& box) {
        return std::any_of(units.begin(), units.end(), [&](const Unit& u) {
            return u.single && isBox(u.stops.first()) && sameLine(u.place, box.place) && u.place.right() < box.place.left()
                   && captioned(u, units);
        });
    };
    QList<qsizetype> free;
    for (qsizetype i = 0; i < units.size(); ++i)
        if (units[i].single && isBox(units[i].stops.first()) && !captioned(units[i], units) && !inCaptionedRow(units[i]))
            free << i;
    std::stable_sort(free.begin(), free.end(), [&](qsizetype a, qsizetype b) { return units[a].place.top() < units[b].place.top(); });
    QList<Unit> out;
    QSet<qsizetype> taken;
    for (qsizetype f = 0; f < free.size(); ++f) {
        if (taken.contains(free[f]))
            continue;
        taken.insert(free[f]);
        Unit stack = units[free[f]];
        QRect last = stack.place;
        for (qsizetype g = f + 1; g < free.size(); ++g) {
            const Unit& next = units[free[g]];
            if (taken.contains(free[g]) || !stacked(last, next.place, units))
                continue;
            taken.insert(free[g]);
            stack.place |= next.place;
            stack.stops += next.stops;
            stack.single = false;
            stack.stacked = true;
            last = next.place;
        }
        out << stack;
    }
    for (qsizetype i = 0; i < units.size(); ++i)
        if (!taken.contains(i))
            out << units[i];
    return out;
}

int start(const QRect& r, Qt::Orientation o) { return o == Qt::Horizontal ? r.left() : r.top(); }
int end(const QRect& r, Qt::Orientation o) { return o == Qt::Horizontal ? r.right() : r.bottom(); }

// The units in strips (Horizontal: side by side, left to right) or bands (Vertical: one under
// another, top down) that nothing spans. Units overlapping by apart pixels still stand apart;
// a negative apart asks for a gap of so many pixels between them.
QList<QList<Unit>> split(QList<Unit> units, Qt::Orientation o, int apart = Overlap)
{
    std::stable_sort(units.begin(), units.end(), [o](const Unit& a, const Unit& b) { return start(a.place, o) < start(b.place, o); });
    QList<QList<Unit>> parts;
    int reach = 0;
    for (const Unit& u : units) {
        if (parts.isEmpty() || start(u.place, o) > reach - apart) {
            parts.append(QList<Unit>());
            reach = end(u.place, o);
        }
        parts.last() << u;
        reach = std::max(reach, end(u.place, o));
    }
    return parts;
}

QList<QWidget*> arrange(const QList<Unit>& units, bool fromTop);

QList<QWidget*> flatten(const QList<QList<Unit>>& parts, bool fromTop)
{
    QList<QWidget*> out;
    for (const QList<Unit>& p : parts)
        out += arrange(p, fromTop);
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

// Whether a caption stands above the box (or the field a box begins) of u as its heading: over
// its left edge, at most a line away, nothing between them.
bool headed(const Unit& u, const QList<Unit>& among)
{
    if (u.frame || u.stacked || u.stops.isEmpty() || !isBox(u.stops.first()))
        return false;
    return std::any_of(among.begin(), among.end(), [&](const Unit& c) {
        if (!c.words || c.place.bottom() >= u.place.top() + Slack || u.place.top() - c.place.bottom() > 2 * u.place.height()
            || c.place.left() > u.place.left() + Slack || c.place.right() < u.place.left())
            return false;
        const QRect between(u.place.left(), c.place.bottom() + 1, u.place.width(), u.place.top() - c.place.bottom() - 1);
        return between.height() <= 0 || std::none_of(among.begin(), among.end(), [&](const Unit& v) {
                   return &v != &u && &v != &c && v.place.intersects(between);
               });
    });
}

// The blocks side by side that gutters part the lines into, left to right. A gutter between a
// caption (or a command standing as one) and its box parts nothing; nor does one before boxes
// under their headings in a row with boxes before them (tables): they are the columns of a
// table, whose rows are read across.
QList<QList<Unit>> blocksOf(const QList<Unit>& lines, int apart = -Gutter, bool tables = true)
{
    QList<QList<Unit>> blocks;
    for (const QList<Unit>& strip : split(lines, Qt::Horizontal, apart)) {
        const bool joins = !blocks.isEmpty() && std::any_of(strip.begin(), strip.end(), [&](const Unit& u) {
            const bool first = std::none_of(strip.begin(), strip.end(), [&](const Unit& v) {
                return &v != &u && sameLine(v.place, u.place) && v.place.right() < u.place.left();
            });
            if (!first || u.stops.isEmpty() || u.frame || u.stacked)
                return false;
            const QList<Unit>& before = blocks.last();
            auto inBefore = [&](const Unit* v) {
                return v && std::any_of(before.begin(), before.end(), [&](const Unit& b) { return b.place == v->place; });
            };
            if (inBefore(captionOf(u, lines)) || inBefore(commandBefore(u, lines)))
                return true;
            const bool inRow = std::any_of(before.begin(), before.end(), [&](const Unit& v) {
                return !v.stops.isEmpty() && sameLine(v.place, u.place);
            });
            return tables && inRow && headed(u, lines);
        });
        if (joins)
            blocks.last() += strip;
        else
            blocks << strip;
    }
    return blocks;
}

bool hasStops(const QList<Unit>& units)
{
    return std::any_of(units.begin(), units.end(), [](const Unit& u) { return !u.stops.isEmpty(); });
}

// Whether the line carries on the blocks above it: it begins no stack of address lines (the
// addresses are read after what stands above them) and no frame but under a frame (a column of
// frames), what it holds in each block stands close under what that block holds above it (a
// row of buttons far under a short block ends the blocks), and what stands under a frame stands
// beside another block (a frame is a block closed in itself: a line under it alone starts the
// lines below).
bool carriesOn(const QList<Unit>& above, const QList<Unit>& line, const QList<QList<Unit>>& blocks)
{
    if (above.isEmpty())
        return true;
    auto under = [](const Unit& upper, const Unit& lower) {
        return std::min(upper.place.right(), lower.place.right()) - std::max(upper.place.left(), lower.place.left()) >= Overlap;
    };
    for (const Unit& u : line)
        if (u.stacked || (u.frame && std::none_of(above.begin(), above.end(), [&](const Unit& f) { return f.frame && under(f, u); })))
            return false;
    auto contains = [](const QList<Unit>& units, const Unit& u) {
        return std::any_of(units.begin(), units.end(), [&](const Unit& v) { return v.place == u.place && v.stops == u.stops; });
    };
    int beside = 0;
    for (const QList<Unit>& block : blocks) {
        const Unit* first = nullptr;
        int bottom = -1;
        bool holds = false;
        for (const Unit& u : block) {
            if (contains(line, u)) {
                if (!first || u.place.top() < first->place.top())
                    first = &u;
                holds = holds || !u.stops.isEmpty();
            } else if (contains(above, u)) {
                bottom = std::max(bottom, u.place.bottom());
            }
        }
        if (!holds)
            continue;
        // Farther under the block than a few lines left empty: not the block's next line.
        if (bottom >= 0 && first->place.top() - bottom > first->place.height() * 3)
            return false;
        ++beside;
    }
    const bool underFrame = std::any_of(above.begin(), above.end(), [&](const Unit& f) {
        return f.frame && std::any_of(line.begin(), line.end(), [&](const Unit& u) { return under(f, u); });
    });
    return !underFrame || beside > 1;
}

// The reading order, the rule the Tab order follows: row by row, left to right, within a block;
// each block whole, the blocks in reading order. Frames and stacks of address lines are blocks
// (made before). The lines at the top of a container (fromTop; captions alone above them aside)
// that gutters part into blocks side by side, each of more than one line, are read block by
// block, left to right, each block in this order; the blocks go down as long as the lines carry
// them on (carriesOn). Then the lines below, one by one, each left to right. A gutter that
// begins lower down (between the boxes of a row, under a name box across) parts nothing: there
// the rows are read across.
QList<QWidget*> arrange(const QList<Unit>& units, bool fromTop)
{
    const auto withStops = std::count_if(units.begin(), units.end(), [](const Unit& u) { return !u.stops.isEmpty(); });
    if (withStops == 0)
        return {};
    if (withStops == 1)
        for (const Unit& u : units)
            if (!u.stops.isEmpty())
                return u.stops;
    const QList<QList<Unit>> bands = split(units, Qt::Vertical);
    if (bands.size() == 1) {
        // One line: its blocks left to right (what overlaps by a little still stands apart), a
        // box with its caption or its command before it.
        if (const QList<QList<Unit>> blocks = blocksOf(units, Overlap, false); blocks.size() > 1)
            return flatten(blocks, fromTop);
        return byPlace(units);
    }
    QList<Unit> parted;
    qsizetype next = 0;
    if (fromTop) {
        while (next < bands.size() && !hasStops(bands[next]))
            ++next;
        for (; next < bands.size(); ++next) {
            const QList<Unit> lines = parted + bands[next];
            const QList<QList<Unit>> blocks = blocksOf(lines);
            if (blocks.size() < 2 || !carriesOn(parted, bands[next], blocks))
                break;
            parted = lines;
        }
    }
    // Blocks side by side of one line each but one are a row, not parts of the window.
    const QList<QList<Unit>> blocks = blocksOf(parted);
    const auto tall = std::count_if(blocks.begin(), blocks.end(), [](const QList<Unit>& b) {
        return hasStops(b) && split(b, Qt::Vertical).size() > 1;
    });
    QList<QWidget*> out;
    if (tall > 1)
        out += flatten(blocks, true);
    else
        next = 0;
    for (; next < bands.size(); ++next)
        out += arrange(bands[next], false);
    return out;
}

bool isCommand(const QWidget* w)
{
    auto* button = qobject_cast<const QPushButton*>(w);
    return button && !button->isCheckable();
}

bool loneCommand(const Unit& u) { return u.single && isCommand(u.stops.first()); }

// Whether u is one of the window's own commands (OK, Cancel, Help), which are taken after its
// boxes: a bar of buttons alone, or a button standing alone that neither names a box (as
// "Caption Font" does) nor stands between other controls on its line (a copy button between
// two addresses, a font button between two check boxes).
bool windowCommand(const Unit& u, const QList<Unit>& among)
{
    if (u.frame)
        return std::all_of(u.stops.begin(), u.stops.end(), isCommand);
    if (!loneCommand(u))
        return false;
    bool left = false;
    bool right = false;
    for (const Unit& v : among) {
        if (&v == &u || v.stops.isEmpty() || loneCommand(v))
            continue;
        if (commandBefore(v, among) == &u)
            return false;
        const int middle = u.place.center().y();
        if (middle < v.place.top() || middle > v.place.bottom())
            continue;
        left = left || v.place.right() <= u.place.left() + Slack;
        right = right || v.place.left() >= u.place.right() - Slack;
    }
    return !(left && right);
}

// Whether the frame at lower stands under the one at upper, as the next of a column of frames:
// sharing columns of pixels, close under it, nothing of among between them.
bool frameUnder(const Unit& upper, const Unit& lower, const QList<Unit>& among)
{
    const QRect& a = upper.place;
    const QRect& b = lower.place;
    const int left = std::max(a.left(), b.left());
    const int right = std::min(a.right(), b.right());
    if (right - left < Overlap || b.top() < a.bottom() - Overlap || b.top() - a.bottom() > Touching)
        return false;
    const QRect between(left, a.bottom() + 1, right - left + 1, b.top() - a.bottom() - 1);
    return between.height() <= 0 || std::none_of(among.begin(), among.end(), [&](const Unit& u) {
               return &u != &upper && &u != &lower && u.place.intersects(between);
           });
}

// Joins the frames that stand one under another into columns, each read as one block: what
// stands beside a column (a side column of boxes) is taken before or after it, never between
// two of its frames.
QList<Unit> joinFrameColumns(const QList<Unit>& units)
{
    const QList<int> group = groupsOf(units.size(), [&](int i, int j) {
        return units[i].frame && units[j].frame && frameUnder(units[i], units[j], units);
    });
    QHash<int, QList<Unit>> columns;
    for (int i = 0; i < units.size(); ++i)
        columns[group[i]] << units[i];
    QList<Unit> out;
    for (int i = 0; i < units.size(); ++i) {
        const QList<Unit>& column = columns[group[i]];
        if (column.size() == 1) {
            out << units[i];
        } else if (group[i] == i) {
            Unit joined = column.first();
            for (const Unit& f : column)
                joined.place |= f.place;
            joined.stops = arrange(column, true);
            out << joined;
        }
    }
    return out;
}

QList<QWidget*> ordered(QWidget* container, const QWidget* window)
{
    const QList<Unit> units = joinFrameColumns(joinStacks(joinFields(unitsOf(container, window))));
    if (container != window)
        return arrange(units, true);
    // The window's commands follow what holds its last box or check box, wherever they stand,
    // and take no part in how the rest is read: a column of them beside the frames parts nothing.
    QList<Unit> rest;
    QList<Unit> commands;
    for (const Unit& u : units)
        (windowCommand(u, units) ? commands : rest) << u;
    QList<QWidget*> order = arrange(rest, true);
    auto input = [](const QWidget* w) { return isBox(w) || isCheck(w); };
    qsizetype after = -1;
    for (const Unit& u : rest)
        if (std::any_of(u.stops.begin(), u.stops.end(), input))
            for (QWidget* w : u.stops)
                after = std::max(after, order.indexOf(w) + 1);
    if (commands.isEmpty() || after <= 0)
        return arrange(units, true);
    const QList<QWidget*> taken = arrange(commands, false);
    for (qsizetype i = 0; i < taken.size(); ++i)
        order.insert(after + i, taken[i]);
    return order;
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
