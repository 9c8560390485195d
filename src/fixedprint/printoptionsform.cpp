/*
 * Moves print options between a settings section and a form that can be edited. Loading derives
 * the family from the kind, and the family decides which captions, switches and tax fields are
 * filled. Saving checks the typed tax rates first, then queues every key on one PrintOptionSection
 * and writes them with a single save(), so a refused rate leaves the file untouched. Rates follow
 * the locale inside the form and use a point in the file.
 */
#include "printoptionsform.h"

#include "core/base/filenumber.h"
#include "core/base/values.h"

namespace {

// A stored rate as the box shows it: a number in the locale's form, without group signs.
QString shownRate(const QString& stored, const QLocale& locale)
{
    const std::optional<double> n = FileNumber(stored);
    if (!n)
        return stored;
    QLocale plain(locale);
    // Without this, 1234.5 under de_DE would show as 1.234,5 instead of 1234,5.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(*n, 'g', 15);
}

} // namespace

PrintOptionsForm LoadPrintOptionsForm(const QString& kind, const QString& path, const QLocale& locale)
{
    PrintOptionsForm form;
    form.kind = kind;
    form.family = PrintOptionFamilyOf(kind);
    const PrintOptionSection section(kind, path);
    for (int n : CaptionIndices(form.family))
        form.captions.insert(n, section.label(n, DialogCaptionDefault(kind, n)));
    // The dialog default covers only an absent key; a title stored as blank still arrives here
    // blank.
    if (form.captions.contains(6) && form.captions.value(6).trimmed().isEmpty())
        form.captions[6] = kind;
    for (int n : SwitchIndices(form.family))
        form.switches.insert(n, section.isSet(PrintOptionSection::checkKey(n)));
    for (int k = 1; k <= 6; ++k)
        form.fonts[size_t(k)] = ReadDialogFont(section, k);
    if (form.family == PrintOptionFamily::Document) {
        form.taxRate = {shownRate(section.text(QStringLiteral("TaxRate"), QStringLiteral("0")), locale),
                        shownRate(section.text(QStringLiteral("TaxRate2"), QStringLiteral("0")), locale)};
        form.calcTax = {section.isSet(QStringLiteral("CalcTax")), section.isSet(QStringLiteral("CalcTax2"))};
        form.taxShipping = {section.isSet(QStringLiteral("TaxShipping")), section.isSet(QStringLiteral("TaxShipping2"))};
    }
    return form;
}

std::optional<double> ParseTaxRateText(const QString& text, const QLocale& locale) { return ParseNumber(text, locale); }

PrintOptionsSaveResult SavePrintOptionsForm(const PrintOptionsForm& form, const QString& path, const QLocale& locale)
{
    PrintOptionsSaveResult result;
    const bool document = form.family == PrintOptionFamily::Document;
    // Both stay empty for payments and statements, whose rates are neither checked nor written.
    std::optional<double> rates[2];
    if (document) {
        rates[0] = ParseTaxRateText(form.taxRate[0], locale);
        rates[1] = ParseTaxRateText(form.taxRate[1], locale);
        if (!rates[0]) {
            result.outcome = PrintOptionsSaveResult::BadFirstRate;
            return result;
        }
        // A blank second rate passes with rates[1] empty, which selects the text branch further
        // down.
        if (!rates[1] && !TrimBlanks(form.taxRate[1]).isEmpty()) {
            result.outcome = PrintOptionsSaveResult::BadSecondRate;
            return result;
        }
        result.firstRate = *rates[0];
    }

    PrintOptionSection section(form.kind, path);
    for (auto it = form.captions.cbegin(); it != form.captions.cend(); ++it)
        section.setText(PrintOptionSection::labelKey(it.key()), it.value());
    for (auto it = form.switches.cbegin(); it != form.switches.cend(); ++it)
        section.setSwitch(PrintOptionSection::checkKey(it.key()), it.value());
    for (int k = 1; k <= 6; ++k)
        SetFontKeys(section, k, form.fonts[size_t(k)], document);
    if (document) {
        const char* const rateKeys[2] = {"TaxRate", "TaxRate2"};
        for (int i = 0; i < 2; ++i) {
            // The first rate has a value by now, since a missing one returned above. The else
            // branch therefore serves a blank second rate, which is stored as typed and not as 0.
            if (rates[i])
                section.setNumber(QLatin1String(rateKeys[i]), *rates[i]);
            else
                section.setText(QLatin1String(rateKeys[i]), form.taxRate[size_t(i)]);
        }
        section.setSwitch(QStringLiteral("CalcTax"), form.calcTax[0]);
        section.setSwitch(QStringLiteral("CalcTax2"), form.calcTax[1]);
        section.setSwitch(QStringLiteral("TaxShipping"), form.taxShipping[0]);
        section.setSwitch(QStringLiteral("TaxShipping2"), form.taxShipping[1]);
    }
    // The one step that writes the file; outcome keeps its initial Saved unless this fails.
    if (!section.save())
        result.outcome = PrintOptionsSaveResult::WriteFailed;
    return result;
}
