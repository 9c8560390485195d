#pragma once
// The locale of the run as the settings files and fonts of earlier versions name it: Windows
// locale numbers, their code pages and the font charsets of the user-interface font.
#include <QString>

class QLocale;

// The Windows locale number of the running locale (Qt's system locale mapped by our own
// table); 0 when the table does not know it. SetLocaleIdOverride replaces it (0 clears).
long CurrentLocaleId();
void SetLocaleIdOverride(long lcid);
// The Windows locale number of a Qt locale by our table; 0 when unknown.
long LocaleIdOf(const QLocale& locale);
// The default ANSI code page of a Windows locale number; 0 when it has none (a Unicode-only
// locale) or is unknown.
long LocaleCodePage(long lcid);
// The font charset of the running locale; may set MainCharset, MainFontName, MainFontSize.
long DetectCharset();
long DetectCharset(long lcid);
// The ANSI code page of a font charset; otherwise for a charset not in the table (symbols,
// OEM ...).
long CodePageOfCharset(long charset, long otherwise = 1252);
