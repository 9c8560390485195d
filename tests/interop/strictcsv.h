#pragma once
// A strict RFC 4180 reader for the tests of the CSV exports: records end with CR LF, a field
// is either plain (no comma, quote, CR or LF in it) or enclosed in double quotes with its quotes
// doubled, followed by a comma or the record's end. Anything else is refused (nullopt), so a
// writer that leaves a value unquoted or a line end bare fails the test.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

inline std::optional<QVector<QStringList>> ReadStrictCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return std::nullopt; // not UTF-8
    QVector<QStringList> records;
    QStringList record;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        QString field;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')) {
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n'))
                    return std::nullopt;
                field += text.at(i++);
            }
        }
        record << field;
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (i + 1 < n && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
            i += 2;
            records << record;
            record.clear();
            // An empty line: a record of one empty field.
            while (i + 1 < n && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
                records << QStringList{QString()};
                i += 2;
            }
            continue;
        }
        return std::nullopt;
    }
    if (!record.isEmpty())
        return std::nullopt; // the last record has no line end
    return records;
}
