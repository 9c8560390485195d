/*
 * Puts two Yes/No questions to the user through MsgBox and reduces each answer to a bool.
 */
#include "questions.h"

#include "core/base/presenter.h"

bool AskYesNo(const QString& prompt, QString& title)
{
    if (title.isEmpty())
        title = QStringLiteral("Yes or not");
    // Any answer other than Yes counts as a refusal.
    return MsgBox(prompt, Vb::YesNo | Vb::Question | Vb::DefaultButton2, title, 1000) == Vb::Yes;
}

bool ConfirmCloseWithoutSave()
{
    return MsgBox(QStringLiteral("Are you sure you want to close the form without save?"),
                  Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("Close without save "), 1000)
           == Vb::Yes;
}
