#pragma once
// A combo whose values are its entries and nothing else (price methods, filter operators,
// templates): a drop-down list, so that what it shows is always one of its entries, and what a
// window stores from it is what it shows. Keys typed into it choose: the letters typed one after
// another (each within the keyboard input interval of the one before) choose the first entry
// that starts with them, letter case ignored, as a choice from the list does (activated); a
// letter no entry starts with changes nothing and is not shown. With its list open, the letters
// move to that entry of the list; Enter chooses it. Space with nothing typed opens the list.
//
// Does not: fill the combo, or stand for a combo whose typed text is meant to be kept or looked
// up (a category, a location to add): those stay editable.
class QComboBox;
class QString;

// Makes combo (editable or not, filled or not) a combo of fixed choices.
void SetFixedChoices(QComboBox* combo);

// The entry of combo that stands for text: the one equal to it, else the one equal to it with
// the blanks around both trimmed and letter case ignored ("Manual" for "Manual "); -1 for none.
int FixedChoiceIndex(const QComboBox* combo, const QString& text);
