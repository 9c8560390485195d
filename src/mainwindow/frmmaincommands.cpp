// The main window's own commands: the dashboard of tab 30, the user-interface font, the
// support mail and web links, the Security window, the company window, the about box and help.
#include "dashboardpanel.h"
#include "frmmain.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/fileutils.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/base/version.h"
#include "core/connect.h"
#include "core/ui/commondlg.h"
#include "core/ui/frmabout.h"
#include "core/ui/openers.h"
#include "core/ui/security.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <cmath>

namespace {

// The label belongs to parent, which deletes it. A link differs only in its underline and hand
// cursor; the click itself is not wired here.
QLabel* contactLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour, bool link)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    if (link) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
    }
    // No layout manages these labels, so each takes the size of its text here; placeContactLabels
    // reads that width to centre them.
    l->adjustSize();
    return l;
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

void frmMain::FillDashboard() { picture4_->FillDashboard(); }

// ---------------------------------------------------------------------------------------------
// Contact labels on the host panel, seen where no pane covers it.

void frmMain::buildContactLabels()
{
    label4_ = contactLabel(picture2_, "Label4", "E-mail:", QColor(255, 255, 128), false);
    label2_ = contactLabel(picture2_, "Label2", ProgramSupportAddress(), QColor(128, 255, 255), true);
    label3_ = contactLabel(picture2_, "Label3", ProgramWebAddress(), QColor(0, 255, 255), true);
    label3_->setAlignment(Qt::AlignCenter);
    // A plain QLabel has no click signal, so the window watches the events of both links through
    // its own eventFilter.
    label2_->installEventFilter(this);
    label3_->installEventFilter(this);
}

// Needs the labels from buildContactLabels. The caption and mail address are centred as one line:
// with a host 600 pixels wide, a caption of 40, a gap of 4 and an address of 156, mailWidth is
// 200, so the caption starts at 200 and the address at 244. Heights count up from the bottom edge,
// so the labels follow it when the host is resized.
void frmMain::placeContactLabels()
{
    const int w = picture2_->width();
    const int h = picture2_->height();
    const int gap = TwipsToPixels(60);
    const int mailWidth = label4_->width() + gap + label2_->width();
    const int mailTop = h - TwipsToPixels(700);
    label4_->move((w - mailWidth) / 2, mailTop);
    label2_->move(label4_->x() + label4_->width() + gap, mailTop);
    label3_->move((w - label3_->width()) / 2, h - TwipsToPixels(400));
}

void frmMain::Label2_Click()
{
    // A missing mail program shows nothing.
    OpenMailClient(label2_->text(), "From " + AppTitle + AboutVersionText(), QString());
}

// The label's text is itself the target, so changing the text changes what opens.
void frmMain::Label3_Click() { ShellOpen(label3_->text()); }

// ---------------------------------------------------------------------------------------------
// Font

void frmMain::mnuFormFont_Click()
{
    try {
        CommonDlg& dlg = *dlgCommonDialog_;
        dlg.CancelError = true;
        dlg.FontBold = MainFontBold;
        dlg.FontItalic = MainFontItalic;
        dlg.FontName = MainFontName;
        // The dialog takes whole sizes: 8.25 goes in as 8 and 9.5 as 10. An accepted dialog
        // therefore leaves MainFontSize whole, even if the user changed only the colour.
        dlg.FontSize = int(std::lround(MainFontSize));
        dlg.FontCharSet = int(MainCharset);
        dlg.FontColor = MainForeColor;
        dlg.hOwner = this;
        if (!dlg.ShowFont() || dlg.FLAGS == 0)
            return;

        // Stored first: a font that cannot be kept is not taken for this run either.
        const QString path = MainIniPath();
        const QString section = QStringLiteral("Main_Font");
        IniFile ini = IniFile::load(path);
        // The chain stops at the first value that cannot be set, and the save below is then
        // skipped.
        const bool set = ini.setValue(section, "FontName", dlg.FontName)
            && ini.setValue(section, "FontSize", QString::number(dlg.FontSize))
            && ini.setValue(section, "FontCharset", QString::number(dlg.FontCharSet))
            && ini.setValue(section, "ForeColor", QString::number(dlg.FontColor))
            && ini.setValue(section, "FontBold", boolText(dlg.FontBold))
            && ini.setValue(section, "FontItalic", boolText(dlg.FontItalic));
        // The throw lands in this function's own catch, which returns before the font globals or
        // the hosted pane are touched.
        if (!set || !ini.save(path))
            throw AppError(75, "The settings file cannot be written: " + path);
        MainFontBold = dlg.FontBold;
        MainFontItalic = dlg.FontItalic;
        MainFontName = dlg.FontName;
        MainFontSize = float(dlg.FontSize);
        MainCharset = dlg.FontCharSet;
        MainForeColor = dlg.FontColor;
    } catch (const AppError& e) {
        // Does nothing when no override cursor is set, so it is harmless for errors raised before
        // one was.
        QApplication::restoreOverrideCursor();
        QApplication::beep();
        MsgBox(e.description(), Vb::OKOnly, "Error Message");
        return;
    }

    // The pane of the navigation list's entry is built anew and takes the font.
    UnloadCurrentPane();
    // UnloadCurrentPane keeps this number, and ChangeTab ignores a tab already shown, so without
    // the reset the host could stay empty.
    PrevTabNumber = 0;
    List1_Click(0);
}

// ---------------------------------------------------------------------------------------------
// Security, company, about, help

void frmMain::mnuSecurity_Click()
{
    try {
        if (!ConnectDatabase())
            return;
        // The menu entry's visibility decides whether the window opens. It is found by object
        // name, so renaming the entry would make this command silently do nothing.
        auto* company = findChild<QAction*>("mnuListCompany");
        if (!company || !company->isVisible())
            return;
        Security box(this);
        // Both fields are set before exec, which blocks until the window is closed.
        box.pbInvKey = 2;
        box.pbNew = false;
        box.exec();
    } catch (...) {
        ShowDbErrors();
    }
}

void frmMain::mnuOurCompany_Click()
{
    OpenRequest request;
    request.kind = OpenerKind::Company;
    OpenWindow(request);
}

void frmMain::mnuAbout_Click()
{
    frmAbout box(this);
    box.exec();
}

void frmMain::mnuHelpContent_Click()
{
    const QString file = ProgramHelpFile();
    // An empty name means the program has no help file; a named one is looked for in the program
    // folder, and a failure to open it is reported with the full path.
    if (file.isEmpty()) {
        ShowNoHelpMessage();
        return;
    }
    const QString path = ProgramFolder() + "/" + file;
    if (!ShellOpen(path))
        MsgBox("The help file cannot be opened: " + path);
}

void frmMain::ShowVersion() { MsgBox("Version " + ProgramVersionStamp()); }

// close() sends closeEvent first, so this takes the same way out as the window's own close button.
void frmMain::CloseMainWindow() { close(); }
