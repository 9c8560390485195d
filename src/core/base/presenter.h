#pragma once
// Message boxes, question boxes and the error lists all go through one replaceable presenter,
// so that tests read what was shown and answer questions without a screen.
#include <QString>

namespace Vb {
// Style bits of a message box.
enum MsgStyle {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512,
};
// The button a message box was closed with.
enum MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace Vb

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows a message box and returns the button chosen (Vb::MsgResult).
    // helpContext is kept as a number; no help viewer is opened.
    virtual int messageBox(const QString& prompt, int style, const QString& title, int helpContext) = 0;
};

// The presenter in use: the one installed (the program installs its message-box presenter at
// start, tests a recording one); until then boxes go to the error stream, answered with their
// default button.
Presenter& CurrentPresenter();
// Installs p (not owned); nullptr removes it.
void SetPresenter(Presenter* p);

// The program title boxes show: the application name, which Main sets to AppTitle.
QString ProgramTitle();

// A message box; an empty title shows the program title.
int MsgBox(const QString& prompt, int style = Vb::OKOnly, const QString& title = QString(), int helpContext = 0);
// The error-box convention of every event procedure: the error text, OK, the error icon, the
// program title; restores the default mouse pointer first. A text the installed teller tells in
// other words is shown in those, with the exclamation icon.
void ShowErrorBox(const QString& description);
// ShowErrorBox for a text the installed teller tells in other words (true: told, or told already
// in the action); false, showing nothing, for any other text, which the caller shows its own way.
bool ShowToldErrorBox(const QString& description);
// Tells an error box's text in the program's own words where the session knows them (a refusal
// of the server, with what mends it); empty leaves the text as it is. Setting *toldAlready (the
// same text told already in the action that met it) shows no box. The program's wiring installs
// it; nullptr removes it.
using ErrorTextTeller = QString (*)(const QString& description, bool* toldAlready);
void SetErrorTextTeller(ErrorTextTeller teller);
