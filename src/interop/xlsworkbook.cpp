#include "xlsworkbook.h"

#include "compoundfile.h"
#include "core/base/codepage.h"
#include "exceldates.h"
#include "workbookcells.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

// Record types.
constexpr quint16 Formula = 0x0006, Eof = 0x000A, ExternSheet = 0x0017, Name = 0x0018, DateMode = 0x0022,
                  FilePass = 0x002F, Continue = 0x003C, CodePage = 0x0042, BoundSheet = 0x0085, MulRk = 0x00BD,
                  RString = 0x00D6, Xf = 0x00E0, Sst = 0x00FC, LabelSst = 0x00FD, SupBook = 0x01AE, Number = 0x0203,
                  Label = 0x0204, BoolErr = 0x0205, String = 0x0207, Rk = 0x027E, Format = 0x041E, Bof = 0x0809;
// Kinds of substream a BOF record starts.
constexpr quint16 GlobalsBof = 0x0005, WorksheetBof = 0x0010;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString protectedByPassword(const QString& path)
{
    return QStringLiteral("\"%1\" is protected by a password, so it cannot be read. Save it without a password and try "
                          "again.")
        .arg(shown(path));
}

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }

double doubleAt(const char* p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// An RK number: a 30-bit integer or the high 30 bits of a double, perhaps a hundredth of that.
double rkValue(quint32 rk)
{
    double d;
    if (rk & 2) {
        d = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 1) ? d / 100 : d;
}

// "B7" for row 6, column 1.
QString cellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

struct Record {
    quint16 type = 0;
    QByteArrayView data;
};

// The records of a stream from a position on.
class Records {
public:
    Records(const QByteArray& stream, qsizetype at) : s_(stream), at_(at) {}
    // The next record; false at the end of the stream, and with *detail set when a record runs
    // past it.
    bool next(Record* r, QString* detail)
    {
        if (at_ >= s_.size())
            return false;
        if (s_.size() - at_ < 4) {
            *detail = QStringLiteral("its last record is cut short");
            return false;
        }
        const quint16 length = u16(s_.constData() + at_ + 2);
        if (s_.size() - at_ - 4 < length) {
            *detail = QStringLiteral("a record at byte %1 runs past the end of its stream").arg(at_);
            return false;
        }
        r->type = u16(s_.constData() + at_);
        r->data = QByteArrayView(s_.constData() + at_ + 4, length);
        at_ += 4 + length;
        return true;
    }
    bool continueFollows() const { return s_.size() - at_ >= 4 && u16(s_.constData() + at_) == Continue; }

private:
    const QByteArray& s_;
    qsizetype at_;
};

// The data of a record and of the CONTINUE records after it, read as one. Characters of a
// text that go on in the next record are preceded there by a byte saying whether they take
// one byte or two.
class Pieces {
public:
    explicit Pieces(QByteArrayView data) { parts_.push_back(data); }
    void add(QByteArrayView more) { parts_.push_back(more); }
    // Bytes left in every piece.
    qint64 left() const
    {
        qint64 n = parts_[part_].size() - at_;
        for (size_t i = part_ + 1; i < parts_.size(); ++i)
            n += parts_[i].size();
        return n;
    }
    // n bytes into out (nullptr: skipped); false when fewer are left.
    bool read(char* out, qint64 n)
    {
        while (n > 0) {
            if (!more())
                return false;
            const qint64 k = std::min<qint64>(n, parts_[part_].size() - at_);
            if (out) {
                std::memcpy(out, parts_[part_].data() + at_, size_t(k));
                out += k;
            }
            at_ += k;
            n -= k;
        }
        return true;
    }
    // Every caller's n is a 16-bit length.
    bool bytes(qint64 n, QByteArray* out)
    {
        out->resize(n);
        return read(out->data(), n);
    }
    bool skip(qint64 n) { return read(nullptr, n); }
    bool u8(quint8* v)
    {
        if (!more())
            return false;
        *v = quint8(parts_[part_][at_++]);
        return true;
    }
    bool u16(quint16* v)
    {
        char b[2];
        if (!read(b, 2))
            return false;
        *v = ::u16(b);
        return true;
    }
    bool u32(quint32* v)
    {
        char b[4];
        if (!read(b, 4))
            return false;
        *v = ::u32(b);
        return true;
    }
    // count characters of one byte (Latin-1) or two (UTF-16) each.
    bool chars(quint16 count, bool wide, QString* out)
    {
        out->reserve(int(count));
        while (count > 0) {
            if (at_ == parts_[part_].size()) {
                if (part_ + 1 >= parts_.size())
                    return false;
                ++part_;
                at_ = 0;
                quint8 flags = 0;
                if (!u8(&flags))
                    return false;
                wide = flags & 1;
            }
            const QByteArrayView p = parts_[part_];
            const qint64 fit = std::min<qint64>(count, (p.size() - at_) / (wide ? 2 : 1));
            if (fit == 0)
                return false; // half a character
            if (wide) {
                for (qint64 i = 0; i < fit; ++i)
                    out->append(QChar(::u16(p.data() + at_ + 2 * i)));
            } else {
                out->append(QLatin1StringView(p.data() + at_, fit));
            }
            at_ += fit * (wide ? 2 : 1);
            count -= quint16(fit);
        }
        return true;
    }

private:
    // Moves to the next piece when this one is used up; false when none is left.
    bool more()
    {
        while (at_ == parts_[part_].size()) {
            if (part_ + 1 >= parts_.size())
                return false;
            ++part_;
            at_ = 0;
        }
        return true;
    }

    std::vector<QByteArrayView> parts_;
    size_t part_ = 0;
    qint64 at_ = 0;
};

} // namespace

struct XlsWorkbook::Impl {
    QString path;
    QByteArray stream;
    bool biff8 = true;
    int codePage = 1252;
    bool date1904 = false;
    QVector<NumberKind> xfKinds; // per cell format (XF record)
    QStringList sst;
    struct Sheet {
        QString name;
        quint32 offset = 0; // of its BOF record in the stream
    };
    QVector<Sheet> sheets; // the worksheets listed
    struct Range {
        QString name;
        int sheet = -1; // index into sheets
        CellArea area;  // top -1: whole columns; left -1: whole rows
    };
    QVector<Range> ranges;

    QString damaged(const QString& detail) const
    {
        return QStringLiteral("\"%1\" is damaged: %2.").arg(shown(path), detail);
    }

    // A text with its length in lengthBytes (1 or 2) before it: in BIFF8 an option byte, the
    // characters, and rich-text runs and phonetic data that are skipped; in BIFF5 bytes of the
    // code page.
    bool readString(Pieces& p, int lengthBytes, QString* out) const
    {
        quint16 count = 0;
        quint8 shortCount = 0;
        if (lengthBytes == 1 ? !p.u8(&shortCount) : !p.u16(&count))
            return false;
        if (lengthBytes == 1)
            count = shortCount;
        return readChars(p, count, out);
    }
    // The same without the length before it (the text of a NAME record).
    bool readChars(Pieces& p, quint16 count, QString* out) const
    {
        out->clear();
        if (!biff8) {
            QByteArray bytes;
            if (!p.bytes(count, &bytes))
                return false;
            *out = TextFromCodePageReplacing(bytes, codePage);
            return true;
        }
        quint8 flags = 0;
        quint16 runs = 0;
        quint32 phonetic = 0;
        if (!p.u8(&flags) || ((flags & 0x08) && !p.u16(&runs)) || ((flags & 0x04) && !p.u32(&phonetic)))
            return false;
        return p.chars(count, flags & 0x01, out) && p.skip(4 * qint64(runs)) && p.skip(phonetic);
    }
    // A record and the CONTINUE records after it.
    static Pieces continued(const Record& r, Records& records)
    {
        Pieces p(r.data);
        Record c;
        QString none;
        while (records.continueFollows() && records.next(&c, &none))
            p.add(c.data);
        return p;
    }
    NumberKind kindOf(quint16 xf) const { return xf < xfKinds.size() ? xfKinds[xf] : NumberKind::Number; }

    bool readGlobals(QString* error);
    bool readCells(int sheet, WorkbookCells* cells, QString* error) const;
};

namespace {

// A NAME record as read, before its formula is known to name an area.
struct Defined {
    QString name;
    int localSheet = -1; // index into every sheet the workbook lists
    QByteArray formula;
};

struct Xti {
    quint16 book, first, last;
};

} // namespace

bool XlsWorkbook::Impl::readGlobals(QString* error)
{
    Records records(stream, 0);
    Record r;
    QString detail;
    if (!records.next(&r, &detail) || r.type != Bof || r.data.size() < 4
        || (u16(r.data.data()) != 0x0600 && u16(r.data.data()) != 0x0500) || u16(r.data.data() + 2) != GlobalsBof) {
        *error = QStringLiteral("\"%1\" is not an Excel 97-2003 or Excel 5.0/95 workbook.").arg(shown(path));
        return false;
    }
    biff8 = u16(r.data.data()) == 0x0600;
    QHash<int, QString> formats;
    QVector<quint16> xfFormats;
    QVector<int> listedOf; // every sheet listed -> index into sheets, or -1
    QVector<bool> internalBooks;
    QVector<Xti> xtis;
    QVector<Defined> defined;
    auto fail = [&](const QString& why) {
        *error = damaged(why);
        return false;
    };
    auto cutShort = [&](const char* record) {
        return fail(QStringLiteral("its %1 record is cut short").arg(QLatin1StringView(record)));
    };
    for (bool end = false; !end;) {
        if (!records.next(&r, &detail))
            return fail(detail.isEmpty() ? QStringLiteral("its workbook records end early") : detail);
        const char* data = r.data.data();
        const qsizetype size = r.data.size();
        switch (r.type) {
        case Eof: end = true; break;
        case FilePass:
            *error = protectedByPassword(path);
            return false;
        case CodePage:
            if (size >= 2)
                codePage = u16(data);
            break;
        case DateMode: date1904 = size >= 2 && u16(data) == 1; break;
        case Format: {
            Pieces p(r.data);
            quint16 id = 0;
            QString code;
            if (!p.u16(&id) || !readString(p, biff8 ? 2 : 1, &code))
                return cutShort("FORMAT");
            formats.insert(id, code);
            break;
        }
        case Xf:
            if (size < 4)
                return cutShort("XF");
            xfFormats << u16(data + 2);
            break;
        case BoundSheet: {
            if (listedOf.size() >= MaxSheets)
                return fail(QStringLiteral("it lists more than %1 sheets").arg(MaxSheets));
            Pieces p(r.data);
            Sheet s;
            quint8 state = 0, type = 0;
            if (!p.u32(&s.offset) || !p.u8(&state) || !p.u8(&type) || !readString(p, 1, &s.name))
                return cutShort("BOUNDSHEET");
            listedOf << (type == 0 ? int(sheets.size()) : -1);
            if (type == 0)
                sheets << s;
            break;
        }
        case Sst: {
            Pieces p = continued(r, records);
            quint32 total = 0, unique = 0;
            if (!biff8 || !p.u32(&total) || !p.u32(&unique))
                return cutShort("SST");
            // A text takes three bytes at least: room for more than the data can hold is not taken.
            sst.reserve(qsizetype(std::min<qint64>(unique, p.left() / 3)));
            for (quint32 i = 0; i < unique; ++i) {
                QString text;
                if (!readString(p, 2, &text))
                    return fail(QStringLiteral("it states %1 shared strings and holds %2").arg(unique).arg(sst.size()));
                sst << text;
            }
            break;
        }
        case SupBook: internalBooks << (size >= 4 && u16(data + 2) == 0x0401); break;
        case ExternSheet: {
            if (!biff8)
                break;
            Pieces p = continued(r, records);
            quint16 count = 0;
            if (!p.u16(&count))
                return cutShort("EXTERNSHEET");
            for (int i = 0; i < count; ++i) {
                Xti x{};
                if (!p.u16(&x.book) || !p.u16(&x.first) || !p.u16(&x.last))
                    return cutShort("EXTERNSHEET");
                xtis << x;
            }
            break;
        }
        case Name: {
            // Names that cannot be read are left out, as the ones that name no area.
            Pieces p = continued(r, records);
            quint16 flags = 0, formulaBytes = 0, sheet = 0;
            quint8 key = 0, length = 0;
            Defined d;
            if (!p.u16(&flags) || !p.u8(&key) || !p.u8(&length) || !p.u16(&formulaBytes) || !p.skip(2) || !p.u16(&sheet)
                || !p.skip(4) || !readChars(p, length, &d.name) || !p.bytes(formulaBytes, &d.formula))
                break;
            // hidden, a function, a macro or built in (Print_Area, _FilterDatabase ...)
            if (flags & (0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0020))
                break;
            d.localSheet = int(sheet) - 1;
            defined << d;
            break;
        }
        default: break;
        }
    }
    for (const quint16 id : std::as_const(xfFormats))
        xfKinds << NumberKindOf(id, formats.value(id));

    for (const Defined& d : std::as_const(defined)) {
        // One 3-D reference to an area or a cell of one sheet of this workbook.
        const QByteArray& f = d.formula;
        const quint8 token = f.isEmpty() ? 0 : quint8(f[0]) & 0x9F; // the token without its class
        const bool area = token == 0x1B, cell = token == 0x1A;
        int sheetListed = -1, top = 0, bottom = 0, left = 0, right = 0, lastRow = 0;
        if (biff8 && f.size() == (area ? 11 : 7) && (area || cell)) {
            const quint16 at = u16(f.constData() + 1);
            if (at >= xtis.size())
                continue;
            const Xti& x = xtis[at];
            if (x.book >= internalBooks.size() || !internalBooks[x.book] || x.first != x.last)
                continue;
            sheetListed = x.first;
            top = u16(f.constData() + 3);
            bottom = area ? u16(f.constData() + 5) : top;
            left = u16(f.constData() + (area ? 7 : 5)) & 0x3FFF;
            right = area ? u16(f.constData() + 9) & 0x3FFF : left;
            lastRow = 0xFFFF;
        } else if (!biff8 && f.size() == (area ? 21 : 18) && (area || cell)) {
            // an internal reference has a negative link number
            if (qint16(u16(f.constData() + 1)) >= 0 || u16(f.constData() + 11) != u16(f.constData() + 13))
                continue;
            sheetListed = u16(f.constData() + 11);
            top = u16(f.constData() + 15) & 0x3FFF;
            bottom = area ? u16(f.constData() + 17) & 0x3FFF : top;
            left = quint8(f[area ? 19 : 17]);
            right = area ? quint8(f[20]) : left;
            lastRow = 0x3FFF;
        } else {
            continue;
        }
        const int sheet = listedOf.value(sheetListed, -1);
        if (sheet < 0)
            continue;
        Range range{d.name, sheet, {std::min(top, bottom), std::min(left, right), std::max(top, bottom), std::max(left, right)}};
        if (range.area.top == 0 && range.area.bottom == lastRow)
            range.area.top = range.area.bottom = -1;
        if (range.area.left == 0 && range.area.right == 0xFF)
            range.area.left = range.area.right = -1;
        if (d.localSheet >= 0) {
            const int owner = listedOf.value(d.localSheet, -1);
            if (owner < 0)
                continue;
            range.name = sheets[owner].name + QLatin1Char('!') + d.name;
        }
        ranges << range;
    }
    return true;
}

bool XlsWorkbook::Impl::readCells(int sheet, WorkbookCells* cells, QString* error) const
{
    const Sheet& s = sheets[sheet];
    auto fail = [&](const QString& why) {
        *error = damaged(QStringLiteral("sheet \"%1\": %2").arg(s.name, why));
        return false;
    };
    Records records(stream, s.offset);
    Record r;
    QString detail;
    if (!records.next(&r, &detail) || r.type != Bof || r.data.size() < 4 || u16(r.data.data() + 2) != WorksheetBof)
        return fail(QStringLiteral("it does not start where the workbook says"));
    int depth = 1;       // charts embedded in the sheet bring records of their own
    int pendingRow = -1; // a formula whose text follows in a STRING record
    int pendingColumn = -1;
    auto add = [&](int row, int column, const QVariant& value) {
        if (value.metaType().id() == QMetaType::QString && static_cast<const QString*>(value.constData())->isEmpty())
            return;
        cells->add(row, column, value);
    };
    auto number = [&](double v, quint16 xf) { return NumberCellValue(v, kindOf(xf), date1904); };
    while (depth > 0) {
        if (!records.next(&r, &detail))
            return fail(detail.isEmpty() ? QStringLiteral("its records end before its end record") : detail);
        if (r.type == Bof) {
            ++depth;
            continue;
        }
        if (r.type == Eof) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        const char* data = r.data.data();
        const qsizetype size = r.data.size();
        const int row = size >= 4 ? u16(data) : 0;
        const int column = size >= 4 ? u16(data + 2) : 0;
        const quint16 xf = size >= 6 ? u16(data + 4) : 0;
        auto cutShort = [&](const char* record) {
            return fail(QStringLiteral("a %1 record is cut short").arg(QLatin1StringView(record)));
        };
        switch (r.type) {
        case Number:
            if (size < 14)
                return cutShort("NUMBER");
            add(row, column, number(doubleAt(data + 6), xf));
            break;
        case Rk:
            if (size < 10)
                return cutShort("RK");
            add(row, column, number(rkValue(u32(data + 6)), xf));
            break;
        case MulRk: {
            // row, first column, (format, RK) for each column, last column
            if (size < 12 || (size - 6) % 6 != 0)
                return cutShort("MULRK");
            const qsizetype count = (size - 6) / 6;
            if (u16(data + size - 2) != column + count - 1)
                return fail(QStringLiteral("a MULRK record at %1 holds a count of cells other than it says").arg(cellName(row, column)));
            for (qsizetype i = 0; i < count; ++i)
                add(row, column + int(i), number(rkValue(u32(data + 6 + 6 * i)), u16(data + 4 + 6 * i)));
            break;
        }
        case LabelSst: {
            if (size < 10)
                return cutShort("LABELSST");
            const quint32 index = u32(data + 6);
            if (index >= quint32(sst.size()))
                return fail(QStringLiteral("cell %1 names shared string %2, which is missing").arg(cellName(row, column)).arg(index));
            add(row, column, sst.at(index));
            break;
        }
        case Label:
        case RString: {
            Pieces p(r.data.sliced(std::min<qsizetype>(6, size)));
            QString text;
            if (size < 6 || !readString(p, 2, &text))
                return cutShort(r.type == Label ? "LABEL" : "RSTRING");
            add(row, column, text);
            break;
        }
        case BoolErr:
            if (size < 8)
                return cutShort("BOOLERR");
            if (data[7] == 0) // an error reads as empty
                add(row, column, data[6] != 0);
            break;
        case Formula: {
            if (size < 14)
                return cutShort("FORMULA");
            pendingRow = pendingColumn = -1;
            if (u16(data + 12) != 0xFFFF) {
                add(row, column, number(doubleAt(data + 6), xf));
            } else if (data[6] == 0) { // text: in the STRING record that follows
                pendingRow = row;
                pendingColumn = column;
            } else if (data[6] == 1) { // Boolean; 2 is an error, 3 an empty text
                add(row, column, data[8] != 0);
            }
            break;
        }
        case String: {
            if (pendingRow < 0)
                break;
            Pieces p = continued(r, records);
            QString text;
            if (!readString(p, 2, &text))
                return cutShort("STRING");
            add(pendingRow, pendingColumn, text);
            pendingRow = pendingColumn = -1;
            break;
        }
        default: break;
        }
        if (cells->size() > MaxCells)
            return fail(QStringLiteral("it holds more than %1 cells").arg(MaxCells));
    }
    return true;
}

std::unique_ptr<XlsWorkbook> XlsWorkbook::open(const QString& path, QString* error)
{
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("\"%1\" cannot be opened: %2.").arg(shown(path), file.errorString());
        return nullptr;
    }
    CompoundFile compound;
    QString detail;
    if (!compound.open(&file, &detail)) {
        *error = impl->damaged(detail);
        return nullptr;
    }
    // An Office file encrypted as a whole (an ".xlsx" saved with a password) is such a file too.
    if (compound.hasStream(QStringLiteral("EncryptedPackage"))) {
        *error = protectedByPassword(path);
        return nullptr;
    }
    const QString name = compound.hasStream(QStringLiteral("Workbook")) ? QStringLiteral("Workbook")
                         : compound.hasStream(QStringLiteral("Book"))   ? QStringLiteral("Book")
                                                                        : QString();
    if (name.isEmpty()) {
        *error = QStringLiteral("\"%1\" is not an Excel workbook.").arg(shown(path));
        return nullptr;
    }
    auto bytes = compound.stream(name, MaxStreamBytes, &detail);
    if (!bytes) {
        *error = impl->damaged(detail);
        return nullptr;
    }
    file.close();
    impl->stream = std::move(*bytes);
    if (!impl->readGlobals(error))
        return nullptr;
    const QStringList sheets = NamesOf(impl->sheets), ranges = NamesOf(impl->ranges);
    return std::unique_ptr<XlsWorkbook>(new XlsWorkbook(path, std::move(impl), sheets, ranges));
}

XlsWorkbook::XlsWorkbook(const QString& path, std::unique_ptr<Impl> impl, const QStringList& sheets,
                         const QStringList& ranges)
    : Workbook(path, sheets, ranges), d(std::move(impl))
{
}

XlsWorkbook::~XlsWorkbook() = default;

std::optional<WorkbookTable> XlsWorkbook::readTable(int index, QString* error)
{
    if (index < 0 || index >= names_.size()) {
        *error = QStringLiteral("\"%1\" has no sheet or named range %2.").arg(shown(fileName_)).arg(index);
        return std::nullopt;
    }
    const bool range = isNamedRange(index);
    WorkbookCells cells;
    if (!d->readCells(range ? d->ranges[index - sheetCount_].sheet : index, &cells, error))
        return std::nullopt;
    if (!range)
        return cells.sheetTable(names_[index], error);
    return cells.rangeTable(d->ranges[index - sheetCount_].area, names_[index], error);
}
