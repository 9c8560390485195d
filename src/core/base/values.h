#pragma once
// Value guards, number conversions, SQL quoting and text helpers. Field values are QVariants: an invalid QVariant is Empty (never set), a valid one
// that isNull() is a database Null. None of these routines throws; a failed conversion gives
// its neutral value. Numbers in texts are read with the user's locale (QLocale()).
#include <QString>
#include <QVariant>
#include <optional>

class QFontMetrics;
class QLocale;

// --- Value guards (the result keeps the value's own kind unless the neutral value is returned)

// "" for Empty, Null or a text blank after trimming spaces; else the value itself, untrimmed.
QVariant NzText(const QVariant& v);
// "0" (text) for Null or blank (Empty counts as blank); else the value itself.
QVariant NzZero(const QVariant& v);
// 0 (number) for Empty or Null; else the value itself (a blank text stays blank).
QVariant NzAmount(const QVariant& v);
// "" for Empty or Null; else the value itself (a blank text stays blank).
QVariant NzDateText(const QVariant& v);

// --- Texts and numbers

// Whether the value is of a number kind (integers and floating point, not Booleans or texts).
bool IsNumberKind(const QVariant& v);

// The plain text of a value: "" for Empty and Null, "True"/"False" for Booleans, numbers with
// the locale's decimal sign and no grouping, dates in the locale's short form (with the time
// when it is not midnight).
QString VariantText(const QVariant& v);
// Trims spaces only (tabs and other blanks stay).
QString TrimBlanks(const QString& s);
// Whether a text is empty or white space of any kind (spaces, tabs, line breaks, ideographic
// spaces ...), without making a trimmed copy.
bool IsAllWhiteSpace(QStringView s);
// Whether the value counts as a number in the locale: numeric kinds and Booleans; texts in the
// form the locale writes (LocaleNumberForm): an optional sign, digits (the locale's or ASCII)
// with the locale's group sign only between groups of its sizes ("1.500" under de_DE, "1,500"
// under en_US, "1,00,000" under en_IN), an optional decimal part after the locale's decimal
// sign, an optional exponent, blanks round. "1.5" and "12.50" are no numbers under de_DE, nor
// "1,5" under en_US.
bool IsNumeric(const QVariant& v, const QLocale& locale);
bool IsNumeric(const QVariant& v);
// Reads a text the way a number is read up to its first character that cannot continue it,
// with "." as the decimal sign; blanks inside are skipped. "" and "abc" give 0.
double ValText(const QString& text);
// 0 for Null and for a value that is not numeric in the user's locale; else the number its
// text gives read with "." as decimal sign ("1.5" -> 1.5 everywhere; "1,5" -> 1 where "," is
// the decimal sign). A value of a numeric kind gives its own number. Numeric here is the looser
// old reading, the locale's group sign dropped between any two digits, so that "3.75" counts
// under de_DE too.
double ValDouble(const QVariant& v);
// The value as a whole number (halves to the even neighbour) when numeric in the user's
// locale, else 0 (Empty, Null, "12abc" and out-of-range values included). True gives 1,
// as our Yes/No columns store it.
long ToLong(const QVariant& v);
// The value as a number when numeric in the user's locale (its own decimal sign and
// grouping), else 0.
double ToDouble(const QVariant& v);
// A number typed or shown as text, on IsNumeric's rules (a form the user's locale writes),
// telling "not a number" (nullopt: "", "12a", "9.90" under de_DE) from 0. Reads back exactly
// what FormatNumber writes ("1,250.00", "1.250,00", "-12.5").
std::optional<double> ParseNumber(const QString& text);
std::optional<double> ParseNumber(const QString& text, const QLocale& locale);
// A number in the plain form that files and the program's stored texts use, whatever the
// locale: "." decimal, no group sign, ASCII digits ("-12.5", "+2", "1e3", ".5", "5."; blanks
// round). Where a locale's form is wanted, ParseNumber; the form itself, LocaleNumberForm::of.
std::optional<double> ParsePlainNumber(QStringView text);
// What to tell a person whose text the locale does not read as a number, so that the refusal
// names the form it takes: "type it as 9,90" for "9.90" under de_DE (the number the text gives
// in the other common form, point or comma decimal, blanks or apostrophes as group signs,
// written as the locale takes it, without group signs, with the decimals typed); "type
// numbers as 1234,56" for digits and signs that no form reads as one number ("1.5.2", "1,500"
// under de_CH); empty for a text that holds letters ("12a"), which is no number in any form.
QString NumberFormAdvice(const QString& text, const QLocale& locale);
QString NumberFormAdvice(const QString& text);
// The advice as a sentence of its own ("Type it as 9,90."); empty where there is none.
QString NumberFormSentence(const QString& text);
// A number box's refusal, told as a date box's is: `Sales Price: "9.90" cannot be read as a
// number. Type it as 9,90.` (without the box's name when it is empty).
QString UnreadableNumberMessage(const QString& boxName, const QString& text);

// "" for Empty or Null; else the value's text with every apostrophe doubled. Only the
// apostrophe is touched: the result is meant to stand between apostrophes in SQL.
QString SqlQuote(const QVariant& v);
// Every double quote doubled; "" for Empty or Null.
QString DoubleQuotes(const QVariant& v);
// The text up to its first NUL character (the whole text when it holds none).
QString CutAtNul(const QString& text);
// A numeric text with its last "," turned into "."; "0" for a text that is not numeric.
QString CommaToPoint(const QString& text);
// " at " + from + "->" + to.
QString TransferRouteText(const QString& from, const QString& to);
// Takes from the front of text the part that fits width on a surface with these metrics,
// broken after the last space, comma or semicolon that fits (at a character when there is
// none, and at least one character), removes it from text and returns it.
QString TakeFittingText(QString& text, const QFontMetrics& metrics, int width);

// The text up to its first NUL character (CutAtNul).
QString TrimNul(const QString& text);
// Returns text unchanged (apostrophes are quoted by SqlQuote where SQL is built).
QString ScanApostrophes(const QString& text);

// --- System services

// 1 left, 2 right, 3 middle: true while that button is held; false for any other number.
bool IsMouseButtonDown(int button);
// The "mailto:" link of OpenMailClient: the prefix added unless present (any letter case),
// then "?subject=" S and "body=" B after "?" or "&". Subject and body are not escaped.
QString MailtoLink(const QString& address, const QString& subject, const QString& body);
// Opens the system's mail program on a new message; a failure is ignored.
void OpenMailClient(const QString& address, const QString& subject, const QString& body);
