#include "statusline.h"

#include "core/base/datetext.h"
#include "core/base/twips.h"
#include "wholetexts.h"

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <algorithm>

StatusLineGeometry StatusLineLayout(double w, double h)
{
    StatusLineGeometry g{};
    g.leftX = 30;
    g.leftY = 30;
    g.leftW = 0.75 * w;
    g.leftH = std::max(0.0, h - 60);
    g.rightY = 30;
    g.rightX = g.leftX + g.leftW + 30;
    g.rightW = std::max(0.0, w - g.rightX - h);
    g.rightH = std::max(0.0, h - 60);
    return g;
}

namespace {
QFrame* makePane(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    f->setPalette(p);
    return f;
}
} // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
    left_ = makePane(this, "Frame1");
    right_ = makePane(this, "Frame2");
    text_ = new QLabel(left_);
    text_->setObjectName("lblText");
    date_ = new QLabel(right_);
    date_->setObjectName("lblDate");
    date_->setAlignment(Qt::AlignCenter);
    setMinimumHeight(TwipsToPixels(300));
    resize(TwipsToPixels(6000), TwipsToPixels(330));
    layoutPanes();
    // Windows give the labels their font: the panes follow its size, and the line grows to
    // hold them.
    date_->installEventFilter(this);
    text_->installEventFilter(this);
    SetArrangedByOwner(this);
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == date_ || watched == text_) && event->type() == QEvent::FontChange)
        followFont();
    return QWidget::eventFilter(watched, event);
}

bool StatusLine::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        followFont();
    return QWidget::event(event);
}

void StatusLine::followFont()
{
    int line = 0;
    for (const QLabel* label : {text_, date_})
        line = std::max(line, label->fontMetrics().ascent() + label->fontMetrics().descent());
    const int needed = line + 2 * right_->frameWidth() + 2 * TwipsToPixels(30);
    const int least = std::max(TwipsToPixels(300), needed);
    // A host's fixed height gives way to the font.
    if (maximumHeight() < least)
        setMaximumHeight(least);
    setMinimumHeight(least);
    layoutPanes();
}

QString StatusLine::Stext() const { return text_->text(); }

void StatusLine::setStext(const QString& text) { text_->setText(text); }

void StatusLine::setFtext(bool bold)
{
    QFont f = text_->font();
    f.setBold(bold);
    text_->setFont(f);
}

void StatusLine::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPanes();
}

void StatusLine::layoutPanes()
{
    const StatusLineGeometry g = StatusLineLayout(PixelsToTwips(width()), PixelsToTwips(height()));
    auto px = [](double t) { return TwipsToPixels(t); };
    // Today as the person's locale writes a date, as the date boxes show it.
    date_->setText(ShortDateText(QDate::currentDate()));
    // The date shows whole: its pane takes the room it lacks from the text pane's right (a
    // line too narrow for a date pane keeps none).
    const int frames = 2 * right_->frameWidth();
    const int lacks = g.rightW > 0 ? std::max(0, date_->sizeHint().width() + frames - px(g.rightW)) : 0;
    const int rightX = std::max(0, px(g.rightX) - lacks);
    // A font taller than the panes leave room for takes their insets above and below.
    int top = px(g.rightY);
    int paneHeight = px(g.rightH);
    if (const int taller = date_->fontMetrics().ascent() + date_->fontMetrics().descent() + frames - paneHeight; taller > 0) {
        top = std::max(0, top - (taller + 1) / 2);
        paneHeight = std::min(height() - top, paneHeight + taller);
    }
    left_->setGeometry(px(g.leftX), top, std::max(0, px(g.leftW) - lacks), paneHeight);
    right_->setGeometry(rightX, top, px(g.rightW) + px(g.rightX) - rightX, paneHeight);
    date_->setGeometry(right_->contentsRect());
    text_->setGeometry(px(60), left_->contentsRect().top(), px(g.leftW), left_->contentsRect().height());
}
