/*
 * Recognises a database file by its first 32 bytes and opens it with the matching reader, or
 * reports why it cannot. OpenSourceDatabase asks SourceFileKindOf for the kind, then hands the
 * path either to the SQLite reader or to the function that SetJetSourceReader stored. That stored
 * function is shared by the whole process, so it has to be set before the first Jet file is
 * opened. SourceValueFromText is independent of this path: it turns text into typed values.
 */
#include "sourcedatabase.h"

#include "dbinternal.h"
#include "sqlitesource.h"

#include <QFile>
#include <charconv>

namespace {

JetSourceReader& jetReader()
{
    // Built on the first call, so it can be set or tested at any time; until a reader is set it is
    // an empty std::function, which tests false.
    static JetSourceReader reader;
    return reader;
}

void addError(QList<DbError>* errors, const QString& description)
{
    if (errors)
        errors->append({SourceErrorNumber, description});
}

bool wholeNumber(const QByteArray& t, qlonglong& v)
{
    const char* end = t.constData() + t.size();
    // from_chars ignores the locale and accepts neither leading blanks nor a plus sign. It stops
    // at the first character that does not fit, so "12a" leaves ptr before the "a" and is refused,
    // as is a value out of range.
    const auto r = std::from_chars(t.constData(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

bool number(const QByteArray& t, double& v)
{
    const char* end = t.constData() + t.size();
    const auto r = std::from_chars(t.constData(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

SourceFileKind SourceFileKindOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return SourceFileKind::Unknown;
    const QByteArray head = f.read(32);
    // The length is given so that the closing zero byte counts as the sixteenth byte compared.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return SourceFileKind::Sqlite;
    // Both names have 15 characters; a shorter file yields a shorter piece, which equals neither.
    const QByteArray jetName = head.mid(4, 15);
    if (jetName == "Standard Jet DB" || jetName == "Standard ACE DB")
        return SourceFileKind::Jet;
    return SourceFileKind::Unknown;
}

void SetJetSourceReader(JetSourceReader reader) { jetReader() = std::move(reader); }

std::unique_ptr<SourceDatabase> OpenSourceDatabase(const QString& path, QList<DbError>* errors)
{
    switch (SourceFileKindOf(path)) {
    case SourceFileKind::Sqlite:
        return SqliteSourceDatabase::open(path, errors);
    case SourceFileKind::Jet:
        if (!jetReader()) {
            addError(errors, QStringLiteral("'%1' is an Access database, and no reader for Access databases is installed.").arg(path));
            return nullptr;
        }
        return jetReader()(path, errors);
    case SourceFileKind::Unknown:
        break;
    }
    // Unknown also covers a file that could not be opened, so a missing file is told apart here.
    if (!QFile::exists(path))
        addError(errors, QStringLiteral("Could not find file '%1'.").arg(path));
    else
        addError(errors, QStringLiteral("'%1' is neither an Access (Jet) nor an SQLite database.").arg(path));
    return nullptr;
}

QString SourceKindName(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QStringLiteral("whole number");
    case FieldType::Double: return QStringLiteral("number");
    case FieldType::Boolean: return QStringLiteral("Yes/No value");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Binary: return QStringLiteral("binary value");
    case FieldType::Text:
    case FieldType::Empty: break;
    }
    return QStringLiteral("text");
}

QVariant SourceValueFromText(FieldType type, const QByteArray& text, bool* ok)
{
    *ok = true;
    if (text.isEmpty())
        return dbi::nullOf(type);
    switch (type) {
    case FieldType::Integer: {
        qlonglong v = 0;
        if (wholeNumber(text, v))
            return QVariant(v);
        break;
    }
    // "1,5" fails at the comma and is tried again as "1.5"; "1,234.5" has a point already and is
    // refused.
    case FieldType::Double: {
        double v = 0;
        if (number(text, v))
            return QVariant(v);
        // A reader that formats numbers in the user's locale writes a decimal comma.
        if (!text.contains('.') && text.count(',') == 1 && number(QByteArray(text).replace(',', '.'), v))
            return QVariant(v);
        break;
    }
    case FieldType::Boolean: {
        const QByteArray t = text.toLower();
        if (t == "1" || t == "-1" || t == "true")
            return QVariant(true);
        if (t == "0" || t == "false")
            return QVariant(false);
        break;
    }
    case FieldType::Date: {
        const QDateTime dt = dbi::parseIsoDateTime(text.constData(), int(text.size()));
        if (dt.isValid())
            return QVariant(dt);
        break;
    }
    case FieldType::Text:
    case FieldType::Empty:
        return QVariant(QString::fromUtf8(text));
    case FieldType::Binary:
        break;
    }
    *ok = false;
    return {};
}
