#pragma once
// The group filter of a list window, as its group combo shows it.
#include <QString>

class QComboBox;

// Selects the saved group of a list in its group combo: the first entry, or when chkGroup is
// 1 and cmbGroup is "=" the first entry whose trimmed text equals the trimmed txtGroup
// (letter case counts) of section listSection of the main settings file.
void LoadGroupFilter(const QString& listSection, QComboBox* combo);
