#include "core/base/presenter.h"

#include "core/base/version.h"
#include "support/recordingpresenter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(Presenter, EmptyTitleShowsProgramTitle)
{
    TestPresenter().clear();
    TestPresenter().answers = {Vb::No};
    EXPECT_EQ(MsgBox("Sure?", Vb::YesNo | Vb::Question, ""), Vb::No);
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    // The test main names the application as Main does, by the program title.
    EXPECT_EQ(ProgramTitle(), QCoreApplication::applicationName());
    EXPECT_EQ(TestPresenter().shown[0].title, QString::fromLatin1(DefaultAppTitle));
    EXPECT_EQ(MsgBox("Again?", Vb::YesNo | Vb::Question | Vb::DefaultButton2, "T"), Vb::No);
    ShowErrorBox("Broken");
    EXPECT_EQ(TestPresenter().shown.last().title, QString::fromLatin1(DefaultAppTitle));
    TestPresenter().clear();
}

// Without an installed presenter a box is answered with its default button.
TEST(Presenter, WithoutOneBoxesTakeTheirDefaultButton)
{
    SetPresenter(nullptr);
    EXPECT_EQ(MsgBox("Sure?", Vb::YesNo | Vb::DefaultButton2), Vb::No);
    EXPECT_EQ(MsgBox("Go?", Vb::YesNoCancel), Vb::Yes);
    EXPECT_EQ(MsgBox("Retry?", Vb::RetryCancel | Vb::DefaultButton2), Vb::Cancel);
    SetPresenter(&TestPresenter());
}
