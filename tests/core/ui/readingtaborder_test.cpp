// The Tab order taken from where the controls stand, whatever order they were made in: frames
// whole, fields (a check box, its box, the box's button) left to right, columns of fields from
// the top down before what stands beside them, blocks left to right and from the top down; the
// window's focus chain begins with the first of them.
#include "core/ui/readingtaborder.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

struct Control {
    const char* name;
    char kind; // e: a box, m: a text area, b: a button, c: a check box, f: a frame
    QRect at;  // in its frame's coordinates
    const char* frame = nullptr;
};

struct Layout {
    const char* what;
    QList<Control> made; // in the order made
    const char* order;   // the Tab order expected
};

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
     {{"c", 'b', {130, 10, 50, 22}},
      {"b", 'b', {70, 10, 50, 22}},
      {"a", 'b', {10, 10, 50, 22}},
      {"e2", 'e', {120, 74, 80, 20}},
      {"memo", 'm', {10, 50, 100, 80}},
      {"e1", 'e', {120, 50, 80, 20}},
      {"e3", 'e', {120, 98, 80, 20}}},
     "a b c memo e1 e2 e3"},
};

// The named controls in the window's focus chain, from its start.
std::string chainOf(QWidget* window)
{
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (!w->objectName().isEmpty() && (w->focusPolicy() & Qt::TabFocus))
            names << w->objectName();
    return names.join(' ').toStdString();
}

TEST(ReadingTabOrder, TabFollowsWhereTheControlsStandNotTheOrderTheyWereMadeIn)
{
    for (const Layout& l : Layouts) {
        SCOPED_TRACE(l.what);
        QWidget window;
        QHash<QString, QWidget*> made;
        for (const Control& c : l.made) {
            QWidget* parent = c.frame ? made.value(QString::fromLatin1(c.frame)) : &window;
            QWidget* w = nullptr;
            switch (c.kind) {
            case 'e': w = new QLineEdit(parent); break;
            case 'm': w = new QPlainTextEdit(parent); break;
            case 'b': w = new QPushButton(parent); break;
            case 'c': w = new QCheckBox(parent); break;
            default: w = new QFrame(parent); break;
            }
            w->setObjectName(QString::fromLatin1(c.name));
            w->setGeometry(c.at);
            made.insert(w->objectName(), w);
        }
        window.resize(400, 200);
        SetReadingTabOrder(&window);
        EXPECT_EQ(chainOf(&window), l.order);
    }
}

} // namespace
