#pragma once
// The number form of an imported column. Files write a number's decimal sign as a point (the
// plain form the program and most programs write, "12.5", and "1,250.50" or "1'250.50" with
// group signs) or as a comma ("12,5", "1.250,50", "1 250,50"). A column's texts that only one
// of the two reads tell its form; a text both read as different numbers ("1.500": 1.5 or 1500)
// takes the form its column has, for no text of a file is read as another number than the one
// meant. The texts are then read in the forms this computer takes: the plain form, and the
// user's locale's (ParseNumber), each only where its decimal sign is the column's.
// Does not: read what a person typed (TransferValue reads it in the locale's form first), or
// choose for a column that nothing decides: its texts that read as two numbers are refused
// (the import window asks first).
#include <QLocale>
#include <QString>
#include <optional>

enum class NumberForm {
    Own,       // nothing tells: each text by itself; one that reads as two numbers is refused
    Point,     // decimal point
    Comma,     // decimal comma
    Mixed,     // texts of both: each by itself; one that reads as two numbers is refused
    Undecided, // only texts that the plain form and the locale's read as two numbers: as Own
};

enum class NumberRefusal {
    None,
    NotANumber, // in no form this computer reads in its column's form
    TwoNumbers, // read as two numbers and nothing decides which
};

// The number of a text from a file in a column of the given form; nullopt with *why set for a
// blank text or one refused. A text refused as two numbers gives them, read with a point and
// with a comma as the decimal sign, in *asPoint and *asComma.
std::optional<double> ColumnNumber(const QString& text, NumberForm form, const QLocale& locale,
                                   NumberRefusal* why = nullptr, double* asPoint = nullptr,
                                   double* asComma = nullptr);

// The texts of one column gathered, and the form they tell.
class NumberFormVote {
public:
    explicit NumberFormVote(const QLocale& locale) : locale_(locale) {}
    void add(const QString& text);
    NumberForm form() const;
    // Whether the column's own texts told its decimal sign (a point or a comma, not both).
    bool told() const { return point_ != comma_; }
    // The first text that the plain form and the locale's read as two numbers, and those two.
    QString twoNumbers() const { return twoNumbers_; }
    double asPoint() const { return asPoint_; }
    double asLocale() const { return asLocale_; }

private:
    QLocale locale_;
    bool point_ = false, comma_ = false; // texts only a point or only a comma reads
    bool pointTaken_ = false, commaTaken_ = false; // texts of both read by this computer only so
    QString twoNumbers_;
    double asPoint_ = 0, asLocale_ = 0;
};
