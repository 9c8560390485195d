#include "csvreader.h"

#include "csvwriter.h"
#include "core/ansicodepage.h"
#include "core/base/codepage.h"
#include "core/base/wholefile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>

QString StripFormulaGuard(const QString& value)
{
    if (!value.startsWith(QLatin1Char('\'')))
        return value;
    qsizetype i = 1;
    while (i < value.size() && value.at(i) == QLatin1Char('\''))
        ++i;
    return i < value.size() && IsFormulaStart(value.at(i)) ? value.mid(1) : value;
}

namespace {

constexpr QChar Candidates[] = {u',', u';', u'\t'};

QString SeparatorName(QChar c)
{
    return c == u',' ? QStringLiteral("\",\"") : c == u';' ? QStringLiteral("\";\"") : QStringLiteral("a tab");
}

// By record, how many values a separator splits it into, the separators at the end counted
// (so that a record whose last values are empty counts as many as the others), an empty record
// 0. Quotes are taken as the parser takes them: only at the start of a value.
QVector<int> ValueCounts(const QString& text, QChar separator)
{
    QVector<int> counts;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        int values = 0;
        bool valueStart = true;
        for (;;) {
            if (i >= n)
                break;
            if (p[i] == u'\n' || (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')) {
                i += p[i] == u'\n' ? 1 : 2;
                break;
            }
            if (valueStart) {
                ++values;
                valueStart = false;
                if (p[i] == u'"') {
                    for (++i; i < n; ++i)
                        if (p[i] == u'"') {
                            if (i + 1 < n && p[i + 1] == u'"')
                                ++i;
                            else
                                break;
                        }
                    ++i; // the closing quote (an unclosed one runs to the end; the parser tells it)
                    continue;
                }
            }
            if (p[i] == separator) {
                valueStart = true;
                if (i + 1 >= n || p[i + 1] == u'\n' || (p[i + 1] == u'\r' && i + 2 < n && p[i + 2] == u'\n'))
                    ++values; // the empty value after it
            }
            ++i;
        }
        counts << values;
    }
    return counts;
}

// A separator's fit: the records (not empty) that it splits into as many values as the first
// one, and the first record that it splits into more.
struct Fit {
    QChar separator;
    int first = 0;   // values of the first record
    int same = 0;    // records with that many
    int records = 0; // records that are not empty
    int longer = 0;  // 1-based number of the first record with more values; 0 for none
    int longerValues = 0;
    bool splits = false; // some record holds the separator

    // Steady: no record longer than the first, and more than half as long (short records are
    // the rows whose last values were left out), or any number shorter when no other separator
    // splits a record.
    bool steady(bool alone) const { return first > 1 && longer == 0 && (alone || same * 2 > records); }
};

Fit FitOf(const QString& text, QChar separator)
{
    Fit f{separator};
    const QVector<int> counts = ValueCounts(text, separator);
    for (int r = 0; r < counts.size(); ++r) {
        const int c = counts[r];
        if (c == 0)
            continue;
        f.splits = f.splits || c > 1;
        if (++f.records == 1)
            f.first = c;
        if (c == f.first)
            ++f.same;
        else if (c > f.first && f.longer == 0) {
            f.longer = r + 1;
            f.longerValues = c;
        }
    }
    return f;
}

// Whether the values a separator gives hold a number written with a decimal comma ("12,5",
// "1.234,50"), which a comma between values would have cut in two.
bool HoldsDecimalComma(const QString& text, QChar separator)
{
    QString error;
    const auto records = ParseCsvText(text, separator, &error);
    if (!records)
        return false;
    for (const QStringList& r : *records)
        for (const QString& v : r) {
            const QString t = v.trimmed();
            const qsizetype comma = t.lastIndexOf(u',');
            if (comma <= 0 || comma + 1 >= t.size())
                continue;
            bool digits = true;
            for (const QChar c : t)
                digits = digits && (c.isDigit() || c == u',' || c == u'.' || c == u'-' || c == u'+');
            if (digits && t.count(u',') == 1)
                return true;
        }
    return false;
}

} // namespace

std::optional<QChar> CsvSeparatorOf(const QString& text, QString* error, int* errorRecord)
{
    QVector<Fit> fits, steady;
    for (const QChar c : Candidates)
        fits << FitOf(text, c);
    const auto splitting = std::count_if(fits.cbegin(), fits.cend(), [](const Fit& f) { return f.splits; });
    for (const Fit& f : fits)
        if (f.steady(splitting == 1))
            steady << f;
    if (steady.isEmpty()) {
        if (std::none_of(fits.cbegin(), fits.cend(), [](const Fit& f) { return f.splits; }))
            return QChar(u','); // one value a record: every separator reads it alike
        // Name the separator that went furthest before a record did not fit.
        auto reach = [](const Fit& f) { return f.first <= 1 ? -1 : f.longer == 0 ? INT_MAX : f.longer; };
        const Fit worst = *std::max_element(fits.cbegin(), fits.cend(),
                                            [&](const Fit& a, const Fit& b) { return reach(a) < reach(b); });
        if (errorRecord)
            *errorRecord = worst.longer;
        if (error) {
            *error = QStringLiteral("The values of the file cannot be told apart: neither a comma, a semicolon nor a "
                                    "tab splits its records into the same number of values. ");
            if (worst.longer > 0)
                *error += QStringLiteral("With %1 between values, record %2 holds %3 values where the first record "
                                         "holds %4. ")
                              .arg(SeparatorName(worst.separator))
                              .arg(worst.longer)
                              .arg(worst.longerValues)
                              .arg(worst.first);
            else if (worst.first > 1)
                *error += QStringLiteral("With %1 between values, most records hold fewer values than the first "
                                         "record (%2). ")
                              .arg(SeparatorName(worst.separator))
                              .arg(worst.first);
            *error += QStringLiteral("Put each value that holds the separator in double quotes, or save the file "
                                     "again as CSV from the program that made it.");
        }
        return std::nullopt;
    }
    // The one that gives the records most alike, then the most values; where a comma ties with
    // another separator, that other one when its values hold decimal commas, else the comma.
    std::stable_sort(steady.begin(), steady.end(), [](const Fit& a, const Fit& b) {
        return a.same != b.same ? a.same > b.same : a.first > b.first;
    });
    const Fit& best = steady.first();
    if (best.separator == u',')
        for (int i = 1; i < steady.size(); ++i)
            if (steady[i].same == best.same && steady[i].first == best.first
                && HoldsDecimalComma(text, steady[i].separator))
                return steady[i].separator;
    return best.separator;
}

std::optional<QVector<QStringList>> ParseCsvText(const QString& text, QString* error, int* errorRecord)
{
    const std::optional<QChar> separator = CsvSeparatorOf(text, error, errorRecord);
    if (!separator) {
        // A quote never closed is what makes the records uneven: tell that.
        QString unclosed;
        int record = 0;
        if (!ParseCsvText(text, QChar(u','), &unclosed, &record)) {
            *error = unclosed;
            if (errorRecord)
                *errorRecord = record;
        }
        return std::nullopt;
    }
    return ParseCsvText(text, *separator, error, errorRecord);
}

std::optional<QVector<QStringList>> ParseCsvText(const QString& text, QChar separator, QString* error, int* errorRecord)
{
    QVector<QStringList> records;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    // LF or CR LF at i; the length of that record end, else 0 (the end of the text counts, 0).
    auto recordEnd = [&](qsizetype i) -> int {
        if (i < n && p[i] == QLatin1Char('\n'))
            return 1;
        if (i + 1 < n && p[i] == QLatin1Char('\r') && p[i + 1] == QLatin1Char('\n'))
            return 2;
        return 0;
    };
    qsizetype i = 0;
    while (i < n) {
        QStringList values;
        if (const int end = recordEnd(i)) { // an empty line: a record of no values
            i += end;
            records << values;
            continue;
        }
        for (;;) {
            QString value;
            if (p[i] == QLatin1Char('"')) {
                const qsizetype opened = i++;
                for (;;) {
                    if (i >= n) {
                        const int record = int(records.size()) + 1;
                        if (errorRecord)
                            *errorRecord = record;
                        *error = QStringLiteral("Record %1: the quoted value that starts with %2 is never closed.")
                                     .arg(record)
                                     .arg(text.mid(opened, 24).section(QLatin1Char('\n'), 0, 0).trimmed());
                        return std::nullopt;
                    }
                    if (p[i] == QLatin1Char('"')) {
                        if (i + 1 < n && p[i + 1] == QLatin1Char('"')) {
                            value += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    const qsizetype from = i;
                    while (i < n && p[i] != QLatin1Char('"'))
                        ++i;
                    value += QStringView(p + from, i - from);
                }
            }
            // Unquoted text, or what follows a closing quote, up to the separator or the record's end.
            const qsizetype from = i;
            while (i < n && p[i] != separator && !recordEnd(i))
                ++i;
            value += QStringView(p + from, i - from);
            values << StripFormulaGuard(value);
            if (i >= n)
                break;
            if (const int end = recordEnd(i)) {
                i += end;
                break;
            }
            ++i; // the separator
            if (i >= n)
                break; // a separator at the end adds no value
            if (const int end = recordEnd(i)) {
                i += end;
                break;
            }
        }
        records << values;
    }
    return records;
}

QString DecodeCsvBytes(const QByteArray& bytes, int codePage)
{
    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return TextFromCodePageReplacing(body, codePage);
}

std::optional<QVector<QStringList>> ReadCsvFile(const QString& path, QString* error, int* errorRecord)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString why;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxListFileBytes, &why);
    if (!bytes) {
        *error = QStringLiteral("\"%1\" cannot be opened: %2.").arg(shown, why);
        return std::nullopt;
    }
    const QString text = DecodeCsvBytes(*bytes, AnsiCodePage());
    if (text.isEmpty()) {
        *error = QStringLiteral("\"%1\" is empty.").arg(shown);
        return std::nullopt;
    }
    why.clear();
    auto records = ParseCsvText(text, &why, errorRecord);
    if (!records)
        *error = QStringLiteral("\"%1\": %2").arg(shown, why);
    return records;
}
