/*
 * Checks that MsgBox puts the program title in place of an empty one, using a test presenter that
 * supplies the answer and records the message shown.
 */
#include "core/appstate.h"
#include "core/presenter.h"
#include "support/recordingpresenter.h"

#include <gtest/gtest.h>

TEST(Presenter, EmptyTitleShowsProgramTitle)
{
    TestPresenter().clear();
    TestPresenter().answers = {Vb::No};
    EXPECT_EQ(MsgBox("Sure?", Vb::YesNo | Vb::Question, ""), Vb::No);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].title, AppTitle);
    EXPECT_EQ(MsgBox("Again?", Vb::YesNo | Vb::Question | Vb::DefaultButton2, "T"), Vb::No);
}
