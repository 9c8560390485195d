/*
 * Builds the small data records that window tables are written with, and finds a rule in such a
 * table. The builders set only the members their shape needs and leave the rest at their defaults,
 * which for a column step means unset optionals. Control names come from one prefix per control
 * array, so a rule reaches its controls by name alone.
 */
#include "documentlayout.h"

// The first match wins if an item is listed twice. The pointer goes into rules itself, so it holds
// only while that list lives unchanged.
const ScreenItemRule* ScreenItemRuleOf(const QList<ScreenItemRule>& rules, int item)
{
    for (const ScreenItemRule& r : rules)
        if (r.item == item)
            return &r;
    return nullptr;
}

namespace LayoutRules {

QString box(int i) { return QStringLiteral("txtFields_") + QString::number(i); }
QString label(int i) { return QStringLiteral("lblLabels_") + QString::number(i); }
QString sw(int i) { return QStringLiteral("chkFields_") + QString::number(i); }

ScreenItemRule header(int item, int labelIndex, QStringList controls)
{
    ScreenItemRule r;
    r.item = item;
    r.controls = QStringList{label(labelIndex)} + controls;
    r.captions = {{label(labelIndex), QString()}};
    return r;
}

ScreenItemRule column(int item, int gridColumn, bool locked)
{
    ScreenItemRule r;
    r.item = item;
    r.gridColumn = gridColumn;
    r.lockColumn = locked;
    return r;
}

// For labels 3 and 4 the controls start with lblLabels_3 and lblLabels_4; a caption "Tax" becomes
// "Tax" on the first and "Tax%" on the second.
ScreenItemRule pair(int item, int amountLabel, int rateLabel, QStringList controls)
{
    ScreenItemRule r;
    r.item = item;
    r.controls = QStringList{label(amountLabel), label(rateLabel)} + controls;
    r.captions = {{label(amountLabel), QString()}, {label(rateLabel), QStringLiteral("%")}};
    return r;
}

ScreenItemRule switchItem(int item, int index)
{
    ScreenItemRule r;
    r.item = item;
    r.controls = {sw(index)};
    r.captions = {{sw(index), QString()}};
    return r;
}

LineColumnSetup step(int c)
{
    LineColumnSetup s;
    s.column = c;
    return s;
}

LineColumnSetup hidden(int c)
{
    LineColumnSetup s = step(c);
    s.hidden = true;
    return s;
}

LineColumnSetup width(int c, int w)
{
    LineColumnSetup s = step(c);
    s.widthTwips = w;
    return s;
}

// A column may get two steps, each setting a different member: figures({3, 4}, 4, 5) gives right
// alignment for 3 and 4, then Price for 4 and Amount for 5.
QList<LineColumnSetup> figures(const QList<int>& rightAligned, int price, int amount)
{
    QList<LineColumnSetup> s;
    for (int c : rightAligned) {
        LineColumnSetup right = step(c);
        right.alignRight = true;
        s << right;
    }
    LineColumnSetup p = step(price);
    p.format = LineColumnFormat::Price;
    LineColumnSetup a = step(amount);
    a.format = LineColumnFormat::Amount;
    return s << p << a;
}

} // namespace LayoutRules
