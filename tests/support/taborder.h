#pragma once
// The order Tab takes through a window, pressed as a person presses it, and where that order
// breaks the reading order: every frame (any container of controls), every field (a box with
// the check box before it and its small button after it) and every stack of boxes without
// captions of their own (the lines of an address: boxes of one parent at the same left edge and
// width, one close under another) is gone through whole, a field left to right and a stack from
// its top down, before Tab moves on; the fields of a row go left to right, each straight after
// the one before it, unless a gutter (a strip no control or caption crosses, from the top of
// their container down past them) parts them into blocks side by side; and the blocks of one
// container follow in the order they are read: of two blocks, one standing wholly above the
// other (sharing columns of pixels) or wholly left of it (sharing lines of pixels) comes first.
// Frames standing one under another (a column of frames) are one block, gone through without a
// stop elsewhere between them. The window's own commands (OK, Cancel, Help) come after every box
// and check box, wherever they stand, and Tab reaches every control that takes it.
// Measured from the geometry of the rendered window alone, independently of the code that
// sets the order.
#include "support/layoutfaults.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace taborder_detail {

// The control a focused widget belongs to: a combo for its line, a grid for its cell editor.
inline QWidget* controlOf(QWidget* w, QWidget* window)
{
    QWidget* control = w;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (layoutfaults_detail::isComposite(p))
            control = p;
    return control;
}

// A control that takes Tab for itself: a grid moves between its cells, a text area types it, a
// caption of links goes from link to link.
inline bool keepsTab(const QWidget* control)
{
    if (auto* view = qobject_cast<const QAbstractItemView*>(control))
        return view->tabKeyNavigation();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard;
    if (auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return !text->tabChangesFocus();
    if (auto* text = qobject_cast<const QTextEdit*>(control))
        return !text->tabChangesFocus();
    return false;
}

// Moves the focus on as Tab pressed outside any control that keeps it would.
struct FocusAccess : QWidget {
    using QWidget::focusNextPrevChild;
};
inline void moveOn(QWidget* window)
{
    const auto next = &FocusAccess::focusNextPrevChild;
    (window->*next)(true);
}

inline void letEventsRun()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A control's place in window's focus chain (its own, or its focus widget's).
inline int chainIndex(QWidget* window, QWidget* control)
{
    int i = 0;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain(), ++i)
        if (w == control || controlOf(w, window) == control)
            return i;
    return -1;
}

inline QRect inWindow(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

inline bool sameLine(const QRect& a, const QRect& b)
{
    return a.center().y() >= b.top() && a.center().y() <= b.bottom() && b.center().y() >= a.top() && b.center().y() <= a.bottom();
}

} // namespace taborder_detail

// The controls Tab reaches in window, in the order it reaches them, from the first of the
// window's focus chain; *fault tells where the walk could not go round (Tab kept in one place,
// the focus gone out of the window). The focus is left where the walk ends.
inline QList<QWidget*> TabStops(QWidget* window, QString* fault = nullptr)
{
    using namespace taborder_detail;
    QList<QWidget*> seen;
    // A window Tab opens (a picker asking for a code) is told and closed, not waited on.
    QStringList opened;
    QTimer guard;
    guard.setInterval(200);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window && !modal->isAncestorOf(window)) {
            opened << modal->objectName() + QStringLiteral(" (") + modal->windowTitle() + QLatin1Char(')');
            modal->close();
        }
    });
    guard.start();
    if (!window->focusWidget())
        moveOn(window);
    for (int step = 0; step < 400; ++step) {
        QWidget* focus = window->focusWidget();
        if (!focus || focus->window() != window) {
            if (fault)
                *fault = QStringLiteral("the focus leaves the window after %1")
                             .arg(seen.isEmpty() ? QStringLiteral("nothing") : layoutfaults_detail::uniquePath(seen.last()));
            break;
        }
        QWidget* control = controlOf(focus, window);
        if (!seen.isEmpty() && control == seen.first())
            break;
        if (seen.contains(control)) {
            if (fault)
                *fault = QStringLiteral("Tab goes round from %1 back to %2 without reaching %3")
                             .arg(layoutfaults_detail::uniquePath(seen.last()), layoutfaults_detail::uniquePath(control),
                                  layoutfaults_detail::uniquePath(seen.first()));
            break;
        }
        seen << control;
        if (keepsTab(control)) {
            moveOn(window);
        } else {
            QTest::keyClick(focus, Qt::Key_Tab);
            letEventsRun();
            // A control that keeps Tab without being made to holds a person in it (unless it
            // is the window's only one).
            if (QWidget* now = window->focusWidget(); now && controlOf(now, window) == control) {
                moveOn(window);
                now = window->focusWidget();
                if (fault && now && controlOf(now, window) != control)
                    *fault = QStringLiteral("Tab stays in ") + layoutfaults_detail::uniquePath(control);
            }
        }
        letEventsRun();
    }
    if (!opened.isEmpty() && fault)
        *fault = QStringLiteral("Tab opens ") + opened.join(QStringLiteral(", "));
    // From the first control of the chain, as a person meets the order after the window opens.
    if (!seen.isEmpty()) {
        qsizetype first = 0;
        for (qsizetype i = 1; i < seen.size(); ++i)
            if (chainIndex(window, seen[i]) < chainIndex(window, seen[first]))
                first = i;
        std::rotate(seen.begin(), seen.begin() + first, seen.end());
    }
    return seen;
}

// A field: a box and the controls touching it on its line (a check box before it, its small
// button after it), of one parent; a control standing alone is a field of its own.
struct TabField {
    QList<QWidget*> controls; // left to right
    QRect place;              // in window coordinates
};

inline QList<TabField> TabFields(QWidget* window, const QList<QWidget*>& stops)
{
    using namespace taborder_detail;
    constexpr int Touching = 6;
    QList<TabField> fields;
    for (QWidget* s : stops)
        fields.append({{s}, inWindow(s, window)});
    for (bool joined = true; joined;) {
        joined = false;
        for (qsizetype i = 0; i < fields.size() && !joined; ++i)
            for (qsizetype j = 0; j < fields.size() && !joined; ++j) {
                const TabField& a = fields[i];
                const TabField& b = fields[j];
                if (i == j)
                    continue;
                // The controls that touch: the last of a, the first of b.
                const QWidget* left = a.controls.last();
                const QWidget* right = b.controls.first();
                const QRect l = inWindow(left, window);
                const QRect r = inWindow(right, window);
                auto* button = qobject_cast<const QAbstractButton*>(right);
                const bool smallButton = button && !button->isCheckable() && r.width() * 2 <= r.height() * 5;
                const bool check = qobject_cast<const QCheckBox*>(left) || qobject_cast<const QRadioButton*>(left);
                const bool leads = (check && layoutfaults_detail::isBox(right)) || (layoutfaults_detail::isBox(left) && smallButton);
                const int gap = r.left() - l.right() - 1;
                if (!leads || left->parentWidget() != right->parentWidget() || gap < -2 || gap > Touching || !sameLine(l, r))
                    continue;
                fields[i].controls += b.controls;
                fields[i].place |= b.place;
                fields.removeAt(j);
                joined = true;
            }
    }
    for (TabField& f : fields)
        std::sort(f.controls.begin(), f.controls.end(), [window](QWidget* a, QWidget* b) { return inWindow(a, window).x() < inWindow(b, window).x(); });
    return fields;
}

// Whether a caption stands before w on its line (a label of the same parent, with no stop
// between them).
inline bool hasOwnCaption(QWidget* w, const QList<QWidget*>& stops)
{
    const QRect r = w->geometry();
    for (QWidget* c : w->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect l = c->geometry();
        if (!c->isVisible() || !taborder_detail::sameLine(l, r) || l.right() > r.left() + 2)
            continue;
        const bool between = std::any_of(stops.begin(), stops.end(), [&](QWidget* s) {
            const QRect g = s->geometry();
            return s != w && s->parentWidget() == w->parentWidget() && taborder_detail::sameLine(g, r)
                   && g.left() >= l.right() - 2 && g.right() <= r.left() + 2;
        });
        if (!between)
            return true;
    }
    return false;
}

// The stacks of boxes without captions of their own: boxes of one parent at the same left edge
// and width, each standing close under the one before with no other stop between them, none in
// a row that a captioned box begins. Only those of two boxes or more.
inline QList<QList<TabField>> TabStacks(QWidget* window, const QList<QWidget*>& stops, const QList<TabField>& fields)
{
    using namespace taborder_detail;
    constexpr int Slack = 2;
    auto bare = [&](const TabField& f) {
        QWidget* w = f.controls.first();
        if (f.controls.size() != 1 || !layoutfaults_detail::isBox(w) || hasOwnCaption(w, stops))
            return false;
        return std::none_of(stops.begin(), stops.end(), [&](QWidget* s) {
            return s != w && s->parentWidget() == w->parentWidget() && layoutfaults_detail::isBox(s)
                   && sameLine(s->geometry(), w->geometry()) && s->geometry().right() < w->geometry().left()
                   && hasOwnCaption(s, stops);
        });
    };
    QList<TabField> byTop;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(byTop), bare);
    std::sort(byTop.begin(), byTop.end(), [](const TabField& a, const TabField& b) { return a.place.top() < b.place.top(); });
    QList<QList<TabField>> out;
    QSet<QWidget*> taken;
    for (const TabField& head : byTop) {
        if (taken.contains(head.controls.first()))
            continue;
        QList<TabField> stack{head};
        for (const TabField& next : byTop) {
            const QRect last = stack.last().place;
            const QRect r = next.place;
            if (taken.contains(next.controls.first()) || r == last
                || next.controls.first()->parentWidget() != head.controls.first()->parentWidget()
                || std::abs(r.left() - last.left()) > Slack || std::abs(r.width() - last.width()) > Slack
                || r.top() < last.bottom() - Slack || r.top() - last.bottom() > std::max(last.height(), r.height()))
                continue;
            const QRect between(last.left(), last.bottom() + 1, last.width(), std::max(0, r.top() - last.bottom() - 1));
            const bool crossed = std::any_of(stops.begin(), stops.end(), [&](QWidget* s) {
                return !next.controls.contains(s) && !stack.last().controls.contains(s) && inWindow(s, window).intersects(between);
            });
            if (crossed)
                break;
            stack << next;
        }
        if (stack.size() > 1) {
            for (const TabField& f : stack)
                taken.insert(f.controls.first());
            out << stack;
        }
    }
    return out;
}

// Whether a gutter parts the fields a and b of one row: a strip between them that no control or
// caption of their container crosses, from its first line of controls down past both.
inline bool partedByGutter(QWidget* window, const TabField& a, const TabField& b, const QList<QWidget*>& stops)
{
    using namespace taborder_detail;
    QWidget* container = a.controls.first()->parentWidget();
    const QPoint origin = container->mapTo(window, QPoint(0, 0));
    int top = INT_MAX;
    for (QWidget* s : stops)
        if (container->isAncestorOf(s))
            top = std::min(top, inWindow(s, window).top());
    const int bottom = std::max(a.place.bottom(), b.place.bottom());
    QList<QPair<int, int>> spans; // left and right of what crosses the rows, in window coordinates
    for (QObject* o : container->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisible())
            continue;
        const bool holds = qobject_cast<QLabel*>(c) || std::any_of(stops.begin(), stops.end(), [&](QWidget* s) {
                               return s == c || c->isAncestorOf(s);
                           });
        const QRect g = c->geometry().translated(origin);
        if (holds && g.bottom() >= top && g.top() <= bottom)
            spans.append({g.left(), g.right()});
    }
    std::sort(spans.begin(), spans.end());
    int reach = INT_MIN;
    for (const auto& [left, right] : spans) {
        if (reach >= a.place.right() && left > reach + 1 && left <= b.place.left())
            return true;
        reach = std::max(reach, right);
    }
    return false;
}

// The window's own commands among stops: the push buttons of the window itself, but a box's own
// button and one that stands between other controls on its line (a copy button between two
// addresses), and those of a bar of the window that holds buttons alone.
inline QSet<QWidget*> WindowCommands(QWidget* window, const QList<QWidget*>& stops)
{
    using namespace taborder_detail;
    QSet<QWidget*> ofBoxes;
    for (const TabField& f : TabFields(window, stops))
        if (f.controls.size() > 1)
            ofBoxes += QSet<QWidget*>(f.controls.begin(), f.controls.end());
    auto isPush = [&](const QWidget* w) {
        auto* button = qobject_cast<const QPushButton*>(w);
        return button && !button->isCheckable() && !ofBoxes.contains(const_cast<QWidget*>(w));
    };
    // The child of the window each stop stands in.
    auto blockOf = [window](QWidget* w) {
        while (w->parentWidget() != window)
            w = w->parentWidget();
        return w;
    };
    QHash<QWidget*, QList<QWidget*>> held;
    for (QWidget* s : stops)
        if (s->window() == window && s != window)
            held[blockOf(s)] << s;
    QSet<QWidget*> out;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        QWidget* block = it.key();
        if (block != it.value().first()) {
            if (std::all_of(it.value().begin(), it.value().end(), isPush))
                out += QSet<QWidget*>(it.value().begin(), it.value().end());
            continue;
        }
        if (!isPush(block))
            continue;
        const QRect b = block->geometry();
        bool left = false;
        bool right = false;
        for (auto other = held.cbegin(); other != held.cend(); ++other) {
            const QRect g = other.key()->geometry();
            if (other.key() == block || (other.key() == other.value().first() && isPush(other.key())) || b.center().y() < g.top()
                || b.center().y() > g.bottom())
                continue;
            left = left || g.right() <= b.left() + 2;
            right = right || g.left() >= b.right() - 2;
        }
        if (!left || !right)
            out.insert(block);
    }
    return out;
}

// The columns of frames of one container: child containers holding stops, each standing close
// under the one before it, sharing columns of pixels, with nothing of the container between.
inline QList<QList<QWidget*>> FrameColumns(QWidget* container, const QList<QWidget*>& stops)
{
    constexpr int Overlap = 4;
    constexpr int Close = 6;
    QList<QWidget*> frames;
    QList<QWidget*> shown;
    for (QObject* o : container->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisible()) {
            shown << c;
            if (!layoutfaults_detail::isComposite(c) && std::any_of(stops.begin(), stops.end(), [c](QWidget* s) { return c->isAncestorOf(s); }))
                frames << c;
        }
    auto under = [&](QWidget* upper, QWidget* lower) {
        const QRect a = upper->geometry();
        const QRect b = lower->geometry();
        const int left = std::max(a.left(), b.left());
        const int right = std::min(a.right(), b.right());
        if (right - left < Overlap || b.top() < a.bottom() - Overlap || b.top() - a.bottom() > Close)
            return false;
        const QRect between(left, a.bottom() + 1, right - left + 1, b.top() - a.bottom() - 1);
        return between.height() <= 0 || std::none_of(shown.begin(), shown.end(), [&](QWidget* w) {
                   return w != upper && w != lower && w->geometry().intersects(between);
               });
    };
    QList<QList<QWidget*>> columns;
    for (QWidget* f : frames) {
        QList<qsizetype> joined;
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (std::any_of(columns[c].begin(), columns[c].end(), [&](QWidget* g) { return under(g, f) || under(f, g); }))
                joined << c;
        QList<QWidget*> column{f};
        for (qsizetype k = joined.size() - 1; k >= 0; --k)
            column += columns.takeAt(joined[k]);
        columns << column;
    }
    columns.removeIf([](const QList<QWidget*>& c) { return c.size() < 2; });
    for (QList<QWidget*>& c : columns)
        std::sort(c.begin(), c.end(), [](QWidget* a, QWidget* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    return columns;
}

// The controls of window that take the focus by Tab (an option button of a group only while it
// is the group's checked one) that the walk of stops did not reach.
inline QStringList UnreachedControls(QWidget* window, const QList<QWidget*>& stops)
{
    QStringList out;
    for (QWidget* w : layoutfaults_detail::shownControls(window)) {
        if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || stops.contains(w))
            continue;
        if (auto* option = qobject_cast<QRadioButton*>(w); option && option->autoExclusive() && !option->isChecked())
            continue;
        out << QStringLiteral("Tab never reaches ") + layoutfaults_detail::uniquePath(w);
    }
    return out;
}

// Where the Tab order of stops (as TabStops gives it) leaves a frame, a field or a stack
// before its end, goes up a stack, skips along a row, or takes two blocks of one container
// against the reading order: of two blocks, one standing wholly above the other where they
// share columns of pixels, or wholly left of it where they share lines of pixels, comes first.
inline QStringList TabOrderFaults(QWidget* window, const QList<QWidget*>& stops)
{
    using namespace taborder_detail;
    using layoutfaults_detail::uniquePath;
    // Blocks that overlap by this many pixels or fewer stand apart (a panel placed on the edge
    // of another, a box the fitting grew against the one above).
    constexpr int Overlap = 4;
    QStringList out;
    QHash<QWidget*, int> at;
    for (int i = 0; i < stops.size(); ++i)
        at.insert(stops[i], i);
    auto names = [](const QList<QWidget*>& ws) {
        QStringList n;
        for (QWidget* w : ws)
            n << uniquePath(w);
        return n.join(QStringLiteral(", "));
    };
    auto after = [&](QWidget* w) { return uniquePath(stops[(at[w] + 1) % stops.size()]); };
    // The controls follow one another in the order given.
    auto inTurn = [&](const QList<QWidget*>& ws) {
        for (qsizetype k = 1; k < ws.size(); ++k)
            if (at[ws[k]] != at[ws[k - 1]] + 1)
                return k;
        return qsizetype(0);
    };

    // Frames: the stops of each container follow one another.
    QMap<QWidget*, QList<QWidget*>> held;
    for (QWidget* s : stops)
        for (QWidget* p = s->parentWidget(); p && p != window; p = p->parentWidget())
            held[p] << s;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (const qsizetype k = inTurn(it.value()))
            out << QStringLiteral("Tab leaves %1 from %2 to %3 before %4").arg(uniquePath(it.key()), uniquePath(it.value()[k - 1]),
                                                                          after(it.value()[k - 1]), uniquePath(it.value()[k]));

    // Fields left to right, stacks from the top down.
    const QList<TabField> fields = TabFields(window, stops);
    for (const TabField& f : fields)
        if (const qsizetype k = inTurn(f.controls))
            out << QStringLiteral("Tab does not go along the field %1: from %2 it goes to %3").arg(names(f.controls), uniquePath(f.controls[k - 1]),
                                                                                                   after(f.controls[k - 1]));
    const QList<QList<TabField>> columns = TabStacks(window, stops, fields);
    QHash<QWidget*, qsizetype> columnOf;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        QList<QWidget*> down;
        for (const TabField& f : columns[c]) {
            down += f.controls;
            for (QWidget* w : f.controls)
                columnOf.insert(w, c);
        }
        if (const qsizetype k = inTurn(down))
            out << QStringLiteral("Tab does not go down the stack %1: from %2 it goes to %3").arg(names(down), uniquePath(down[k - 1]), after(down[k - 1]));
    }

    // The window's commands after every box and check box.
    const QSet<QWidget*> commands = WindowCommands(window, stops);
    int firstCommand = int(stops.size());
    for (QWidget* c : commands)
        firstCommand = std::min(firstCommand, at[c]);
    QList<QWidget*> late;
    for (int i = firstCommand + 1; i < stops.size(); ++i)
        if (!commands.contains(stops[i]) && (layoutfaults_detail::isBox(stops[i]) || qobject_cast<QCheckBox*>(stops[i]) || qobject_cast<QRadioButton*>(stops[i])))
            late << stops[i];
    if (!late.isEmpty())
        out << QStringLiteral("Tab reaches %1 after the window's command %2").arg(names(late), uniquePath(stops[firstCommand]));

    // Columns of frames: the stops of a column's frames follow one another.
    QHash<QWidget*, QList<QList<QWidget*>>> frameColumns; // by container
    for (QWidget* s : stops)
        for (QWidget* p = s->parentWidget(); p; p = p == window ? nullptr : p->parentWidget())
            if (!frameColumns.contains(p))
                frameColumns.insert(p, FrameColumns(p, stops));
    auto columnOfFrame = [&](QWidget* w) -> const QList<QWidget*>* {
        const auto of = frameColumns.constFind(w->parentWidget());
        for (qsizetype c = 0; of != frameColumns.cend() && c < of->size(); ++c)
            if (of->at(c).contains(w))
                return &of->at(c);
        return nullptr;
    };
    for (const QList<QList<QWidget*>>& ofContainer : std::as_const(frameColumns))
        for (const QList<QWidget*>& column : ofContainer) {
            QList<QWidget*> inColumn;
            for (QWidget* s : stops)
                if (std::any_of(column.begin(), column.end(), [s](QWidget* f) { return f->isAncestorOf(s); }))
                    inColumn << s;
            if (const qsizetype k = inTurn(inColumn))
                out << QStringLiteral("Tab leaves the column of frames %1 from %2 to %3 before %4")
                           .arg(names(column), uniquePath(inColumn[k - 1]), after(inColumn[k - 1]), uniquePath(inColumn[k]));
        }

    // Rows left to right: a field, then the next field on its line, unless a gutter parts them.
    for (const TabField& a : fields) {
        const TabField* next = nullptr;
        for (const TabField& b : fields)
            if (&b != &a && b.controls.first()->parentWidget() == a.controls.first()->parentWidget() && sameLine(a.place, b.place)
                && b.place.left() > a.place.right() - 2 && (!next || b.place.left() < next->place.left()))
                next = &b;
        if (!next || columnOf.contains(a.controls.first()) || columnOf.contains(next->controls.first())
            || commands.contains(a.controls.first()) || commands.contains(next->controls.first())
            || at[next->controls.first()] == at[a.controls.last()] + 1 || partedByGutter(window, a, *next, stops))
            continue;
        out << QStringLiteral("Tab does not go along the row from %1 to %2: it goes to %3").arg(names(a.controls), names(next->controls),
                                                                                                 after(a.controls.last()));
    }
    QHash<QWidget*, const TabField*> fieldOf;
    for (const TabField& f : fields)
        for (QWidget* w : f.controls)
            fieldOf.insert(w, &f);

    // The blocks of each container: a child frame or a column of them, a stack, a field; the
    // window's commands stand apart.
    struct Block {
        QString name;
        QRect place;
        int first;
    };
    QHash<QWidget*, QMap<const void*, Block>> blocks; // by container, then by frame, stack or field
    for (QWidget* s : stops)
        for (QWidget* w = s; w && w != window && !commands.contains(s); w = w->parentWidget()) {
            QMap<const void*, Block>& of = blocks[w->parentWidget()];
            const void* key = w;
            QRect place = inWindow(w, window);
            QString name = uniquePath(w);
            if (const QList<QWidget*>* frames = w == s ? nullptr : columnOfFrame(w)) {
                key = frames;
                place = QRect();
                for (QWidget* f : *frames)
                    place |= inWindow(f, window);
                name = QStringLiteral("the column of frames ") + names(*frames);
            } else if (w == s && columnOf.contains(s)) {
                key = &columns[columnOf[s]];
                place = QRect();
                QList<QWidget*> down;
                for (const TabField& f : columns[columnOf[s]]) {
                    place |= f.place;
                    down += f.controls;
                }
                name = QStringLiteral("the stack ") + names(down);
            } else if (w == s) {
                key = fieldOf[s];
                place = fieldOf[s]->place;
                name = names(fieldOf[s]->controls);
            }
            Block& b = of[key];
            if (b.name.isEmpty())
                b = {name, place, at[s]};
            b.first = std::min(b.first, at[s]);
        }
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        const QList<Block> bs = it.value().values();
        for (const Block& a : bs)
            for (const Block& b : bs) {
                if (a.first >= b.first)
                    continue;
                // a comes first: b must not stand before it.
                const bool sharePixelColumns = std::min(a.place.right(), b.place.right()) - std::max(a.place.left(), b.place.left()) >= Overlap;
                const bool shareLines = std::min(a.place.bottom(), b.place.bottom()) - std::max(a.place.top(), b.place.top()) >= Overlap;
                const bool above = b.place.bottom() < a.place.top() + Overlap && sharePixelColumns;
                const bool left = b.place.right() < a.place.left() + Overlap && shareLines;
                if (above || left)
                    out << QStringLiteral("Tab takes %1 before %2, which stands %3 it").arg(a.name, b.name, above ? QStringLiteral("above") : QStringLiteral("left of"));
            }
    }
    return out;
}
