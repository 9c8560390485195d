#pragma once
// The code page of pages and mail: that of the user-interface font's charset when it is one of
// 1250 to 1257, else 1252. The East Asian pages are left out: they lack characters the pages
// use, and mail readers know them under other names.
#include <QByteArray>
#include <QString>

int MailCodePage();
// The bytes of a text in MailCodePage(), "?" standing for a character the page lacks (callers
// that must not lose characters check with TextToCodePage first).
QByteArray AnsiBytes(const QString& text);
// The text of bytes in MailCodePage(); bytes the page does not define become U+FFFD.
QString AnsiText(const QByteArray& bytes);
