/*
 * Converts between stored colour numbers and QColor, looking system colours up in a palette. The
 * way back always gives a plain colour, so a system colour read and stored again loses its tie to
 * the palette.
 */
#include "bgrcolor.h"

#include <QGuiApplication>

bool IsSystemColor(long value) { return (quint32(value) & 0x80000000u) != 0; }

QPalette::ColorRole SystemColorRole(long value)
{
    switch (quint32(value) & 0xFFu) {
    case 0x05: return QPalette::Base;
    case 0x08: return QPalette::Text;
    case 0x0F: return QPalette::Button;
    case 0x0D: return QPalette::Highlight;
    case 0x18: return QPalette::ToolTipBase;
    case 0x17: return QPalette::ToolTipText;
    default: return QPalette::WindowText;
    }
}

QColor BgrToColor(long value, const QPalette& palette)
{
    if (IsSystemColor(value))
        return palette.color(QPalette::Active, SystemColorRole(value));
    // 33023 is 0x80FF: red 255, green 128, blue 0.
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

QColor BgrToColor(long value) { return BgrToColor(value, QGuiApplication::palette()); }

long ColorToBgr(const QColor& color)
{
    // The colour may be held in another model such as HSV; converting once gives the three parts
    // below from one RGB value.
    const QColor c = color.toRgb();
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}
