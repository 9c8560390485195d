#pragma once
// Base64 of RFC 4648 (alphabet A-Z a-z 0-9 + /, "=" padding), with the line breaking that
// RFC 2045 asks of mail bodies. Texts are taken as their bytes in AnsiCodePage().
// One table codec serves both the text routines and the byte-array class.
#include <QByteArray>
#include <QString>

// The Base64 text of the text's bytes, with CR LF after every lineLength characters when
// lineLength > 0 (the last line holds 1 to lineLength characters and gets no break).
QString Base64EncodeText(const QString& text, int lineLength);
// The decoded text; blanks, CR and LF are skipped. Empty for input that is not Base64: a
// character outside the alphabet and "=", a length that is not a multiple of 4 (after the
// skipping), or "=" in the first or second place of a group. Each group of four decodes by
// itself, so padded groups may follow each other.
QString Base64DecodeText(const QString& text);

// The byte-array form, for large data.
class Base64 {
public:
    Base64();
    // The encoded characters of FileIn (4 for every 3 bytes or part of 3, "=" padded).
    void EncodeB64(const QByteArray& FileIn, QByteArray& out) const;
    // EncodeB64 and Span in one pass, for mail bodies: CR LF between lines of CharsPerLine
    // characters, none after the last line; CharsPerLine below 1 for none.
    void EncodeB64Lines(const QByteArray& FileIn, int CharsPerLine, QByteArray& out) const;
    // The same for n bytes into out, which has room for LinesSize(n, CharsPerLine) characters;
    // CharsPerLine a multiple of 4, or below 1 for no breaks. Returns the characters written.
    qsizetype EncodeB64LinesTo(const char* FileIn, qsizetype n, int CharsPerLine, char* out) const;
    // The characters EncodeB64Lines makes of n bytes, CharsPerLine a multiple of 4 (or below 1).
    static qsizetype LinesSize(qsizetype n, int CharsPerLine);
    // The most characters whole lines are encoded at a time with byte shuffles, where the
    // processor has them: 64 (the default), 16, or 0 for none, every line then taking the table
    // path as on a processor without them. Tests compare the ways.
    static void useShuffles(int widest);
    // The text's bytes (see AnsiBytes).
    void Str2ByteArray(const QString& StringIn, QByteArray& out) const;
    // InArray with CR LF after every CharsPerLine bytes, the last line too when it is complete;
    // a CharsPerLine below 1 copies InArray unchanged.
    void Span(int CharsPerLine, const QByteArray& InArray, QByteArray& OutArray) const;
    // The bytes of encoded characters without line breaks, up to the first padded group.
    // False, with out empty, for input outside that form: a length that is not a multiple of
    // 4, a character outside the alphabet, or "=" anywhere but the end of a group.
    bool DecodeB64(const QByteArray& FileIn, QByteArray& out) const;
    // ArrayIn without its CR LF pairs; a lone CR or LF stays.
    void Unspan(const QByteArray& ArrayIn, QByteArray& ArrayOut) const;

private:
    unsigned char encodeTable_[64];
    char pairs_[4096][2]; // the two characters of every 12-bit value
    unsigned char decodeTable_[256]; // 0-63 digits, 64 for "=", 255 for others
};
