#pragma once
// Drives a modal window from the event loop it runs: the action runs once the window is up
// (queued before exec(); never a sleep).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace whenmodal_detail {
// Queues action on the window find() gives once the loop runs, failing when it is no Window.
template <class Window>
void runOn(QWidget* (*find)(), std::function<void(Window*)> action, const char* missing)
{
    QTimer::singleShot(0, [find, action, missing] {
        auto* w = qobject_cast<Window*>(find());
        ASSERT_NE(w, nullptr) << missing << Window::staticMetaObject.className();
        action(w);
    });
}
} // namespace whenmodal_detail

// Runs action on the active modal window.
inline void WhenModal(std::function<void(QWidget*)> action)
{
    whenmodal_detail::runOn<QWidget>(&QApplication::activeModalWidget, std::move(action), "no modal window is up: ");
}

// Runs action on the active modal window as a Window (a QObject subclass); fails when it is another kind.
template <class Window>
void WhenModalIs(std::function<void(Window*)> action)
{
    whenmodal_detail::runOn<Window>(&QApplication::activeModalWidget, std::move(action), "the modal window is not a ");
}

// Runs action on the active popup window as a Window.
template <class Window>
void WhenPopupIs(std::function<void(Window*)> action)
{
    whenmodal_detail::runOn<Window>(&QApplication::activePopupWidget, std::move(action), "the popup is not a ");
}
