/*
 * Sets the size of the screen the offscreen platform gives a test program, and runs one test again
 * in a child process under another size. The size is kept in one static: UseOffscreenScreen stores
 * it, and OffscreenPlatform lets the environment variable override it before writing the
 * platform's settings. RerunOnScreen sets that variable for its child, where OnOtherScreen tells
 * the test that it is the rerun.
 */
#include "offscreenscreen.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// A static inside a function is made at its first use, so a static initialiser in another source
// file can store a size here whatever the order of initialisation.
QSize& asked()
{
    static QSize size;
    return size;
}
} // namespace

QSize ScreenSizeOf(const QByteArray& text)
{
    // "1280x800" gives 1280 by 800; "1280", "1280x" and "axb" give an invalid size, since there
    // must be two parts and both must parse as numbers.
    const QList<QByteArray> parts = text.split('x');
    bool wide = false, high = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
    return wide && high && size.isValid() ? size : QSize();
}

bool UseOffscreenScreen(QSize size)
{
    asked() = size;
    return true;
}

QByteArray OffscreenPlatform(const QString& folder)
{
    if (const QSize size = ScreenSizeOf(qgetenv(OtherScreenVariable)); size.isValid())
        asked() = size;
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

bool OnOtherScreen(QSize size) { return ScreenSizeOf(qgetenv(OtherScreenVariable)) == size; }

RerunOutcome RerunOnScreen(QSize size)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    RerunOutcome outcome;
    if (!test) {
        outcome.output = QStringLiteral("no test is running");
        return outcome;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(OtherScreenVariable), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    if (!child.waitForStarted(-1)) {
        outcome.output = child.errorString();
        return outcome;
    }
    child.waitForFinished(-1);
    outcome.output = QString::fromLocal8Bit(child.readAll());
    // An exit code of 0 is not enough: GoogleTest also returns it when the test was skipped or the
    // filter matched nothing, so the summary must count one passed test.
    outcome.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                     && outcome.output.contains(QLatin1String("[  PASSED  ] 1 test"));
    return outcome;
}
