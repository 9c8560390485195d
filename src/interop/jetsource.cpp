/*
 * Reads the tables of a Jet 3 or Jet 4 file through libmdb while noting reads that fail or run
 * past the file's whole pages. open() checks the header, lets libmdb open the file, swaps libmdb's
 * stream for one over PageGuard and then reads the catalogue. readRows() binds the wanted columns,
 * fetches row by row, and takes numbers and dates from the bytes of the current page and other
 * kinds from libmdb's text. The guard's marks are not cleared, so once it has tripped, later calls
 * on the same object fail too. libmdb's own results do not show a missing page, so tripped() has
 * to be asked after the calls that read.
 */
#include "jetsource.h"

#include <mdbtools.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The header part that CheckJetFile looks at: 4 leading bytes, 16 of the format name and 4 of the
// version at 0x14, 24 in all.
constexpr qint64 HeaderBytes = 0x18;
constexpr qint64 FirstPages = 3; // header, map, table catalogue

// libmdb gives no sign of a page it could not read: a catalogue or a table simply ends there.
// Its file is therefore read through this guard, which notes every read past the last whole
// page (and hands libmdb an empty page for it) so that the reader can refuse the file.
struct PageGuard {
    int fd = -1;
    // The guard keeps its own position and reads with pread, so the descriptor's offset plays no
    // part.
    qint64 pos = 0;
    qint64 end = 0; // bytes of the whole pages
    int pageSize = 0;
    // The first page found missing, for the message; -1 while none is.
    qint64 missingPage = -1;
    int readErrno = 0;

    bool tripped() const { return missingPage >= 0 || readErrno != 0; }
};

// The read function of the cookie stream. It may return fewer bytes than asked, which stdio
// accepts; an error returns -1 with errno kept for the message.
ssize_t guardRead(void* cookie, char* buf, size_t n)
{
    auto* g = static_cast<PageGuard*>(cookie);
    if (g->pos < g->end) {
        // A request is cut at the end of the whole pages: with end at 12288 and pos at 12000,
        // asking for 4096 bytes gives at most 288, and the next read falls through to the part
        // below.
        const size_t want = size_t(std::min<qint64>(qint64(n), g->end - g->pos));
        const ssize_t r = pread(g->fd, buf, want, off_t(g->pos));
        if (r < 0) {
            g->readErrno = errno;
            return -1;
        }
        if (r > 0) {
            g->pos += r;
            return r;
        }
    }
    // Reached past the whole pages, or when pread finds no more bytes because the file has shrunk
    // since the check. Position 12288 with pages of 4096 notes page 3; later misses keep that
    // first number. The zeros let libmdb carry on until the reader tests tripped().
    if (g->missingPage < 0)
        g->missingPage = g->pos / g->pageSize;
    std::memset(buf, 0, n);
    g->pos += qint64(n);
    return ssize_t(n);
}

// The seek function of the cookie stream: *offset comes in as the request and goes out as the
// resulting position. A position past the end is accepted here, because it is the read at that
// place that notes the missing page.
int guardSeek(void* cookie, off64_t* offset, int whence)
{
    auto* g = static_cast<PageGuard*>(cookie);
    qint64 to = *offset;
    if (whence == SEEK_CUR)
        to += g->pos;
    else if (whence == SEEK_END)
        to += qint64(1) << 40; // libmdb skips a page past the end it is told without a word
    if (to < 0)
        return -1;
    g->pos = to;
    *offset = to;
    return 0;
}

int guardClose(void* cookie)
{
    auto* g = static_cast<PageGuard*>(cookie);
    const int fd = g->fd;
    // Clearing the descriptor keeps the destructor of Impl from closing it a second time.
    g->fd = -1;
    return fd >= 0 ? ::close(fd) : 0;
}

// Decides how a column is treated further on: Binary makes readRows() refuse it, and the other
// types say how libmdb's text is parsed and what a refusal calls the value.
FieldType kindOf(int colType)
{
    switch (colType) {
    case MDB_BOOL: return FieldType::Boolean;
    case MDB_BYTE: case MDB_INT: case MDB_LONGINT: return FieldType::Integer;
    case MDB_MONEY: case MDB_FLOAT: case MDB_DOUBLE: case MDB_NUMERIC: return FieldType::Double;
    case MDB_DATETIME: return FieldType::Date;
    case MDB_TEXT: case MDB_MEMO: case MDB_REPID: return FieldType::Text;
    default: return FieldType::Binary; // binary, OLE, complex and kinds libmdb does not name
    }
}

// Frees the table definition on each way out of the functions that read a table, the early
// failures included.
struct TableDeleter {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

// The array is filled by mdb_read_columns, so the table must have passed through readTable()
// first.
MdbColumn* columnAt(MdbTableDef* t, unsigned i) { return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i)); }

// The stored size of a column kind read from its bytes; 0 for kinds read through libmdb's text.
int rawSize(int colType)
{
    switch (colType) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT: case MDB_FLOAT: return 4;
    case MDB_MONEY: case MDB_DOUBLE: case MDB_DATETIME: return 8;
    // One sign byte and four words of 4 bytes.
    case MDB_NUMERIC: return 17;
    default: return 0;
    }
}

} // namespace

// Goes from the float to the shortest text that gives the same float back, and from that text to a
// double: the single nearest 0.1 is written as "0.1" and read as the double 0.1. Widening the
// float directly would carry its rounding error along.
std::optional<double> JetSingleValue(float value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Read back with from_chars: strtod would take the decimal sign of the C locale the
    // application sets (German "0,1"), and read "0.1" as 0.
    char text[32];
    // The shortest form of a float stays well below 32 characters, so the buffer cannot run out.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    if (std::from_chars(text, written.ptr, shortest).ec != std::errc())
        return std::nullopt;
    return shortest;
}

namespace {

// A value from its stored bytes (little-endian on the page); invalid when it is none.
QVariant rawValue(const MdbColumn* c, const unsigned char* p)
{
    switch (c->col_type) {
    // A byte column is unsigned, 0 to 255; the two wider integer kinds are signed.
    case MDB_BYTE: return qlonglong(p[0]);
    case MDB_INT: return qlonglong(qFromLittleEndian<qint16>(p));
    case MDB_LONGINT: return qlonglong(qFromLittleEndian<qint32>(p));
    // Money is stored as a whole number of ten-thousandths: 123400 is 12.34.
    case MDB_MONEY: return double(qFromLittleEndian<qint64>(p)) / 10000.0;
    case MDB_FLOAT: {
        const std::optional<double> v = JetSingleValue(qFromLittleEndian<float>(p));
        // An infinity or NaN gives an invalid value, which readRows() turns into a refusal that
        // shows the bytes.
        return v ? QVariant(*v) : QVariant();
    }
    case MDB_DOUBLE: {
        const double v = qFromLittleEndian<double>(p);
        return std::isfinite(v) ? QVariant(v) : QVariant();
    }
    case MDB_DATETIME: {
        const std::optional<QDateTime> dt = JetDateFromDays(qFromLittleEndian<double>(p));
        return dt ? QVariant(*dt) : QVariant();
    }
    case MDB_NUMERIC: {
        // A sign byte, then a 128-bit whole number as four 32-bit words, the highest first;
        // the column's scale places the point.
        unsigned __int128 n = 0;
        // Shifting by 32 bits before each word puts the first word highest, while the bytes inside
        // a word are little-endian. The words 0, 0, 0, 12345 give 12345.
        for (int w = 0; w < 4; ++w)
            n = (n << 32) | qFromLittleEndian<quint32>(p + 1 + 4 * w);
        // libmdb 1.0 reads precision and scale from each other's places: the scale is the smaller.
        double v = double(n);
        // With scale 2 and precision 18 there are two divisions, whichever of the two fields holds
        // which: 12345 becomes 123.45.
        for (int i = 0; i < std::min(c->col_scale, c->col_prec); ++i)
            v /= 10.0;
        // The top bit of the first byte is the sign.
        return (p[0] & 0x80) ? -v : v;
    }
    default: return {};
    }
}

// The text of a value that is no date or number, for the refusal.
QString rawText(const unsigned char* p, int size)
{
    // The bytes are shown in stored order: a single that is NaN may read "bytes 00 00 c0 7f".
    return QStringLiteral("bytes ") + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(p), size).toHex(' '));
}

} // namespace

std::optional<QDateTime> JetDateFromDays(double days)
{
    // 0100-01-01 and 9999-12-31 as days since 1899-12-30.
    constexpr double First = -657434.0, Last = 2958465.0;
    // The upper bound lies one day beyond Last because times on the last day have a fraction:
    // 2958465.75 is still valid, 9999-12-31 18:00.
    if (!std::isfinite(days) || days < First || days >= Last + 1.0)
        return std::nullopt;
    // Cutting towards zero and taking the fraction without its sign follows Jet's rule for
    // negative values: -1.25 gives day -1 and 0.25 of a day, 21600 seconds, so 06:00 on
    // 1899-12-29. Rounding down with floor would give day -2.
    const double whole = std::trunc(days);
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    qint64 day = qint64(whole);
    // A fraction close to 1 can round to a full day: 1.999999 gives 86400 seconds, so day 2 at
    // midnight, 1900-01-01. On the last day the time is held at 23:59:59 instead.
    if (seconds >= 86400) { // rounded up to the next midnight, unless that is past Jet's last day
        if (day + 1 > qint64(Last)) {
            seconds = 86399;
        } else {
            seconds -= 86400;
            ++day;
        }
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    if (date.year() < 100 || date.year() > 9999)
        return std::nullopt;
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)));
}

// What one open source owns: libmdb's handle, the guard under its stream and the table names read
// once by open(). tableNames() offers userTables, while columns() and readRows() look names up in
// allTables and so also find system tables.
struct JetSourceDatabase::Impl {
    QString path;
    JetFileInfo info;
    // The cookie stream holds this member's address, so an Impl must not move while mdb is open.
    // It lives on the heap behind the unique_ptr for that long.
    PageGuard guard;
    MdbHandle* mdb = nullptr;
    QStringList userTables;
    QStringList allTables; // system tables too

    ~Impl()
    {
        // The order matters: mdb_close ends in guardClose, which sets fd to -1. The descriptor is
        // still open afterwards only when the guarded stream was not installed, and is then closed
        // below.
        if (mdb)
            mdb_close(mdb); // closes the guarded stream once it is installed
        if (guard.fd >= 0)
            ::close(guard.fd);
    }

    QString damaged() const
    {
        if (guard.readErrno)
            return QStringLiteral("'%1' could not be read: %2.").arg(path, QString::fromLocal8Bit(std::strerror(guard.readErrno)));
        return QStringLiteral("'%1' is damaged or cut short: its page %2 lies past the end of the file.")
            .arg(path)
            .arg(guard.missingPage);
    }

    // The message of a failure while reading a table: the one given, else why libmdb gave up.
    QString failure(const QString& table, const QString& given) const
    {
        // readTable() passes an empty text when libmdb gave no table. The guard's finding is then
        // the more exact reason and goes before the general one.
        if (!given.isEmpty())
            return given;
        if (guard.tripped())
            return damaged();
        return QStringLiteral("Table '%1' of '%2' could not be read: the file is damaged.").arg(table, path);
    }

    SourceColumn columnOf(MdbColumn* c) const
    {
        const FieldType t = kindOf(c->col_type);
        // The size is in characters for text. Jet 4 counts two bytes for one, so a stored 100 is
        // reported as 50, while Jet 3's number is taken as it is. A memo has no defined length and
        // reports 0.
        int size = c->col_size;
        if (c->col_type == MDB_MEMO)
            size = 0;
        else if (c->col_type == MDB_TEXT && info.version == 4)
            size = c->col_size / 2; // UCS-2 on the page
        else if (c->col_type == MDB_BOOL)
            size = 1;
        return {QString::fromUtf8(c->name), t, size};
    }
};

// The tests run from the general to the particular, so that an empty file, a foreign file, a newer
// Access file and an unknown Jet version each get their own message. *error is written only on
// failure.
std::optional<JetFileInfo> CheckJetFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the file '%1': %2.").arg(path, f.errorString());
        return std::nullopt;
    }
    const qint64 size = f.size();
    const QByteArray head = f.read(HeaderBytes);
    if (size == 0) {
        *error = QStringLiteral("'%1' is empty.").arg(path);
        return std::nullopt;
    }
    if (head.size() < HeaderBytes || head.left(4) != QByteArray("\x00\x01\x00\x00", 4)) {
        *error = QStringLiteral("'%1' is not an Access (Jet) database.").arg(path);
        return std::nullopt;
    }
    const QByteArray name = head.mid(4, 16);
    // The newer format has the same four leading bytes and differs in this name, hence a test of
    // its own before the general refusal.
    if (name == QByteArray("Standard ACE DB\0", 16)) {
        *error = QStringLiteral("'%1' is an Access 2007 or later database; only Jet 3 and Jet 4 (.mdb) files are read.").arg(path);
        return std::nullopt;
    }
    if (name != QByteArray("Standard Jet DB\0", 16)) {
        *error = QStringLiteral("'%1' is not an Access (Jet) database.").arg(path);
        return std::nullopt;
    }
    // The version decides the page size, and with it where each page starts.
    const quint32 version = qFromLittleEndian<quint32>(head.constData() + 0x14);
    JetFileInfo info;
    if (version == MDB_VER_JET3) {
        info.version = 3;
        info.pageSize = 2048;
    } else if (version == MDB_VER_JET4) {
        info.version = 4;
        info.pageSize = 4096;
    } else {
        *error = QStringLiteral("'%1' is a Jet database of an unknown version (%2); only Jet 3 and Jet 4 files are read.")
                     .arg(path)
                     .arg(version);
        return std::nullopt;
    }
    // The division drops a tail shorter than a page: 10000 bytes at 4096 a page count as 2 pages,
    // which is too few, and the file is refused.
    info.pages = size / info.pageSize;
    if (info.pages < FirstPages) {
        *error = QStringLiteral("'%1' is cut short: its %2 bytes do not hold the first %3 pages of a Jet %4 database.")
                     .arg(path)
                     .arg(size)
                     .arg(FirstPages)
                     .arg(info.version);
        return std::nullopt;
    }
    return info;
}

JetSourceDatabase::JetSourceDatabase() : d(std::make_unique<Impl>()) {}

JetSourceDatabase::~JetSourceDatabase() = default;

// The object is built step by step inside db. When a step fails, the return destroys db, and the
// destructor of Impl releases whatever was opened up to then.
std::unique_ptr<JetSourceDatabase> JetSourceDatabase::open(const QString& path, QList<DbError>* errors)
{
    std::unique_ptr<JetSourceDatabase> db(new JetSourceDatabase);
    Impl& d = *db->d;
    d.path = path;
    const auto fail = [&](const QString& description) {
        if (errors)
            errors->append({SourceErrorNumber, description});
        return nullptr;
    };
    QString error;
    const std::optional<JetFileInfo> info = CheckJetFile(path, &error);
    if (!info)
        return fail(error);
    d.info = *info;

    const QByteArray native = QFile::encodeName(path);
    // A descriptor of the guard's own, apart from the one libmdb opens by path below. It is not
    // inherited by programs the process starts.
    d.guard.fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (d.guard.fd < 0)
        return fail(QStringLiteral("Cannot read the file '%1': %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    d.guard.pageSize = info->pageSize;
    // Only whole pages count as present, so a read that reaches into a cut-off last page trips the
    // guard.
    d.guard.end = info->pages * info->pageSize;

    // libmdb reads the checked header page itself; every later read goes through the guard.
    d.mdb = mdb_open(native.constData(), MDB_NOFLAGS);
    if (!d.mdb)
        return fail(QStringLiteral("'%1' could not be opened as an Access (Jet) database.").arg(path));
    const guint32 expected = info->version == 3 ? MDB_VER_JET3 : MDB_VER_JET4;
    // The path has been opened more than once by now, so the file may have been replaced in
    // between. The guard's page size and end come from the check and would not fit a file of
    // another format.
    if (d.mdb->f->jet_version != expected || d.mdb->fmt->pg_size != info->pageSize)
        return fail(QStringLiteral("'%1' changed while it was being opened.").arg(path));
    // There is no write function, so the stream cannot change the file.
    const cookie_io_functions_t io{guardRead, nullptr, guardSeek, guardClose};
    FILE* stream = fopencookie(&d.guard, "r", io);
    if (!stream)
        return fail(QStringLiteral("Cannot read the file '%1': %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The old stream is closed only after the new one exists. Had fopencookie failed, libmdb would
    // still hold a valid stream for mdb_close.
    std::fclose(d.mdb->f->stream);
    d.mdb->f->stream = stream;

    mdb_set_date_fmt(d.mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(d.mdb, "%Y-%m-%d %H:%M:%S");
    // Booleans have no size in rawSize(), so readRows() parses libmdb's text of them; this makes
    // that text a number instead of a word.
    mdb_set_boolean_fmt_numbers(d.mdb);
    // Two bytes above the limit leave room for the closing zero and for one byte too many. A
    // longer value thus shows a length above MaxValueBytes and is refused instead of being cut
    // unnoticed. The buffers in readRows() must have this same size.
    mdb_set_bind_size(d.mdb, MaxValueBytes + 2);

    GPtrArray* catalog = mdb_read_catalog(d.mdb, MDB_TABLE);
    // Tested before the catalogue is used: with a page missing, libmdb may return a list that is
    // merely shorter.
    if (d.guard.tripped())
        return fail(d.damaged());
    if (!catalog)
        return fail(QStringLiteral("The table list of '%1' could not be read: the file is damaged.").arg(path));
    for (guint i = 0; i < catalog->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (e->object_type != MDB_TABLE)
            continue;
        const QString name = QString::fromUtf8(e->object_name);
        d.allTables.append(name);
        if (mdb_is_user_table(e))
            d.userTables.append(name);
    }
    return db;
}

int JetSourceDatabase::jetVersion() const { return d->info.version; }

QString JetSourceDatabase::fileName() const { return d->path; }

QStringList JetSourceDatabase::tableNames() const { return d->userTables; }

namespace {

// The table of that name with its columns read; null (error added through `fail`) otherwise.
template <typename Fail>
TablePtr readTable(MdbHandle* mdb, const PageGuard& guard, const QStringList& tables, const QString& wanted,
                   QString* spelling, Fail fail)
{
    // Names match in any letter case; the source's own spelling goes to *spelling and is the one
    // libmdb is asked for.
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [&](const QString& t) { return t.compare(wanted, Qt::CaseInsensitive) == 0; });
    if (it == tables.end()) {
        fail(QStringLiteral("The source has no table '%1'.").arg(wanted));
        return nullptr;
    }
    *spelling = *it;
    QByteArray name = it->toUtf8();
    TablePtr t(mdb_read_table_by_name(mdb, name.data(), MDB_TABLE));
    // The guard is asked before and after the columns are read, since either step may need a page
    // that is not there.
    if (t && !guard.tripped())
        mdb_read_columns(t.get());
    if (!t || guard.tripped() || !t->columns) {
        // The empty text leaves the wording to failure().
        fail(QString());
        return nullptr;
    }
    return t;
}

} // namespace

// Lists binary columns as well, although readRows() refuses them, so a caller can tell them by
// their type.
std::optional<QVector<SourceColumn>> JetSourceDatabase::columns(const QString& table)
{
    clearErrors();
    QString name;
    const auto fail = [&](const QString& e) { addError(d->failure(table, e)); };
    TablePtr t = readTable(d->mdb, d->guard, d->allTables, table, &name, fail);
    if (!t)
        return std::nullopt;
    QVector<SourceColumn> out;
    for (unsigned i = 0; i < t->num_cols; ++i)
        out.append(d->columnOf(columnAt(t.get(), i)));
    return out;
}

// A false from fn ends the reading with false and adds no error. An error can also come up after
// rows have already gone to fn, so what fn collected is complete only when this returns true.
bool JetSourceDatabase::readRows(const QString& table, const QStringList& wanted, const RowFn& fn)
{
    clearErrors();
    QString name;
    // Until readTable() has found the table, name is empty and the message uses the spelling asked
    // for.
    const auto fail = [&](const QString& e) { addError(d->failure(name.isEmpty() ? table : name, e)); };
    TablePtr t = readTable(d->mdb, d->guard, d->allTables, table, &name, fail);
    if (!t)
        return false;

    // Each column asked for is bound once, however often it is asked.
    struct Bound {
        // Counted from 0, while libmdb's binding counts from 1.
        unsigned index;
        SourceColumn column;
        // libmdb writes to buffer and length through the pointers given at binding, so bound must
        // not grow afterwards.
        std::vector<char> buffer;
        int length = 0;
    };
    std::vector<Bound> bound;
    QVector<int> slotOf; // position asked -> bound column
    for (const QString& w : wanted) {
        unsigned i = 0;
        while (i < t->num_cols && QString::fromUtf8(columnAt(t.get(), i)->name).compare(w, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == t->num_cols) {
            fail(QStringLiteral("Table '%1' of the source has no column '%2'.").arg(name, w));
            return false;
        }
        // Asking for "Name", "Key" and "name" binds two columns and makes slotOf {0, 1, 0}.
        const auto same = std::find_if(bound.begin(), bound.end(), [&](const Bound& b) { return b.index == i; });
        if (same != bound.end()) {
            slotOf.append(int(same - bound.begin()));
            continue;
        }
        const SourceColumn c = d->columnOf(columnAt(t.get(), i));
        if (c.type == FieldType::Binary) {
            fail(QStringLiteral("Column '%1' of table '%2' holds binary data, which is not read.").arg(c.name, name));
            return false;
        }
        slotOf.append(int(bound.size()));
        bound.push_back({i, c, std::vector<char>(size_t(MaxValueBytes) + 2), 0});
    }
    if (bound.empty()) {
        fail(QStringLiteral("No column of table '%1' was asked for.").arg(name));
        return false;
    }
    // Bound only now: the buffers no longer move.
    for (Bound& b : bound)
        mdb_bind_column(t.get(), int(b.index) + 1, b.buffer.data(), &b.length);

    mdb_rewind_table(t.get());
    QVariantList values;
    QVariantList row;
    while (!d->guard.tripped() && mdb_fetch_row(t.get())) {
        // A row fetched with the help of a zero-filled page is no row of the file and must not
        // reach fn.
        if (d->guard.tripped())
            break;
        // Memo values are read from other pages: the row's own page comes back for the bytes.
        if (d->mdb->cur_pg != t->cur_phys_pg && mdb_read_pg(d->mdb, t->cur_phys_pg) <= 0)
            break;
        values.clear();
        for (const Bound& b : bound) {
            // The length stops just above the limit here, so the message names the limit and not
            // the value's true size.
            if (b.length > MaxValueBytes) {
                fail(QStringLiteral("A value of column '%1' in table '%2' is longer than %3 bytes.")
                         .arg(b.column.name, name)
                         .arg(MaxValueBytes));
                return false;
            }
            const MdbColumn* c = columnAt(t.get(), b.index);
            const int size = rawSize(c->col_type);
            if (size > 0 && b.length > 0) { // a Null binds no text
                // The position and length come from the file. The value must have exactly the size
                // of its kind and lie inside the page before its bytes are touched; otherwise the
                // message speaks of a wrong size instead of showing bytes.
                const bool inPage = c->cur_value_len == size && c->cur_value_start >= 0
                                    && c->cur_value_start + size <= d->info.pageSize;
                const unsigned char* p = d->mdb->pg_buf + c->cur_value_start;
                const QVariant v = inPage ? rawValue(c, p) : QVariant();
                if (!v.isValid()) {
                    fail(QStringLiteral("Column '%1' of table '%2' holds %3, which is no %4.")
                             .arg(b.column.name, name, inPage ? rawText(p, size) : QStringLiteral("a value of the wrong size"),
                                  SourceKindName(b.column.type)));
                    return false;
                }
                values.append(v);
                continue;
            }
            // Texts, memos and booleans come this way, and so does a Null of the numeric and date
            // kinds, whose length is 0.
            const QByteArray text(b.buffer.data(), b.length);
            bool ok = false;
            values.append(SourceValueFromText(b.column.type, text, &ok));
            if (!ok) {
                fail(QStringLiteral("Column '%1' of table '%2' holds '%3', which is no %4.")
                         .arg(b.column.name, name, QString::fromUtf8(text.left(40)), SourceKindName(b.column.type)));
                return false;
            }
        }
        row.clear();
        // Spreads the bound values over the positions asked for: with slotOf {0, 1, 0} the first
        // value appears twice.
        for (int s : std::as_const(slotOf))
            row.append(values[s]);
        if (!fn(row))
            return false;
    }
    // The loop also ends when a page is missing. Without this test a file cut short would look
    // like a table with fewer rows.
    if (d->guard.tripped()) {
        fail(d->damaged());
        return false;
    }
    return true;
}

std::unique_ptr<SourceDatabase> OpenJetSource(const QString& path, QList<DbError>* errors)
{
    return JetSourceDatabase::open(path, errors);
}
