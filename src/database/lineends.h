#pragma once
// Line-end conversion of text files for the zip options, in pieces (a file is converted as it
// streams through), and Info-ZIP's test of whether bytes are text.
#include <QByteArray>

// Info-ZIP's rule: bytes with one of 0-6, 14-25 or 28-31 are binary; otherwise they are text
// when they hold at least one TAB, LF, CR or printable byte. A file read in pieces is text when
// no piece is Binary and one is Text.
enum class TextClass { Binary, Neutral, Text };
TextClass ClassifyText(const QByteArray& bytes);
inline bool LooksLikeText(const QByteArray& bytes) { return ClassifyText(bytes) == TextClass::Text; }

class LineEndConverter {
public:
    enum Mode {
        CrLfToLf, // CR LF becomes LF; a lone CR stays
        LfToCrLf, // a LF without CR before it becomes CR LF; a lone CR stays
        AnyToCrLf // a lone LF or a lone CR becomes CR LF
    };
    explicit LineEndConverter(Mode mode) : mode_(mode) {}
    // The converted bytes of the next piece; a CR at a piece's end may wait for the next one.
    QByteArray convert(const QByteArray& piece);
    // What is still held back at the end of the file.
    QByteArray finish();

private:
    Mode mode_;
    bool pendingCr_ = false; // CrLfToLf, AnyToCrLf: a CR not yet written
    bool lastWasCr_ = false; // LfToCrLf
};
