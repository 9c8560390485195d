#pragma once
// How well a check box or an option button stands out from what it stands on: the contrast of
// its ring and of its mark against the colour around it, as WCAG 2.1 measures it (relative
// luminance; 3:1 is what it asks of the parts of a control). Measured in the control as its
// parent renders it, unset and then set, independently of the colours the program gave it.
// The ring is the indicator's outline (or its fill, where that is what parts it from the
// background); the mark is what setting the control adds to the indicator.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

inline double RelativeLuminance(const QColor& c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct MarkContrast {
    QColor around;      // the colour the control stands on
    double ring = 0;    // its indicator's outline against it
    double mark = 0;    // the mark of a set control against it
    bool whole = false; // the indicator lies within the control and its parent: not cut
};

namespace markcontrast_detail {

// The contrast that at least count of the pixels reach, the strongest first.
inline double reachedBy(QList<double> contrasts, qsizetype count)
{
    if (contrasts.isEmpty())
        return 1.0;
    std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
    return contrasts[std::clamp<qsizetype>(count, 1, contrasts.size()) - 1];
}

} // namespace markcontrast_detail

// Renders button within its parent, unset and set; its state and its group's choice are as they
// were afterwards, and no signal tells of the change.
inline MarkContrast MeasureMarkContrast(QAbstractButton* button)
{
    using namespace markcontrast_detail;
    QWidget* parent = button->parentWidget();
    QStyleOptionButton opt;
    opt.initFrom(button);
    const bool check = qobject_cast<QCheckBox*>(button);
    const QRect indicator = button->style()
                                ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, button)
                                .translated(button->pos());
    // A margin of what the control stands on around it.
    const QRect area = button->geometry().adjusted(-3, -3, 3, 3) & parent->rect();
    if (!area.intersects(indicator))
        return {}; // its parent does not show it

    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    const QSignalBlocker blockButton(button);
    const QSignalBlocker blockGroup(group);
    QAbstractButton* chosen = group ? group->checkedButton() : nullptr;
    const bool was = button->isChecked();
    if (group)
        group->setExclusive(false);
    button->setChecked(false);
    const QImage off = parent->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    button->setChecked(true);
    const QImage on = parent->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    button->setChecked(was);
    if (chosen)
        chosen->setChecked(true);
    if (group)
        group->setExclusive(exclusive);

    MarkContrast out;
    out.whole = button->geometry().contains(indicator) && parent->rect().contains(indicator);
    // The commonest colour outside the indicator.
    QHash<QRgb, int> counts;
    const QRect inner = indicator.translated(-area.topLeft());
    for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x)
            if (!inner.contains(x, y))
                ++counts[off.pixel(x, y)];
    QRgb around = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(around, 0))
            around = it.key();
    out.around = QColor(around);

    QList<double> ring, mark;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (!off.rect().contains(x, y))
                continue;
            ring << ContrastRatio(QColor(off.pixel(x, y)), out.around);
            const QColor set(on.pixel(x, y));
            if (ContrastRatio(set, QColor(off.pixel(x, y))) > 1.05)
                mark << ContrastRatio(set, out.around);
        }
    // The ring: as many pixels as the indicator is wide, a third of its outline at least. The
    // mark: a third of the pixels it changes, its edges smoothed into what lies around it.
    out.ring = reachedBy(ring, indicator.width());
    out.mark = reachedBy(mark, std::max<qsizetype>(3, mark.size() / 3));
    return out;
}
