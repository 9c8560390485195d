#include "settings.h"

#include "appstate.h"
#include "inifile.h"
#include "twips.h"
#include "values.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <cmath>

namespace {

QString twipsText(int pixels) { return QString::number(std::lround(PixelsToTwips(pixels))); }

// A size read from the grid layout file; false when the text is not a number.
bool readSize(const QString& text, int& pixels)
{
    if (!IsNumeric(text))
        return false;
    pixels = TwipsToPixels(ToDouble(text));
    return true;
}

} // namespace

QString ReadIniString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const std::optional<QString> v = IniFile::load(path).value(section, key);
    return v ? *v : defaultValue;
}

bool WriteIniString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    IniFile ini = IniFile::load(path);
    if (!ini.setValue(section, key, value))
        return false;
    return ini.save(path);
}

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

bool LoadGridLayout(QTableView* grid, const QString& layout, QString* error)
{
    if (!grid)
        return true;
    const QString path = GridIniPath();
    const QString section = QStringLiteral("GridColumn") + layout;
    const IniFile ini = IniFile::load(path);
    auto read = [&](const QString& key, int currentPixels, int& pixels) {
        const QString text = ini.value(section, key).value_or(twipsText(currentPixels));
        if (readSize(text, pixels))
            return true;
        if (error)
            *error = QStringLiteral("Type mismatch");
        return false;
    };
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i) {
        if (grid->isColumnHidden(i))
            continue;
        int px = 0;
        if (!read(QStringLiteral("Column") + QString::number(i), grid->columnWidth(i), px))
            return false;
        grid->setColumnWidth(i, px);
    }
    int px = 0;
    if (!read(QStringLiteral("RowHeight"), grid->verticalHeader()->defaultSectionSize(), px))
        return false;
    grid->verticalHeader()->setDefaultSectionSize(px);
    return true;
}

bool SaveGridLayout(QTableView* grid, const QString& layout)
{
    if (!grid)
        return true;
    const QString path = GridIniPath();
    const QString section = QStringLiteral("GridColumn") + layout;
    IniFile ini = IniFile::load(path);
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i)
        if (!grid->isColumnHidden(i))
            ini.setValue(section, QStringLiteral("Column") + QString::number(i), twipsText(grid->columnWidth(i)));
    ini.setValue(section, QStringLiteral("RowHeight"), twipsText(grid->verticalHeader()->defaultSectionSize()));
    return ini.save(path);
}

void LoadGroupFilter(const QString& listSection, QComboBox* combo)
{
    if (!combo)
        return;
    const IniFile ini = IniFile::load(MainIniPath());
    const long chkGroup = ToLong(ini.value(listSection, QStringLiteral("chkGroup")).value_or(QStringLiteral("0")));
    const QString txtGroup = TrimBlanks(ini.value(listSection, QStringLiteral("txtGroup")).value_or(QString()));
    const QString cmbGroup = ini.value(listSection, QStringLiteral("cmbGroup")).value_or(QString());
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    if (chkGroup != 1 || cmbGroup != QLatin1String("=") || txtGroup.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (TrimBlanks(combo->itemText(i)) == txtGroup) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

QString ReadRegistryString(long /*root*/, const QString& /*keyPath*/, const QString& /*valueName*/)
{
    return QString();
}
