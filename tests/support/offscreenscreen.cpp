#include "offscreenscreen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QSize& asked()
{
    static QSize size;
    return size;
}
} // namespace

bool UseOffscreenScreen(QSize size)
{
    asked() = size;
    return true;
}

QByteArray OffscreenPlatform(const QString& folder)
{
    if (!asked().isValid())
        return "offscreen";
    // The platform's other settings as it has them by default (frames round the windows).
    const QJsonObject screen{{"name", ""},         {"x", 0},          {"y", 0},
                             {"width", asked().width()}, {"height", asked().height()},
                             {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
    const QJsonObject config{{"synchronousWindowSystemEvents", false},
                             {"windowFrameMargins", true},
                             {"screens", QJsonArray{screen}}};
    const QString path = folder + QStringLiteral("/offscreen-screen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return "offscreen:configfile=" + path.toUtf8();
}
