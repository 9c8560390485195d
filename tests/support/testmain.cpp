// Test main: a QApplication (offscreen when there is no display or when asked, on the screen the
// program asked for) named by the program title as Main names it, a fresh program folder and
// per-user store in a temporary folder, and the recording presenter. Tests of the company schema
// install the schema catalogue themselves (SchemaTest, LookupDbTest): this main is below the
// database layer.
#include "offscreenscreen.h"
#include "recordingpresenter.h"
#include "core/base/version.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
RecordingPresenter* g_presenter = nullptr;

int defaultAnswer(int style)
{
    const int buttons = style & 7;
    const int def = (style & 768) / 256; // 0, 1, 2
    static const int sets[6][3] = {{Vb::OK, Vb::OK, Vb::OK},       {Vb::OK, Vb::Cancel, Vb::Cancel},
                                   {Vb::Abort, Vb::Retry, Vb::Ignore}, {Vb::Yes, Vb::No, Vb::Cancel},
                                   {Vb::Yes, Vb::No, Vb::No},     {Vb::Retry, Vb::Cancel, Vb::Cancel}};
    return sets[buttons <= 5 ? buttons : 0][def];
}
} // namespace

int RecordingPresenter::messageBox(const QString& prompt, int style, const QString& title, int helpContext)
{
    shown.append({prompt, style, title, helpContext});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultAnswer(style);
}

RecordingPresenter& TestPresenter() { return *g_presenter; }

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen"
        || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform(home.path()));
    qputenv("STOCKLANE_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(DefaultAppTitle));
    RecordingPresenter presenter;
    g_presenter = &presenter;
    SetPresenter(&presenter);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    SetPresenter(nullptr);
    return rc;
}
