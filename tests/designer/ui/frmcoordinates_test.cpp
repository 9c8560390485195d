// The coordinates box of the template designer.
#include "designer/ui/frmcoordinates.h"

#include "support/whenmodal.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

TEST(FrmCoordinates, OnlyOkInThisOpeningSetsPbOk)
{
    frmCoordinates f;
    EXPECT_EQ(f.windowTitle(), "Coordinates");
    struct Step { std::function<void(frmCoordinates*)> close; bool ok; const char* what; };
    const Step steps[] = {
        {[](frmCoordinates* c) { c->txtX1->setText("120"); c->OKButton->click(); }, true, "OK"},
        {[](frmCoordinates* c) { c->close(); }, false, "close box after an earlier OK"},
        {[](frmCoordinates* c) { c->OKButton->click(); }, true, "OK again"},
        {[](frmCoordinates* c) { c->CancelButton->click(); }, false, "Cancel"},
    };
    for (const Step& s : steps) {
        WhenModal([&](QWidget* w) { s.close(static_cast<frmCoordinates*>(w)); });
        f.exec();
        EXPECT_EQ(f.pbOk, s.ok) << s.what;
    }
    EXPECT_EQ(f.txtX1->text(), "120"); // the boxes keep what was typed
}
