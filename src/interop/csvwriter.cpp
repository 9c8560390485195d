/*
 * Turns values into comma-separated text and writes it to a file that takes the old one's place
 * only on commit. CsvField chooses the text by the value's type; only text passes through the
 * formula guard and then the quoting. CsvWriter gathers records in buffer_, and a line end passes
 * them to file_ as UTF-8 once enough have gathered. The calls run open, writes, commit: the first
 * failed write stays in error_, later text is dropped, and commit reports it.
 */
#include "csvwriter.h"

#include "core/data/recordset.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QLatin1String LineEnd("\r\n");
// Counted in UTF-16 units of buffer_, not in bytes of the file.
constexpr qsizetype FlushAt = 1 << 16;

QString numberText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same double, without an exponent: 0.1 gives
        // "0.1", 1e21 a 1 and 21 zeros.
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
        // Kept apart from the signed types: the largest 64-bit value would come out of toLongLong
        // as -1.
        return QString::number(v.toULongLong());
    default:
        return QString::number(v.toLongLong());
    }
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString quoted(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\""))
                   + QLatin1Char('"');
    return text;
}

QString dateTimeText(const QDateTime& dt)
{
    // Compared to the millisecond: half a second past midnight still writes " 00:00:00", its
    // fraction dropped.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

bool IsFormulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QString GuardFormula(const QString& text)
{
    // Looks past the leading "'"s to the first other character: "'=x" becomes "''=x", while "'abc"
    // and "'" stay as they are. Without the extra "'" on "'=x", the reader would take off one that
    // belongs to the value.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    return i < text.size() && IsFormulaStart(text.at(i)) ? QLatin1Char('\'') + text : text;
}

QString CsvField(const QVariant& value)
{
    // Tested before the type, since a null that carries a number type would otherwise be written
    // as 0.
    if (!value.isValid() || value.isNull())
        return QString();
    // Numbers leave before the guard, so -5 stays "-5" while the text "-5" becomes "'-5".
    if (isNumber(value))
        return numberText(value);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        // Guard first, then quotes: "=A,B" becomes "'=A,B" inside double quotes. The other way
        // round the guard would meet the double quote and miss the "=".
        return quoted(GuardFormula(value.toString()));
    }
}

QString CsvRecord(const QVector<QVariant>& values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += CsvField(values.at(i));
    }
    return out;
}

CsvWriter::CsvWriter(const QString& path) : file_(path) {}

CsvWriter::~CsvWriter()
{
    if (file_.isOpen())
        file_.cancelWriting();
}

bool CsvWriter::open()
{
    buffer_.clear();
    error_.clear();
    if (!file_.open(QIODevice::WriteOnly)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

void CsvWriter::flushBuffer(bool force)
{
    if (!force && buffer_.size() < FlushAt)
        return;
    // After a failure nothing more is written, but the buffer is still emptied, so a long export
    // does not pile up in memory. Unforced calls come only from writeLineEnd, so the text
    // converted to UTF-8 ends with a whole record.
    if (error_.isEmpty() && file_.write(buffer_.toUtf8()) < 0)
        error_ = file_.errorString();
    buffer_.clear();
}

void CsvWriter::writeTexts(const QStringList& texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            buffer_ += QLatin1Char(',');
        buffer_ += quoted(GuardFormula(texts.at(i)));
    }
    writeLineEnd();
}

void CsvWriter::writeValues(const QVector<QVariant>& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            buffer_ += QLatin1Char(',');
        buffer_ += CsvField(values.at(i));
    }
    writeLineEnd();
}

void CsvWriter::writeLineEnd()
{
    buffer_ += LineEnd;
    flushBuffer(false);
}

void CsvWriter::writeRows(Recordset& rs)
{
    const int fields = rs.fieldCount();
    if (rs.bof() && rs.eof())
        return;
    // By position, without moving the cursor row by row.
    const int rows = rs.recordCount();
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            if (f)
                buffer_ += QLatin1Char(',');
            buffer_ += CsvField(rs.valueAt(r, f));
        }
        writeLineEnd();
    }
}

bool CsvWriter::commit()
{
    flushBuffer(true);
    // An earlier failed write has to end here, or a file lacking some records would replace the
    // old one.
    if (!error_.isEmpty()) {
        file_.cancelWriting();
        return false;
    }
    if (!file_.commit()) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

QString CsvWriter::errorString() const { return error_; }

bool WriteRecordsetCsv(const QString& path, Recordset& rs, QString* error)
{
    QStringList names;
    for (int f = 0; f < rs.fieldCount(); ++f)
        names << rs.field(f).name;
    CsvWriter writer(path);
    bool ok = writer.open();
    if (ok) {
        writer.writeTexts(names);
        writer.writeRows(rs);
        writer.writeLineEnd();
        ok = writer.commit();
    }
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}
