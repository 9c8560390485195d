#pragma once
// Windows code pages: the codes of characters in the single-byte code pages that files and
// ciphers of earlier versions use.
#include <QChar>

// Windows-1252 code of a character (-1 when it has none) and the character of a code 0 to 255.
int Cp1252Code(QChar c);
QChar Cp1252Char(int code);
