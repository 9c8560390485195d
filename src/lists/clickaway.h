#pragma once
// The click-away check of the pickers: armed while the picker waits for the user (where it
// starts its timer), disarmed by selection and closing, and by a left mouse press outside the
// picker's frame or the picker losing activation. Being disarmed has no other effect: the
// picker stays open.
// Does not: watch the mouse itself (the picker window feeds it the events it sees).
#include <QPoint>
#include <QRect>

class ClickAwayCheck {
public:
    void start() { armed_ = true; }
    void stop() { armed_ = false; }
    bool armed() const { return armed_; }

    // A left-button press at a global position: outside the window's frame it disarms.
    void leftButtonPressed(const QPoint& globalPos, const QRect& frame)
    {
        if (armed_ && !frame.contains(globalPos))
            armed_ = false;
    }
    // The window lost activation.
    void deactivated() { armed_ = false; }

private:
    bool armed_ = false;
};
