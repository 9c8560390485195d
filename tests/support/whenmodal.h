#pragma once
// Drives a modal window from the event loop it runs: the action runs once the window is up
// (queued before exec(); never a sleep).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs action on the active modal window.
inline void WhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << "no modal window is up";
        action(w);
    });
}

// Runs action on the active modal window as a Window (a QObject subclass); fails when it is another kind.
template <class Window>
void WhenModalIs(std::function<void(Window*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr) << "the modal window is not a " << Window::staticMetaObject.className();
        action(w);
    });
}

// Runs action on the active popup window as a Window.
template <class Window>
void WhenPopupIs(std::function<void(Window*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* w = qobject_cast<Window*>(QApplication::activePopupWidget());
        ASSERT_NE(w, nullptr) << "the popup is not a " << Window::staticMetaObject.className();
        action(w);
    });
}
