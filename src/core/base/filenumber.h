#pragma once
// A number as a file or a stored text holds it: the plain form that files write ("12.5", "-3",
// "+2", "1e3", ".5", "5."; blanks round it allowed) whatever the locale, else the form the
// person's locale writes (ParseNumber's rule: "12,5" and "1.500,25" under German, "1,500.25"
// under English). The plain form wins where both read: "1.500" is 1.5 in a file under every
// locale, for that is how the program and other programs write numbers into files.
// Does not: read typed text (ParseNumber reads what a person types), take "inf" or "nan", or
// give 0 for a text that is no number: the reader tells it or keeps its default.
#include <QString>
#include <QVariant>
#include <optional>

class QLocale;

// The number of a text from a file or the database; nullopt for a blank text and for one that
// is a number in neither form.
std::optional<double> FileNumber(const QString& text);
std::optional<double> FileNumber(const QString& text, const QLocale& locale);

// The number of a stored value: a value of a number kind is its own number, a Boolean 1 or 0, a
// text as above; nullopt for Empty, Null, dates and other kinds.
std::optional<double> FileNumber(const QVariant& value);

// The same read as a whole number, halves to the even neighbour as ToLong rounds; nullopt also
// when it is beyond a long.
std::optional<long> FileWholeNumber(const QVariant& value);
