#pragma once
// Texts fitted to a size (a text column's defined size, a box's length) are cut here, on
// character boundaries: a size counts characters (Unicode code points, as the databases count
// a text column's size), and a cut never splits a surrogate pair, nor a letter from its
// combining marks or an emoji sequence from its modifiers: such a character is kept whole when
// it fits and dropped whole when it does not. Nothing stored is half a character.
#include <QString>
#include <QStringView>

// The number of characters (code points) of text; a lone surrogate counts as one.
int CharacterCount(QStringView text);
// The longest start of text of at most `characters` characters that ends on a boundary of
// what a reader sees as one character. A size of 0 or less leaves the text as it is.
QString FitText(const QString& text, int characters);
