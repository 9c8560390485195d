/*
 * Saves and restores the wizard's choices in an ini file, turning number values from the user's
 * locale into a locale-free form and back. Writing changes a loaded copy of the file and saves it
 * once at the end. Reading starts from the report's defaults and replaces them value by value,
 * counting a step after each, so a caller can tell how far a stopped read got. The order of the
 * reads therefore has to match the step numbers in ReportRestore.
 */
#include "reportsettings.h"

#include "core/base/filenumber.h"
#include "core/base/inifile.h"
#include "core/base/localenumberform.h"
#include "core/base/programfolder.h"
#include "core/base/values.h"
#include "reportcatalog.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

const QString CurrentSection = QStringLiteral("Current");
const QString TypeMismatch = QStringLiteral("Type mismatch");
const QString InvalidValue = QStringLiteral("Invalid property value");

// A stored number as a whole number (halves to the even neighbour); empty when it is no number.
std::optional<long long> wholeNumber(const QString& text)
{
    const std::optional<double> n = FileNumber(text);
    // The 2e9 bound keeps results inside 32 bits, so the later casts to int and long cannot
    // overflow; infinities and NaN count as no number.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 2e9)
        return std::nullopt;
    // In the default rounding mode "2.5" gives 2 and "3.5" gives 4.
    return static_cast<long long>(std::nearbyint(*n));
}

QString key(const char* name, int row) { return QLatin1String(name) + QString::number(row); }

const QString NumberFormKey = QStringLiteral("NumberForm");

bool isNumberRow(const ReportDefinition* report, const ReportRow& row)
{
    // A null report or a column of -1 gives false before the column list is indexed.
    return report && row.column >= 0 && row.column < report->columns.size()
           && IsNumberColumn(report->columns[row.column].type);
}

// A number typed in the user's locale in the plain form; any other text as it is.
QString keptNumber(const QString& typed)
{
    const std::optional<double> n = ParseNumber(typed);
    // Fifteen significant digits bring a typed decimal back unchanged: 0.1 is written "0.1",
    // without the binary remainder.
    return n ? QString::number(*n, 'g', 15) : typed;
}

QString shownNumber(const QString& kept)
{
    const std::optional<double> n = ParsePlainNumber(kept);
    return n ? LocaleNumberForm::of(QLocale())->shortest(*n) : kept;
}

} // namespace

QString ReportSettingsPath() { return ProgramPath(QStringLiteral("InvReport.ini")); }

int ReadLastReport(const QString& path)
{
    const QString text = ReadIniString(path, CurrentSection, QStringLiteral("Report"), QStringLiteral("0")).trimmed();
    bool ok = false;
    const int position = text.toInt(&ok);
    // The check against the current list sends a position past its end back to the first report.
    return ok && position >= 0 && position < ReportList().size() ? position : 0;
}

void WriteLastReport(const QString& path, int position)
{
    WriteIniString(path, CurrentSection, QStringLiteral("Report"), QString::number(position));
}

void WriteReportChoices(const QString& path, const QString& section, const ReportChoices& choices,
                        const ReportDefinition* report)
{
    IniFile file = IniFile::load(path);
    // A value the file cannot hold on one line is left as it was, like any refused write.
    auto set = [&](const QString& k, const QString& v) { file.setValue(section, k, v); };
    for (int i = 0; i < ReportCriteriaRows; ++i) {
        const ReportRow& row = choices.rows[i];
        set(key("Combo", i), QString::number(row.column));
        set(key("Filt", i), QString::number(row.filter));
        set(key("chkReport", i), row.shown ? QStringLiteral("1") : QStringLiteral("0"));
        set(key("sbtTotal", i), row.summed ? QStringLiteral("1") : QStringLiteral("0"));
        // The row's own column decides the form, which is why reading restores the column before
        // the two values.
        const bool number = isNumberRow(report, row);
        set(key("TextF", i), number ? keptNumber(row.first) : row.first);
        set(key("TextS", i), number ? keptNumber(row.second) : row.second);
    }
    // Written also when no row is set, so that clearing a choice sticks.
    set(QStringLiteral("grpReport"), QString::number(choices.groupRow));
    set(QStringLiteral("srtReport"), QString::number(choices.sortRow));
    // Without a location nothing is written here, so a key stored earlier stays in the section.
    if (choices.location)
        set(QStringLiteral("Location"), QString::number(*choices.location));
    if (report)
        set(NumberFormKey, QStringLiteral("plain"));
    file.save(path);
}

ReportRestore ReadReportChoices(const QString& path, const ReportDefinition& report)
{
    ReportRestore r;
    // Defaults come first, so a read that stops early still returns usable values for the rest.
    r.choices = DefaultReportChoices(report);
    const IniFile file = IniFile::load(path);
    auto read = [&](const QString& k, const QString& def) { return file.value(report.name, k).value_or(def); };
    // The step count is not raised on failure, so it names the failing value. A bad Filt3 stops at
    // 3 * 6 + 1 = 19: reached(3, Column) is true, reached(3, Filter) false.
    auto stop = [&](const QString& why) {
        r.error = why;
        return r;
    };
    // A check box takes 0 or 1.
    auto box = [&](const QString& k, bool& out) -> bool {
        const std::optional<long long> n = wholeNumber(read(k, QStringLiteral("0")));
        if (!n) {
            r.error = TypeMismatch;
            return false;
        }
        if (*n != 0 && *n != 1) {
            r.error = InvalidValue;
            return false;
        }
        out = *n == 1;
        return true;
    };

    for (int i = 0; i < ReportCriteriaRows; ++i) {
        ReportRow& row = r.choices.rows[i];
        // A missing Combo<i> means column i; a number outside the catalogue leaves the default
        // column in place.
        const std::optional<long long> column = wholeNumber(read(key("Combo", i), QString::number(i)));
        if (!column)
            row.column = 0;
        else if (*column >= 0 && *column < report.columns.size())
            row.column = int(*column);
        // The operator list depends on the column just set, so the operator starts afresh: -1
        // where the column has none, else the first.
        row.filter = ReportOperators(report.columns[row.column].type).isEmpty() ? -1 : 0;
        ++r.steps;

        const QStringList& ops = ReportOperators(report.columns[row.column].type);
        if (!ops.isEmpty()) {
            const std::optional<long long> filter = wholeNumber(read(key("Filt", i), QStringLiteral("0")));
            if (!filter)
                return stop(TypeMismatch);
            if (*filter < -1 || *filter >= ops.size())
                return stop(InvalidValue);
            row.filter = int(*filter);
        }
        ++r.steps;

        if (!box(key("chkReport", i), row.shown))
            return r;
        ++r.steps;
        if (!box(key("sbtTotal", i), row.summed))
            return r;
        ++r.steps;
        // Tested after the column is restored, since only a number column's values were converted
        // when saved.
        const bool plain = read(NumberFormKey, QString()) == QLatin1String("plain") && isNumberRow(&report, row);
        row.first = read(key("TextF", i), QString());
        if (plain)
            row.first = shownNumber(row.first);
        ++r.steps;
        row.second = read(key("TextS", i), QString());
        if (plain)
            row.second = shownNumber(row.second);
        ++r.steps;
    }

    const std::pair<const char*, int*> buttons[] = {{"grpReport", &r.choices.groupRow}, {"srtReport", &r.choices.sortRow}};
    for (const auto& [name, target] : buttons) {
        // A number outside the rows is no error: "11" selects the last row, "12" becomes -1.
        const std::optional<long long> n = wholeNumber(read(QLatin1String(name), QStringLiteral("-1")));
        if (!n)
            return stop(TypeMismatch);
        *target = *n >= 0 && *n < ReportCriteriaRows ? int(*n) : -1;
        ++r.steps;
    }

    if (IsLocationReport(report)) {
        const std::optional<long long> n = wholeNumber(read(QStringLiteral("Location"), QStringLiteral("1")));
        if (!n)
            return stop(TypeMismatch);
        r.choices.location = long(*n);
    }
    // Counted for every report, with or without a location, so a full read ends at 12 * 6 + 3 = 75
    // steps.
    ++r.steps;
    return r;
}
