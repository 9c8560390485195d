#pragma once
// The per-user settings store of the program: application AppTitle of organization
// "Stocklane", group "Settings". The store's file is readable by its owner only.
// The settings files of the program folder are read with ReadIniString (core/base/inifile.h)
// at MainIniPath() and GridIniPath() (appstate.h).
#include <QString>

QString GetSetting(const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& key, const QString& value);

// Tells the user, once per run, that the settings file cannot be written (a read-only data
// folder or file): one box naming its folder and the system's reason. The program goes on
// with the settings it read; nothing it changes is kept. True when the box was shown now.
bool ReportSettingsNotSaved(const QString& settingsFile);
// Forgets that the box was shown, as a new run would (tests).
void ForgetSettingsNotice();
