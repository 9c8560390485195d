#pragma once
// Dates typed or stored as text: two-digit years, the system's short date, and the
// month/day/two-digit-year texts that settings files keep. Dates cross windows and libraries
// as QDate; these routines are where text becomes a date and back.
// Does not: read times or ISO texts (the data layer reads those itself).
#include <QDate>
#include <QString>

// The year a two-digit year (0 to 99) stands for: the one of the hundred years that end 20
// years after today's year (in 2026: 1947 to 2046). Other years come back unchanged.
int ExpandTwoDigitYear(int year, const QDate& today = QDate::currentDate());

// A date as the program writes it or a person types it, in the user's locale: three numbers
// with any separator ("1/5/26", "01-05-2026", "1.5.26"), the system's order tried first, then
// month/day/year; or a month named in the locale or in English with day and year ("1 Dec 2026",
// "Dec 1, 26", "1. Dezember 2026"), day before year unless the locale's formats put the year
// first or only one of the numbers has more than two digits. Weekday names and the words of
// the locale's own formats are passed over. A year of one or two digits is expanded by
// ExpandTwoDigitYear. A null QDate when the text is no date (blank, "31/31/26", "12a").
QDate ParseDateText(const QString& text, const QDate& today = QDate::currentDate());
// The same for month, day and year only (the form settings files keep).
QDate ParseMdyDateText(const QString& text, const QDate& today = QDate::currentDate());

// The message for a date box whose text ParseDateText cannot read: names the box and quotes
// the text.
QString UnreadableDateMessage(const QString& boxName, const QString& text);

// The separator of the system's short date ("/" when it has none).
QString SystemDateSeparator();
// "mm/dd/yy" with the system's date separator; "" for a null date.
QString MdyDateText(const QDate& date);
// The date as the system's short date with a four-digit year (as a date box shows it); ""
// for a null date.
QString ShortDateText(const QDate& date);
