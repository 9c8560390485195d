/*
 * Loads the settings file once per call and overwrites the shared font variables, passing the
 * numbers and flags through small typed readers that supply a default for each key.
 */
#include "mainfont.h"

#include "appstate.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"

#include <optional>

void ReadMainFontSettings()
{
    const IniFile ini = IniFile::load(MainIniPath());
    const QString section = QStringLiteral("Main_Font");
    auto text = [&](const char* key) { return ini.value(section, QLatin1String(key)); };
    // Numbers as files write them: the font dialog stores "7.8" whatever the locale.
    auto number = [&](const char* key, double def) { return FileNumber(text(key).value_or(QString())).value_or(def); };
    auto whole = [&](const char* key, long def) { return FileWholeNumber(text(key).value_or(QString())).value_or(def); };
    auto boolean = [&](const char* key, bool def) {
        const std::optional<QString> v = text(key);
        if (!v)
            return def;
        const QString t = v->trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Text other than True or False counts as a number, where nonzero means true: "-1" gives
        // true and "0" gives false, while text that is no number gives def.
        const std::optional<double> n = FileNumber(t);
        return n ? *n != 0 : def;
    };
    // The name has no default font: a missing key leaves it empty.
    MainFontName = text("FontName").value_or(QString());
    MainFontSize = float(number("FontSize", 8));
    MainCharset = whole("FontCharset", 1);
    MainForeColor = whole("ForeColor", 0);
    MainFontBold = boolean("FontBold", false);
    MainFontItalic = boolean("FontItalic", false);
}
