/*
 * Ties the main window's menu actions, found by object name, to the functions that carry them out,
 * and holds the view rebuild of the upgrade command itself. The other commands live behind the
 * included headers; here they are only connected.
 */
#include "databasecommands.h"

#include "backupcommands.h"
#include "dbselect.h"
#include "newdatabasecommands.h"
#include "core/appstate.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "database/versioncheck.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>

void UpgradeOldDatabase()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing more is said here on failure, but the hourglass set above must still be taken off.
    // Past this point DbConnection can be dereferenced.
    if (!ConnectDatabase()) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    QString failed;
    const bool ok = RebuildUpgradeViews(*DbConnection, DbProviderKind, &failed);
    // Restored before the outcome is looked at, so neither message appears under the hourglass.
    QGuiApplication::restoreOverrideCursor();
    if (ok) {
        MsgBox(QStringLiteral("Successful Database Update"));
        return;
    }
    ShowDbErrors();
    MsgBox(QStringLiteral("Database Update failed at view ") + failed);
}

// Call it once per window: a second call would add second connections, and one click would run
// each command twice.
void InstallDatabaseCommands(QMainWindow* window)
{
    if (!window)
        return;
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuAccess7")))
        QObject::connect(a, &QAction::triggered, window, [] { mnuAccess7_Click(); });
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuSQL7")))
        QObject::connect(a, &QAction::triggered, window, [] { mnuSQL7_Click(); });
    if (auto* a = window->findChild<QAction*>(QStringLiteral("mnuUpgrade")))
        QObject::connect(a, &QAction::triggered, window, [] { UpgradeOldDatabase(); });
    // Entries must be plain functions without arguments or result. Two names may share one, as
    // mnuFileNew and mnuNewAccess250 do.
    const std::pair<const char*, void (*)()> commands[] = {
        {"mnuFileNew", &mnuFileNew_Click},         {"mnuNewAccess250", &mnuFileNew_Click},
        {"mnuNewAccess", &mnuNewAccess_Click},     {"mnuNewSQL", &mnuNewSQL_Click},
        {"mnuFileSaveAs", &mnuFileSaveAs_Click},   {"mnuBackupSQL", &mnuBackupSQL_Click},
        {"mnuRestoreAccess", &mnuRestoreAccess_Click}, {"mnuRestoreSQL", &mnuRestoreSQL_Click},
    };
    for (const auto& [name, command] : commands) {
        if (auto* a = window->findChild<QAction*>(QLatin1String(name))) {
            QObject::connect(a, &QAction::triggered, window, command);
            a->setEnabled(true);
        }
    }
}
