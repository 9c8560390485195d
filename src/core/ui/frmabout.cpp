/*
 * Lays out the about dialog and supplies the program's address, version and help texts as free
 * functions that other windows can call too. The constructor fills the labels from those functions
 * and AppTitle, and wires OK to close the dialog and System Info to StartSysInfo(). That method
 * looks up the tool through GetKeyValue() in two registry places and starts it as a detached
 * process, which can outlive the program.
 */
#include "frmabout.h"

#include "mainwindowinterface.h"
#include "core/appstate.h"
#include "core/base/fileutils.h"
#include "core/base/presenter.h"
#include "core/base/registry.h"
#include "core/base/version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#ifndef STOCKLANE_WEB_ADDRESS
// Applies only when the build defines no address; a defined one must be a string literal, since
// QStringLiteral takes nothing else.
#define STOCKLANE_WEB_ADDRESS "https://stocklane.example.com"
#endif

#ifndef STOCKLANE_SUPPORT_ADDRESS
#define STOCKLANE_SUPPORT_ADDRESS "support@stocklane.example.com"
#endif

QString ProgramWebAddress() { return QStringLiteral(STOCKLANE_WEB_ADDRESS); }
QString ProgramSupportAddress() { return QStringLiteral(STOCKLANE_SUPPORT_ADDRESS); }
QString ProgramHelpFile() { return QString(); }

void ShowNoHelpMessage()
{
    // The main window's title heads the message; AppTitle stands in while there is no main window.
    MsgBox(QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
           Vb::Information, MainForm ? MainForm->windowTitle() : AppTitle);
}
QString AboutVersionText() { return "Version " + ProgramVersionStamp(); }

// An empty value counts as absent, and value is overwritten in both cases, so a caller's earlier
// text does not survive a failed read.
bool GetKeyValue(long root, const QString& keyName, const QString& subKeyRef, QString& value)
{
    value = ReadRegistryString(root, keyName, subKeyRef);
    return !value.isEmpty();
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle("About " + AppTitle);

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    // The style's computer picture fills the place when the application has no window icon set.
    picIcon->setPixmap(QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32)
                           : QApplication::windowIcon().pixmap(32, 32));
    lblTitle = new QLabel(AppTitle, this);
    lblTitle->setObjectName("lblTitle");
    QFont big = lblTitle->font();
    // Scales from the label's own font, so the title follows the user's font size: 10 points
    // become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(AboutVersionText(), this);
    lblVersion->setObjectName("lblVersion");
    lblDescription = new QLabel("Stock, sales, purchasing and receiving records for a small business.", this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    lblDisclaimer = new QLabel("This program is protected by copyright law. Unauthorized copying or "
                               "distribution of it, or of any part of it, is not permitted.",
                               this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    const QString address = ProgramWebAddress();
    // The address is escaped because it goes into markup twice, as link target and as shown text;
    // an "&" in it would otherwise be read as the start of an entity.
    lblLink = new QLabel(QString("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), this);
    lblLink->setObjectName("lblLink");
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A failure to open the address is of no consequence here.
    connect(lblLink, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    // Keeps OK the default button even while this one has the focus.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto* text = new QVBoxLayout;
    for (QLabel* l : {lblTitle, lblVersion, lblDescription, lblLink})
        text->addWidget(l);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addLayout(buttons);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(bottom);
    setMinimumWidth(420);
}

// Tries the registry value that names the program itself, then the one that names its folder. The
// second is read only when the first is absent or empty; a first path that fails to start goes
// straight to the message.
void frmAbout::StartSysInfo()
{
    QString path;
    if (GetKeyValue(RegLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
        // The path is passed as the program with an empty argument list, so blanks in it do not
        // split it.
        if (QProcess::startDetached(path, {}))
            return;
    } else if (GetKeyValue(RegLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path)) {
        // This value holds a folder, so the program name is added: "C:\Info" gives
        // "C:\Info\MSINFO32.EXE".
        const QString program = path + "\\MSINFO32.EXE";
        if (FileExists(program) && QProcess::startDetached(program, {}))
            return;
    }
    MsgBox("System Information Is Unavailable At This Time", Vb::OKOnly);
}
