// The Tab order taken from where the controls stand, whatever order they were made in: rows
// left to right within a block; frames whole; fields (a check box, its box, the box's button)
// left to right; stacks of boxes without captions (address lines) from the top down; parts
// that a gutter parts from the top of their container each whole, left to right; boxes under
// their headings read across as a table; frames one under another a block, what stands beside
// them taken before or after them; the window's commands after its boxes, wherever they stand;
// the window's focus chain begins with the first of them.
#include "core/ui/readingtaborder.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// One control of a layout. A frame must stand earlier in the same list than the controls that name
// it, because parents are looked up among the widgets already made; a name not found would give a
// null parent and leave the control outside the window.
struct Control {
    const char* name;
    char kind; // e: a box, m: a text area, b: a button, c: a check box, r: an option button, l: a caption, f: a frame
    QRect at;  // in its frame's coordinates
    const char* frame = nullptr;
};

// A window to build and the order Tab should take through it. The expected names are parted by
// single spaces and leave out captions and frames, which take no Tab focus, so a control's name
// must hold no space.
struct Layout {
    const char* what;
    QList<Control> made; // in the order made
    const char* order;   // the Tab order expected
};

// Distances decide many of these cases, so move a rectangle with care. In the columns under a
// title the left boxes end at x 175 and the next captions start at 200, a gutter of 25: a b c come
// before x y. In the address frame the boxes end at 145 and the next captions start at 150, only 5
// apart: city state country zip are read row by row. A button 2 from the end of its box, as dots1
// at 134 after a box ending at 132, follows that box.
const Layout Layouts[] = {
    {"two address columns with the copy button between, then a row",
     {{"name", 'e', {10, 10, 320, 20}},
      {"bill1", 'e', {10, 40, 120, 20}},
      {"ship1", 'e', {210, 40, 120, 20}},
      {"bill2", 'e', {10, 64, 120, 20}},
      {"copy", 'b', {140, 64, 60, 22}},
      {"ship2", 'e', {210, 64, 120, 20}},
      {"bill3", 'e', {10, 88, 120, 20}},
      {"ship3", 'e', {210, 88, 120, 20}},
      {"phone1", 'e', {60, 120, 70, 20}},
      {"phone2", 'e', {260, 120, 70, 20}}},
     "name bill1 bill2 bill3 copy ship1 ship2 ship3 phone1 phone2"},
    {"boxes in two columns under one across",
     {{"across", 'e', {10, 10, 250, 20}},
      {"p", 'e', {10, 40, 100, 20}},
      {"q", 'e', {160, 40, 100, 20}},
      {"r", 'e', {10, 64, 100, 20}},
      {"s", 'e', {160, 64, 100, 20}}},
     "across p r q s"},
    {"check boxes and buttons touching their boxes are fields",
     {{"check1", 'c', {10, 10, 20, 20}},
      {"check2", 'c', {10, 34, 20, 20}},
      {"box1", 'e', {32, 10, 100, 20}},
      {"box2", 'e', {32, 34, 100, 20}},
      {"dots1", 'b', {134, 10, 20, 20}},
      {"dots2", 'b', {134, 34, 20, 20}}},
     "check1 box1 dots1 check2 box2 dots2"},
    {"frames side by side, each whole, then what stands under them",
     {{"right", 'f', {170, 10, 150, 100}},
      {"y2", 'e', {10, 40, 100, 20}, "right"},
      {"y1", 'e', {10, 10, 100, 20}, "right"},
      {"left", 'f', {10, 10, 150, 100}},
      {"x1", 'e', {10, 10, 100, 20}, "left"},
      {"x2", 'e', {10, 40, 100, 20}, "left"},
      {"ok", 'b', {10, 120, 80, 24}}},
     "x1 x2 y1 y2 ok"},
    {"a line left to right, a text area before the column beside it",
     {{"c", 'c', {130, 10, 50, 22}},
      {"b", 'c', {70, 10, 50, 22}},
      {"a", 'c', {10, 10, 50, 22}},
      {"e2", 'e', {120, 74, 80, 20}},
      {"memo", 'm', {10, 50, 100, 80}},
      {"e1", 'e', {120, 50, 80, 20}},
      {"e3", 'e', {120, 98, 80, 20}}},
     "a b c memo e1 e2 e3"},
    {"captioned boxes in rows under a name across, a part beside them past a gutter",
     {{"type", 'e', {440, 34, 100, 20}},
      {"lType", 'l', {375, 34, 60, 20}},
      {"fax", 'e', {225, 58, 100, 20}},
      {"lFax", 'l', {180, 58, 40, 20}},
      {"alt", 'e', {75, 58, 100, 20}},
      {"lAlt", 'l', {10, 58, 60, 20}},
      {"contact", 'e', {440, 58, 100, 20}},
      {"lContact", 'l', {375, 58, 60, 20}},
      {"last", 'e', {225, 34, 100, 20}},
      {"lLast", 'l', {180, 34, 40, 20}},
      {"first", 'e', {75, 34, 100, 20}},
      {"lFirst", 'l', {10, 34, 60, 20}},
      {"dots", 'b', {542, 10, 20, 20}},
      {"parent", 'e', {440, 10, 100, 20}},
      {"lParent", 'l', {375, 10, 60, 20}},
      {"job", 'c', {340, 10, 30, 20}},
      {"name", 'e', {75, 10, 250, 20}},
      {"lName", 'l', {10, 10, 60, 20}}},
     "name first last alt fax job parent dots type contact"},
    {"an address frame: its lines down, then its captioned boxes row by row",
     {{"address", 'f', {10, 10, 300, 140}},
      {"zip", 'e', {195, 106, 90, 20}, "address"},
      {"lZip", 'l', {150, 106, 40, 20}, "address"},
      {"country", 'e', {55, 106, 90, 20}, "address"},
      {"lCountry", 'l', {10, 106, 40, 20}, "address"},
      {"state", 'e', {195, 82, 90, 20}, "address"},
      {"lState", 'l', {150, 82, 40, 20}, "address"},
      {"city", 'e', {55, 82, 90, 20}, "address"},
      {"lCity", 'l', {10, 82, 40, 20}, "address"},
      {"line3", 'e', {10, 58, 275, 20}, "address"},
      {"line2", 'e', {10, 34, 275, 20}, "address"},
      {"line1", 'e', {10, 10, 275, 20}, "address"}},
     "line1 line2 line3 city state country zip"},
    {"columns of captioned boxes under a title, parted by a gutter, then buttons across",
     {{"ok", 'b', {150, 110, 80, 24}},
      {"y", 'e', {265, 54, 100, 20}},
      {"lY", 'l', {200, 54, 60, 20}},
      {"x", 'e', {265, 30, 100, 20}},
      {"lX", 'l', {200, 30, 60, 20}},
      {"c", 'e', {75, 78, 100, 20}},
      {"lC", 'l', {10, 78, 60, 20}},
      {"b", 'e', {75, 54, 100, 20}},
      {"lB", 'l', {10, 54, 60, 20}},
      {"a", 'e', {75, 30, 100, 20}},
      {"lA", 'l', {10, 30, 60, 20}},
      {"title", 'l', {10, 5, 400, 20}}},
     "a b c x y ok"},
    {"boxes under their headings: a table, read across",
     {{"e", 'e', {95, 66, 80, 20}},
      {"d", 'e', {10, 66, 80, 20}},
      {"c1", 'e', {180, 26, 80, 20}},
      {"b1", 'e', {95, 26, 80, 20}},
      {"a1", 'e', {10, 26, 80, 20}},
      {"hE", 'l', {95, 50, 80, 16}},
      {"hD", 'l', {10, 50, 80, 16}},
      {"hC", 'l', {180, 10, 80, 16}},
      {"hB", 'l', {95, 10, 80, 16}},
      {"hA", 'l', {10, 10, 80, 16}}},
     "a1 b1 c1 d e"},
    {"a command button against its box stands as the box's caption: rows across",
     {{"c", 'e', {220, 40, 60, 24}},
      {"b", 'e', {95, 40, 100, 24}},
      {"a", 'e', {95, 10, 120, 24}},
      {"setB", 'b', {10, 40, 80, 24}},
      {"setA", 'b', {10, 10, 80, 24}}},
     "setA a setB b c"},
    {"a column of frames beside a column headed by the window's commands: the frames, the column, the commands",
     {{"ok", 'b', {320, 10, 80, 22}},
      {"cancel", 'b', {320, 34, 80, 22}},
      {"inactive", 'c', {320, 58, 80, 18}},
      {"lTax", 'l', {320, 78, 80, 14}},
      {"tax", 'e', {320, 92, 80, 20}},
      {"image", 'b', {320, 114, 38, 22}},
      {"plus", 'b', {362, 114, 38, 22}},
      {"upper", 'f', {10, 10, 300, 60}},
      {"a2", 'e', {10, 34, 100, 20}, "upper"},
      {"a1", 'e', {10, 10, 100, 20}, "upper"},
      {"price", 'f', {10, 72, 300, 60}},
      {"b1", 'e', {10, 10, 100, 20}, "price"},
      {"b2", 'e', {120, 10, 100, 20}, "price"},
      {"stock", 'f', {10, 134, 150, 60}},
      {"c1", 'e', {10, 10, 100, 20}, "stock"},
      {"extra", 'f', {160, 134, 150, 60}},
      {"d1", 'e', {10, 10, 100, 20}, "extra"},
      {"comments", 'm', {10, 200, 390, 30}}},
     "a1 a2 b1 b2 c1 d1 inactive tax comments ok cancel image plus"},
    {"a bar of commands over the frame: after it",
     {{"bar", 'f', {10, 5, 200, 26}},
      {"save", 'b', {0, 0, 60, 24}, "bar"},
      {"close", 'b', {64, 0, 60, 24}, "bar"},
      {"frame", 'f', {10, 40, 300, 100}},
      {"e2", 'e', {10, 40, 100, 20}, "frame"},
      {"e1", 'e', {10, 10, 100, 20}, "frame"}},
     "e1 e2 save close"},
    {"commands under the left column of two: after the right one",
     {{"cancel", 'b', {64, 110, 50, 24}},
      {"ok", 'b', {10, 110, 50, 24}},
      {"w", 'e', {150, 110, 100, 20}},
      {"z", 'e', {150, 40, 100, 20}},
      {"y", 'e', {150, 10, 100, 20}},
      {"memo", 'm', {10, 40, 100, 60}},
      {"x", 'e', {10, 10, 100, 20}}},
     "x memo y z w ok cancel"},
};

// The named controls in the window's focus chain, from its start.
std::string chainOf(QWidget* window)
{
    // Labels and frames have names too, so the name alone does not pick out the Tab stops: the
    // focus policy drops them, and the name test drops widgets that were given none.
    QStringList names;
    // The focus chain is a ring, so the walk ends when it comes round to the window, which is
    // itself left out. The first name is thus the control right after the window, where Tab
    // starts.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (!w->objectName().isEmpty() && (w->focusPolicy() & Qt::TabFocus))
            names << w->objectName();
    return names.join(' ').toStdString();
}

// Builds each layout in a window that is not shown. That is enough because the positions are set
// outright, with no layout manager that would have to run first. A new case needs only an entry in
// Layouts.
TEST(ReadingTabOrder, TabFollowsWhereTheControlsStandNotTheOrderTheyWereMadeIn)
{
    for (const Layout& l : Layouts) {
        // Adds the layout's description to a failure, which would otherwise show only two strings
        // of names from somewhere in the loop.
        SCOPED_TRACE(l.what);
        // A fresh window for each layout: it owns the controls made in it and deletes them at the
        // end of the pass, so no focus chain carries over to the next.
        QWidget window;
        // Finds a frame by its name for the controls inside it. The pointers are not owned, and
        // names have to be unique within a layout, since a second insert under one name replaces
        // the first.
        QHash<QString, QWidget*> made;
        for (const Control& c : l.made) {
            // Positions inside a frame count from the frame's corner: x1 at 10, 10 in a frame at
            // 10, 10 stands at 20, 20 in the window.
            QWidget* parent = c.frame ? made.value(QString::fromLatin1(c.frame)) : &window;
            QWidget* w = nullptr;
            switch (c.kind) {
            case 'e': w = new QLineEdit(parent); break;
            case 'm': w = new QPlainTextEdit(parent); break;
            case 'b': w = new QPushButton(parent); break;
            case 'c': w = new QCheckBox(parent); break;
            case 'r': w = new QRadioButton(parent); break;
            // The label shows its own name, so it is a caption with text and not an empty one.
            case 'l': w = new QLabel(QString::fromLatin1(c.name), parent); break;
            // Takes 'f' and also a letter not listed above, so a mistyped kind becomes a frame and
            // its name is missing from the chain.
            default: w = new QFrame(parent); break;
            }
            // The name serves twice: as the key for controls inside a frame, and as what chainOf
            // reports.
            w->setObjectName(QString::fromLatin1(c.name));
            w->setGeometry(c.at);
            made.insert(w->objectName(), w);
        }
        // The size does not limit the controls: some stand beyond it, such as a button that ends
        // at x 562, and keep the places they were given.
        window.resize(400, 200);
        // Called once all the controls stand in their places. Until then the chain follows the
        // order of making, which most layouts mix up on purpose, so a call that did nothing would
        // fail there.
        SetReadingTabOrder(&window);
        // Compares the whole chain as one string, so a control left out, listed twice or out of
        // place fails alike.
        EXPECT_EQ(chainOf(&window), l.order);
    }
}

} // namespace
