#pragma once
// Small builders of the document windows' controls: named buttons, lookup combos and text
// boxes on a panel, and their places in twips.
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Places a control at left, top, width and height in twips.
void PlaceTwips(QWidget* control, double left, double top, double width, double height = 285);
// A button that is never the dialog's default, with its object name, caption and tooltip.
QPushButton* MakeCommandButton(QWidget* panel, const char* name, const QString& caption,
                               const QString& tip = QString());
// A combo (editable ones insert nothing typed).
QComboBox* MakeLookupCombo(QWidget* panel, const char* name, bool editable = true);
// A text box, read-only when locked.
QLineEdit* MakeTextBox(QWidget* panel, const char* name, bool locked = false);
