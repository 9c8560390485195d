#pragma once
// Timed wait windows. frmWait: shown modally with period > 0 its fill bar grows once a tick
// (a second) and the window closes itself after period ticks; with period 0 and the bar hidden
// it is a plain "Wait" notice that the opener closes. frmWait2: the "Connecting to QuickBooks"
// notice.
#include <QDialog>
#include <QTime>

class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

class frmWait : public QDialog {
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);

    long period = 0; // seconds for the fill bar to reach the end

    QFrame* barBack; // the grey bar
    QFrame* barFill; // the coloured bar over it
    // The tick is a second; tests shorten it.
    void setTickInterval(int ms) { tickMs_ = ms; }
    int ticks() const { return ticks_; }
    double fillWidthTwips() const { return fillTwips_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void tick();
    QTimer* timer_;
    int tickMs_ = 1000;
    int ticks_ = 0;
    double stepTwips_ = 0;
    double fillTwips_ = 0;
};

class frmWait2 : public QDialog {
    Q_OBJECT
public:
    explicit frmWait2(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtClock; // hidden "00:00"
    QTime loadedAt;      // noted when the window is made

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QTimer* timer_;
};
