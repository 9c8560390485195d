#include "statusline.h"

#include "core/base/twips.h"

#include <QDate>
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
    text_->setGeometry(px(60), px(20), px(g.leftW), px(std::max(0.0, g.leftH - 40)));
    date_->setText(QDate::currentDate().toString("MM/dd/yy"));
    // The date shows whole: its pane takes the room it lacks from the text pane's right.
    const int lacks = std::max(0, date_->sizeHint().width() + 2 * right_->frameWidth() - px(g.rightW));
    const int rightX = std::max(0, px(g.rightX) - lacks);
    left_->setGeometry(px(g.leftX), px(g.leftY), std::max(0, px(g.leftW) - lacks), px(g.leftH));
    right_->setGeometry(rightX, px(g.rightY), px(g.rightW) + px(g.rightX) - rightX, px(g.rightH));
    date_->setGeometry(0, px(20), right_->width(), px(std::max(0.0, g.rightH - 40)));
}
