#pragma once
// A small, strict pull scanner for the XML of big workbook parts (worksheets, shared strings),
// several times faster than QXmlStreamReader. It reads UTF-8 bytes held in memory and knows a
// subset of XML: an optional leading XML declaration (version 1.0, encoding UTF-8), elements,
// attributes, character data, the five predefined entities, numeric character references, and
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
// attributes). Does not: resolve namespace URIs, keep line numbers, or read anything but UTF-8.
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <vector>

class SheetXmlScanner {
public:
    enum Token { NoToken, StartElement, EndElement, Characters, EndDocument, GaveUp };
    static constexpr int MaxDepth = 256;

    // The bytes must outlive the scanner.
    explicit SheetXmlScanner(QByteArrayView xml);

    Token readNext();
    Token tokenType() const { return token_; }
    // True once the document ended or the scanner gave up.
    bool atEnd() const { return token_ == EndDocument || token_ == GaveUp; }
    bool gaveUp() const { return token_ == GaveUp; }

    // The element of the current start or end tag is named `local` (without its prefix).
    bool nameIs(QLatin1StringView local) const;
    // The decoded value of the current start tag's attribute of that qualified name, empty when
    // it has none.
    void attribute(QLatin1StringView qualifiedName, QString* value) const;

    // As QXmlStreamReader::readElementText (SkipChildElements or IncludeChildElements), called on
    // a start element: its text into *text (whose buffer may be reused), up to and including its
    // end tag.
    void readElementText(bool includeChildElements, QString* text);
    // As QXmlStreamReader::skipCurrentElement.
    void skipCurrentElement();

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
    struct Declaration {
        QByteArrayView prefix;
        int depth;
    };

    Token giveUp() { return token_ = GaveUp; }
    bool readDeclaration();
    Token readStartTag();
    Token readEndTag();
    Token readText();
    bool readName(Name* name);
    bool prefixDeclared(const Name& name, bool element) const;
    void endElement();
    void appendText(QString* out) const;

    const char* p_;
    const char* end_;
    Token token_ = NoToken;
    bool rootSeen_ = false;
    bool pendingEnd_ = false;  // the current start tag was an empty element
    Name name_;                // of the current start or end tag
    QByteArrayView text_;      // the current character data as written
    bool textPlain_ = true;    // ... without references or carriage returns
    std::vector<Attribute> attributes_;
    std::vector<QByteArrayView> open_;  // qualified names of the open elements
    std::vector<Declaration> prefixes_;
};
