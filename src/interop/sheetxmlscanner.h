#pragma once
// A small, strict pull scanner for the XML of big workbook parts (worksheets, shared strings),
// several times faster than QXmlStreamReader. It reads UTF-8 bytes, held in memory or drawn from
// a source a window at a time (a part of 50 MB is then never held whole), and knows a subset of
// XML: an optional leading XML declaration (version 1.0, encoding UTF-8), elements, attributes,
// character data, the five predefined entities, numeric character references, and
// namespace prefixes declared in scope (or "xml"). It checks the well-formedness of all it reads.
//
// Anything outside that subset (a DOCTYPE, CDATA, comments, processing instructions, another
// encoding or byte-order mark, control characters, bad UTF-8, names that are not ASCII, elements
// nested deeper than MaxDepth, carriage returns in character data, tabs or line breaks in
// attribute values, two attributes of one local name, declarations of the reserved namespaces)
// and anything that is not well-formed makes it give up: gaveUp() turns true and the caller reads
// the part with QXmlStreamReader from the start, which then reads it (or fails on it) exactly as
// it always did. So the scanner needs no error messages of its own.
//
// Its calls mirror the few of QXmlStreamReader the workbook reader uses, with the same meaning:
// elements are told by local name, attributes by qualified name (namespace declarations are not
// attributes), and namespaceUri() tells an element's namespace. Does not: keep line numbers, or
// read anything but UTF-8.
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SheetXmlScanner {
public:
    enum Token { NoToken, StartElement, EndElement, Characters, EndDocument, GaveUp };
    static constexpr int MaxDepth = 256;
    static constexpr qint64 DefaultWindow = 1 << 18;

    // The bytes must outlive the scanner.
    explicit SheetXmlScanner(QByteArrayView xml);
    // Reads up to `size` more bytes of the document into `into`: how many, 0 at its end, -1 when
    // it cannot (the scanner then gives up and sourceFailed() turns true).
    using Source = std::function<qint64(char* into, qint64 size)>;
    // Draws the document from source, holding a window of about `window` bytes (more when one
    // token needs it, at most maxBytes in all).
    SheetXmlScanner(Source source, qint64 maxBytes, qint64 window = DefaultWindow);
    bool sourceFailed() const { return sourceFailed_; }

    Token readNext();
    Token tokenType() const { return token_; }
    // True once the document ended or the scanner gave up.
    bool atEnd() const { return token_ == EndDocument || token_ == GaveUp; }
    bool gaveUp() const { return token_ == GaveUp; }

    // The element of the current start or end tag is named `local` (without its prefix).
    bool nameIs(QLatin1StringView local) const;
    // The namespace of the current start tag's element as declared (empty: none).
    QByteArrayView namespaceUri() const;
    // The decoded value of the current start tag's attribute of that qualified name, empty when
    // it has none.
    void attribute(QLatin1StringView qualifiedName, QString* value) const;

    // As QXmlStreamReader::readElementText (SkipChildElements or IncludeChildElements), called on
    // a start element: its text into *text (whose buffer may be reused), up to and including its
    // end tag.
    void readElementText(bool includeChildElements, QString* text);
    // As QXmlStreamReader::skipCurrentElement.
    void skipCurrentElement();

    // A sheet cell of the shapes nearly every cell takes, read straight from the bytes when the
    // next token would be its start tag: <c> with no attributes but r, s and t (letters and
    // digits, one blank before each), empty or holding <v>text</v> or <is><t>text</t></is> alone,
    // the text checked (UTF-8 XML allows) and free of references. The scanner then stands on the
    // cell's end tag, as after reading it token by token. Anything else returns false with nothing
    // read: the caller reads the cell token by token, with the same outcome, only slower.
    struct Cell {
        enum Content { Empty, Value, InlineString };
        // As written, valid until the scanner is called again; an attribute not written: empty.
        QByteArrayView ref, type, style, text;
        Content content = Empty;
    };
    bool readUsualCell(Cell* cell);

private:
    // A name as written, and its part after the prefix.
    struct Name {
        QByteArrayView qualified, local;
        QByteArrayView prefix() const { return qualified.first(qualified.size() - local.size() - 1); }
        bool prefixed() const { return local.size() < qualified.size(); }
    };
    struct Attribute {
        Name name;
        QByteArrayView value;  // between its quotes
    };
    // Names that outlive the window are copied into an arena of their own, kept as a stack.
    struct Kept {
        qsizetype at, size;
    };
    struct Declaration {
        Kept prefix; // empty: the default namespace
        Kept uri;
        int depth;
    };
    QByteArrayView kept(const std::string& arena, Kept k) const { return QByteArrayView(arena.data() + k.at, k.size); }
    static Kept keep(std::string* arena, QByteArrayView bytes);

    Token giveUp() { return token_ = GaveUp; }
    bool refill();
    void start();
    bool readDeclaration();
    Token readStartTag();
    Token readEndTag();
    Token readText();
    bool readName(Name* name);
    void declare(QByteArrayView prefix, QByteArrayView uri, int depth);
    bool prefixDeclared(const Name& name, bool element) const;
    void endElement();
    void appendText(QString* out) const;

    // The window: p_ to end_ is yet to be read; when drawn from a source, the window ends before a
    // '<' and the bytes from there to held_ wait for the next refill. A tag never holds a '<', so
    // every tag that is well-formed lies whole in the window; character data ends at its end.
    const char* p_;
    const char* end_;
    const char* held_;
    bool sourceEnded_ = true;
    bool sourceFailed_ = false;
    Source source_;
    qint64 maxBytes_ = 0;
    qint64 drawn_ = 0;
    std::unique_ptr<char[]> buffer_;
    qint64 capacity_ = 0;
    Token token_ = NoToken;
    bool rootSeen_ = false;
    bool pendingEnd_ = false;  // the current start tag was an empty element
    Name name_;                // of the current start or end tag
    QByteArrayView text_;      // the current character data as written
    bool textPlain_ = true;    // ... without references or carriage returns
    std::vector<Attribute> attributes_;
    std::vector<Kept> open_;  // qualified names of the open elements, in openNames_
    std::string openNames_;
    std::vector<Declaration> prefixes_;  // in prefixNames_
    std::string prefixNames_;
    int innerDefaults_ = 0; // default namespaces declared below the root
};
