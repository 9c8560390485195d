// Texts fitted to a size: counted in characters, cut only between whole characters.
#include "core/base/textfit.h"

#include <gtest/gtest.h>

namespace {

TEST(FitText, CutsOnlyBetweenWholeCharacters)
{
    struct Case {
        QString text;
        int size;
        QString fitted;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");                  // one character, two UTF-16 units
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // woman, joiner, girl
    const QString accented = QString::fromUtf8("e\xCC\x81");                     // e and a combining accent
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 0, "abc"},
        {"a" + emoji, 2, "a" + emoji},           // fits: two characters
        {"ab" + emoji, 2, "ab"},                 // dropped whole, not halved
        {emoji + emoji + "x", 2, emoji + emoji},
        {"a" + family, 3, "a"},                  // a sequence of three characters does not fit in two
        {"a" + family, 4, "a" + family},
        {"caf" + accented + "s", 4, "caf"},      // the letter goes with its accent
        {"caf" + accented + "s", 5, "caf" + accented},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitText(c.text, c.size), c.fitted) << c.text.toStdString() << " / " << c.size;
        EXPECT_LE(c.size > 0 ? CharacterCount(FitText(c.text, c.size)) : 0, c.size);
    }
    EXPECT_EQ(CharacterCount("a" + emoji), 2);
    EXPECT_EQ(CharacterCount(emoji.left(1)), 1);
}

} // namespace
