/*
 * Converts text to and from 8-bit bytes, working out the page from MainCharset at each call, so a
 * changed charset counts at once.
 */
#include "ansicodepage.h"

#include "core/appstate.h"
#include "core/base/codepage.h"
#include "core/localeids.h"

int AnsiCodePage(long charset)
{
    const long page = CodePageOfCharset(charset);
    // Page 932, say, falls outside and gives 1252.
    return page >= 1250 && page <= 1257 ? int(page) : 1252;
}

int AnsiCodePage() { return AnsiCodePage(MainCharset); }

QByteArray AnsiBytes(const QString& text) { return TextToCodePageReplacing(text, AnsiCodePage()); }

QString AnsiText(const QByteArray& bytes) { return TextFromCodePageReplacing(bytes, AnsiCodePage()); }
