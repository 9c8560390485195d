#include "xlsxworkbook.h"

#include "database/ziparchive.h"
#include "exceldates.h"
#include "sheetxmlscanner.h"
#include "workbookcells.h"
#include "zipcrc32.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <zip.h>
#include <zlib.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QStringView attr(const QXmlStreamAttributes& a, const char* name) { return a.value(QLatin1StringView(name)); }

bool scannerUsed = true;
qint64 scannerWindowBytes = SheetXmlScanner::DefaultWindow;

// QXmlStreamReader seen through the calls SheetXmlScanner offers, so that one template reads the
// cells and strings of a part through either.
class QtXmlReader {
public:
    static constexpr auto StartElement = QXmlStreamReader::StartElement;
    static constexpr auto EndElement = QXmlStreamReader::EndElement;
    explicit QtXmlReader(QXmlStreamReader& xml) : xml_(xml) {}
    QXmlStreamReader::TokenType readNext() { return xml_.readNext(); }
    bool atEnd() const { return xml_.atEnd(); }
    bool nameIs(QLatin1StringView local) const { return xml_.name() == local; }
    QStringView namespaceUri() const { return xml_.namespaceUri(); }
    void attribute(QLatin1StringView qualifiedName, QString* value) const
    {
        *value = xml_.attributes().value(qualifiedName).toString();
    }
    void readElementText(bool includeChildElements, QString* text)
    {
        *text = xml_.readElementText(includeChildElements ? QXmlStreamReader::IncludeChildElements
                                                          : QXmlStreamReader::SkipChildElements);
    }
    void skipCurrentElement() { xml_.skipCurrentElement(); }

private:
    QXmlStreamReader& xml_;
};

// SpreadsheetML's namespaces (transitional and strict; those of the pre-releases of Excel 2007,
// whose workbooks have the same elements; none, as some writers leave it) and that of alternate
// content.
bool sameUri(QStringView uri, const char* wanted) { return uri == QLatin1StringView(wanted); }
bool sameUri(QByteArrayView uri, const char* wanted) { return uri == QByteArrayView(wanted); }
template <typename Uri>
bool isMainUri(Uri uri)
{
    return uri.isEmpty() || sameUri(uri, "http://schemas.openxmlformats.org/spreadsheetml/2006/main")
           || sameUri(uri, "http://purl.oclc.org/ooxml/spreadsheetml/main")
           || sameUri(uri, "http://schemas.microsoft.com/office/excel/2006/2")
           || sameUri(uri, "http://schemas.microsoft.com/office/excel/2006/main");
}

// What a reader does with the start element it stands on. Only SpreadsheetML's elements outside
// extension lists are read: an extension (of another namespace, or inside <extLst>) never changes
// what they say. Of alternate content the fallback is read, as by a reader that requires none of
// the choices' namespaces.
enum class Element {
    Read,       // one of SpreadsheetML's
    Skipped,    // skipped whole: the reader stands on its end
    Transparent // alternate content or its fallback: its elements are read as if in its place
};
template <typename Reader>
Element elementOf(Reader& xml)
{
    const auto uri = xml.namespaceUri();
    if (isMainUri(uri)) {
        if (!xml.nameIs(QLatin1StringView("extLst")))
            return Element::Read;
    } else if (sameUri(uri, "http://schemas.openxmlformats.org/markup-compatibility/2006")
               && (xml.nameIs(QLatin1StringView("AlternateContent")) || xml.nameIs(QLatin1StringView("Fallback")))) {
        return Element::Transparent;
    }
    xml.skipCurrentElement();
    return Element::Skipped;
}

// "xl/" + "worksheets/sheet1.xml", "/xl/styles.xml" and "../media/x" resolved to an entry name
// (backslashes, as some writers put them, taken as slashes).
QString resolvePart(const QString& folder, QString target)
{
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList parts;
    for (const QString& p : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relsOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Texts of the file format escape control characters as "_xHHHH_".
QString decodeEscapes(QString text)
{
    // Most texts hold no escape: a plain scan for "_x" spares them the general search.
    const QChar* const end = text.constData() + text.size();
    const QChar* c = text.constData();
    while (c + 1 < end && !(c[0] == u'_' && c[1] == u'x'))
        ++c;
    if (c + 1 >= end)
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// A text without the XML white space at either end, which Excel drops from a <t> that does not
// say xml:space="preserve" (an escaped "_x0020_" is no such space: escapes are decoded later).
// The view holds UTF-16 (QStringView) or bytes as written (QByteArrayView).
template <typename View>
View withoutOuterXmlSpace(View text)
{
    auto isSpace = [&](qsizetype i) {
        char16_t c;
        if constexpr (std::is_same_v<View, QByteArrayView>)
            c = uchar(text[i]);
        else
            c = text[i].unicode();
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    };
    qsizetype from = 0, to = text.size();
    while (from < to && isSpace(from))
        ++from;
    while (to > from && isSpace(to - 1))
        --to;
    return text.sliced(from, to - from);
}

// The text of a shared or inline string (the reader stands on its start element): the "t"
// elements joined, phonetic runs ("rPh") left out. A <t> without xml:space="preserve" loses the
// white space at its ends, but for a run of a rich text that is white space alone (the blank
// between two runs), which Excel keeps.
template <typename Reader>
QString readStringItem(Reader& xml)
{
    QString text, run, space;
    int depth = 1;
    bool inRun = false;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == Reader::StartElement) {
            if (const Element e = elementOf(xml); e != Element::Read) {
                depth += e == Element::Transparent;
            } else if (xml.nameIs(QLatin1StringView("rPh"))) {
                xml.skipCurrentElement();
            } else if (xml.nameIs(QLatin1StringView("t"))) {
                xml.attribute(QLatin1StringView("xml:space"), &space);
                xml.readElementText(true, &run);
                if (space == u"preserve")
                    text += run;
                else if (const QStringView kept = withoutOuterXmlSpace(QStringView(run)); !kept.isEmpty() || !inRun)
                    text += kept;
                else
                    text += run;
            } else {
                inRun = inRun || xml.nameIs(QLatin1StringView("r"));
                ++depth;
            }
        } else if (token == Reader::EndElement) {
            if (xml.nameIs(QLatin1StringView("r")))
                inRun = false;
            --depth;
        }
    }
    return decodeEscapes(text);
}

// QString::toInt, sparing the short runs of digits of row numbers, style and string indexes its
// general parse.
int intOf(const QString& text, bool* ok = nullptr)
{
    const qsizetype n = text.size();
    if (n == 0) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (n < 10) {
        int v = 0;
        qsizetype i = 0;
        for (; i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9'; ++i)
            v = v * 10 + (text[i].unicode() - u'0');
        if (i == n) {
            if (ok)
                *ok = true;
            return v;
        }
    }
    return text.toInt(ok);
}

// "B12" -> row 11, column 1 (0-based); false when it is no cell reference within the limits.
// The view holds UTF-16 (QStringView) or bytes as written (QByteArrayView).
template <typename View>
bool parseCellReference(View ref, int* row, int* column)
{
    auto at = [&](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<View, QByteArrayView>)
            return uchar(ref[i]);
        else
            return ref[i].unicode();
    };
    qsizetype i = 0;
    qint64 c = 0, r = 0;
    for (char16_t ch; i < ref.size() && (((ch = at(i)) >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')); ++i) {
        c = c * 26 + ((ch & ~0x20) - 'A' + 1);  // in upper case
        if (c > MaxColumns)
            return false;
    }
    const qsizetype digits = i;
    for (char16_t ch; i < ref.size() && (ch = at(i)) >= u'0' && ch <= u'9'; ++i) {
        r = r * 10 + (ch - '0');
        if (r > MaxRows)
            return false;
    }
    if (i != ref.size() || c == 0 || i == digits || r == 0)
        return false;
    *row = int(r - 1);
    *column = int(c - 1);
    return true;
}

// The same for the bytes of a usual cell's r attribute (letters and digits only, the scanner
// saw to that), read once per cell. The cells of a row repeat its digits: the row of the digits
// last read is kept and not read again.
class UsualReferences {
public:
    Q_ALWAYS_INLINE bool parse(QByteArrayView ref, int* row, int* column)
    {
        const auto* p = reinterpret_cast<const uchar*>(ref.data());
        const auto* const end = p + ref.size();
        int c = 0;
        for (; p < end && *p >= 'A'; ++p) { // a letter: no byte above 'z' is a letter or digit
            c = c * 26 + (*p & 0x1F);        // 'A' and 'a' are 1
            if (c > MaxColumns)
                return false;
        }
        const qsizetype digits = end - p;
        if (c == 0 || digits == 0 || digits > 7)
            return false;
        bool same = digits == digitCount_;
        for (qsizetype i = 0; same && i < digits; ++i)
            same = p[i] == uchar(digits_[i]);
        if (!same) {
            unsigned r = 0;
            for (const uchar* d = p; d < end; ++d) {
                if (unsigned(*d - '0') > 9)
                    return false;
                r = r * 10 + unsigned(*d - '0');
            }
            if (r == 0 || r > unsigned(MaxRows))
                return false;
            std::memcpy(digits_, p, size_t(digits));
            digitCount_ = digits;
            row_ = int(r) - 1;
        }
        *row = row_;
        *column = c - 1;
        return true;
    }

private:
    char digits_[8] = {};
    qsizetype digitCount_ = 0;
    int row_ = 0;
};

// One end of an area reference: "$A$1", "A1", "$A" (a whole column) or "$1" (a whole row).
struct RefEnd {
    int row = -1, column = -1;
};

std::optional<RefEnd> parseRefEnd(QString text)
{
    text.remove(QLatin1Char('$'));
    int row = 0, column = 0;
    if (parseCellReference(QStringView(text), &row, &column))
        return RefEnd{row, column};
    bool ok = false;
    const int r = text.toInt(&ok);
    if (ok && r >= 1 && r <= MaxRows)
        return RefEnd{r - 1, -1};
    if (parseCellReference(QStringView(text + QStringLiteral("1")), &row, &column))
        return RefEnd{-1, column};
    return std::nullopt;
}

} // namespace

// A defined name that refers to one area of one sheet.
struct NamedArea {
    QString sheet;       // as the reference spells it
    RefEnd first, last;  // row -1: whole columns; column -1: whole rows
};

namespace {

// "Items!$A$1:$C$3", "'a]b''c'!$A$1", "Items!$A:$C"; nullopt for anything else (formulas,
// constants, several areas, #REF!).
std::optional<NamedArea> parseNamedArea(const QString& formula)
{
    const QString text = formula.trimmed();
    NamedArea area;
    qsizetype i = 0;
    if (text.startsWith(QLatin1Char('\''))) {
        for (i = 1; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('\''))
                area.sheet += text.at(i);
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\''))
                area.sheet += text.at(++i);
            else
                break;
        }
        if (i >= text.size() || i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('!'))
            return std::nullopt;
        i += 2;
    } else {
        const qsizetype bang = text.indexOf(QLatin1Char('!'));
        if (bang <= 0)
            return std::nullopt;
        area.sheet = text.left(bang);
        i = bang + 1;
    }
    const QStringList ends = text.mid(i).split(QLatin1Char(':'));
    if (ends.size() > 2)
        return std::nullopt;
    const auto first = parseRefEnd(ends.first());
    const auto last = parseRefEnd(ends.last());
    if (!first || !last || (first->row < 0) != (last->row < 0) || (first->column < 0) != (last->column < 0))
        return std::nullopt;
    area.first = {std::min(first->row, last->row), std::min(first->column, last->column)};
    area.last = {std::max(first->row, last->row), std::max(first->column, last->column)};
    return area;
}

} // namespace

namespace {

// Blocks of a source filled by a thread of its own, a few ahead of the reader: inflating a large
// sheet takes a third of the time of reading its cells, and so runs beside it rather than before.
// The source is called on that thread only, until the last block it gave is at most 0 (the end,
// or a failure that read() then returns) or the ReadAhead is destroyed.
class ReadAhead {
public:
    using Source = std::function<qint64(char* into, qint64 size)>;
    ReadAhead(Source source, qint64 blockBytes) : source_(std::move(source)), blockBytes_(blockBytes)
    {
        for (Block& b : blocks_)
            b.bytes.reset(new char[size_t(blockBytes)]);
        worker_ = std::thread([this] { fill(); });
    }
    ~ReadAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // As the source: up to size bytes (of one block at most), 0 at the end, -1 on failure.
    qint64 read(char* into, qint64 size)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return filled_ > 0; });
        const Block& b = blocks_[head_];
        if (b.n <= 0)
            return b.n; // the end stays: the worker has stopped
        lock.unlock();
        const qint64 take = std::min(size, b.n - offset_);
        std::memcpy(into, b.bytes.get() + offset_, size_t(take));
        offset_ += take;
        if (offset_ == b.n) {
            offset_ = 0;
            lock.lock();
            head_ = (head_ + 1) % Count;
            --filled_;
            lock.unlock();
            changed_.notify_all();
        }
        return take;
    }

private:
    void fill()
    {
        for (int tail = 0;; tail = (tail + 1) % Count) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopped_ || filled_ < Count; });
                if (stopped_)
                    return;
            }
            // The block at tail is no reader's: every block the reader may use is counted filled.
            const qint64 n = source_(blocks_[tail].bytes.get(), blockBytes_);
            {
                std::lock_guard lock(mutex_);
                blocks_[tail].n = n;
                ++filled_;
            }
            changed_.notify_all();
            if (n <= 0)
                return;
        }
    }

    static constexpr int Count = 3;
    struct Block {
        std::unique_ptr<char[]> bytes;
        qint64 n = 0;
    };
    Source source_;
    const qint64 blockBytes_;
    Block blocks_[Count];
    std::mutex mutex_;
    std::condition_variable changed_;
    int head_ = 0;      // the block the reader takes from
    int filled_ = 0;    // blocks given and not yet read to their end
    qint64 offset_ = 0; // bytes of the head block read (the reader's alone)
    bool stopped_ = false;
    std::thread worker_;
};

// A part of the archive read a block at a time. A deflated part is inflated here with zlib from
// its stored bytes, its length and CRC checked at its end: libzip's own reading hands zlib the
// stored bytes a few kilobytes at a time, and zlib copies the last 32 KB it made after every
// call, which for a sheet of 50 MB is as much copying as the sheet itself. Other parts (stored,
// encrypted) are read through libzip.
class PartReader {
public:
    PartReader(zip_t* archive, zip_int64_t index)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        constexpr zip_uint64_t needed = ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC | ZIP_STAT_SIZE;
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & needed) == needed
            && stat.comp_method == ZIP_CM_DEFLATE && stat.encryption_method == ZIP_EM_NONE
            && inflateInit2(&z_, -MAX_WBITS) == Z_OK) {
            file_ = zip_fopen_index(archive, zip_uint64_t(index), ZIP_FL_COMPRESSED);
            if (file_) {
                inflating_ = true;
                crc_ = crc32(0, nullptr, 0);
                expectedCrc_ = stat.crc;
                expectedSize_ = stat.size;
                in_.reset(new Bytef[InBytes]);
            } else {
                inflateEnd(&z_);
            }
        }
        if (!file_)
            file_ = zip_fopen_index(archive, zip_uint64_t(index), 0);
    }
    ~PartReader()
    {
        ahead_.reset(); // its thread inflates until then
        if (inflating_)
            inflateEnd(&z_);
        if (file_)
            zip_fclose(file_);
    }
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    bool isOpen() const { return file_; }

    // A deflated part of more than a few blocks is inflated from here on by a thread of its own,
    // blocks of blockBytes ahead of read().
    void readAhead(qint64 blockBytes)
    {
        if (inflating_ && !ahead_ && z_.total_out == 0 && expectedSize_ > zip_uint64_t(4 * blockBytes))
            ahead_ = std::make_unique<ReadAhead>([this](char* into, qint64 size) { return readHere(into, size); },
                                                 blockBytes);
    }

    // Up to size bytes into `into`: how many, 0 at the end, -1 when the part cannot be read
    // (damaged, cut short, of another length or CRC than the archive states).
    qint64 read(char* into, qint64 size) { return ahead_ ? ahead_->read(into, size) : readHere(into, size); }

private:
    qint64 readHere(char* into, qint64 size)
    {
        if (!inflating_)
            return zip_fread(file_, into, zip_uint64_t(size));
        if (failed_)
            return -1;
        if (ended_ || size <= 0)
            return 0;
        z_.next_out = reinterpret_cast<Bytef*>(into);
        z_.avail_out = uInt(std::min<qint64>(size, 1 << 30));
        const uInt room = z_.avail_out;
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0 && !inputEnded_) {
                const zip_int64_t n = zip_fread(file_, in_.get(), InBytes);
                if (n < 0)
                    return fail();
                inputEnded_ = n == 0;
                z_.next_in = in_.get();
                z_.avail_in = uInt(n);
            }
            const int rc = inflate(&z_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            if (rc != Z_OK && !(rc == Z_BUF_ERROR && !inputEnded_))
                return fail(); // damaged, or cut short
        }
        const uInt n = room - z_.avail_out;
        crc_ = ZipCrc32(quint32(crc_), into, n);
        if (ended_ && (crc_ != expectedCrc_ || z_.total_out != expectedSize_))
            return fail();
        return n;
    }

    static constexpr uInt InBytes = 1 << 16;
    qint64 fail()
    {
        failed_ = true;
        return -1;
    }

    zip_file_t* file_ = nullptr;
    bool inflating_ = false, inputEnded_ = false, ended_ = false, failed_ = false;
    z_stream z_{};
    std::unique_ptr<Bytef[]> in_;
    uLong crc_ = 0, expectedCrc_ = 0;
    zip_uint64_t expectedSize_ = 0;
    std::unique_ptr<ReadAhead> ahead_;
};

} // namespace

struct XlsxWorkbook::Impl {
    ZipArchive archive;
    QString path;
    bool date1904 = false;
    struct Sheet {
        QString name;
        QString part;
    };
    QVector<Sheet> sheets;  // the worksheets listed
    struct Range {
        QString name;
        int sheet = -1;  // index into sheets
        NamedArea area;
    };
    QVector<Range> ranges;
    QString sharedStringsPart, stylesPart;
    bool partsRead = false;
    QStringList sharedStrings;
    QVector<NumberKind> numberKinds; // per cell style

    QString damaged(const QString& detail) const { return WorkbookDamaged(path, detail); }

    // The entries by the part each holds: a part's name ignores letter case, and some writers
    // store its folders parted by backslashes.
    QHash<QString, zip_int64_t> entries;
    static QString partKey(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')).toCaseFolded(); }
    // Lists the entries; false with *error set when a name reaches out of the package or two name
    // the same part (which one holds it is then anyone's guess).
    bool listEntries(QString* error);
    // The entry of a part; -1 when none holds it.
    zip_int64_t entryOf(const QString& part) const { return entries.value(partKey(part), -1); }
    bool hasPart(const QString& part) const { return entryOf(part) >= 0; }

    // The bytes of a part, read whole (libzip checks the CRC once the last byte is read). False
    // with *error set when the part is missing, cannot be unpacked or unpacks to more than
    // MaxPartBytes.
    bool readPartBytes(const QString& part, QByteArray* bytes, QString* error) const
    {
        const zip_int64_t index = entryOf(part);
        if (index < 0) {
            *error = damaged(QStringLiteral("its part \"%1\" is missing").arg(part));
            return false;
        }
        zip_file_t* file = zip_fopen_index(archive.handle(), zip_uint64_t(index), 0);
        if (!file) {
            *error = damaged(QStringLiteral("its part \"%1\" cannot be unpacked: %2").arg(part, archive.libraryError()));
            return false;
        }
        // The size the directory states is only a first guess: the data may unpack to more.
        zip_stat_t stat;
        zip_stat_init(&stat);
        qint64 size = 1 << 16;
        if (zip_stat_index(archive.handle(), zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            size = std::clamp<qint64>(qint64(stat.size) + 1, size, MaxPartBytes + 1);
        bytes->resize(size);
        qint64 read = 0;
        QString failure;
        for (;;) {
            if (read > MaxPartBytes) {
                failure = QStringLiteral("it unpacks to more than %1 bytes").arg(MaxPartBytes);
                break;
            }
            if (read == bytes->size())
                bytes->resize(std::min<qint64>(bytes->size() * 2, MaxPartBytes + 1));
            const zip_int64_t n = zip_fread(file, bytes->data() + read, zip_uint64_t(bytes->size() - read));
            if (n < 0) {
                failure = QString::fromLocal8Bit(zip_file_strerror(file));
                break;
            }
            if (n == 0)
                break;
            read += n;
        }
        zip_fclose(file);
        if (!failure.isEmpty()) {
            bytes->clear();
            *error = damaged(QStringLiteral("its part \"%1\" cannot be unpacked: %2").arg(part, failure));
            return false;
        }
        bytes->resize(read);
        return true;
    }

    // Runs fn over the XML of a part's bytes. False with *error set when the XML is not
    // well-formed or fn fails (fn sets *error then and raises an error on the reader).
    bool parseXml(const QString& part, const QByteArray& bytes, const std::function<bool(QXmlStreamReader&, QString*)>& fn,
                  QString* error) const
    {
        // No part of a package has a document type: one that has is refused before anything of
        // it is read, so that its entities are never expanded (expansions to nothing pass
        // QXmlStreamReader's limit, which counts characters, and can run for minutes).
        QXmlStreamReader prolog(bytes);
        while (!prolog.atEnd()) {
            const auto token = prolog.readNext();
            if (token == QXmlStreamReader::DTD) {
                *error = damaged(QStringLiteral("its part \"%1\" has a document type declaration (DOCTYPE), which no "
                                                "part of a workbook has").arg(part));
                return false;
            }
            if (token == QXmlStreamReader::StartElement)
                break;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&buffer);
        const bool done = fn(xml, error);
        if (xml.hasError() && xml.error() != QXmlStreamReader::CustomError) {
            *error = damaged(QStringLiteral("its part \"%1\" is not well-formed XML (line %2: %3)")
                                 .arg(part)
                                 .arg(xml.lineNumber())
                                 .arg(xml.errorString()));
            return false;
        }
        return done;
    }

    // Runs fn over the XML of a part. False with *error set when the part is missing or cannot be
    // unpacked, its XML is not well-formed, or fn fails (fn sets *error then).
    bool readPart(const QString& part, const std::function<bool(QXmlStreamReader&, QString*)>& fn, QString* error) const
    {
        QByteArray bytes;
        return readPartBytes(part, &bytes, error) && parseXml(part, bytes, fn, error);
    }

    // As readPart for the big parts: walk(reader, error) runs over SheetXmlScanner, which draws the
    // part from the archive a window at a time, and, when that gives up, once more from the start
    // over QXmlStreamReader (see QtXmlReader) with the part read whole, so it must start its
    // results afresh each time. A part that cannot be unpacked is reported by the whole read.
    template <typename Walk>
    bool readScannedPart(const QString& part, const Walk& walk, QString* error) const
    {
        if (scannerUsed) {
            const zip_int64_t index = entryOf(part);
            std::optional<PartReader> file;
            if (index >= 0)
                file.emplace(archive.handle(), index);
            if (file && file->isOpen()) {
                file->readAhead(scannerWindowBytes);
                auto source = [&file](char* into, qint64 size) -> qint64 { return file->read(into, size); };
                SheetXmlScanner scanner(source, MaxPartBytes, scannerWindowBytes);
                QString failure;
                const bool done = walk(scanner, &failure);
                // A walk that stops early leaves the rest unread: it must still unpack (its
                // checksum is checked at its end) for the walk's message to be the one told.
                bool whole = !scanner.gaveUp();
                if (whole && !done) {
                    char rest[1 << 14];
                    qint64 n = 0, drawn = 0;
                    while ((n = file->read(rest, sizeof rest)) > 0 && (drawn += n) <= MaxPartBytes) {
                    }
                    whole = n == 0;
                }
                file.reset();
                if (whole) {
                    if (!done)
                        *error = failure;
                    return done;
                }
            }
        }
        QByteArray bytes;
        if (!readPartBytes(part, &bytes, error))
            return false;
        return parseXml(
            part, bytes,
            [&](QXmlStreamReader& xml, QString* failure) {
                QtXmlReader reader(xml);
                if (walk(reader, failure))
                    return true;
                xml.raiseError(*failure);
                return false;
            },
            error);
    }

    // The relationships of a part: id -> (type, target entry). A missing file gives none.
    struct Relationship {
        QString type, target;
    };
    bool readRelationships(const QString& part, QHash<QString, Relationship>* rels, QString* error) const
    {
        const QString relsPart = relsOf(part);
        if (!hasPart(relsPart))
            return true;
        const QString folder = folderOf(part);
        return readPart(
            relsPart,
            [&](QXmlStreamReader& xml, QString*) {
                while (xml.readNextStartElement()) {
                    // the package's namespace, or that of the pre-releases of Office 2007
                    const QStringView uri = xml.namespaceUri();
                    if (xml.name() == u"Relationship"
                        && (uri.isEmpty() || uri == u"http://schemas.openxmlformats.org/package/2006/relationships"
                            || uri == u"http://schemas.microsoft.com/package/2005/06/relationships")) {
                        const auto a = xml.attributes();
                        if (attr(a, "TargetMode") != u"External")
                            rels->insert(attr(a, "Id").toString(),
                                         {attr(a, "Type").toString(), resolvePart(folder, attr(a, "Target").toString())});
                        xml.skipCurrentElement();
                    } else if (xml.name() != u"Relationships") {
                        xml.skipCurrentElement();
                    }
                }
                return true;
            },
            error);
    }

    bool readWorkbook(const QString& workbookPart, QString* error);
    bool readSharedParts(QString* error);
    bool readCells(int sheet, WorkbookCells* cells, QString* error);
    // The cells of a sheet's XML, through SheetXmlScanner or QtXmlReader; false with *detail set.
    template <typename Reader>
    bool readCellsOf(Reader& xml, WorkbookCells* cells, QString* detail) const;
    // The value a cell's type, style and text give (v, inlineText: nullptr when the cell has no
    // <v> or <is>); false with *detail set when it names a missing shared string, holds no
    // number, or (type "d") no ISO 8601 date or time. A cell without value leaves *value invalid.
    // What numbers of a cell style are (numbers where the style is unknown).
    NumberKind numberKindOf(int style) const
    {
        return style >= 0 && style < numberKinds.size() ? numberKinds.at(style) : NumberKind::Number;
    }
    bool cellValue(const QString& ref, QStringView type, int style, const QString* v, const QString* inlineText,
                   QVariant* value, QString* detail) const;
};

namespace {

bool isType(const QString& type, QLatin1StringView last) { return type.endsWith(QLatin1Char('/') + last); }

bool trueText(QStringView v) { return v == u"1" || v == u"true"; }

// A short plain decimal ("-12.25": digits, a point between digits, a leading minus; at most 15
// digits, not zero) as std::from_chars converts it; nullopt for anything else (a plus sign,
// blanks, exponents, zeros, long digit runs), which is left to QString::toDouble. With at most
// 15 digits both the digits read as a whole number and the power of ten they are divided by are
// exact in a double, so the one division rounds the decimal correctly, as a full parse does.
template <typename Char>
std::optional<double> plainNumberOf(const Char* text, qsizetype n)
{
    static constexpr double tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (n <= 0 || n >= 40)
        return std::nullopt;
    const bool negative = text[0] == '-';
    quint64 digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
        const auto c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + quint64(c - '0'); // wraps past 19 digits: refused below
            ++count;
            decimals += point;
        } else if (c == '.' && !point && i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9' && i + 1 < n) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || count > 15 || digits == 0)
        return std::nullopt;
    const double d = double(digits) / tens[decimals];
    return negative ? -d : d;
}

// QString::toDouble of a trimmed text, sparing plain decimals its general parse.
std::optional<double> numberOf(const QString& text)
{
    if (const auto d = plainNumberOf(reinterpret_cast<const char16_t*>(text.constData()), text.size()))
        return d;
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A cell's text as written (checked UTF-8) with its "_xHHHH_" escapes decoded. Most are short
// ASCII without "_": those are widened straight into their string.
QString cellTextOf(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    uchar high = 0;
    bool underscore = false;
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight bytes widened at a time.
    __m128i highs = _mm_setzero_si128(), underscores = _mm_setzero_si128();
    for (; n - i >= 8; i += 8) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        highs = _mm_or_si128(highs, v);
        underscores = _mm_or_si128(underscores, _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
    }
    high = _mm_movemask_epi8(highs) != 0 ? 0x80 : 0; // a byte at or above 0x80 among them
    underscore = _mm_movemask_epi8(underscores) != 0;
#endif
    for (; i < n; ++i) {
        high |= in[i];
        underscore |= in[i] == '_';
        out[i] = in[i];
    }
    if (high & 0x80)
        return decodeEscapes(QString::fromUtf8(bytes));
    return underscore ? decodeEscapes(std::move(text)) : text;
}

// The type a usual cell names: none or one the reader does not know reads as a number.
enum class UsualType { Number, SharedString, InlineString, Other };
UsualType usualTypeOf(QByteArrayView t)
{
    switch (t.size()) {
    case 1:
        return t[0] == 's' ? UsualType::SharedString : t[0] == 'b' || t[0] == 'd' || t[0] == 'e' ? UsualType::Other : UsualType::Number;
    case 3: return std::memcmp(t.data(), "str", 3) == 0 ? UsualType::Other : UsualType::Number;
    case 9: return std::memcmp(t.data(), "inlineStr", 9) == 0 ? UsualType::InlineString : UsualType::Number;
    default: return UsualType::Number;
    }
}

// A style or shared-string index of one to nine digits; nullopt for anything else.
std::optional<int> shortIndexOf(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

bool XlsxWorkbook::Impl::listEntries(QString* error)
{
    zip_t* const za = archive.handle();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw) {
            *error = damaged(
                QStringLiteral("the name of its entry %1 cannot be read: %2").arg(i + 1).arg(archive.libraryError()));
            return false;
        }
        const QString name = QString::fromUtf8(raw);
        const QString part = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (const QString why = ZipNameReachingOut(part); !why.isEmpty()) {
            *error = damaged(QStringLiteral("its entry \"%1\" has %2").arg(name, why));
            return false;
        }
        if (part.isEmpty() || part.endsWith(QLatin1Char('/')))
            continue; // a folder
        const QString key = partKey(part);
        if (const zip_int64_t first = entries.value(key, -1); first >= 0) {
            // named as the first entry spells it
            QString named = QString::fromUtf8(zip_get_name(za, zip_uint64_t(first), ZIP_FL_ENC_GUESS));
            *error = damaged(QStringLiteral("its part \"%1\" is in the archive twice")
                                 .arg(named.replace(QLatin1Char('\\'), QLatin1Char('/'))));
            return false;
        }
        entries.insert(key, i);
    }
    return true;
}

bool XlsxWorkbook::Impl::readWorkbook(const QString& workbookPart, QString* error)
{
    QHash<QString, Relationship> rels;
    if (!readRelationships(workbookPart, &rels, error))
        return false;
    for (const Relationship& r : std::as_const(rels)) {
        if (isType(r.type, QLatin1StringView("sharedStrings")))
            sharedStringsPart = r.target;
        else if (isType(r.type, QLatin1StringView("styles")))
            stylesPart = r.target;
    }
    struct Defined {
        QString name, formula;
        int localSheet = -1;
    };
    QVector<Defined> defined;
    QVector<int> listedOf;  // every <sheet> in order -> index into sheets, or -1
    bool isWorkbook = false;
    const bool ok = readPart(
        workbookPart,
        [&](QXmlStreamReader& xml, QString*) {
            if (!xml.readNextStartElement())
                return true;
            if (xml.name() != u"workbook" || !isMainUri(xml.namespaceUri()))
                return true;
            isWorkbook = true;
            QtXmlReader reader(xml);
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement || elementOf(reader) != Element::Read)
                    continue;
                const auto a = xml.attributes();
                if (xml.name() == u"workbookPr") {
                    date1904 = trueText(attr(a, "date1904"));
                } else if (xml.name() == u"sheet") {
                    QString id;
                    for (const QXmlStreamAttribute& at : a) {
                        if (at.name() == u"id" && at.namespaceUri().contains(u"relationships"))
                            id = at.value().toString();
                    }
                    const Relationship r = rels.value(id);
                    if (isType(r.type, QLatin1StringView("worksheet"))) {
                        listedOf << int(sheets.size());
                        sheets.append({attr(a, "name").toString(), r.target});
                    } else {
                        listedOf << -1;
                    }
                } else if (xml.name() == u"definedName") {
                    Defined d;
                    d.name = attr(a, "name").toString();
                    bool local = false;
                    const int sheet = attr(a, "localSheetId").toInt(&local);
                    d.localSheet = local ? sheet : -1;
                    const bool hidden = trueText(attr(a, "hidden"));
                    d.formula = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    if (!hidden && !d.name.startsWith(QLatin1String("_xlnm."), Qt::CaseInsensitive))
                        defined << d;
                }
            }
            return true;
        },
        error);
    if (!ok)
        return false;
    if (!isWorkbook) {
        *error = QStringLiteral("\"%1\" is not an Excel workbook.").arg(shown(path));
        return false;
    }
    for (const Defined& d : defined) {
        const auto area = parseNamedArea(d.formula);
        if (!area)
            continue;
        int sheet = -1;
        for (int i = 0; i < sheets.size() && sheet < 0; ++i) {
            if (sheets[i].name == area->sheet)
                sheet = i;
        }
        for (int i = 0; i < sheets.size() && sheet < 0; ++i) {
            if (sheets[i].name.compare(area->sheet, Qt::CaseInsensitive) == 0)
                sheet = i;
        }
        if (sheet < 0)
            continue;
        QString name = d.name;
        if (d.localSheet >= 0) {
            const int owner = listedOf.value(d.localSheet, -1);
            if (owner < 0)
                continue;
            name = sheets[owner].name + QLatin1Char('!') + d.name;
        }
        ranges.append({name, sheet, *area});
    }
    return true;
}

bool XlsxWorkbook::Impl::readSharedParts(QString* error)
{
    if (partsRead)
        return true;
    if (!sharedStringsPart.isEmpty() && hasPart(sharedStringsPart)) {
        const bool ok = readScannedPart(
            sharedStringsPart,
            [&](auto& xml, QString*) {
                sharedStrings.clear();
                while (!xml.atEnd()) {
                    if (xml.readNext() == std::decay_t<decltype(xml)>::StartElement && elementOf(xml) == Element::Read
                        && xml.nameIs(QLatin1StringView("si")))
                        sharedStrings << readStringItem(xml);
                }
                return true;
            },
            error);
        if (!ok)
            return false;
    }
    if (!stylesPart.isEmpty() && hasPart(stylesPart)) {
        QHash<int, QString> codes;
        QVector<int> formats;
        const bool ok = readPart(
            stylesPart,
            [&](QXmlStreamReader& xml, QString*) {
                // The formats of cells only: those of the differential formats (<dxf>) are not.
                bool inCellXfs = false, inNumFmts = false;
                QtXmlReader reader(xml);
                while (!xml.atEnd()) {
                    const auto token = xml.readNext();
                    if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                        inCellXfs = false;
                    if (token == QXmlStreamReader::EndElement && xml.name() == u"numFmts")
                        inNumFmts = false;
                    if (token != QXmlStreamReader::StartElement || elementOf(reader) != Element::Read)
                        continue;
                    const auto a = xml.attributes();
                    if (xml.name() == u"cellXfs")
                        inCellXfs = true;
                    else if (xml.name() == u"numFmts")
                        inNumFmts = true;
                    else if (inNumFmts && xml.name() == u"numFmt")
                        codes.insert(attr(a, "numFmtId").toInt(), attr(a, "formatCode").toString());
                    else if (inCellXfs && xml.name() == u"xf")
                        formats << attr(a, "numFmtId").toInt();
                }
                return true;
            },
            error);
        if (!ok)
            return false;
        for (const int id : std::as_const(formats))
            numberKinds << NumberKindOf(id, codes.value(id));
    }
    partsRead = true;
    return true;
}

bool XlsxWorkbook::Impl::readCells(int sheet, WorkbookCells* cells, QString* error)
{
    if (!readSharedParts(error))
        return false;
    return readScannedPart(
        sheets[sheet].part,
        [&](auto& xml, QString* failure) {
            *cells = WorkbookCells();
            QString detail;
            if (readCellsOf(xml, cells, &detail))
                return true;
            *failure = damaged(QStringLiteral("sheet \"%1\": %2").arg(sheets[sheet].name, detail));
            return false;
        },
        error);
}

bool XlsxWorkbook::Impl::cellValue(const QString& ref, QStringView type, int style, const QString* v,
                                   const QString* inlineText, QVariant* value, QString* detail) const
{
    const QString none;
    const QString& text = v ? *v : none;
    if (type == u"s") {
        if (!v || text.trimmed().isEmpty()) // no string named: an empty cell
            return true;
        bool ok = false;
        const int i = intOf(text, &ok);
        if (!ok || i < 0 || i >= sharedStrings.size()) {
            *detail = QStringLiteral("cell %1 names shared string %2, which is missing").arg(ref, text);
            return false;
        }
        *value = sharedStrings.at(i);
    } else if (type == u"inlineStr") {
        *value = inlineText ? *inlineText : (v ? decodeEscapes(text) : QString());
    } else if (type == u"str") {
        *value = decodeEscapes(text);
    } else if (type == u"b") {
        if (v)
            *value = trueText(text.trimmed());
    } else if (type == u"d") {
        if (const QString trimmed = text.trimmed(); v && !trimmed.isEmpty()) {
            // Strict Open XML keeps a duration ([h]:mm:ss) so: it reads as the serial it stands
            // for, in the cell's format, as the number a transitional file holds.
            const bool duration = trimmed.startsWith(QLatin1Char('P')) || trimmed.startsWith(QLatin1String("-P"));
            const auto days = duration ? ExcelIsoDuration(trimmed) : std::nullopt;
            const auto d = duration ? std::nullopt : ExcelIsoDateTime(trimmed, date1904);
            if (!days && !d) {
                *detail = QStringLiteral("cell %1 holds \"%2\", which is no date or time").arg(ref, text);
                return false;
            }
            *value = days ? NumberCellValue(*days, numberKindOf(style), date1904) : QVariant(*d);
        }
    } else if (type == u"e") {
        // an error value (#DIV/0! ...) reads as an empty cell
    } else if (const QString trimmed = text.trimmed(); v && !trimmed.isEmpty()) {
        const auto number = numberOf(trimmed);
        if (!number) {
            *detail = QStringLiteral("cell %1 holds \"%2\", which is no number").arg(ref, text);
            return false;
        }
        *value = NumberCellValue(*number, numberKindOf(style), date1904);
    }
    return true;
}

template <typename Reader>
bool XlsxWorkbook::Impl::readCellsOf(Reader& xml, WorkbookCells* cells, QString* detail) const
{
    auto fail = [&](const QString& why) {
        *detail = why;
        return false;
    };
    const QLatin1StringView rowName("row"), cellName("c"), valueName("v"), inlineName("is");
    int row = -1, column = -1;
    QString ref, type, style, v, inlineText;  // kept between cells: their buffers are reused
    // The place of the cell whose attributes were read, then its value taken into *cells. A cell
    // without a reference, or with one that is none ("0", "A0", "1A"), follows the cell before it
    // in its row, as Excel places it.
    auto place = [&] {
        if (ref.isEmpty() || !parseCellReference(QStringView(ref), &row, &column)) {
            row = std::max(row, 0);
            if (++column >= MaxColumns)
                return fail(QStringLiteral("a row has more than %1 cells").arg(MaxColumns));
        }
        return true;
    };
    // An empty text is no value.
    auto keep = [&](QVariant value) {
        if (value.metaType().id() != QMetaType::QString || !static_cast<const QString*>(value.constData())->isEmpty())
            cells->add(row, column, std::move(value));
    };
    auto take = [&](bool hasValue, bool hasInline) {
        QVariant value;
        if (!cellValue(ref, type, intOf(style), hasValue ? &v : nullptr, hasInline ? &inlineText : nullptr, &value,
                       detail))
            return false;
        keep(std::move(value));
        return true;
    };
    // A cell the scanner read in one step: numbers, inline strings and shared strings of the usual
    // forms taken straight from its bytes, anything else as a cell read token by token.
    UsualReferences references;
    auto takeUsual = [&](const SheetXmlScanner::Cell& c) {
        using Content = SheetXmlScanner::Cell::Content;
        const std::optional<int> shortStyle = c.style.isEmpty() ? 0 : shortIndexOf(c.style);
        if (!c.ref.isEmpty() && shortStyle && c.content != Content::Empty) {
            const UsualType t = usualTypeOf(c.type);
            if (c.content == Content::Value && t == UsualType::Number) {
                if (const auto d = plainNumberOf(c.text.data(), c.text.size()); d && references.parse(c.ref, &row, &column)) {
                    cells->addValue(row, column, NumberCellValue(*d, numberKindOf(*shortStyle), date1904));
                    return true;
                }
            } else if (c.content == Content::InlineString && t == UsualType::InlineString) {
                if (references.parse(c.ref, &row, &column)) {
                    // a <t> without attributes (no xml:space="preserve"); an empty text is no value
                    if (const QString text = cellTextOf(withoutOuterXmlSpace(c.text)); !text.isEmpty())
                        cells->addValue(row, column, QVariant(text));
                    return true;
                }
            } else if (c.content == Content::Value && t == UsualType::SharedString) {
                if (const auto i = shortIndexOf(c.text); i && *i < sharedStrings.size() && references.parse(c.ref, &row, &column)) {
                    if (const QString& text = sharedStrings.at(*i); !text.isEmpty())
                        cells->addValue(row, column, QVariant(text));
                    return true;
                }
            }
        }
        ref = QString::fromLatin1(c.ref);
        type = QString::fromLatin1(c.type);
        style = QString::fromLatin1(c.style);
        inlineText.clear();
        if (c.content == Content::InlineString)
            inlineText = cellTextOf(withoutOuterXmlSpace(c.text));
        else if (c.content == Content::Value)
            v = QString::fromUtf8(c.text);
        return place() && take(c.content == Content::Value, c.content == Content::InlineString);
    };
    for (;;) {
        if constexpr (std::is_same_v<Reader, SheetXmlScanner>) {
            SheetXmlScanner::Cell usual;
            if (xml.readUsualCell(&usual)) {
                if (!takeUsual(usual))
                    return false;
                continue;
            }
        }
        if (xml.atEnd())
            break;
        if (xml.readNext() != Reader::StartElement || elementOf(xml) != Element::Read)
            continue;
        if (xml.nameIs(rowName)) {
            xml.attribute(QLatin1StringView("r"), &ref);
            bool ok = false;
            const int r = intOf(ref, &ok);
            if (ok && (r < 1 || r > MaxRows))
                return fail(QStringLiteral("row %1 is beyond the last row of a sheet").arg(r));
            row = ok ? r - 1 : row + 1;
            column = -1;
            continue;
        }
        if (!xml.nameIs(cellName))
            continue;
        xml.attribute(QLatin1StringView("r"), &ref);
        if (!place())
            return false;
        xml.attribute(QLatin1StringView("t"), &type);
        xml.attribute(QLatin1StringView("s"), &style);
        inlineText.clear();
        bool hasValue = false, hasInline = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == Reader::EndElement && xml.nameIs(cellName))
                break;
            if (token != Reader::StartElement)
                continue;
            if (!isMainUri(xml.namespaceUri())) {
                xml.skipCurrentElement();
            } else if (xml.nameIs(valueName)) {
                xml.readElementText(false, &v);
                hasValue = true;
            } else if (xml.nameIs(inlineName)) {
                inlineText = readStringItem(xml);
                hasInline = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (!take(hasValue, hasInline))
            return false;
    }
    return true;
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const QString& path, QString* error)
{
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    const bool opened = impl->archive.open(path, ZIP_RDONLY);
    return read(std::move(impl), opened, error);
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const QString& path, const QByteArray& package, QString* error)
{
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    const bool opened = impl->archive.openBytes(package, path);
    return read(std::move(impl), opened, error);
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::read(std::unique_ptr<Impl> impl, bool opened, QString* error)
{
    const QString path = impl->path;
    if (!opened) {
        QString why = impl->archive.error();
        const QString named = path + QStringLiteral(": ");
        if (why.startsWith(named))
            why = why.mid(named.size());
        *error = impl->damaged(QStringLiteral("it is no readable zip archive (%1)").arg(why));
        return nullptr;
    }
    if (!impl->listEntries(error))
        return nullptr;
    // The content types tell nothing the reader needs; a document type there is refused as in
    // every other part.
    const QString contentTypes = QStringLiteral("[Content_Types].xml");
    if (impl->hasPart(contentTypes)
        && !impl->readPart(contentTypes, [](QXmlStreamReader&, QString*) { return true; }, error))
        return nullptr;
    // The workbook part, as the package's relationships name it.
    QHash<QString, Impl::Relationship> packageRels;
    if (!impl->readRelationships(QString(), &packageRels, error))
        return nullptr;
    QString workbookPart;
    for (const auto& r : std::as_const(packageRels)) {
        if (isType(r.type, QLatin1StringView("officeDocument")))
            workbookPart = r.target;
    }
    if (workbookPart.isEmpty() || !impl->hasPart(workbookPart)) {
        *error = QStringLiteral("\"%1\" is not an Excel workbook.").arg(shown(path));
        return nullptr;
    }
    if (!impl->readWorkbook(workbookPart, error))
        return nullptr;
    const QStringList sheets = NamesOf(impl->sheets), ranges = NamesOf(impl->ranges);
    return std::unique_ptr<XlsxWorkbook>(new XlsxWorkbook(path, std::move(impl), sheets, ranges));
}

XlsxWorkbook::XlsxWorkbook(const QString& path, std::unique_ptr<Impl> impl, const QStringList& sheets,
                           const QStringList& ranges)
    : Workbook(path, sheets, ranges), d(std::move(impl))
{
}

XlsxWorkbook::~XlsxWorkbook() = default;

void XlsxWorkbook::useScanner(bool used) { scannerUsed = used; }

void XlsxWorkbook::useScannerWindow(qint64 bytes) { scannerWindowBytes = bytes; }

bool XlsxWorkbook::date1904() const { return d->date1904; }

std::optional<WorkbookTable> XlsxWorkbook::readTable(int index, QString* error)
{
    if (index < 0 || index >= names_.size()) {
        *error = QStringLiteral("\"%1\" has no sheet or named range %2.").arg(shown(fileName_)).arg(index);
        return std::nullopt;
    }
    const bool range = isNamedRange(index);
    const int sheet = range ? d->ranges[index - sheetCount_].sheet : index;
    WorkbookCells cells;
    if (!d->readCells(sheet, &cells, error))
        return std::nullopt;
    if (!range)
        return cells.sheetTable(names_[index], error);
    const NamedArea& named = d->ranges[index - sheetCount_].area;
    // whole columns or whole rows reach to the last used cell
    return cells.rangeTable({named.first.row, named.first.column, named.last.row, named.last.column}, names_[index],
                            error);
}
