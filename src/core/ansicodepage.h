#pragma once
// The code page the program writes 8-bit text in (print template files, HTML pages, mail, Code 128
// control bytes, the JPEG comment): that of the user-interface font's charset when it is one of
// 1250 to 1257, else 1252. The East Asian pages are left out: they lack characters the files use,
// and mail readers know them under other names.
#include <QByteArray>
#include <QString>

int AnsiCodePage(long charset);
int AnsiCodePage(); // of MainCharset
// The bytes of a text in AnsiCodePage(), "?" standing for a character the page lacks (callers
// that must not lose characters check with TextToCodePage first).
QByteArray AnsiBytes(const QString& text);
// The text of bytes in AnsiCodePage(); bytes the page does not define become U+FFFD.
QString AnsiText(const QByteArray& bytes);
