#pragma once
// A print template: one banded page layout (a document record naming the kind of the template,
// four bands, and the elements drawn in them), read from and written to its two stored forms:
// the table form kept in Template.TemplatePrint and the ".dtm" file form.
//
// Reading, the one rule of every reader: split at line breaks, skip lines of three characters
// or fewer, split each line at every ",", and take a field that starts with a double quote
// without its first and last character. A line is the document record ("document"), a band
// record ("main" and a band name) or an element record (a band's element name and an element
// kind); any other line is skipped. A record of an element kind whose last field is free text
// (an image's path, a band's, shape's or line's tag, the document's kind) gets surplus fields
// joined back with ","; in every other field a comma splits the value, which is why writers
// refuse one there. Numbers are read with a decimal point in any locale and rounded to whole
// numbers (halves to even), font sizes kept as decimals.
//
// Writing gives whole numbers in both forms. The table form quotes nothing, except that a text
// value starting with a double quote gets one more pair (which reading removes); the file form
// quotes every text field and is 8-bit text in the code page of template files (AnsiCodePage),
// the broken bar of layout texts being byte A6. Writers refuse, and write nothing, when a
// value cannot come back unchanged: a line break in any field but the encoded captions and
// display names, a comma in a field that is not last in its record, or (files) a character the
// code page lacks. The message names the element.
//
// Does not: lay out or draw anything (the preview's renderers do), or refuse a label template
// of another kind unless the reader is told which label kind it expects.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

enum class TemplateBand { Head = 0, ItemHead = 1, Item = 2, Footer = 3 };
enum class ElementKind { Label, Field, Image, Barcode, Shape, Line };

// "picHead", "picItemHead", "picItem", "picFooter": the band of element records.
QString BandElementName(TemplateBand band);
// "head", "itemhead", "item", "footer": the band of band records.
QString BandRecordName(TemplateBand band);
// "label", "field", "image", "barcode", "shape", "line".
QString ElementKindName(ElementKind kind);

// The system's window background colour, the back colour texts are given by default.
inline constexpr long WindowBackground = -2147483643;

struct TemplateBandInfo {
    int height = 0;
    int width = 0;
    long backColor = 0;
    QString tag;
};

// A band record as read, in text order.
struct TemplateBandRecord {
    TemplateBand band = TemplateBand::Head;
    TemplateBandInfo info;
    int line = 0;  // 1-based line of the text
    QString fault; // why a reader that needs the height (and the head band's width) must stop
};

// One element. Which members a kind uses:
//   label, field: backColor, foreColor (text), bold, italic, fontName, fontSize, text (a label's
//     caption or a field's display name, decoded), code (a field's code; a label's tag, carried
//     unchanged), alignment, format ("data" for labels), underline, charset;
//   image: picturePath;
//   barcode: foreColor (bars and text), fontName, fontSize, bold, italic, underline,
//     strikethrough, code, barcodeType, hideText, orientation, constant, displayName, charset;
//   shape: backColor, backStyle, borderColor, shape, borderStyle, borderWidth, fillStyle, tag;
//   line: x1, y1, x2, y2, borderStyle, borderWidth, borderColor (the line's colour), tag.
struct TemplateElement {
    TemplateBand band = TemplateBand::Head;
    ElementKind kind = ElementKind::Label;
    int number = 1;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    long backColor = WindowBackground;
    long foreColor = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    QString fontName = QStringLiteral("Arial");
    float fontSize = 8;
    int charset = 0;
    QString text;
    QString code;
    int alignment = 0;
    QString format;

    QString picturePath;

    QString barcodeType;
    QString hideText;
    int orientation = 50;
    QString constant;
    QString displayName;

    int backStyle = 0;
    long borderColor = 0;
    int shape = 0;
    int borderStyle = 1;
    int borderWidth = 1;
    int fillStyle = 1;
    QString tag;

    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    int line = 0; // 1-based line of the text it was read from; 0 when made in code
    // Set when the record lacks a field the preview reads (optional trailing fields aside) or
    // holds something else than a number where one is read; the member keeps its default.
    // The designer reads on; the preview stops at such an element with this text.
    QString fault;
};

struct PrintTemplate {
    // The document record: the template's kind ("Product", "CustomerLabel", "VendorLabel"; empty
    // for document templates).
    bool hasDocumentRecord = false;
    QString documentKind;
    // What writers write for each band: the last record of the band read (zeros when none).
    std::array<TemplateBandInfo, 4> bands{};
    // Every band record read, in text order, for readers that follow the text.
    QList<TemplateBandRecord> bandRecords;
    // The elements in text order; writers group them by kind, keeping this order within a kind.
    QList<TemplateElement> elements;
    // The label-kind check refused the text ("It is not label template"); the elements before
    // the refusing document record stay.
    bool notLabelTemplate = false;

    TemplateBandInfo& band(TemplateBand b) { return bands[size_t(b)]; }
    const TemplateBandInfo& band(TemplateBand b) const { return bands[size_t(b)]; }
};

// How a reader reads. The preview reads element records by their band name (field 0) and drops
// those of no band; the designer dispatches on field 1 alone, puts an element of an unknown band
// into the head band (a barcode into the footer band), and starts each element from the values
// a new element of its kind has, which a missing or unreadable field leaves in place.
struct TemplateReadRules {
    // With labelKind set (the designer editing a label template of that kind), a document
    // record naming another kind stops the reading and sets notLabelTemplate.
    QString labelKind;
    bool designer = false;
    // The element a record starts from (a default-constructed one when empty).
    std::function<TemplateElement(ElementKind)> initialElement;
};

// Reads a template text (either form, once decoded to text).
PrintTemplate ParsePrintTemplate(const QString& text, const TemplateReadRules& rules);
// The preview's reading, with labelKind as in TemplateReadRules.
PrintTemplate ParsePrintTemplate(const QString& text, const QString& labelKind = QString());

// The table form: records joined by "," and ended by CR LF. nullopt, with the reason in *error,
// when a value cannot be stored.
std::optional<QString> PrintTemplateText(const PrintTemplate& layout, QString* error = nullptr);
// The file form in a code page; nullopt, with the reason, as for the table form or when the page
// lacks a character.
std::optional<QByteArray> PrintTemplateFileBytes(const PrintTemplate& layout, int codePage, QString* error = nullptr);

// Reads a ".dtm" file in AnsiCodePage() into layout; on failure (a missing, unreadable or
// undecodable file) layout is unchanged and *error says why.
bool ReadPrintTemplateFile(const QString& path, PrintTemplate& layout, QString* error,
                           const QString& labelKind = QString());
bool ReadPrintTemplateFile(const QString& path, PrintTemplate& layout, QString* error, const TemplateReadRules& rules);
// Writes layout to a ".dtm" file in AnsiCodePage(), replacing the file only once fully written;
// false with the reason, writing nothing, on a refusal or a failure.
bool WritePrintTemplateFile(const QString& path, const PrintTemplate& layout, QString* error);
