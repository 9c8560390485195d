/*
 * Checks the conversions between a colour kept as one number, red in the low byte and blue in the
 * third, and a QColor. Plain numbers convert in both directions and must not count as system
 * colours. Numbers made of 0x80000000 plus an index resolve to a palette role instead, and their
 * colour is read from the palette passed in.
 */
#include "core/base/bgrcolor.h"

#include <gtest/gtest.h>

TEST(BgrColor, StoredNumbersAndColoursConvertBothWays)
{
    struct Case { long stored; QColor colour; };
    // 0x563412 has three different bytes, so it pins the byte order: 0x12 is red, 0x34 green and
    // 0x56 blue.
    const Case cases[] = {
        {0, Qt::black},
        {0xFF, Qt::red},
        {0xFF00, Qt::green},
        {0xFF0000, Qt::blue},
        {16777215, Qt::white},
        {16761024, QColor(0xC0, 0xC0, 0xFF)}, // &H00FFC0C0, a frame's fill
        {0x563412, QColor(0x12, 0x34, 0x56)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BgrToColor(c.stored), c.colour) << c.stored;
        EXPECT_EQ(ColorToBgr(c.colour), c.stored) << c.stored;
        EXPECT_FALSE(IsSystemColor(c.stored)) << c.stored;
    }
    EXPECT_EQ(ColorToBgr(QColor(1, 2, 3, 40)), 0x030201L); // alpha is not stored
}

TEST(BgrColor, SystemColoursComeFromThePalette)
{
    QPalette palette;
    const QPalette::ColorRole roles[] = {QPalette::Base, QPalette::Text, QPalette::Button, QPalette::Highlight,
                                         QPalette::ToolTipBase, QPalette::ToolTipText, QPalette::WindowText};
    // The seven colours differ, so a number resolved to the wrong one of these roles fails the
    // colour comparison too.
    const QColor colours[] = {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0),
                              QColor(5, 0, 0), QColor(6, 0, 0), QColor(7, 0, 0)};
    for (int i = 0; i < 7; ++i)
        palette.setColor(roles[i], colours[i]);

    struct Case { long stored; QPalette::ColorRole role; };
    // -2147483643 is -2147483648 + 5, the same low 32 bits as 0x80000005, so both spellings must
    // give Base.
    const Case cases[] = {
        {-2147483643, QPalette::Base},          // &H80000005, signed as templates store it
        {2147483653L, QPalette::Base},          // the same, unsigned
        {-2147483640, QPalette::Text},          // &H80000008
        {-2147483633, QPalette::Button},        // &H8000000F
        {-2147483635, QPalette::Highlight},     // &H8000000D
        {-2147483624, QPalette::ToolTipBase},   // &H80000018
        {-2147483625, QPalette::ToolTipText},   // &H80000017
        {-2147483634, QPalette::WindowText},    // &H8000000E: no role of its own
        {-2147483639, QPalette::WindowText},    // &H80000009
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsSystemColor(c.stored)) << c.stored;
        EXPECT_EQ(SystemColorRole(c.stored), c.role) << c.stored;
        EXPECT_EQ(BgrToColor(c.stored, palette), palette.color(c.role)) << c.stored;
    }
}
