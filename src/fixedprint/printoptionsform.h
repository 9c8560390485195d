#pragma once
// What a print-options dialog edits of one section: every caption and switch the section's
// family keeps, the six font groups and, for the document family, the tax defaults of new
// documents. Loading never fails: a key that is absent or does not convert takes the dialog's
// default. Saving writes every key in one replacement of the settings file, or nothing.
// Does not: touch the shared Logo key (the logo button writes it at once), or know controls.
#include "printoptionkeys.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

struct PrintOptionsForm {
    QString kind;
    PrintOptionFamily family = PrintOptionFamily::None;
    QMap<int, QString> captions; // Label<n> by n, every index of the family
    QMap<int, bool> switches;    // Check<n> by n, every index of the family
    std::array<PrintOptionFont, 7> fonts; // groups 1 to 6 (0 unused)
    // Document family only: TaxRate, TaxRate2 as typed; CalcTax, CalcTax2; TaxShipping, TaxShipping2.
    std::array<QString, 2> taxRate = {QStringLiteral("0"), QStringLiteral("0")};
    std::array<bool, 2> calcTax = {false, false};
    std::array<bool, 2> taxShipping = {false, false};
};

// The section of kind as the dialog shows it: captions with the dialog defaults (a blank title
// shows the kind), switches set when they read 1, the dialog's fonts, the tax keys as text: a
// rate stored as a number in the locale's form ("7,5" under de_DE for a stored "7.5"), so that
// it reads back as typed; any other text as stored.
// path: the settings file (empty: the main one).
PrintOptionsForm LoadPrintOptionsForm(const QString& kind, const QString& path = QString(),
                                      const QLocale& locale = QLocale());

// A typed tax rate as a number in the locale's form; none for an empty text or one that is no
// number there ("7.5" under de_DE).
std::optional<double> ParseTaxRateText(const QString& text, const QLocale& locale = QLocale());

struct PrintOptionsSaveResult {
    enum Outcome {
        Saved,
        BadFirstRate, // the first tax rate is no number: nothing written
        BadSecondRate, // the second tax rate is neither blank nor a number: nothing written
        WriteFailed   // the file could not be written: nothing written
    };
    Outcome outcome = Saved;
    double firstRate = 0; // the first tax rate (document family)
};

// Writes the form into its section in this order: the captions, the switches, for k = 1 to 6
// Font<k>Bold, Name, Size, Italic, Strikethru, Underline, Color (and Charset for the documents),
// then TaxRate, TaxRate2, CalcTax, CalcTax2, TaxShipping, TaxShipping2 (documents). The first
// tax rate must read as a number in the locale's form, the second too unless blank (kept as
// typed); the rates are stored with "." as the decimal sign.
PrintOptionsSaveResult SavePrintOptionsForm(const PrintOptionsForm& form, const QString& path = QString(),
                                            const QLocale& locale = QLocale());
