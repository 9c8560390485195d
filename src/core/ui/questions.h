#pragma once
// The two standard question boxes (through the presenter).
#include <QString>

// Yes/No question (No the default, question icon, help context 1000). An empty title is
// replaced by "Yes or not", also in the caller's variable. True when answered Yes.
bool AskYesNo(const QString& prompt, QString& title);
// "Are you sure you want to close the form without save?"; True when answered Yes.
bool ConfirmCloseWithoutSave();
