#pragma once
// Windows code pages: the codes of characters in the single-byte code pages that files and
// ciphers of earlier versions use, and the converter between text and the bytes of any Windows
// code page the program writes (874, 932, 936, 949, 950, 1250 to 1258), and the Macintosh page
// (10000) that workbooks of Excel 2.x to 4.0 for the Macintosh are written in.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

// Windows-1252 code of a character (-1 when it has none) and the character of a code 0 to 255.
int Cp1252Code(QChar c);
QChar Cp1252Char(int code);

// True for the code pages the converter knows.
bool IsKnownCodePage(int codePage);
// The text's bytes in the code page; nullopt when the page is unknown or lacks a character of
// the text, whose index (in QChars) then goes to *missingAt (-1 for an unknown page).
std::optional<QByteArray> TextToCodePage(const QString& text, int codePage, qsizetype* missingAt = nullptr);
// The text of bytes in the code page; nullopt when the page is unknown or the bytes are not
// valid in it.
std::optional<QString> TextFromCodePage(const QByteArray& bytes, int codePage);
// The charset name that MIME and HTML give the code page ("windows-1252", "Shift_JIS", ...);
// empty for an unknown page.
QString CodePageCharsetName(int codePage);
// As TextToCodePage and TextFromCodePage, but never failing: a character the page lacks becomes
// "?" (firstMissing, when given, gets the index of the first one, or -1), and bytes the page does
// not define become U+FFFD. An unknown page lacks every non-ASCII character.
QByteArray TextToCodePageReplacing(const QString& text, int codePage, qsizetype* firstMissing = nullptr);
QString TextFromCodePageReplacing(const QByteArray& bytes, int codePage);
