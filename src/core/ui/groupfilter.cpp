/*
 * Puts a list's group combo back to its saved choice by reading three settings, falling back to
 * the first entry and then searching the entries by text.
 */
#include "groupfilter.h"

#include "core/appstate.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"
#include "core/base/values.h"

#include <QComboBox>

void LoadGroupFilter(const QString& listSection, QComboBox* combo)
{
    if (!combo)
        return;
    const IniFile ini = IniFile::load(MainIniPath());
    // Text that gives no whole number counts as 0, which leaves the first entry selected.
    const long chkGroup = FileWholeNumber(ini.value(listSection, QStringLiteral("chkGroup")).value_or(QString())).value_or(0);
    const QString txtGroup = TrimBlanks(ini.value(listSection, QStringLiteral("txtGroup")).value_or(QString()));
    const QString cmbGroup = ini.value(listSection, QStringLiteral("cmbGroup")).value_or(QString());
    // Done before the checks, so that an early return or a group no longer listed doesn't leave an
    // older selection standing.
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
