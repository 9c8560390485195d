/*
 * Picks one Windows code page for mail and converts text to and from it, putting a substitute
 * where a character or byte has no counterpart.
 */
#include "mailcodepage.h"

#include "core/appstate.h"
#include "core/base/codepage.h"
#include "core/localeids.h"

int MailCodePage()
{
    const int page = int(CodePageOfCharset(MainCharset));
    return page >= 1250 && page <= 1257 ? page : 1252;
}

QByteArray AnsiBytes(const QString& text)
{
    const int page = MailCodePage();
    QString rest = text;
    QByteArray out;
    for (;;) {
        qsizetype missing = -1;
        if (const auto bytes = TextToCodePage(rest, page, &missing))
            return out + *bytes;
        if (missing < 0)
            return out;
        // The part before the first missing character is known to convert, so its result is used
        // unchecked. One question mark stands for a whole surrogate pair too.
        out += *TextToCodePage(rest.left(missing), page);
        out += '?';
        rest = rest.mid(missing + (rest.at(missing).isHighSurrogate() ? 2 : 1));
    }
}

QString AnsiText(const QByteArray& bytes)
{
    const int page = MailCodePage();
    if (const auto text = TextFromCodePage(bytes, page))
        return *text;
    QString out;
    for (char b : bytes)
        out += TextFromCodePage(QByteArray(1, b), page).value_or(QString(QChar::ReplacementCharacter));
    return out;
}
