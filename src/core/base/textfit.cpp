/*
 * Counts code points, and cuts a text by walking its grapheme boundaries and adding up the code
 * points of each grapheme until the size is passed.
 */
#include "textfit.h"

#include <QTextBoundaryFinder>

int CharacterCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

QString FitText(const QString& text, int characters)
{
    // A text of no more UTF-16 units than the size has no more characters either.
    if (characters <= 0 || text.size() <= characters)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    int count = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        // An "e" with a separate accent adds 2 here, so with room for one more character neither
        // is kept.
        count += CharacterCount(QStringView(text).mid(kept, at - kept));
        if (count > characters)
            break;
        kept = at;
    }
    return text.left(kept);
}
