#pragma once
// Colours as templates, controls and settings store them: a 32-bit number &H00BBGGRR (red in
// the lowest byte), or a system colour &H800000nn that names an entry of the desktop's palette.
// Stored values may come as signed (-2147483643) or unsigned (2147483653) numbers; only the low
// 32 bits count.
// Does not: keep the desktop's full system-colour table. Six system colours have a palette role
// of their own; every other one shows as the palette's window text.
#include <QColor>
#include <QPalette>

// True for a system colour (top bit of the 32-bit value set).
bool IsSystemColor(long value);
// The palette role of a system colour by its low byte: 05 Base, 08 Text, 0F Button,
// 0D Highlight, 18 ToolTipBase, 17 ToolTipText; any other WindowText.
QPalette::ColorRole SystemColorRole(long value);
// The colour of a stored number; system colours are taken from palette.
QColor BgrToColor(long value, const QPalette& palette);
// The same with the application's palette.
QColor BgrToColor(long value);
// A colour as &H00BBGGRR (its alpha dropped).
long ColorToBgr(const QColor& color);
