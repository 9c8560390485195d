// The two standard question boxes.
#include "core/ui/questions.h"

#include "support/recordingpresenter.h"

#include <gtest/gtest.h>

// The title is passed by reference: an empty one is filled in for the caller as well as for the
// box, while one that has text is left as it is.
TEST(Questions, AskYesNoUsesStyle292AndFillsAnEmptyTitle)
{
    RecordingPresenter& p = TestPresenter();
    p.clear();
    QString title;
    // No answer is queued after clear(), so this takes the presenter's default.
    EXPECT_FALSE(AskYesNo(QStringLiteral("Create an opening receipt?"), title)); // No is the default
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].title, QStringLiteral("Yes or not"));
    EXPECT_EQ(p.shown[0].style, 292);
    EXPECT_EQ(p.shown[0].helpContext, 1000);
    EXPECT_EQ(title, QStringLiteral("Yes or not"));

    p.clear();
    p.answers = {Vb::Yes};
    QString own = QStringLiteral("Import");
    EXPECT_TRUE(AskYesNo(QStringLiteral("Go?"), own));
    EXPECT_EQ(p.shown[0].title, QStringLiteral("Import"));
    EXPECT_EQ(own, QStringLiteral("Import"));
    p.clear();
}

TEST(Questions, ConfirmCloseWithoutSave)
{
    RecordingPresenter& p = TestPresenter();
    p.clear();
    // Answers are used up in order: the first call gets Yes and returns True, the second gets No
    // and returns False.
    p.answers = {Vb::Yes, Vb::No};
    EXPECT_TRUE(ConfirmCloseWithoutSave());
    EXPECT_FALSE(ConfirmCloseWithoutSave());
    ASSERT_EQ(p.shown.size(), 2);
    EXPECT_EQ(p.shown[0].prompt, QStringLiteral("Are you sure you want to close the form without save?"));
    // The space at the end is part of the title expected.
    EXPECT_EQ(p.shown[0].title, QStringLiteral("Close without save "));
    EXPECT_EQ(p.shown[0].style, 292);
    EXPECT_EQ(p.shown[0].helpContext, 1000);
    p.clear();
}
