#pragma once
// What the stock windows' tests do as a user does: type into a header box or an editable combo
// and leave it; and the openers registry's answers recorded per kind.
#include "core/ui/openers.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Leaves a control: one that holds the focus (the number box after loading) really loses it,
// another gets the focus-out event.
inline void LeaveControl(QWidget* w)
{
    if (w->hasFocus()) {
        w->clearFocus();
        return;
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Types into a header box (over its text) and leaves it.
inline void TypeInto(QWidget* box, const QString& text)
{
    auto* e = qobject_cast<QLineEdit*>(box);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, text);
    LeaveControl(e);
}

inline void TypeIntoCombo(QComboBox* combo, const QString& text)
{
    combo->setEditText(text);
    LeaveControl(combo);
}

// The requests the registry got for the kinds recorded, in order.
class OpenerRecorder {
public:
    // Records the requests of a kind; answers saved with key (0: not saved), after also.
    void record(OpenerKind kind, long key = 0, std::function<void(const OpenRequest&)> also = {})
    {
        SetOpener(kind, [this, key, also](const OpenRequest& r) {
            requests << r;
            if (also)
                also(r);
            OpenResult result;
            result.saved = key > 0;
            result.key = key;
            return result;
        });
    }

    QList<OpenRequest> requests;
};
