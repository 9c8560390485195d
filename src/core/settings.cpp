/*
 * Reads and writes single values of the per-user INI store, opening it anew for each call, and
 * reports an unwritable settings file to the user once per run. The report is separate from
 * saving: SaveSetting does not call it, so the caller decides when to show it.
 */
#include "settings.h"

#include "appstate.h"
#include "core/base/fileutils.h"
#include "core/base/presenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
bool g_settingsNoticeShown = false;
} // namespace

QString GetSetting(const QString& key, const QString& defaultValue)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
    s.beginGroup(QStringLiteral("Settings"));
    return s.value(key, defaultValue).toString();
}

void SaveSetting(const QString& key, const QString& value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(key, value);
    s.endGroup();
    // Writes the file now, since otherwise the write could wait for the destructor and, on a first
    // save, there would be no file yet to restrict.
    s.sync();
    // The store holds the database passwords: keep it to its owner.
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool ReportSettingsNotSaved(const QString& settingsFile)
{
    if (g_settingsNoticeShown)
        return false;
    // Set before the box opens, so a further call made while it is showing returns false instead
    // of stacking a second box.
    g_settingsNoticeShown = true;
    const QFileInfo fi(settingsFile);
    QString why;
    if (FolderWritable(fi.absolutePath(), &why)) {
        // The folder takes new files: the file itself refuses.
        QFile f(settingsFile);
        // ReadWrite opens the file without emptying it, so the probe keeps the stored settings. If
        // it opens after all, the reason stays empty and the message ends after the folder.
        why = f.open(QIODevice::ReadWrite) ? QString() : f.errorString();
    }
    QString text = QStringLiteral("Settings cannot be saved in the data folder %1").arg(QDir::toNativeSeparators(fi.absolutePath()));
    if (!why.isEmpty())
        text += QStringLiteral(": ") + why;
    text += QStringLiteral(".\n\nThe program goes on with the settings it has read; what changes in them now is not kept (%1).")
                .arg(fi.fileName());
    MsgBox(text, Vb::OKOnly | Vb::Exclamation, AppTitle);
    return true;
}

void ForgetSettingsNotice() { g_settingsNoticeShown = false; }
