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
// The refusal of a box, one sentence as every number box tells it: `Sales Price: "9.90" cannot
// be read as a number. Type it as 9,90.` (UnreadableNumberMessage).
QString NotNumericMessage(const QString& caption, const QString& text);
