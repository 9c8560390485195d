/*
 * Sorts bytes into text and binary, and rewrites line ends piece by piece. The converter remembers
 * a CR between calls, so the pieces have to come in file order, with finish after the last one.
 */
#include "lineends.h"

TextClass ClassifyText(const QByteArray& bytes)
{
    bool white = false;
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 6 || (c >= 14 && c <= 25) || (c >= 28 && c <= 31))
            return TextClass::Binary;
        if (c == 9 || c == 10 || c == 13 || c >= 32)
            white = true;
    }
    return white ? TextClass::Text : TextClass::Neutral;
}

QByteArray LineEndConverter::convert(const QByteArray& piece)
{
    QByteArray out;
    out.reserve(piece.size() + piece.size() / 16 + 2);
    for (const char c : piece) {
        switch (mode_) {
        case LfToCrLf:
            if (c == '\n' && !lastWasCr_)
                out += '\r';
            out += c;
            lastWasCr_ = c == '\r';
            break;
        case CrLfToLf:
            // A held CR proves lone once something other than LF follows: CR CR LF comes out as CR
            // LF.
            if (pendingCr_ && c != '\n')
                out += '\r';
            pendingCr_ = c == '\r';
            if (!pendingCr_)
                out += c;
            break;
        case AnyToCrLf:
            if (c == '\n') {
                out += "\r\n";
                pendingCr_ = false;
                break;
            }
            // An LF was dealt with above, so the held CR stood alone: CR CR LF gives two CR LF.
            if (pendingCr_)
                out += "\r\n";
            pendingCr_ = c == '\r';
            if (!pendingCr_)
                out += c;
            break;
        }
    }
    return out;
}

QByteArray LineEndConverter::finish()
{
    const bool cr = pendingCr_;
    pendingCr_ = false;
    if (!cr)
        return {};
    return mode_ == AnyToCrLf ? QByteArray("\r\n") : QByteArray("\r");
}
