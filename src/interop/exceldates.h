#pragma once
// Numbers in Excel workbooks: which number formats show a number as a date or time (or as a
// Boolean), and the date and time a serial number stands for.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// True for the built-in date and time formats 14 to 22 and 45 to 47, for the built-in ones whose
// code depends on the locale (East Asian and Thai dates and times: 27 to 36, 50 to 58, 71 to
// 81; 59 to 62 and 67 to 70 are Thai numbers) when the workbook states no code of its own for
// them, and for a format code with d, m, y, h or s (any letter case) outside quoted text,
// brackets ("[Red]", "[$-409]", "[h]") and characters escaped by "\", "_" or "*".
bool IsDateNumberFormat(int numFmtId, const QString& formatCode);
bool IsDateFormatCode(const QString& formatCode);

// The date and time of a serial number, to the second: days since 1899-12-30 (1900 system;
// serials below 60 one day later, as Excel counts the 29th of February 1900 that never was)
// or since 1904-01-01 (date1904). nullopt outside the years 1 to 9999, for a serial that is no
// number, and for one of that 29th of February (from 60 to below 61 in the 1900 system).
std::optional<QDateTime> ExcelSerialDateTime(double serial, bool date1904);

// The date and time of an ISO 8601 text as a cell of type "d" holds it: a date ("2021-02-28"),
// a time of day ("23:44:51", "23:44", "T23:44:51"), or both ("2021-02-28T23:44:51", or with a
// blank for the "T"); seconds with a fraction ("51.894") to the nearest second, as serials are
// read; a zone ("Z", "+01:00", "-0500", "+01") after a time left aside, its date and time read as
// written. A time alone is that time of the first day of the date system, 1899-12-30 or
// 1904-01-01 (as Excel reads it). nullopt for a text no form fits, or a date or time that does
// not exist ("2021-02-30", "24:00:00").
std::optional<QDateTime> ExcelIsoDateTime(QStringView text, bool date1904);

// The days an ISO 8601 duration stands for, as a cell of type "d" holds one that Excel saved in
// Strict Open XML ("PT24H0M0.000S" is 1, "PT1H30M0.000S" 0.0625): days, hours, minutes and seconds
// ("P1DT2H", "PT36.5H", "PT0.5S"), a fraction in any of them, a leading "-" for a negative one.
// nullopt for a text no duration of fixed length fits: none of the parts ("P", "PT"), years,
// months or weeks ("P1Y"), anything but digits in a part ("PTxH").
std::optional<double> ExcelIsoDuration(QStringView text);

// What a number cell is, by its number format.
enum class NumberKind { Number, Date, Boolean };
// Date for the date formats above; Boolean for "TRUE";"TRUE";"FALSE", the format LibreOffice
// gives Boolean cells and the results of comparisons (it writes them as the numbers 1 and 0).
NumberKind NumberKindOf(int numFmtId, const QString& formatCode);
// A number cell's value: the number, its date and time (a serial outside the years 1 to 9999 or
// of the 29th of February 1900 stays a number) or its Boolean (anything but 0 is true).
QVariant NumberCellValue(double number, NumberKind kind, bool date1904);
