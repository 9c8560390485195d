#pragma once
// Windows code pages: the codes of characters in the single-byte code pages that files and
// ciphers of earlier versions use, and the one converter between text and the bytes of every
// code page a file may name: the Windows pages (874, 932, 936, 949, 950, 1250 to 1258, Johab
// 1361), the DOS pages (437, 720, 737, 775, 850, 852, 855, 857, 858, 860 to 866, 869), the
// Macintosh pages (10000 to 10008, 10010, 10017, 10021, 10029, 10079, 10081, 10082), ASCII (367)
// and UTF-8 (65001). Through glibc's iconv, but for the single-byte pages it lacks or maps
// otherwise than their vendor, which have tables of their own (codepagetables.h). Apple's
// Japanese, Chinese and Korean pages are read as Windows' pages of those languages, whose national
// standards they share (the few characters Apple added are not there).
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
// The charset name that MIME and HTML give the code page ("windows-1252", "Shift_JIS", "IBM850",
// ...); empty for a page without a registered name.
QString CodePageCharsetName(int codePage);
// As TextToCodePage and TextFromCodePage, but never failing: a character the page lacks becomes
// "?" (firstMissing, when given, gets the index of the first one, or -1), and bytes the page does
// not define become U+FFFD. An unknown page lacks every non-ASCII character.
QByteArray TextToCodePageReplacing(const QString& text, int codePage, qsizetype* firstMissing = nullptr);
QString TextFromCodePageReplacing(const QByteArray& bytes, int codePage);
