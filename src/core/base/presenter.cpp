/*
 * Sends boxes to one process-wide presenter and puts error texts in an optional teller's words
 * before they are shown. MsgBox looks the presenter up at each call, so a newly installed one
 * serves the very next box. The two error functions share the teller and differ over a text it
 * does not know: one shows it as it stands, the other returns false. The installed presenter is
 * held as a plain pointer and must outlive its use here.
 */
#include "presenter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Until a presenter is installed (the program installs the message-box one at start), a box
// is written to the error stream and answered with its default button.
class StreamPresenter : public Presenter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, int /*helpContext*/) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
        static const int buttons[6][3] = {{Vb::OK, Vb::OK, Vb::OK},          {Vb::OK, Vb::Cancel, Vb::Cancel},
                                          {Vb::Abort, Vb::Retry, Vb::Ignore}, {Vb::Yes, Vb::No, Vb::Cancel},
                                          {Vb::Yes, Vb::No, Vb::No},          {Vb::Retry, Vb::Cancel, Vb::Cancel}};
        // The low three bits pick the row, 256 and 512 the column: YesNo | DefaultButton2 is 260,
        // so row 4, column 1, which answers No. Sets 6 and 7 have no row and take the OK one.
        const int set = style & 7;
        return buttons[set <= 5 ? set : 0][(style & 768) / 256];
    }
};

StreamPresenter g_streamPresenter;
Presenter* g_presenter = nullptr;
ErrorTextTeller g_errorTextTeller = nullptr;

} // namespace

Presenter& CurrentPresenter() { return g_presenter ? *g_presenter : g_streamPresenter; }

void SetPresenter(Presenter* p) { g_presenter = p; }

QString ProgramTitle() { return QCoreApplication::applicationName(); }

int MsgBox(const QString& prompt, int style, const QString& title, int helpContext)
{
    return CurrentPresenter().messageBox(prompt, style, title.isEmpty() ? ProgramTitle() : title, helpContext);
}

void SetErrorTextTeller(ErrorTextTeller teller) { g_errorTextTeller = teller; }

bool ShowToldErrorBox(const QString& description)
{
    bool toldAlready = false;
    const QString told = g_errorTextTeller ? g_errorTextTeller(description, &toldAlready) : QString();
    if (told.isEmpty() && !toldAlready)
        return false;
    // Override cursors stack, so a single restore could leave a wait cursor showing. This follows
    // the false return, which must leave the pointer as it was.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (!toldAlready)
        MsgBox(told, Vb::OKOnly | Vb::Exclamation, ProgramTitle());
    return true;
}

void ShowErrorBox(const QString& description)
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    bool toldAlready = false;
    const QString told = g_errorTextTeller ? g_errorTextTeller(description, &toldAlready) : QString();
    if (toldAlready)
        return;
    if (!told.isEmpty())
        MsgBox(told, Vb::OKOnly | Vb::Exclamation, ProgramTitle());
    else
        MsgBox(description, Vb::OKOnly | Vb::Critical, ProgramTitle());
}
