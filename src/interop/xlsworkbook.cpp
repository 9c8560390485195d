#include "xlsworkbook.h"

#include "compoundfile.h"
#include "core/base/codepage.h"
#include "core/localeids.h"
#include "exceldates.h"
#include "littleendian.h"
#include "workbookcells.h"
#include "xlsencryption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <vector>

using namespace LittleEndian;

namespace {

// The versions of the records: Excel 2.x, 3.0 and 4.0 wrote files of records alone, Excel 5.0/95
// and 97-2003 the "Book" or "Workbook" stream of a compound file.
enum class Biff { V2, V3, V4, V5, V8 };

// What a record is, whatever version wrote it (the versions number some records apart and lay
// out some alike).
enum class Rec {
    Other, Bof, Eof, FilePass, CodePage, DateMode, Font, Format, Xf, Ixfe, BoundSheet, Sst, SupBook, ExternSheet, Name,
    Number, Integer, Rk, MulRk, Label, RString, LabelSst, BoolErr, Formula, String
};

Rec recordOf(quint16 type, Biff v)
{
    const bool old = v <= Biff::V4;
    switch (type) {
    case 0x0009: case 0x0209: case 0x0409: case 0x0809: return Rec::Bof;
    case 0x000A: return Rec::Eof;
    case 0x002F: return Rec::FilePass;
    case 0x0042: return Rec::CodePage;
    case 0x0022: return Rec::DateMode;
    case 0x0031: return Rec::Font;
    case 0x0085: return Rec::BoundSheet;
    default: break;
    }
    if (v == Biff::V2) {
        // its cells: bareRecordOf (an Excel 2.x file is records alone)
        switch (type) {
        case 0x0018: return Rec::Name;
        case 0x001E: return Rec::Format;
        case 0x0043: return Rec::Xf;
        default: return Rec::Other;
        }
    }
    switch (type) {
    case 0x0203: return Rec::Number;
    case 0x0204: return Rec::Label;
    case 0x0205: return Rec::BoolErr;
    case 0x0207: return Rec::String;
    case 0x027E: return Rec::Rk;
    case 0x0206: return v == Biff::V3 ? Rec::Formula : Rec::Other;
    case 0x0231: return old ? Rec::Font : Rec::Other;
    case 0x0406: return v >= Biff::V4 ? Rec::Formula : Rec::Other; // some writers use it for later versions too
    case 0x0006: return old ? Rec::Other : Rec::Formula;
    case 0x001E: return v == Biff::V3 ? Rec::Format : Rec::Other;
    case 0x041E: return v == Biff::V3 ? Rec::Other : Rec::Format;
    case 0x0243: return v == Biff::V3 ? Rec::Xf : Rec::Other;
    case 0x0443: return v == Biff::V4 ? Rec::Xf : Rec::Other;
    case 0x00E0: return old ? Rec::Other : Rec::Xf;
    case 0x0218: return old ? Rec::Name : Rec::Other;
    case 0x0018: return old ? Rec::Other : Rec::Name;
    case 0x00BD: return old ? Rec::Other : Rec::MulRk;
    case 0x00D6: return old ? Rec::Other : Rec::RString;
    case 0x00FC: return v == Biff::V8 ? Rec::Sst : Rec::Other;
    case 0x00FD: return v == Biff::V8 ? Rec::LabelSst : Rec::Other;
    case 0x0017: return v == Biff::V8 ? Rec::ExternSheet : Rec::Other;
    case 0x01AE: return v == Biff::V8 ? Rec::SupBook : Rec::Other;
    default: return Rec::Other;
    }
}

// In a file of records alone, whatever its BOF says: every cell record the reader knows, Excel
// 2.x's with the later versions', each read by its own layout (writers of such files mix them),
// 0x0006 by that of FORMULA since Excel 5.0 where the BOF is of those versions; the other records
// as the version has them.
Rec bareRecordOf(quint16 type, Biff v)
{
    switch (type) {
    case 0x0002: return Rec::Integer;
    case 0x0003: case 0x0203: return Rec::Number;
    case 0x0004: case 0x0204: return Rec::Label;
    case 0x0005: case 0x0205: return Rec::BoolErr;
    case 0x0006: case 0x0206: case 0x0406: return Rec::Formula;
    case 0x0007: case 0x0207: return Rec::String;
    case 0x0044: return Rec::Ixfe;
    case 0x027E: return Rec::Rk;
    case 0x00BD: return Rec::MulRk;
    case 0x00D6: return Rec::RString;
    case 0x00FD: return Rec::LabelSst;
    default: return recordOf(type, v);
    }
}

constexpr quint16 Continue = 0x003C;
// Kinds of substream a BOF record starts.
constexpr quint16 GlobalsBof = 0x0005, WorksheetBof = 0x0010, ChartBof = 0x0020, MacroBof = 0x0040, BookBof = 0x0100;

// The version a file of records is, by its BOF record; nullopt for another version's BOF.
std::optional<Biff> oldVersionOf(quint16 bofType)
{
    switch (bofType) {
    case 0x0009: return Biff::V2;
    case 0x0209: return Biff::V3;
    case 0x0409: return Biff::V4;
    default: return std::nullopt;
    }
}

// The Windows code page of a CODEPAGE record: Excel 2.x and 3.0 name ANSI text 0x8001 and
// Macintosh text 0x8000.
int textCodePage(quint16 value)
{
    switch (value) {
    case 0x8000: return 10000;
    case 0x8001: return 1252;
    default: return value;
    }
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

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
    // Where the next record starts.
    qsizetype position() const { return at_; }

private:
    const QByteArray& s_;
    qsizetype at_;
};

// The data of a record and of the CONTINUE records after it, read as one. Characters of a
// text that go on in the next record are preceded there by a byte saying whether they take
// one byte or two; a record may hold that byte and no character (some writers leave one), and
// the characters go on in the record after it, again after such a byte.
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
                // the next record's byte of their width
                if (!more())
                    return false;
                wide = quint8(parts_[part_][at_++]) & 1;
                continue;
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

// The version of a workbook stream whose first record is the BOF of Excel 5.0 and later (0x0809):
// the one the BOF names; where it names none (0, as some writers leave it in a file of records
// alone), the one the records are laid out in, told by the first record whose layout differs
// (the lengths of texts, the size of an XF, the records of Excel 97 alone); Excel 97 when none does.
Biff laterVersionOf(const QByteArray& stream)
{
    Records records(stream, 0);
    Record r;
    QString detail;
    while (records.next(&r, &detail)) {
        const char* d = r.data.data();
        const qsizetype size = r.data.size();
        switch (r.type) {
        case 0x0809:
            if (size >= 2 && (u16(d) == 0x0600 || u16(d) == 0x0500))
                return u16(d) == 0x0600 ? Biff::V8 : Biff::V5;
            break;
        case 0x00FC: case 0x00FD: case 0x01AE: return Biff::V8; // SST, LABELSST, SUPBOOK
        case 0x00E0:
            if (size == 20 || size == 16)
                return size == 20 ? Biff::V8 : Biff::V5;
            break;
        case 0x0204: case 0x0085: { // LABEL (two bytes of length), BOUNDSHEET (one)
            const qsizetype lengthAt = 6, lengthBytes = r.type == 0x0204 ? 2 : 1;
            if (size < lengthAt + lengthBytes)
                break;
            const qsizetype count = lengthBytes == 2 ? u16(d + lengthAt) : quint8(d[lengthAt]);
            const qsizetype text = size - lengthAt - lengthBytes;
            if (count > 0 && text == count)
                return Biff::V5;
            if (count > 0 && (text == count + 1 || text == 2 * count + 1))
                return Biff::V8;
            break;
        }
        default: break;
        }
    }
    return Biff::V8;
}

// What the format records say of numbers and texts: those of the workbook, and those an old
// sheet carries of its own (each sheet of an Excel 4.0 workbook does).
struct NumberFormats {
    Biff version = Biff::V8;
    // The code page of texts: the one a CODEPAGE record names; without one, that of the first
    // font's character set (1252 where that names none).
    int codePage = 1252;
    bool codePageNamed = false;
    bool date1904 = false;
    QHash<int, QString> codes; // by id; by position up to Excel 4.0
    int count = 0;             // FORMAT records read
    QVector<int> xfFormats;    // the format each XF names
    QVector<int> xfFonts;      // the font each XF names
    QVector<int> fontPages;    // the code page of each FONT record's character set, 0 for none
    bool inheritedCodes = false, inheritedXfs = false, inheritedFonts = false;

    // The formats a sheet starts from: the workbook's, until it has records of its own.
    NumberFormats forSheet() const
    {
        NumberFormats f = *this;
        f.inheritedCodes = f.inheritedXfs = f.inheritedFonts = true;
        return f;
    }
    void nameCodePage(int page)
    {
        codePage = page;
        codePageNamed = true;
    }
    void addFont(int page)
    {
        if (inheritedFonts) {
            fontPages.clear();
            inheritedFonts = false;
        }
        fontPages << page;
        if (fontPages.size() == 1 && page && !codePageNamed)
            codePage = page;
    }
    // The code page of a text in a cell of that XF: where no CODEPAGE record names one, that of
    // the cell's font (fonts are numbered 0 to 3, then 5 on: there is no font 4).
    int textPageOf(int xf) const
    {
        if (codePageNamed || xf < 0 || xf >= xfFonts.size() || xfFonts[xf] == 4)
            return codePage;
        const int font = xfFonts[xf] > 4 ? xfFonts[xf] - 1 : xfFonts[xf];
        return font < fontPages.size() && fontPages[font] ? fontPages[font] : codePage;
    }
    void addFormat(int id, const QString& code)
    {
        if (inheritedCodes) {
            codes.clear();
            count = 0;
            inheritedCodes = false;
        }
        codes.insert(id, code);
        ++count;
        kinds_.clear();
    }
    void addXf(int format, int font)
    {
        if (inheritedXfs) {
            xfFormats.clear();
            xfFonts.clear();
            inheritedXfs = false;
        }
        xfFormats << format;
        xfFonts << font;
        kinds_.clear();
    }
    int nextFormatPosition() const { return inheritedCodes ? 0 : count; }
    // What a number of a cell of that XF is. The ids of the built-in formats are those of Excel
    // 5.0 and later: earlier versions write every format they use.
    NumberKind kindOf(int xf) const
    {
        if (kinds_.size() != xfFormats.size()) {
            kinds_.clear();
            for (const int format : xfFormats)
                kinds_ << NumberKindOf(version <= Biff::V4 ? -1 : format, codes.value(format));
        }
        return xf >= 0 && xf < kinds_.size() ? kinds_[xf] : NumberKind::Number;
    }

private:
    mutable QVector<NumberKind> kinds_;
};

// A NAME record as read, before its formula is known to name an area.
struct Defined {
    QString name;
    int localSheet = -1;  // index into every sheet the workbook lists
    int sheetListed = -1; // up to Excel 4.0: the sheet whose records hold it
    QByteArray formula;
};

struct Xti {
    quint16 book, first, last;
};

} // namespace

struct XlsWorkbook::Impl {
    QString path;
    QByteArray stream;
    qsizetype decryptedFrom = -1; // the FILEPASS record whose encryption was undone
    Biff version = Biff::V8;
    NumberFormats formats; // the workbook's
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

    bool bare = false; // a file of records alone, no compound file

    bool old() const { return version <= Biff::V4; }
    bool biff8() const { return version == Biff::V8; }
    // Whether a BOF record of that kind starts a worksheet: up to Excel 4.0, and in a file of
    // records alone, any kind but a chart, a macro sheet or a workbook.
    bool worksheetKind(quint16 kind) const
    {
        return old() || bare ? kind != ChartBof && kind != MacroBof && kind != BookBof : kind == WorksheetBof;
    }

    QString damaged(const QString& detail) const { return WorkbookDamaged(path, detail); }

    // The code page of the first text met that the converter cannot read (one it does not know,
    // with bytes beyond ASCII); 0 while none is. Such a text is told, never read as marks.
    mutable int unreadablePage = 0;
    QString unreadableText() const
    {
        return QStringLiteral("\"%1\" is written in code page %2, which the program cannot convert, so its texts "
                              "cannot be read.")
            .arg(shown(path))
            .arg(unreadablePage);
    }
    // The message of a text that could not be read: its code page's, else the record's damage.
    QString textFailure(const QString& damage) const { return unreadablePage ? unreadableText() : damaged(damage); }

    // Whether a BIFF8 text may carry rich-text runs and phonetic data (the shared strings do) or
    // is plain (every other text): in a plain one's option byte only the bit of two-byte
    // characters counts, whatever else a writer sets there. Bytes: a text of Excel 2.x's own
    // records, bytes of the code page in a file of any version.
    enum class Text { Plain, Rich, Bytes };
    // A text with its length in lengthBytes (1 or 2) before it: in BIFF8 an option byte, the
    // characters, and, in a rich one, runs and phonetic data that are skipped; before, bytes of
    // the code page (false, unreadablePage set, when the page is one the converter does not know
    // and the bytes are not ASCII alone).
    bool readString(Pieces& p, int lengthBytes, int codePage, QString* out, Text kind = Text::Plain) const
    {
        quint16 count = 0;
        quint8 shortCount = 0;
        if (lengthBytes == 1 ? !p.u8(&shortCount) : !p.u16(&count))
            return false;
        if (lengthBytes == 1)
            count = shortCount;
        return readChars(p, count, codePage, out, kind);
    }
    // The same without the length before it (the text of a NAME record).
    bool readChars(Pieces& p, quint16 count, int codePage, QString* out, Text kind = Text::Plain) const
    {
        out->clear();
        if (!biff8() || kind == Text::Bytes) {
            // Excel 97's CODEPAGE 1200 names its own UTF-16 texts: bytes beside them are Windows'.
            if (codePage == 1200)
                codePage = 1252;
            QByteArray bytes;
            if (!p.bytes(count, &bytes))
                return false;
            const auto beyondAscii = [](char c) { return uchar(c) >= 0x80; };
            if (!IsKnownCodePage(codePage) && std::any_of(bytes.cbegin(), bytes.cend(), beyondAscii)) {
                unreadablePage = codePage;
                return false;
            }
            *out = TextFromCodePageReplacing(bytes, codePage);
            return true;
        }
        quint8 flags = 0;
        quint16 runs = 0;
        quint32 phonetic = 0;
        if (count == 0 && p.left() == 0) // an empty text whose writer left out its option byte
            return true;
        if (!p.u8(&flags))
            return false;
        if (kind == Text::Rich && (((flags & 0x08) && !p.u16(&runs)) || ((flags & 0x04) && !p.u32(&phonetic))))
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
    static bool isFormatRecord(Rec kind)
    {
        return kind == Rec::CodePage || kind == Rec::DateMode || kind == Rec::Font || kind == Rec::Format || kind == Rec::Xf;
    }
    // A CODEPAGE, 1904, FONT, FORMAT or XF record read into *f. A format only tells whether a
    // number is a date, a font the code page of texts where no CODEPAGE names one: one cut short
    // is read as far as it goes, never refusing the workbook.
    void readFormatRecord(Rec kind, QByteArrayView data, NumberFormats* f) const
    {
        switch (kind) {
        case Rec::CodePage:
            if (data.size() >= 2)
                f->nameCodePage(textCodePage(u16(data.data())));
            break;
        case Rec::Font:
            // its character set in the thirteenth byte since Excel 5.0; none before
            f->addFont(!old() && data.size() >= 13 ? int(CodePageOfCharset(quint8(data[12]), 0)) : 0);
            break;
        case Rec::DateMode: f->date1904 = data.size() >= 2 && u16(data.data()) == 1; break;
        case Rec::Format: {
            // Up to Excel 4.0 a format is known by its position (4.0 leaves two bytes unused).
            Pieces p(data);
            quint16 id = quint16(f->nextFormatPosition());
            if ((version == Biff::V4 && !p.skip(2)) || (!old() && !p.u16(&id))) {
                if (old()) // it still takes its position: those after it keep theirs
                    f->addFormat(id, QString());
                break;
            }
            f->addFormat(id, formatCode(p, f->codePage));
            break;
        }
        case Rec::Xf: {
            // Its number format: the low six bits of the third byte in Excel 2.x, the second byte
            // in 3.0 and 4.0, a 16-bit index after two bytes since 5.0; -1 (plain numbers) when
            // the record is cut before it, so that the XFs after it keep their indexes.
            // Its font: the first byte, 16 bits since 5.0.
            int format = -1;
            if (data.size() >= (version == Biff::V2 ? 3 : old() ? 2 : 4))
                format = version == Biff::V2 ? quint8(data[2]) & 0x3F : old() ? quint8(data[1]) : u16(data.data() + 2);
            const int font = data.size() >= 2 ? (old() ? quint8(data[0]) : u16(data.data())) : -1;
            f->addXf(format, font);
            break;
        }
        default: break;
        }
    }
    // The code of a FORMAT record after its id: the characters there are when its length says
    // more (empty, as General, when not even the length is there).
    QString formatCode(Pieces& p, int codePage) const
    {
        quint16 count = 0;
        quint8 shortCount = 0, flags = 0;
        if (biff8() ? !p.u16(&count) : !p.u8(&shortCount))
            return QString();
        if (!biff8())
            count = shortCount;
        QString code;
        if (biff8()) {
            if (!p.u8(&flags))
                return QString();
            const bool wide = flags & 0x01;
            if (!p.chars(quint16(std::min<qint64>(count, p.left() / (wide ? 2 : 1))), wide, &code))
                return QString();
            return code;
        }
        QByteArray bytes;
        if (!p.bytes(std::min<qint64>(count, p.left()), &bytes))
            return QString();
        return TextFromCodePageReplacing(bytes, codePage);
    }
    // A NAME record, its name in that code page; false when it cannot be read.
    bool readName(const Record& r, Records& records, int codePage, Defined* d) const
    {
        Pieces p = continued(r, records);
        quint16 flags = 0, formulaBytes = 0, sheet = 0;
        quint8 key = 0, length = 0;
        if (version == Biff::V2) {
            quint8 flagsA = 0, flagsB = 0, bytes = 0;
            if (!p.u8(&flagsA) || !p.u8(&flagsB) || !p.u8(&key) || !p.u8(&length) || !p.u8(&bytes))
                return false;
            flags = flagsA;
            formulaBytes = bytes;
        } else if (!p.u16(&flags) || !p.u8(&key) || !p.u8(&length) || !p.u16(&formulaBytes)
                   || (!old() && (!p.skip(2) || !p.u16(&sheet) || !p.skip(4)))) {
            return false;
        }
        // hidden, a function, a macro or built in (Print_Area, _FilterDatabase ...)
        if (flags & (0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0020))
            return false;
        if (!readChars(p, length, codePage, &d->name) || !p.bytes(formulaBytes, &d->formula))
            return false;
        d->localSheet = int(sheet) - 1;
        return true;
    }

    bool decrypt(QString* error);
    bool readGlobals(QString* error);
    bool readOldStream(QString* error);
    void resolveNames(const QVector<Defined>& defined, const QVector<int>& listedOf, const QVector<bool>& internalBooks,
                      const QVector<Xti>& xtis);
    bool readCells(int sheet, WorkbookCells* cells, QString* error) const;
};

// A workbook stream whose FILEPASS record follows its first BOF, decrypted in place when the
// password is the one Excel gives a workbook it protects only from changes; false with *error
// set for a password of the user's, a method that cannot be decrypted, or a broken record.
bool XlsWorkbook::Impl::decrypt(QString* error)
{
    char* const bytes = stream.data(); // the stream's own: the views of the walk stay valid
    Records records(stream, 0);
    Record r;
    QString detail;
    if (!records.next(&r, &detail) || r.type != 0x0809 || r.data.size() < 2)
        return true; // no workbook of these versions: readGlobals says so
    const bool biff8 = version == Biff::V8;
    const qsizetype filePassAt = records.position();
    if (!records.next(&r, &detail) || recordOf(r.type, Biff::V8) != Rec::FilePass)
        return true;
    WorkbookCipher::Outcome outcome = WorkbookCipher::Outcome::CutShort;
    QString method;
    const auto cipher = WorkbookCipher::forFilePass(r.data, biff8, &outcome, &method);
    switch (outcome) {
    case WorkbookCipher::Outcome::Ready: break;
    case WorkbookCipher::Outcome::OtherPassword: *error = WorkbookProtected(path); return false;
    case WorkbookCipher::Outcome::CutShort:
        *error = damaged(QStringLiteral("its FILEPASS record is cut short"));
        return false;
    case WorkbookCipher::Outcome::UnknownMethod:
        *error = WorkbookEncryptedBy(path, method);
        return false;
    }
    decryptedFrom = filePassAt;
    // Record by record from the start (their headers are never encrypted), as far as they go:
    // a record that runs past the stream is told by the walk that reads them.
    Records all(stream, 0);
    for (qsizetype at = 0; all.next(&r, &detail); at = all.position()) {
        if (WorkbookCipher::isClearRecord(r.type))
            continue;
        const qsizetype clear = std::min<qsizetype>(WorkbookCipher::clearBytesOf(r.type), r.data.size());
        cipher->decrypt(bytes + at + 4 + clear, r.data.size() - clear, at + 4 + clear, r.data.size());
    }
    return true;
}

// The workbook's records of Excel 5.0 and later, from its BOF to its EOF; the stream starts with
// a BOF of the workbook (globals) and version is known.
bool XlsWorkbook::Impl::readGlobals(QString* error)
{
    Records records(stream, 0);
    Record r;
    QString detail;
    records.next(&r, &detail); // the BOF of the workbook, which the caller has read
    formats.version = version;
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
        const qsizetype at = records.position();
        if (!records.next(&r, &detail))
            return fail(detail.isEmpty() ? QStringLiteral("its workbook records end early") : detail);
        const char* data = r.data.data();
        const qsizetype size = r.data.size();
        const Rec kind = recordOf(r.type, version);
        switch (kind) {
        case Rec::Eof: end = true; break;
        case Rec::FilePass:
            if (at == decryptedFrom)
                break;
            *error = WorkbookProtected(path);
            return false;
        case Rec::CodePage:
        case Rec::DateMode:
        case Rec::Font:
        case Rec::Format:
        case Rec::Xf:
            readFormatRecord(kind, r.data, &formats);
            break;
        case Rec::BoundSheet: {
            if (listedOf.size() >= MaxSheets)
                return fail(QStringLiteral("it lists more than %1 sheets").arg(MaxSheets));
            Pieces p(r.data);
            Sheet s;
            quint8 state = 0, type = 0;
            if (!p.u32(&s.offset) || !p.u8(&state) || !p.u8(&type) || !readString(p, 1, formats.codePage, &s.name)) {
                *error = textFailure(QStringLiteral("its BOUNDSHEET record is cut short"));
                return false;
            }
            listedOf << (type == 0 ? int(sheets.size()) : -1);
            if (type == 0)
                sheets << s;
            break;
        }
        case Rec::Sst: {
            Pieces p = continued(r, records);
            quint32 total = 0, unique = 0;
            if (!p.u32(&total) || !p.u32(&unique))
                return cutShort("SST");
            // A text takes three bytes at least: room for more than the data can hold is not taken.
            // Some writers state more strings than they write: those there are are read, and a
            // cell that names one that is not there is what is damaged.
            sst.reserve(qsizetype(std::min<qint64>(unique, p.left() / 3)));
            for (quint32 i = 0; i < unique; ++i) {
                QString text;
                if (!readString(p, 2, formats.codePage, &text, Text::Rich))
                    break;
                sst << text;
            }
            break;
        }
        case Rec::SupBook: internalBooks << (size >= 4 && u16(data + 2) == 0x0401); break;
        case Rec::ExternSheet: {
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
        case Rec::Name: {
            // Names that cannot be read are left out, as the ones that name no area; one in a
            // code page the converter does not know is told.
            Defined d;
            if (readName(r, records, formats.codePage, &d)) {
                defined << d;
            } else if (unreadablePage) {
                *error = unreadableText();
                return false;
            }
            break;
        }
        default: break;
        }
    }
    resolveNames(defined, listedOf, internalBooks, xtis);
    return true;
}

// Excel 2.x to 4.0: a worksheet (or chart, or macro sheet) alone, whose name is the file's, or
// an Excel 4.0 workbook: its records, with BOUNDSHEET records naming its sheets in order, then
// the sheets, each from its own BOF to its own EOF, before the workbook's EOF (or after it).
// Every record is walked, so that a password or damage anywhere is told at once.
bool XlsWorkbook::Impl::readOldStream(QString* error)
{
    Records records(stream, 0);
    Record r;
    QString detail;
    if (!records.next(&r, &detail) || r.data.size() < 4) {
        *error = damaged(detail.isEmpty() ? QStringLiteral("its first record is cut short") : detail);
        return false;
    }
    formats.version = version;
    const quint16 firstKind = u16(r.data.data() + 2);
    const bool book = version == Biff::V4 && firstKind == BookBof;
    QStringList boundNames;
    QVector<int> listedOf; // every sheet met -> index into sheets, or -1
    QVector<Defined> defined;
    auto fail = [&](const QString& why) {
        *error = damaged(why);
        return false;
    };
    auto meet = [&](quint32 offset, quint16 kind) {
        QString name;
        if (!book) {
            name = QFileInfo(path).completeBaseName();
            if (name.isEmpty())
                name = QStringLiteral("Sheet1");
        } else {
            name = boundNames.value(listedOf.size(), QStringLiteral("Sheet%1").arg(listedOf.size() + 1));
        }
        listedOf << (worksheetKind(kind) ? int(sheets.size()) : -1);
        if (worksheetKind(kind))
            sheets << Sheet{name, offset};
    };
    int depth = 1;
    int sheetDepth = -1; // the depth outside the sheet being walked; -1 in the workbook's own records
    int sheetPage = formats.codePage; // the sheet's texts are in the workbook's code page or its own
    if (!book) {
        meet(0, firstKind);
        sheetDepth = 0;
    }
    for (;;) {
        const qsizetype offset = records.position();
        if (!records.next(&r, &detail)) {
            if (depth == 0)
                break; // bytes after the end are no records
            return fail(detail.isEmpty() ? QStringLiteral("its records end before its end record") : detail);
        }
        const Rec kind = recordOf(r.type, version);
        if (depth == 0 && (!book || kind != Rec::Bof))
            break; // past the end only the sheets of a workbook may follow
        switch (kind) {
        case Rec::Bof:
            if (sheetDepth < 0) {
                if (listedOf.size() >= MaxSheets)
                    return fail(QStringLiteral("it holds more than %1 sheets").arg(MaxSheets));
                if (r.data.size() < 4)
                    return fail(QStringLiteral("a BOF record is cut short"));
                sheetDepth = depth;
                sheetPage = formats.codePage;
                meet(quint32(offset), u16(r.data.data() + 2));
            }
            ++depth;
            break;
        case Rec::Eof:
            if (--depth == sheetDepth)
                sheetDepth = book ? -1 : sheetDepth;
            break;
        case Rec::FilePass:
            *error = WorkbookProtected(path);
            return false;
        case Rec::BoundSheet:
            if (sheetDepth < 0 && depth == 1) {
                Pieces p(r.data);
                QString name;
                if (!readString(p, 1, formats.codePage, &name)) {
                    *error = textFailure(QStringLiteral("its BOUNDSHEET record is cut short"));
                    return false;
                }
                boundNames << name;
            }
            break;
        case Rec::CodePage:
        case Rec::DateMode:
        case Rec::Font:
        case Rec::Format:
        case Rec::Xf:
            if (sheetDepth < 0 && depth == 1) {
                readFormatRecord(kind, r.data, &formats);
            } else if (kind == Rec::CodePage && depth == sheetDepth + 1 && r.data.size() >= 2) {
                sheetPage = textCodePage(u16(r.data.data()));
            }
            break;
        case Rec::Name:
            if (sheetDepth >= 0 && depth == sheetDepth + 1) {
                Defined d;
                if (readName(r, records, sheetPage, &d)) {
                    d.sheetListed = int(listedOf.size()) - 1;
                    d.localSheet = book ? d.sheetListed : -1;
                    defined << d;
                } else if (unreadablePage) {
                    *error = unreadableText();
                    return false;
                }
            }
            break;
        default: break;
        }
    }
    resolveNames(defined, listedOf, {}, {});
    return true;
}

// The named ranges: one reference to a cell or an area of one sheet of this workbook (a 3-D one
// since Excel 5.0, before it one of the sheet that holds the name).
void XlsWorkbook::Impl::resolveNames(const QVector<Defined>& defined, const QVector<int>& listedOf,
                                     const QVector<bool>& internalBooks, const QVector<Xti>& xtis)
{
    for (const Defined& d : defined) {
        const QByteArray& f = d.formula;
        const quint8 token = f.isEmpty() ? 0 : quint8(f[0]) & 0x9F; // the token without its class
        const bool hasClass = !f.isEmpty() && (quint8(f[0]) & 0x60);
        int sheetListed = -1, top = 0, bottom = 0, left = 0, right = 0, lastRow = 0;
        if (biff8() && (token == 0x1B || token == 0x1A) && f.size() == (token == 0x1B ? 11 : 7)) {
            const bool area = token == 0x1B;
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
        } else if (version == Biff::V5 && (token == 0x1B || token == 0x1A) && f.size() == (token == 0x1B ? 21 : 18)) {
            const bool area = token == 0x1B;
            // an internal reference has a negative link number
            if (qint16(u16(f.constData() + 1)) >= 0 || u16(f.constData() + 11) != u16(f.constData() + 13))
                continue;
            sheetListed = u16(f.constData() + 11);
            top = u16(f.constData() + 15) & 0x3FFF;
            bottom = area ? u16(f.constData() + 17) & 0x3FFF : top;
            left = quint8(f[area ? 19 : 17]);
            right = area ? quint8(f[20]) : left;
            lastRow = 0x3FFF;
        } else if (old() && hasClass && (token == 0x05 || token == 0x04) && f.size() == (token == 0x05 ? 7 : 4)) {
            const bool area = token == 0x05;
            sheetListed = d.sheetListed;
            top = u16(f.constData() + 1) & 0x3FFF;
            bottom = area ? u16(f.constData() + 3) & 0x3FFF : top;
            left = quint8(f[area ? 5 : 3]);
            right = area ? quint8(f[6]) : left;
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
}

bool XlsWorkbook::Impl::readCells(int sheet, WorkbookCells* cells, QString* error) const
{
    const Sheet& s = sheets[sheet];
    auto fail = [&](const QString& why) {
        *error = damaged(QStringLiteral("sheet \"%1\": %2").arg(s.name, why));
        return false;
    };
    unreadablePage = 0;
    Records records(stream, s.offset);
    Record r;
    QString detail;
    if (!records.next(&r, &detail) || recordOf(r.type, version) != Rec::Bof || r.data.size() < 4
        || !worksheetKind(u16(r.data.data() + 2)))
        return fail(QStringLiteral("it does not start where the workbook says"));
    NumberFormats own = formats.forSheet(); // an old sheet carries formats of its own
    int ixfe = 0;
    int depth = 1;       // charts embedded in the sheet bring records of their own
    int pendingRow = -1; // a formula whose text follows in a STRING record
    int pendingColumn = -1;
    int pendingXf = 0;
    auto add = [&](int row, int column, const QVariant& value) {
        if (value.metaType().id() == QMetaType::QString && static_cast<const QString*>(value.constData())->isEmpty())
            return;
        cells->add(row, column, value);
    };
    while (depth > 0) {
        if (!records.next(&r, &detail))
            return fail(detail.isEmpty() ? QStringLiteral("its records end before its end record") : detail);
        const Rec kind = bare ? bareRecordOf(r.type, version) : recordOf(r.type, version);
        if (kind == Rec::Bof) {
            ++depth;
            continue;
        }
        if (kind == Rec::Eof) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        const char* data = r.data.data();
        const qsizetype size = r.data.size();
        const int row = size >= 4 ? u16(data) : 0;
        const int column = size >= 4 ? u16(data + 2) : 0;
        // A cell's value follows its row, column and XF index; in Excel 2.x's own records (up to
        // 0x0007, but for the FORMULA of Excel 5.0 and later) three bytes of cell attributes, the
        // first naming the XF (63: the one the last IXFE record named), and a text's length in one
        // byte, its bytes in the code page. Every other record keeps its layout in a 2.x file too.
        const bool biff2Layout = r.type <= 0x0007 && (version <= Biff::V4 || r.type != 0x0006);
        const Text textKind = biff2Layout ? Text::Bytes : Text::Plain;
        const qsizetype at = biff2Layout ? 7 : 6;
        const int lengthBytes = biff2Layout ? 1 : 2;
        int xf = 0;
        if (size >= at)
            xf = biff2Layout ? quint8(data[4]) & 0x3F : u16(data + 4);
        if (biff2Layout && xf == 63)
            xf = ixfe;
        auto number = [&](double v, int format) { return NumberCellValue(v, own.kindOf(format), own.date1904); };
        auto cutShort = [&](const char* record) {
            if (!unreadablePage)
                return fail(QStringLiteral("a %1 record is cut short").arg(QLatin1StringView(record)));
            *error = unreadableText();
            return false;
        };
        if ((old() || bare) && Impl::isFormatRecord(kind)) {
            readFormatRecord(kind, r.data, &own);
            continue;
        }
        switch (kind) {
        case Rec::FilePass:
            *error = WorkbookProtected(path);
            return false;
        case Rec::Ixfe:
            if (size < 2)
                return cutShort("IXFE");
            ixfe = u16(data);
            break;
        case Rec::Number:
            if (size < at + 8)
                return cutShort("NUMBER");
            add(row, column, number(doubleAt(data + at), xf));
            break;
        case Rec::Integer:
            if (size < at + 2)
                return cutShort("INTEGER");
            add(row, column, number(u16(data + at), xf));
            break;
        case Rec::Rk:
            if (size < 10)
                return cutShort("RK");
            add(row, column, number(rkValue(u32(data + 6)), xf));
            break;
        case Rec::MulRk: {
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
        case Rec::LabelSst: {
            if (size < 10)
                return cutShort("LABELSST");
            const quint32 index = u32(data + 6);
            if (index >= quint32(sst.size()))
                return fail(QStringLiteral("cell %1 names shared string %2, which is missing").arg(cellName(row, column)).arg(index));
            add(row, column, sst.at(index));
            break;
        }
        case Rec::Label:
        case Rec::RString: {
            Pieces p(r.data.sliced(std::min<qsizetype>(at, size)));
            QString text;
            if (size < at || !readString(p, lengthBytes, own.textPageOf(xf), &text, textKind))
                return cutShort(kind == Rec::Label ? "LABEL" : "RSTRING");
            add(row, column, text);
            break;
        }
        case Rec::BoolErr:
            if (size < at + 2)
                return cutShort("BOOLERR");
            if (data[at + 1] == 0) // an error reads as empty
                add(row, column, data[at] != 0);
            break;
        case Rec::Formula: {
            // the result the file saved: a number, or a kind with 0xFFFF in its last two bytes
            if (size < at + 8)
                return cutShort("FORMULA");
            pendingRow = pendingColumn = -1;
            if (u16(data + at + 6) != 0xFFFF) {
                add(row, column, number(doubleAt(data + at), xf));
            } else if (data[at] == 0) { // text: in the STRING record that follows
                pendingRow = row;
                pendingColumn = column;
                pendingXf = xf;
            } else if (data[at] == 1) { // Boolean; 2 is an error, 3 an empty text
                add(row, column, data[at + 2] != 0);
            }
            break;
        }
        case Rec::String: {
            if (pendingRow < 0)
                break;
            Pieces p = continued(r, records);
            QString text;
            if (!readString(p, lengthBytes, own.textPageOf(pendingXf), &text, textKind))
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

bool XlsWorkbook::startsWithBof(QByteArrayView head)
{
    if (head.size() < 4)
        return false;
    const quint16 type = u16(head.data()), length = u16(head.data() + 2);
    return (type & 0xF1FF) == 0x0009 && length >= 4 && length <= 16;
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
    const QByteArray head = file.peek(8);
    if (!startsWithBof(head)) {
        *error = QStringLiteral("\"%1\" is not an Excel workbook.").arg(shown(path));
        return nullptr;
    }
    // Records alone: of Excel 2.x to 4.0 as those versions wrote them, of later versions as some
    // writers do (a worksheet, or a workbook's stream, not kept in a compound file).
    const quint16 bofType = u16(head.constData());
    const auto version = oldVersionOf(bofType);
    if (!version && bofType != 0x0809) {
        *error = QStringLiteral("\"%1\" is an Excel file of a version the program does not know, so it cannot be read.")
                     .arg(shown(path));
        return nullptr;
    }
    if (file.size() > MaxStreamBytes) {
        *error = QStringLiteral("\"%1\" is too large to read: more than %2 bytes.").arg(shown(path)).arg(MaxStreamBytes);
        return nullptr;
    }
    impl->stream = file.readAll();
    file.close();
    impl->bare = true;
    impl->version = version ? *version : laterVersionOf(impl->stream);
    const bool globals = !version && head.size() >= 8 && u16(head.constData() + 6) == GlobalsBof;
    if (globals ? !impl->decrypt(error) || !impl->readGlobals(error) : !impl->readOldStream(error))
        return nullptr;
    if (impl->sheets.isEmpty()) {
        *error = QStringLiteral("\"%1\" holds no worksheet.").arg(shown(path));
        return nullptr;
    }
    const QStringList sheets = NamesOf(impl->sheets), ranges = NamesOf(impl->ranges);
    return std::unique_ptr<XlsWorkbook>(new XlsWorkbook(path, std::move(impl), sheets, ranges));
}

std::unique_ptr<XlsWorkbook> XlsWorkbook::open(const QString& path, const CompoundFile& compound, QString* error)
{
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    const QString name = compound.hasStream(QStringLiteral("Workbook")) ? QStringLiteral("Workbook")
                         : compound.hasStream(QStringLiteral("Book"))   ? QStringLiteral("Book")
                                                                        : QString();
    if (name.isEmpty()) {
        *error = QStringLiteral("\"%1\" is not an Excel workbook.").arg(shown(path));
        return nullptr;
    }
    QString detail;
    auto bytes = compound.stream(name, MaxStreamBytes, &detail);
    if (!bytes) {
        *error = impl->damaged(detail);
        return nullptr;
    }
    impl->stream = std::move(*bytes);
    // the workbook's BOF, naming Excel 97-2003 or 5.0/95
    const QByteArray& stream = impl->stream;
    const quint16 bofVersion = stream.size() >= 8 ? u16(stream.constData() + 4) : 0;
    if (stream.size() < 8 || u16(stream.constData()) != 0x0809 || u16(stream.constData() + 2) < 4
        || (bofVersion != 0x0600 && bofVersion != 0x0500) || u16(stream.constData() + 6) != GlobalsBof) {
        *error = QStringLiteral("\"%1\" is not an Excel 97-2003 or Excel 5.0/95 workbook.").arg(shown(path));
        return nullptr;
    }
    impl->version = bofVersion == 0x0600 ? Biff::V8 : Biff::V5;
    if (!impl->decrypt(error) || !impl->readGlobals(error))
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
