#pragma once
// The settings files of the program folder (main settings "Stocklane.ini", grid layouts
// "InventGr.ini"), the per-user store, grid layouts and the group filter of list windows.
#include <QString>

class QComboBox;
class QTableView;

// The stored value, or the default when the file, section or key is absent; "" on a failure.
// The whole value comes back, however long.
QString ReadIniString(const QString& path, const QString& section, const QString& key, const QString& defaultValue);
// Stores the value, creating the file, section and key as needed and keeping the other lines;
// the file is replaced atomically. False when it could not be written (read-only folder) or
// the text cannot be stored on one line (a line break in the value, "=" in the key, "]" in the
// section); nothing is changed then.
bool WriteIniString(const QString& path, const QString& section, const QString& key, const QString& value);

// The per-user store: application AppTitle of organization "Stocklane", group "Settings".
// The store's file is readable by its owner only.
QString GetSetting(const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& key, const QString& value);

// Column widths (visible columns only) and the row height of a grid, in twips, in section
// "GridColumn" + layout of the grid layout file. Keys Column<i> and RowHeight.
// Load: a stored value that is not a number stops the load with false and its error text in
// *error (for the caller's error box); the sizes set before it stay.
bool LoadGridLayout(QTableView* grid, const QString& layout, QString* error = nullptr);
// Save: false when the file could not be written.
bool SaveGridLayout(QTableView* grid, const QString& layout);

// Selects the saved group of a list in its group combo: the first entry, or when chkGroup is
// 1 and cmbGroup is "=" the first entry whose trimmed text equals the trimmed txtGroup
// (letter case counts) of section listSection of the main settings file.
void LoadGroupFilter(const QString& listSection, QComboBox* combo);

// Roots of the system registry, as their numbers.
constexpr long RegCurrentUser = 0x80000001L;
constexpr long RegLocalMachine = 0x80000002L;
// Linux has no system registry: always empty, the answer for a missing key or value.
QString ReadRegistryString(long root, const QString& keyPath, const QString& valueName);
