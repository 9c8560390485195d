#pragma once
// Windows code pages: the codes of characters in the single-byte code pages that files and
// ciphers of earlier versions use, and the one converter between text and the bytes of any
// Windows code page.
#include <QByteArray>
#include <QChar>
#include <QString>

// Windows-1252 code of a character (-1 when it has none) and the character of a code 0 to 255.
int Cp1252Code(QChar c);
QChar Cp1252Char(int code);

// A text as the bytes of a Windows code page (874, 932, 936, 949, 950, 1250 to 1258), through
// the C library's iconv. False when the page lacks a character or is not one of these: bytes is
// then empty and missingAt (when given) holds the position of the first character it lacks, or -1
// for an unknown page. No best-fit replacement is made: "Ŝ" is refused by 1252, not turned to "S".
bool TextToCodePage(const QString& text, int codePage, QByteArray& bytes, qsizetype* missingAt = nullptr);
// Bytes of a Windows code page as text; false (text empty) when they are not valid in that page.
bool CodePageToText(const QByteArray& bytes, int codePage, QString& text);
// As TextToCodePage, but a character the page lacks becomes "?" instead of refusing the text;
// firstMissing (when given) gets the position of the first such character, or -1. An unknown
// page lacks every non-ASCII character.
QByteArray TextToCodePageReplacing(const QString& text, int codePage, qsizetype* firstMissing = nullptr);
