#include "settings.h"

#include "appstate.h"

#include <QFile>
#include <QSettings>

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
    s.sync();
    // The store holds the database passwords: keep it to its owner.
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
