/*
 * Implements two wait windows without a close button, laid out in twips. frmWait works out its
 * step when shown, and each timer tick adds that step to the fill until the bar is full and
 * accept() closes the window. frmWait2 is a still notice that has no closing of its own, so its
 * opener must end it. Both run their timers only while shown.
 */
#include "frmwait.h"

#include "core/base/twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

namespace {
// In twips; the window adds the margins on both sides, so it is 240 * 2 + 4200 = 4680 wide and 360
// * 2 + 300 = 1020 high.
constexpr double BarLeft = 240, BarTop = 360, BarWidth = 4200, BarHeight = 300;

Qt::WindowFlags noControlBox() { return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; }
} // namespace

frmWait::frmWait(QWidget* parent) : QDialog(parent, noControlBox())
{
    setObjectName("frmWait");
    setWindowTitle("Wait");
    setFixedSize(TwipsToPixels(BarLeft * 2 + BarWidth), TwipsToPixels(BarTop * 2 + BarHeight));
    barBack = new QFrame(this);
    barBack->setObjectName("barBack");
    barBack->setAutoFillBackground(true);
    barBack->setStyleSheet("background: #c0c0c0;");
    barBack->setGeometry(TwipsToPixels(BarLeft), TwipsToPixels(BarTop), TwipsToPixels(BarWidth),
                         TwipsToPixels(BarHeight));
    // Made after barBack, so it is stacked above it and covers it as it widens.
    barFill = new QFrame(this);
    barFill->setObjectName("barFill");
    barFill->setStyleSheet("background: #000080;");
    barFill->setGeometry(barBack->x(), barBack->y(), 0, barBack->height());
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &frmWait::tick);
}

// Starts every showing from an empty bar, so one window can be used again. period and the tick
// interval must be set before this, as they are read here.
void frmWait::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ticks_ = 0;
    fillTwips_ = 0;
    barFill->resize(0, barBack->height());
    // A period of 10 gives steps of 420 twips, and the tenth reaches 4200. With a step of 0 the
    // timer stays off and the window waits for its opener.
    stepTwips_ = period > 0 ? std::round(BarWidth / double(period)) : 0;
    if (stepTwips_ > 0)
        timer_->start(tickMs_);
}

void frmWait::hideEvent(QHideEvent* e)
{
    // Also covers a window hidden before the bar is full, which would otherwise go on ticking
    // unseen.
    timer_->stop();
    QDialog::hideEvent(e);
}

void frmWait::tick()
{
    ++ticks_;
    fillTwips_ += stepTwips_;
    // Rounded steps can overshoot: a period of 9 gives 467, and nine of them make 4203, cut here
    // to 4200.
    barFill->resize(TwipsToPixels(std::min(fillTwips_, BarWidth)), barBack->height());
    if (fillTwips_ >= BarWidth) {
        timer_->stop();
        fillTwips_ = 0;
        barFill->resize(0, barBack->height());
        // ticks_ is not cleared with the fill, so the count can still be read after the close,
        // until the next showing.
        accept();
    }
}

frmWait2::frmWait2(QWidget* parent) : QDialog(parent, noControlBox())
{
    setObjectName("frmWait2");
    setWindowTitle("Wait");
    setFixedSize(TwipsToPixels(4680), TwipsToPixels(1200));
    Label1 = new QLabel("Connecting to QuickBooks", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, TwipsToPixels(360), width(), TwipsToPixels(300));
    txtClock = new QLineEdit("00:00", this);
    txtClock->setObjectName("txtClock");
    // Centred in the window: 1980 + 720 / 2 is 2340, half of 4680.
    txtClock->setGeometry(TwipsToPixels(1980), TwipsToPixels(720), TwipsToPixels(720), TwipsToPixels(285));
    txtClock->hide();
    timer_ = new QTimer(this);
    timer_->setInterval(10); // ticks without effect, as it always has
    loadedAt = QTime::currentTime();
}

void frmWait2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    timer_->start();
}

void frmWait2::hideEvent(QHideEvent* e)
{
    timer_->stop();
    QDialog::hideEvent(e);
}
