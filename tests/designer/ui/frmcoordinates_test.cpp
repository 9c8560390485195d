// The coordinates box of the template designer.
#include "designer/ui/frmcoordinates.h"

#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

// Opens the coordinates box modally and checks pbOk after exec() returns, with a WhenModal
// callback doing the person's part while the box is up. The first test reuses one box for four
// openings, so a true left by an earlier OK would show; the second types numbers under a German
// locale.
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
        // Set before exec(), which does not return until the box closes.
        WhenModal([&](QWidget* w) { s.close(static_cast<frmCoordinates*>(w)); });
        f.exec();
        EXPECT_EQ(f.pbOk, s.ok) << s.what;
    }
    EXPECT_EQ(f.txtX1->text(), "120"); // the boxes keep what was typed
}

TEST(FrmCoordinates, AnUnreadableCoordinateIsToldAndTheBoxStaysOpen)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    frmCoordinates f;
    WhenModal([](QWidget* w) {
        auto* c = static_cast<frmCoordinates*>(w);
        c->txtX1->setText("1.5");
        c->txtY1->setText("2,5"); // read in the person's form
        TestPresenter().clear();
        c->OKButton->click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(TestPresenter().prompts(), QStringList{"X 1: \"1.5\" cannot be read as a number. Type it as 1,5."});
        // Nothing typed is accepted where "1.5" was refused, so this second OK closes the box and
        // lets exec() return.
        c->txtX1->setText("");
        c->OKButton->click();
    });
    f.exec();
    EXPECT_TRUE(f.pbOk);
}
