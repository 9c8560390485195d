#pragma once
// The per-user settings store of the program: application AppTitle of organization
// "Stocklane", group "Settings". The store's file is readable by its owner only.
// The settings files of the program folder are read with ReadIniString (core/base/inifile.h)
// at MainIniPath() and GridIniPath() (appstate.h).
#include <QString>

QString GetSetting(const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& key, const QString& value);
