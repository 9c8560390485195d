/*
 * Reads and writes print templates, text files with one comma-separated record per line. Parsing
 * splits the text into lines, picks a band or element reader by the first two fields, and lets
 * RecordReader fetch fields by position; a bad field is noted in the record's fault and reading
 * goes on. Writing runs the other way: recordsOf lists all records, checkRecords refuses values
 * the format cannot hold, and only then is text or code page bytes produced. The field order in
 * elementFields and the positions in readElement describe one format and must change together.
 */
#include "printtemplate.h"

#include "modfunctions.h"
#include "core/ansicodepage.h"
#include "core/base/codepage.h"
#include "core/base/filenumber.h"
#include "core/base/replacingfile.h"
#include "core/base/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// The four tables are indexed by the enum values of TemplateBand and ElementKind, and a found
// index is cast back to the enum. Reordering a table or an enum alone would silently swap bands or
// kinds.
const char* const kBandElementNames[] = {"picHead", "picItemHead", "picItem", "picFooter"};
const char* const kBandRecordNames[] = {"head", "itemhead", "item", "footer"};
const char* const kKindNames[] = {"label", "field", "image", "barcode", "shape", "line"};
const char* const kBandTitles[] = {"head band", "item head band", "item band", "footer band"};

std::optional<TemplateBand> bandOfElementName(const QString& s)
{
    for (int i = 0; i < 4; ++i)
        if (s == QLatin1String(kBandElementNames[i]))
            return TemplateBand(i);
    return std::nullopt;
}

std::optional<TemplateBand> bandOfRecordName(const QString& s)
{
    for (int i = 0; i < 4; ++i)
        if (s == QLatin1String(kBandRecordNames[i]))
            return TemplateBand(i);
    return std::nullopt;
}

std::optional<ElementKind> kindOfName(const QString& s)
{
    for (int i = 0; i < 6; ++i)
        if (s == QLatin1String(kKindNames[i]))
            return ElementKind(i);
    return std::nullopt;
}

// Takes off one outer pair only, so quotes inside the value stay: ""A" x" gives "A" x.
QString unquote(const QString& s) { return s.startsWith(QLatin1Char('"')) ? s.mid(1, s.size() - 2) : s; }

// The fields of a record of `count` fields whose last field is free text: surplus fields go
// back into the last one.
QStringList joinSurplus(QStringList f, int count)
{
    // Lines are split at every comma, quoted or not. An image record with the path "C:\a,b.bmp"
    // arrives as 9 fields instead of 8; fields 8 and 9 are joined with their comma again, which
    // also brings the opening and closing quote back into one field.
    if (f.size() > count) {
        const QString last = f.mid(count - 1).join(QLatin1Char(','));
        f.erase(f.begin() + (count - 1), f.end());
        f.append(last);
    }
    return f;
}

// Reads the fields of one record by their 1-based positions. A field the preview reads
// ("needed") that is missing or not a number records the record's first fault; the value then
// keeps its default, as the designer wants it.
class RecordReader {
public:
    // Fields and fault are kept by reference, so the list and the record being filled must outlive
    // the reader.
    RecordReader(const QStringList& fields, int line, QString what, QString& fault)
        : f_(fields), line_(line), what_(std::move(what)), fault_(fault)
    {
    }
    bool has(int pos) const { return pos <= f_.size(); }
    QString text(int pos, bool needed, const QString& def = QString())
    {
        if (!has(pos)) {
            if (needed)
                missing(pos);
            // The default stands in only for a missing field; a field that is present but empty
            // gives an empty text.
            return def;
        }
        return unquote(f_[pos - 1]);
    }
    bool word(int pos, const char* on, bool needed) { return text(pos, needed) == QLatin1String(on); }
    std::optional<double> number(int pos, bool needed)
    {
        if (!has(pos)) {
            if (needed)
                missing(pos);
            return std::nullopt;
        }
        const QString s = unquote(f_[pos - 1]).trimmed();
        const std::optional<double> v = FileNumber(s);
        if (!v) {
            if (needed)
                note(QStringLiteral("\"%1\" (field %2) is not a number").arg(s).arg(pos));
            return std::nullopt;
        }
        return *v;
    }
    template <class T> void whole(int pos, T& out, bool needed)
    {
        const auto v = number(pos, needed);
        if (!v)
            return;
        // Fractions are rounded, halves to the even number in the default rounding mode: 2.5 gives
        // 2. The limits are those of 32 bits whatever T is, so a record reads the same where long
        // has 64 bits. A value outside them leaves out as it was.
        const double r = std::nearbyint(*v);
        if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max()) {
            if (needed)
                note(QStringLiteral("%1 (field %2) is out of range").arg(r, 0, 'f', 0).arg(pos));
            return;
        }
        out = T(r);
    }
    void decimal(int pos, float& out, bool needed)
    {
        if (const auto v = number(pos, needed))
            out = float(*v);
    }

private:
    void missing(int pos) { note(QStringLiteral("the %1 has %2 fields, field %3 is missing").arg(what_).arg(f_.size()).arg(pos)); }
    void note(const QString& why)
    {
        // Only the first fault is kept; later ones in the same record are dropped.
        if (fault_.isEmpty())
            fault_ = QStringLiteral("Line %1 of the print template: %2.").arg(line_).arg(why);
    }

    const QStringList& f_;
    int line_;
    QString what_;
    QString& fault_;
};

// The number of fields of each kind's record (optional trailing fields included).
int fieldCount(ElementKind k)
{
    // The counts include the band and kind names in fields 1 and 2. readElement uses them only for
    // kinds whose last field is free text; surplus fields of labels, fields and barcodes are
    // ignored.
    switch (k) {
    case ElementKind::Label:
    case ElementKind::Field: return 19;
    case ElementKind::Image: return 8;
    case ElementKind::Barcode: return 21;
    case ElementKind::Shape:
    case ElementKind::Line: return 15;
    }
    return 0;
}

bool lastIsFreeText(ElementKind k) { return k == ElementKind::Image || k == ElementKind::Shape || k == ElementKind::Line; }

TemplateElement readElement(QStringList f, TemplateBand band, ElementKind kind, int line, const TemplateReadRules& rules)
{
    // The caller's initial element supplies the values that missing fields leave alone. Band, kind
    // and line are set after it, so it cannot override them.
    TemplateElement e = rules.initialElement ? rules.initialElement(kind) : TemplateElement();
    e.band = band;
    e.kind = kind;
    e.line = line;
    if (lastIsFreeText(kind))
        f = joinSurplus(f, fieldCount(kind));
    RecordReader r(f, line, ElementKindName(kind), e.fault);
    const bool isLine = kind == ElementKind::Line;
    r.whole(3, e.number, false);
    r.whole(4, e.top, true);
    r.whole(5, e.left, true);
    // A line is placed by its two end points in fields 8 to 11, so its height and width may be
    // absent without a fault.
    r.whole(6, e.height, !isLine);
    r.whole(7, e.width, !isLine);
    switch (kind) {
    case ElementKind::Label:
    case ElementKind::Field: {
        const bool field = kind == ElementKind::Field;
        r.whole(8, e.backColor, true);
        r.whole(9, e.foreColor, true);
        e.bold = r.word(10, "bold", true);
        e.italic = r.word(11, "italic", true);
        e.fontName = r.text(12, true, e.fontName);
        r.decimal(13, e.fontSize, true);
        // The default is encoded first because the result is decoded in either case; a missing
        // field thus gives the initial text back. Only a label must have this field, while a field
        // element must have the code and the format.
        e.text = DecodeLayoutText(r.text(14, !field, EncodeLayoutText(e.text)));
        e.code = r.text(15, field, e.code);
        r.whole(16, e.alignment, true);
        e.format = r.text(17, field, e.format);
        // word() gives false for a missing field, so has() is asked first to keep the initial
        // value in records that end before field 18.
        e.underline = r.has(18) ? r.word(18, "underline", false) : e.underline;
        // Needed only when present: a record without a charset is in order, but one whose charset
        // is not a number gets a fault.
        r.whole(19, e.charset, r.has(19));
        break;
    }
    case ElementKind::Image:
        e.picturePath = r.text(8, true, e.picturePath);
        break;
    case ElementKind::Barcode:
        r.whole(8, e.foreColor, true);
        e.fontName = r.text(9, true, e.fontName);
        r.decimal(10, e.fontSize, true);
        e.bold = r.word(11, "bold", true);
        e.italic = r.word(12, "italic", true);
        e.underline = r.word(13, "underline", true);
        e.strikethrough = r.word(14, "strikethru", true);
        // No default is passed here, so a missing code, type or text switch becomes empty rather
        // than keeping the initial element's value.
        e.code = r.text(15, true);
        e.barcodeType = r.text(16, true);
        e.hideText = r.text(17, true);
        r.whole(18, e.orientation, true);
        e.constant = r.text(19, true);
        e.displayName = r.text(20, false);
        r.whole(21, e.charset, r.has(21));
        break;
    case ElementKind::Shape:
        r.whole(8, e.backColor, false);
        r.whole(9, e.backStyle, false);
        r.whole(10, e.borderColor, true);
        r.whole(11, e.shape, true);
        r.whole(12, e.borderStyle, false);
        r.whole(13, e.borderWidth, true);
        r.whole(14, e.fillStyle, false);
        e.tag = r.text(15, false);
        break;
    case ElementKind::Line:
        r.whole(8, e.x1, true);
        r.whole(9, e.y1, true);
        r.whole(10, e.x2, true);
        r.whole(11, e.y2, true);
        r.whole(12, e.borderStyle, false);
        r.whole(13, e.borderWidth, true);
        r.whole(14, e.borderColor, true);
        e.tag = r.text(15, false);
        break;
    }
    return e;
}

TemplateBandRecord readBand(QStringList f, TemplateBand band, int line)
{
    TemplateBandRecord b;
    b.band = band;
    b.line = line;
    f = joinSurplus(f, 6);
    RecordReader r(f, line, QStringLiteral("band record"), b.fault);
    r.whole(3, b.info.height, true);
    // Only the head band has to state a width; for the other bands a missing one leaves the
    // default without a fault.
    r.whole(4, b.info.width, band == TemplateBand::Head);
    r.whole(5, b.info.backColor, false);
    b.info.tag = r.text(6, false);
    return b;
}

// --- writing

struct OutField {
    QString value;
    // Marks values that may need quotes and, in a file, conversion to the code page; numbers are
    // written bare.
    bool text = false;
    const char* name = nullptr; // for messages: a field the user can set, checked for line breaks
    bool commaAllowed = false;  // last in its record (or encoded)
};

OutField num(long v) { return {QString::number(v), false, nullptr, false}; }
OutField word(const QString& w) { return {w, true, nullptr, false}; }
OutField textField(const QString& v, const char* name, bool last = false) { return {v, true, name, last}; }
// Without a name the value skips checkRecords, so line breaks and commas in an element's text are
// left to the encoding and do not refuse the template.
OutField encoded(const QString& v) { return {EncodeLayoutText(v), true, nullptr, true}; }

// Font sizes are written in whole points although reading accepts fractions: 8.25 is written as 8
// and, with halves going to the even number, 10.5 as 10.
int wholeSize(float size) { return int(std::nearbyint(size)); }

QList<OutField> elementFields(const TemplateElement& e)
{
    // These seven fields are common to all kinds and fill positions 1 to 7, so the first one added
    // in the switch is field 8. A line's unneeded height and width are written too, to keep the
    // later positions in place.
    QList<OutField> f{word(BandElementName(e.band)), word(ElementKindName(e.kind)), num(e.number), num(e.top),
                      num(e.left), num(e.height), num(e.width)};
    // Reading compares with the "on" word alone, so "norm" or any other word means off.
    const auto sw = [](bool on, const char* word) { return OutField{on ? QString::fromLatin1(word) : QStringLiteral("norm"), true, nullptr, false}; };
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Field:
        f << num(e.backColor) << num(e.foreColor) << sw(e.bold, "bold") << sw(e.italic, "italic")
          << textField(e.fontName, "font name") << num(wholeSize(e.fontSize)) << encoded(e.text)
          << textField(e.code, e.kind == ElementKind::Field ? "field code" : "tag") << num(e.alignment)
          << textField(e.format, "format") << sw(e.underline, "underline") << num(e.charset);
        break;
    case ElementKind::Image:
        f << textField(e.picturePath, "picture path", true);
        break;
    case ElementKind::Barcode:
        f << num(e.foreColor) << textField(e.fontName, "font name") << num(wholeSize(e.fontSize)) << sw(e.bold, "bold")
          << sw(e.italic, "italic") << sw(e.underline, "underline") << sw(e.strikethrough, "strikethru")
          << textField(e.code, "field code") << textField(e.barcodeType, "barcode type") << textField(e.hideText, "text switch")
          << num(e.orientation) << textField(e.constant, "constant code") << textField(e.displayName, "display name")
          << num(e.charset);
        break;
    case ElementKind::Shape:
        f << num(e.backColor) << num(e.backStyle) << num(e.borderColor) << num(e.shape) << num(e.borderStyle)
          << num(e.borderWidth) << num(e.fillStyle) << textField(e.tag, "tag", true);
        break;
    case ElementKind::Line:
        f << num(e.x1) << num(e.y1) << num(e.x2) << num(e.y2) << num(e.borderStyle) << num(e.borderWidth)
          << num(e.borderColor) << textField(e.tag, "tag", true);
        break;
    }
    return f;
}

QString elementTitle(const TemplateElement& e)
{
    QString kind = ElementKindName(e.kind);
    kind[0] = kind[0].toUpper();
    return QStringLiteral("%1 %2 of the %3").arg(kind).arg(e.number).arg(QLatin1String(kBandTitles[int(e.band)]));
}

struct OutRecord {
    QString title; // names the record in messages
    QList<OutField> fields;
};

QList<OutRecord> recordsOf(const PrintTemplate& t)
{
    QList<OutRecord> out;
    out.append({QStringLiteral("The document record"), {word(QStringLiteral("document")), textField(t.documentKind, "kind", true)}});
    for (int b = 0; b < 4; ++b) {
        const TemplateBandInfo& band = t.bands[size_t(b)];
        out.append({QStringLiteral("The %1").arg(QLatin1String(kBandTitles[b])),
                    {word(QStringLiteral("main")), word(QLatin1String(kBandRecordNames[b])), num(band.height),
                     num(band.width), num(band.backColor), textField(band.tag, "tag", true)}});
    }
    // Elements are grouped by kind in the order of kKindNames and keep their list order within a
    // kind. A template that mixed the kinds therefore comes back with its elements in another
    // order after saving. The document record goes first, so a reader looking for a label kind can
    // stop before any band or element.
    for (int k = 0; k < 6; ++k)
        for (const TemplateElement& e : t.elements)
            if (int(e.kind) == k)
                out.append({elementTitle(e), elementFields(e)});
    return out;
}

// Checks that every value comes back unchanged when read.
bool checkRecords(const QList<OutRecord>& records, QString* error)
{
    for (const OutRecord& r : records) {
        for (const OutField& f : r.fields) {
            if (!f.name)
                continue;
            QString why;
            // A line break is refused even in the last field, because reading splits lines before
            // it looks at fields or quotes. A comma is harmless only in the last field, where
            // joinSurplus restores it.
            if (f.value.contains(QLatin1Char('\r')) || f.value.contains(QLatin1Char('\n')))
                why = QStringLiteral("a line break");
            else if (!f.commaAllowed && f.value.contains(QLatin1Char(',')))
                why = QStringLiteral("a comma");
            if (!why.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: its %2 holds %3, which a print template cannot keep.")
                                 .arg(r.title, QLatin1String(f.name), why);
                return false;
            }
        }
    }
    return true;
}

} // namespace

QString BandElementName(TemplateBand band) { return QLatin1String(kBandElementNames[int(band)]); }
QString BandRecordName(TemplateBand band) { return QLatin1String(kBandRecordNames[int(band)]); }
QString ElementKindName(ElementKind kind) { return QLatin1String(kKindNames[int(kind)]); }

PrintTemplate ParsePrintTemplate(const QString& text, const QString& labelKind)
{
    TemplateReadRules rules;
    rules.labelKind = labelKind;
    return ParsePrintTemplate(text, rules);
}

PrintTemplate ParsePrintTemplate(const QString& text, const TemplateReadRules& rules)
{
    const QString& labelKind = rules.labelKind;
    PrintTemplate t;
    // The pair comes first in the pattern so that it counts as one break; otherwise each such line
    // end would add an empty line and the line numbers in faults would run ahead.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(breaks);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.size() <= 3)
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        const QString first = unquote(f[0]);
        if (first == QLatin1String("document")) {
            const QString kind = unquote(joinSurplus(f, 2).value(1));
            // A kind other than the wanted one ends the reading, and records before this line stay
            // in the result. A text without a document record is never refused here;
            // hasDocumentRecord just stays false.
            if (!labelKind.isEmpty() && kind != labelKind) {
                t.notLabelTemplate = true;
                break;
            }
            t.hasDocumentRecord = true;
            t.documentKind = kind;
        } else if (rules.designer) {
            // The designer goes by the second field alone, so the first one need not be "main" or
            // a known band. Outside the designer, lines whose first field is neither are passed
            // over.
            if (f.size() < 2)
                continue;
            const QString second = unquote(f[1]);
            if (const auto band = bandOfRecordName(second)) {
                TemplateBandRecord b = readBand(f, *band, i + 1);
                // When a band has several records the last one decides its values, while
                // bandRecords keeps them all with their faults.
                t.band(*band) = b.info;
                t.bandRecords.append(b);
            } else if (const auto kind = kindOfName(second)) {
                // An element with an unknown band name is kept: a barcode goes to the footer band,
                // every other kind to the head band.
                const TemplateBand fallback = *kind == ElementKind::Barcode ? TemplateBand::Footer : TemplateBand::Head;
                t.elements.append(readElement(f, bandOfElementName(first).value_or(fallback), *kind, i + 1, rules));
            }
        } else if (first == QLatin1String("main")) {
            if (const auto band = bandOfRecordName(unquote(f.value(1)))) {
                TemplateBandRecord b = readBand(f, *band, i + 1);
                t.band(*band) = b.info;
                t.bandRecords.append(b);
            }
        } else if (const auto band = bandOfElementName(first)) {
            if (const auto kind = kindOfName(unquote(f.value(1))))
                t.elements.append(readElement(f, *band, *kind, i + 1, rules));
        }
    }
    return t;
}

// Texts are written without quotes here, unlike in PrintTemplateFileBytes, unless they begin with
// one. The value "A" x is written as ""A" x", and unquote() takes the added pair off again.
std::optional<QString> PrintTemplateText(const PrintTemplate& layout, QString* error)
{
    const QList<OutRecord> records = recordsOf(layout);
    if (!checkRecords(records, error))
        return std::nullopt;
    QString out;
    for (const OutRecord& r : records) {
        for (int i = 0; i < r.fields.size(); ++i) {
            const OutField& f = r.fields[i];
            if (i)
                out += QLatin1Char(',');
            // Reading takes a leading quote for quoting: one more pair keeps it.
            if (f.text && f.value.startsWith(QLatin1Char('"')))
                out += QLatin1Char('"') + f.value + QLatin1Char('"');
            else
                out += f.value;
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

std::optional<QByteArray> PrintTemplateFileBytes(const PrintTemplate& layout, int codePage, QString* error)
{
    const QList<OutRecord> records = recordsOf(layout);
    if (!checkRecords(records, error))
        return std::nullopt;
    QByteArray out;
    for (const OutRecord& r : records) {
        for (int i = 0; i < r.fields.size(); ++i) {
            const OutField& f = r.fields[i];
            if (i)
                out += ',';
            if (!f.text) {
                out += f.value.toLatin1();
                continue;
            }
            // Tells two failures apart: a position of 0 or more is the first character the code
            // page lacks, and a position still at -1 means that the code page itself is unknown.
            qsizetype at = -1;
            const auto bytes = TextToCodePage(f.value, codePage, &at);
            if (!bytes) {
                if (error) {
                    // Unnamed fields, such as an element's encoded text, are called "its text". A
                    // character made of two UTF-16 units is quoted with both, since half of it
                    // could not be shown.
                    const QString what = f.name ? QStringLiteral("its %1").arg(QLatin1String(f.name)) : QStringLiteral("its text");
                    *error = at < 0 ? QStringLiteral("Code page %1 is not known.").arg(codePage)
                                    : QStringLiteral("%1: %2 holds \"%3\", which code page %4 lacks.")
                                          .arg(r.title, what, f.value.mid(at, f.value.at(at).isHighSurrogate() ? 2 : 1))
                                          .arg(codePage);
                }
                return std::nullopt;
            }
            // Every text is quoted, so a quote at its start needs no special case: reading removes
            // just this outer pair.
            out += '"' + *bytes + '"';
        }
        out += "\r\n";
    }
    return out;
}

bool ReadPrintTemplateFile(const QString& path, PrintTemplate& layout, QString* error, const QString& labelKind)
{
    TemplateReadRules rules;
    rules.labelKind = labelKind;
    return ReadPrintTemplateFile(path, layout, error, rules);
}

bool ReadPrintTemplateFile(const QString& path, PrintTemplate& layout, QString* error, const TemplateReadRules& rules)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The template file \"%1\" cannot be read: %2.").arg(path, why);
        return false;
    };
    QString why;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxTextFileBytes, &why);
    if (!bytes)
        return fail(why);
    const int page = AnsiCodePage();
    const auto text = TextFromCodePage(*bytes, page);
    if (!text)
        return fail(QStringLiteral("it holds bytes that are no text in code page %1").arg(page));
    // The caller's layout is replaced only after the file was read and decoded, so a failure
    // leaves it as it was. True does not mean that the template fits: another label kind shows
    // only in notLabelTemplate, and bad fields only in the faults of the records.
    layout = ParsePrintTemplate(*text, rules);
    return true;
}

bool WritePrintTemplateFile(const QString& path, const PrintTemplate& layout, QString* error)
{
    // All bytes are made before the file is touched, so a value that cannot be kept or encoded
    // leaves an existing template alone. Reading uses the same AnsiCodePage(), which has to give
    // the same page for the texts to come back.
    const auto bytes = PrintTemplateFileBytes(layout, AnsiCodePage(), error);
    if (!bytes)
        return false;
    QString why;
    if (ReplaceFileWith(path, *bytes, &why))
        return true;
    if (error)
        *error = QStringLiteral("The template file cannot be written: %1.").arg(why);
    return false;
}
