#pragma once
// The check the master editors run on their number boxes before a save: a box holding a text
// that is no number (in the user's locale) stops the save; a blank box counts as 0.
#include <QList>
#include <QString>

struct NumberBoxText {
    QString caption; // the box's caption in the message
    QString field;   // the column the box shows
    QString text;    // what the box holds
};

// The index of the first box whose text is no number; -1 when every box passes.
int FirstNotNumeric(const QList<NumberBoxText>& boxes);
// "The <caption>  must be numeric", and on a line of its own the form the user's locale takes
// where text looks like a number written another way ("Type it as 9,90." for "9.90").
QString NotNumericMessage(const QString& caption, const QString& text);
