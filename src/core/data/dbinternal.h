#pragma once
// Internals of the data layer shared by Connection and Recordset (not for other code).
#include "schemainfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// One result column as the engine describes it; `type` is settled by the caller before rows
// are converted (FieldType::Empty: each value keeps the engine's own kind).
struct FetchedColumn {
    QString name;
    QString baseTable;  // table the column comes from, when the engine knows
    QString baseColumn; // its name there
    FieldType type = FieldType::Empty;
    int definedSize = 0;
};

// The rows of a result as the engine gave them; values are made on reading, so a large
// result costs little more than the engine's own walk over it.
class RowStore {
public:
    virtual ~RowStore() = default;
    virtual QVariant value(int row, int column) const = 0;
};

// Values already made (drivers without a compact form).
class VariantRowStore : public RowStore {
public:
    VariantRowStore(QVector<QVariant> cells, int columns) : cells_(std::move(cells)), columns_(columns) {}
    QVariant value(int row, int column) const override { return cells_[qsizetype(row) * columns_ + column]; }

private:
    QVector<QVariant> cells_;
    int columns_;
};

// Rows read from the engine as the reader moves (a forward-only, read-only walk), so a large
// result never sits in memory whole. Stands on the first row (or past the end) when made.
class RowStream {
public:
    virtual ~RowStream() = default;
    // Whether it stands on a row: false past the last row and after a failure.
    virtual bool atRow() const = 0;
    // Moves to the next row; false past the last one or on a failure (error() tells which).
    virtual bool next() = 0;
    // A value of the row it stands on.
    virtual QVariant value(int column) const = 0;
    // The failure that ended the rows; number 0 when none.
    virtual long errorNumber() const = 0;
    virtual QString errorText() const = 0;
    // The row it stands on and every row after it, read whole (the stream ends); nullptr on a
    // failure, with nothing of the rows kept.
    virtual std::shared_ptr<const RowStore> rest(int* rows) = 0;
};

// Rows of another store from a first one on.
class OffsetRowStore : public RowStore {
public:
    OffsetRowStore(std::shared_ptr<const RowStore> base, int first) : base_(std::move(base)), first_(first) {}
    QVariant value(int row, int column) const override { return base_->value(first_ + row, column); }

private:
    std::shared_ptr<const RowStore> base_;
    int first_;
};

// A whole result: columns and rows.
struct FetchedRows {
    QVector<FetchedColumn> columns;
    std::shared_ptr<const RowStore> store;
    int rowCount = 0;
    QVariant cell(int row, int column) const { return store->value(row, column); }
};

// Called once the columns are known and before any row is converted.
using ColumnResolver = std::function<void(QVector<FetchedColumn>&)>;

namespace dbi {

// The null value of a field kind (valid, isNull()).
QVariant nullOf(FieldType t);
// The general part of utf8ToUtf16, for any text.
qsizetype utf8ToUtf16Whole(char16_t* dst, const char* src, qsizetype len);
// Well-formed UTF-8 as UTF-16 at dst, which has room for len units: the units written, or -1
// for anything else (a bad or cut sequence, a noncharacter, a byte-order mark first), which
// QString::fromUtf8 then reads by its own rules. The engines' text is nearly always plain: this
// reads it in a fraction of the time, the rest stays exactly as Qt reads it.
inline qsizetype utf8ToUtf16(char16_t* dst, const char* src, qsizetype len)
{
#ifdef __SSE2__
    // Most texts are short and all ASCII: two loads from the ends, which may overlap, cover them.
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    if (len >= 8 && len <= 32) {
        const __m128i zero = _mm_setzero_si128();
        if (len <= 16) {
            const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
            const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + len - 8));
            if ((_mm_movemask_epi8(_mm_or_si128(head, tail)) & 0xFF) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(head, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + len - 8), _mm_unpacklo_epi8(tail, zero));
                return len;
            }
        } else {
            const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + len - 16));
            if (_mm_movemask_epi8(_mm_or_si128(head, tail)) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(head, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(head, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + len - 16), _mm_unpacklo_epi8(tail, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + len - 8), _mm_unpackhi_epi8(tail, zero));
                return len;
            }
        }
    }
#endif
    return utf8ToUtf16Whole(dst, src, len);
}
// UTF-8 text as a QString, read as QString::fromUtf8 reads it.
QString utf8Text(const char* p, qsizetype len);
// UTF-8 text as a value, made in place in the value returned: no count of references taken
// and dropped, no value moved (this runs for every text a result gives).
inline QVariant textValue(const char* p, qsizetype len)
{
    QVariant text{QString()}; // a null text is copied without counting: cheaper than making one by type
    *static_cast<QString*>(text.data()) = utf8Text(p, len);
    return text;
}

// The texts of one column of a forward-only walk. A walk mostly reads a value and lets it go
// before the next row: the next text is then written over the storage of the last one instead
// of a new one taken and the last one freed. A value still held anywhere keeps its storage
// untouched (the next text gets new storage), so what a caller keeps never changes.
class ReusedText {
public:
    QVariant value(const char* p, qsizetype len)
    {
        if (len > 0 && len <= MaxReused && last_.isDetached() && last_.capacity() >= len) {
            // Written within its room, then sized: resize() leaves the characters it adds as
            // they are, and a column's texts are mostly of one length, so most need no resize.
            const qsizetype n = utf8ToUtf16(reinterpret_cast<char16_t*>(last_.data()), p, len);
            if (n >= 0) {
                if (n != last_.size())
                    last_.resize(n);
                return QVariant(last_);
            }
        }
        return valueInNewRoom(p, len);
    }

private:
    QVariant valueInNewRoom(const char* p, qsizetype len);
    // Longer texts take storage of their own: a walk keeps at most this much a column.
    static constexpr qsizetype MaxReused = 1024;
    // Only ever made whole (QString(n, Qt::Uninitialized), QString::fromUtf8) and resized in
    // place, so its room starts where its characters do.
    QString last_;
};

// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (or with T); invalid QDateTime when not so.
QDateTime parseIsoDateTime(const char* s, int len);
// Forgets the date-times parsed so far (each result read starts afresh, in case the zone changed).
void resetDateCache();
// A driver's type name (SQLite declared type) as a field kind; Empty when it says nothing.
FieldType typeFromDeclared(const QByteArray& decl, int* size);
// Converts a value read as engine text or number into the kind of its field.
QVariant coerce(const QVariant& v, FieldType t);

// Identifier tokens of an SQL text, folded name -> first spelling (quoted identifiers unquoted).
QHash<QString, QString> identifierSpellings(const QString& sql);
// What an SQL text says about the spelling of its result columns.
struct SqlNames {
    QHash<QString, QString> spellings; // identifierSpellings of the text
    QHash<QString, QString> aliases;   // folded -> the spelling written after AS
    QStringList relations;             // tables and views read (after FROM, JOIN and the commas of a FROM list)
};
SqlNames sqlNames(const QString& sql);
// The single base table of a SELECT (FROM one table, no join, comma or subquery); empty otherwise.
QString baseTableOf(const QString& sql);
// Rewrites ? placeholders as $1, $2 … outside literals, quoted names and comments.
QByteArray numberedPlaceholders(const QString& sql, int* count);
// A bare table name given as a recordset source becomes "select * from <name>".
QString expandTableSource(const QString& source);

// What a PostgreSQL connection string opens: host ("localhost" when none is given), port,
// database, login and the seconds to wait for the server (15 when the string gives none).
// User and password, when given, override those of the string.
struct PgTarget {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    int timeoutSeconds = 15;
};
PgTarget pgTargetOf(const QString& connectionString, const QString& user = QString(),
                    const QString& password = QString());

} // namespace dbi
