#include "csvreader.h"

#include "csvwriter.h"
#include "core/base/codepage.h"
#include "core/base/wholefile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

QString StripFormulaGuard(const QString& value)
{
    if (!value.startsWith(QLatin1Char('\'')))
        return value;
    qsizetype i = 1;
    while (i < value.size() && value.at(i) == QLatin1Char('\''))
        ++i;
    return i < value.size() && IsFormulaStart(value.at(i)) ? value.mid(1) : value;
}

QChar CsvSeparatorOf(const QString& text)
{
    qsizetype commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n'))
            break;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
    }
    return commas == 0 && semicolons > 0 ? QLatin1Char(';') : QLatin1Char(',');
}

std::optional<QVector<QStringList>> ParseCsvText(const QString& text, QString* error, int* errorRecord)
{
    QVector<QStringList> records;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    const QChar separator = CsvSeparatorOf(text);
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

QString DecodeCsvBytes(const QByteArray& bytes)
{
    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return TextFromCodePageReplacing(body, 1252);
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
    const QString text = DecodeCsvBytes(*bytes);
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
