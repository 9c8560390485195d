#pragma once
// Window helpers: finding a loaded window, placing a control beside another, the closing
// effect of a window, the style's standard icons, the end of a window's event filtering, check
// boxes and option buttons on coloured strips.
#include <QColor>
#include <QIcon>
#include <QString>
#include <QStyle>

class QAbstractButton;
class QObject;
class QWidget;

// True when a top-level window with that object name exists.
bool IsFormLoaded(const QString& name);
// Puts control to the right of anchor, gap twips away, at the anchor's top.
void PlaceRightOf(QWidget* anchor, QWidget* control, long gap);
// Shrinks a window's height by 200 twips a step down to 500 twips, then its width down to
// 2000 twips, keeping its centre; a closing effect.
void ShrinkWindow(QWidget* w);
// A failed command of an editor: the normal pointer back, then the connection's error list
// when databaseErrors and it holds errors, else text in an error box.
void ReportFailure(const QString& text, bool databaseErrors = true);
// The standard icon of the widget's style, read once per style: the style decodes its picture
// files at every call, which a window opened often (a list pane) would pay at each opening.
QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap which);
// Stops filter filtering the events of the objects below it and of the application. A window
// whose eventFilter reads its own members calls it first in its destructor: Qt calls the filter
// until the window's QObject part goes, and the pickers and other windows it keeps send events
// as they go, after the members that the filter reads.
void StopFilteringEvents(QObject* filter);
// The first control of window's tab order that a person types into or chooses in (a text box,
// a combo, a grid, a list, a spin box), shown or to be shown with the window and enabled; null
// when it has none.
QWidget* FirstTypingControl(QWidget* window);
// Gives that control the focus; false when there is none. A window whose first control is a
// button would otherwise open with the focus there, and a space typed would press the button.
bool FocusFirstTypingControl(QWidget* window);
// The box of an editor opened with a name the user typed elsewhere (one a combo's list lacks):
// it takes the focus, and until the user first types or clicks in its window it shows the whole
// name selected whenever it has the focus (the window's own opening may pass the focus through
// other controls first), so that what is typed next replaces the name and Enter or Tab keeps it.
// Call once the name is in the box, before the editor shows.
void SelectTypedName(QWidget* box);
// A check box or option button standing on a strip of colour (its own background, when it
// fills it): its ring, its mark and its caption in black, or in white on a dark strip, whichever
// stands out from the strip, the inside of its box the strip's colour. The style's own colours
// would draw a dark ring and mark on a dark strip, and a ring hardly darker than a light one.
void SetStripColour(QAbstractButton* button, const QColor& strip);
