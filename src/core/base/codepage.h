#pragma once
// Windows code pages: the codes of characters in the single-byte code pages that files and
// ciphers of earlier versions use.
#include <QByteArray>
#include <QChar>
#include <QString>

// Windows-1252 code of a character (-1 when it has none) and the character of a code 0 to 255.
int Cp1252Code(QChar c);
QChar Cp1252Char(int code);

// Text as bytes of a Windows code page (874, 932, 936, 949, 950, 1250 to 1258; 1252 by the table
// above). A character the page lacks becomes "?"; firstMissing, when given, receives the position
// of the first such character in text, or -1. An unknown page lacks every non-ASCII character.
QByteArray TextToCodePage(const QString& text, long codePage, qsizetype* firstMissing = nullptr);
