#include "reportdrawing.h"

// Interim until the preview's page drawing lands: texts and lines drawn plainly, widths from
// the fixed-advance measurer.
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

class InterimVisitor : public PreviewPageVisitor {
public:
    explicit InterimVisitor(QPainter& p) : p_(p) {}
    void text(const PreviewTextItem& t) override
    {
        QFont f(t.FontName);
        f.setPixelSize(std::max(1, int(std::lround(t.FontSize * 20))));
        f.setBold(t.Bold);
        f.setItalic(t.Italic);
        f.setUnderline(t.Underline);
        f.setStrikeOut(t.Strikethrough);
        p_.setFont(f);
        p_.setPen(Qt::black);
        const QString s = t.Text.trimmed();
        const double w = p_.fontMetrics().horizontalAdvance(s);
        double x = t.X;
        if (t.Align == 1)
            x = t.X + t.Width - w;
        else if (t.Align == 2)
            x = t.X + t.Width / 2 - w / 2;
        p_.drawText(QPointF(x, t.Y + p_.fontMetrics().ascent()), s);
    }
    void line(const PreviewLineItem& l) override
    {
        p_.setPen(QPen(Qt::black, 15));
        if (l.Kind == 0)
            p_.drawLine(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2));
        else
            p_.drawRect(QRectF(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2)));
    }

private:
    QPainter& p_;
};

} // namespace

const TextMeasurer& ReportTextMeasurer()
{
    static const FixedAdvanceMeasurer measurer;
    return measurer;
}

void DrawReportPage(QPainter& painter, const PreviewLists& lists, long page, double z)
{
    painter.save();
    const QPaintDevice* d = painter.device();
    painter.scale(z * d->logicalDpiX() / 1440.0, z * d->logicalDpiY() / 1440.0);
    InterimVisitor v(painter);
    ReplayPage(lists, page, v);
    painter.restore();
}
