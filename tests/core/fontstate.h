#pragma once
// Saves and restores the shared font state (and the locale override) a test changes, with a
// clean main settings file.
#include "core/appstate.h"
#include "core/localeids.h"
#include "core/base/inifile.h"

#include <QFile>
#include <gtest/gtest.h>

class FontState : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(MainIniPath());
        MainFontName.clear();
        MainFontSize = 8;
        MainCharset = 1;
        MainForeColor = 0;
        MainFontBold = MainFontItalic = false;
    }
    void TearDown() override
    {
        SetLocaleIdOverride(0);
        QFile::remove(MainIniPath());
    }
    static void font(const char* key, const QString& value)
    {
        WriteIniString(MainIniPath(), QStringLiteral("Main_Font"), QLatin1String(key), value);
    }
};
