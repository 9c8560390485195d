#include "windowplacement.h"

#include "core/base/filenumber.h"
#include "core/base/twips.h"
#include "core/settings.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/wholetexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString MaximisedState = QStringLiteral("2");
const QString NormalState = QStringLiteral("0");

const char* const RestoredTwips = "placementRestoredTwips";

std::optional<double> storedTwips(const QString& key)
{
    return FileNumber(GetSetting(key));
}

// Writes pixels as twips, keeping the value the window was placed from (stored or fallback)
// while it still gives the same pixels.
void storeTwips(const QWidget* window, const QString& key, int pixels)
{
    const QVariant restored = window->property(RestoredTwips).toMap().value(key);
    const double twips =
        restored.isValid() && TwipsToPixels(restored.toDouble()) == pixels ? restored.toDouble() : PixelsToTwips(pixels);
    SaveSetting(key, QString::number(std::lround(twips)));
}

bool keepsSize(const PlacementKeys& keys) { return !keys.width.isEmpty() && !keys.height.isEmpty(); }

int overlapArea(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : both.width() * both.height();
}

// The screen of a window's frame: the one holding most of it, else the primary (the first).
const QRect& screenOf(const QRect& outer, const QList<QRect>& screens)
{
    const QRect* home = &screens.first();
    int best = 0;
    for (const QRect& s : screens)
        if (const int area = overlapArea(outer, s); area > best) {
            best = area;
            home = &s;
        }
    return *home;
}

} // namespace

QRect PlaceOnScreens(const QRect& stored, const QMargins& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return stored;
    const QRect outer = stored.marginsAdded(frame);
    const QRect& s = screenOf(outer, screens);
    const int titleHeight = std::max(1, frame.top());
    const QSize size(std::max(1, std::min(stored.width(), s.width() - frame.left() - frame.right())),
                     std::max(1, std::min(stored.height(), s.height() - frame.top() - frame.bottom())));
    const bool shrunk = size != stored.size();
    QRegion uncovered(QRect(outer.left(), outer.top(), size.width() + frame.left() + frame.right(), titleHeight));
    for (const QRect& r : screens)
        uncovered -= r;
    if (!shrunk && uncovered.isEmpty())
        return stored;
    // Moved onto its screen: all of the title bar, and all of a window that had to shrink.
    const QSize outerSize = size.grownBy(frame);
    const int left = std::clamp(outer.left(), s.left(), s.left() + s.width() - outerSize.width());
    const int top = std::clamp(outer.top(), s.top(), s.top() + s.height() - (shrunk ? outerSize.height() : titleHeight));
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

QRect WhollyOnScreen(const QWidget* window, const QRect& inner)
{
    QMargins frame = FrameMargins(window);
    if (frame.isNull())
        frame = EstimatedFrame();
    const QList<QRect> screens = AvailableScreenAreas();
    if (screens.isEmpty())
        return inner;
    const QRect outer = inner.marginsAdded(frame);
    const QRect& s = screenOf(outer, screens);
    const QSize size(std::max(1, std::min(inner.width(), s.width() - frame.left() - frame.right())),
                     std::max(1, std::min(inner.height(), s.height() - frame.top() - frame.bottom())));
    const QSize outerSize = size.grownBy(frame);
    const int left = std::clamp(outer.left(), s.left(), s.left() + s.width() - outerSize.width());
    const int top = std::clamp(outer.top(), s.top(), s.top() + s.height() - outerSize.height());
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

QSize RoomOnScreen(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return QSize();
    QMargins frame = FrameMargins(window);
    if (frame.isNull())
        frame = EstimatedFrame();
    const QRect free = screen->availableGeometry();
    return QSize(std::max(1, free.width() - frame.left() - frame.right()), std::max(1, free.height() - frame.top() - frame.bottom()));
}

QMargins FrameMargins(const QWidget* window)
{
    // Asked of the window system each time: the widget's own frame geometry keeps the margins
    // it read at its last move or resize, which may have come before the window manager framed
    // it (a window that does not move again keeps no frame at all).
    const QWindow* handle = window->isWindow() ? window->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

QRect OuterFrame(const QWidget* window)
{
    return window->geometry().marginsAdded(FrameMargins(window));
}

QMargins EstimatedFrame()
{
    QList<const QWidget*> shown;
    if (MainForm)
        shown << MainForm;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != MainForm)
            shown << w;
    for (const QWidget* w : shown) {
        const Qt::WindowType type = w->windowType();
        if (!w->isVisible() || (type != Qt::Window && type != Qt::Dialog) || !w->windowHandle()
            || !w->windowHandle()->isExposed())
            continue;
        const QMargins m = FrameMargins(w);
        // A window on screen has the frame its platform gives (none offscreen); a frame beyond
        // these bounds is no window manager's title bar and border.
        if (m.top() >= 0 && m.top() < 100 && m.left() >= 0 && m.left() < 40 && m.right() >= 0 && m.bottom() >= 0)
            return m;
    }
    return QMargins(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            screens << s->availableGeometry();
    return screens;
}

void RestoreWindowPlacement(QWidget* window, const PlacementKeys& keys, const QRectF& fallback)
{
    QVariantMap placedFrom;
    auto pixels = [&](const QString& suffix, double fallbackTwips) {
        const std::optional<double> twips = storedTwips(keys.name + suffix);
        const double value = twips ? *twips : fallbackTwips;
        placedFrom.insert(keys.name + suffix, value);
        return TwipsToPixels(value);
    };
    QRect inner(window->geometry().topLeft(), window->size());
    if (keys.position)
        inner.moveTopLeft(QPoint(pixels(QStringLiteral("Left"), fallback.left()), pixels(QStringLiteral("Top"), fallback.top())));
    bool storedSize = false;
    if (keepsSize(keys)) {
        storedSize = storedTwips(keys.name + keys.width) && storedTwips(keys.name + keys.height);
        inner.setSize(QSize(std::max(1, pixels(keys.width, fallback.width())),
                            std::max(1, pixels(keys.height, fallback.height()))));
    }
    window->setProperty(RestoredTwips, placedFrom);
    inner = PlaceOnScreens(inner, EstimatedFrame(), AvailableScreenAreas());
    // The inner area set at once: a resize soon after the window shows keeps its place.
    window->setGeometry(inner);
    if (storedSize)
        KeepWindowSize(window);
    if (keepsSize(keys) && GetSetting(keys.name + QStringLiteral("WindowState")) == MaximisedState) {
        // Made at its normal placement first, so that the window system has one to go back to.
        window->winId();
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
}

void SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys)
{
    if (window->isMinimized())
        return;
    const bool maximised = window->isMaximized();
    QRect inner = window->geometry();
    if (maximised && window->normalGeometry().isValid())
        inner = window->normalGeometry();
    if (keys.position) {
        storeTwips(window, keys.name + QStringLiteral("Left"), inner.left());
        storeTwips(window, keys.name + QStringLiteral("Top"), inner.top());
    }
    if (keepsSize(keys)) {
        storeTwips(window, keys.name + keys.width, inner.width());
        storeTwips(window, keys.name + keys.height, inner.height());
        SaveSetting(keys.name + QStringLiteral("WindowState"), maximised ? MaximisedState : NormalState);
    }
}

QWidget* OwnerWindow()
{
    auto usable = [](QWidget* w) -> QWidget* {
        if (!w)
            return nullptr;
        w = w->window();
        // A floating list or a calendar speaks for the window that opened it.
        while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::Tool || w->windowType() == Qt::ToolTip)
               && w->parentWidget())
            w = w->parentWidget()->window();
        return w && w->isVisible() && !w->isMinimized() ? w : nullptr;
    };
    if (QWidget* w = usable(QApplication::activeModalWidget()))
        return w;
    if (QWidget* w = usable(QApplication::activeWindow()))
        return w;
    return usable(MainForm);
}

void CentreOnWindow(QWidget* window, const QWidget* owner)
{
    const QMargins frame = EstimatedFrame();
    const QList<QRect> screens = AvailableScreenAreas();
    QRect area;
    if (owner)
        area = OuterFrame(owner);
    else if (!screens.isEmpty())
        area = screens.first();
    const QSize outer = window->size().grownBy(frame);
    QRect inner(QPoint(0, 0), window->size());
    inner.moveTopLeft(area.center() - QPoint(outer.width() / 2, outer.height() / 2)
                      + QPoint(frame.left(), frame.top()));
    window->setGeometry(PlaceOnScreens(inner, frame, screens));
}
