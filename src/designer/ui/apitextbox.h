#pragma once
// The right-click hook of the designer's data fields: while a field's text box is hooked, a
// right button press on it opens the designer's Data Field menu (DoSomething of the designer
// window that holds the box) and reaches the box no further, nor does the context-menu event
// that follows it; every other event goes on to the box as usual. At most one box is hooked.
// Does not: hook anything but a widget inside a designer window (elsewhere the press is only
// swallowed).
class QEvent;
class QObject;
class QWidget;

// Hooks the box (a box hooked before is unhooked first).
void HookTextBox(QWidget* textBox);
// Removes the hook: non-zero when one was removed, 0 (changing nothing) when none was set.
long UnhookTextBox(QWidget* textBox);
// The hook's handling of one event of the hooked box: true when it was taken (not passed on).
bool TextBoxWndProc(QObject* textBox, QEvent* event);
