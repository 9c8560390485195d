/*
 * Keeps one shared event filter and moves it from text box to text box. HookTextBox installs it,
 * TextBoxWndProc sees the events before the box does, and UnhookTextBox removes it and resets the
 * state.
 */
#include "apitextbox.h"

#include "frmnewproperties.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

class TextBoxHook : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override { return TextBoxWndProc(watched, event); }
};

TextBoxHook& hook()
{
    static TextBoxHook h;
    return h;
}

// Goes null by itself when the box is destroyed, so a later unhook touches no dead widget;
// g_isHooked still tells that a hook was set.
QPointer<QWidget> g_hooked;
bool g_isHooked = false;
bool g_swallowContextMenu = false;

} // namespace

void HookTextBox(QWidget* textBox)
{
    if (g_isHooked)
        UnhookTextBox(g_hooked);
    if (!textBox)
        return;
    textBox->installEventFilter(&hook());
    g_hooked = textBox;
    g_isHooked = true;
    g_swallowContextMenu = false;
}

long UnhookTextBox(QWidget*)
{
    if (!g_isHooked)
        return 0;
    if (g_hooked)
        g_hooked->removeEventFilter(&hook());
    g_hooked = nullptr;
    g_isHooked = false;
    g_swallowContextMenu = false;
    return 1;
}

bool TextBoxWndProc(QObject* textBox, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Set before the menu opens, since DoSomething returns only when the menu has closed.
        g_swallowContextMenu = true;
        auto* box = qobject_cast<QWidget*>(textBox);
        if (auto* designer = box ? qobject_cast<frmNewProperties*>(box->window()) : nullptr)
            designer->DoSomething();
        return true;
    }
    if (event->type() == QEvent::ContextMenu && g_swallowContextMenu) {
        g_swallowContextMenu = false;
        return true;
    }
    return false;
}
