#pragma once
// The about box of Help "&About": program title, version, description, notice and web address.
// "&System Info..." starts the system information tool named in the registry; Linux has no
// registry, so it ends in "System Information Is Unavailable At This Time".
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QLabel* lblLink;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    void StartSysInfo();
};

// Reads a registry value: True with its text in value, False (value empty) when absent.
bool GetKeyValue(long root, const QString& keyName, const QString& subKeyRef, QString& value);
// The program's web address and support mail address (build settings).
QString ProgramWebAddress();
QString ProgramSupportAddress();
// The name of the program's help file in the program folder; empty: no help ships.
QString ProgramHelpFile();
// The one message that no help ships, for every command that would open it.
void ShowNoHelpMessage();
// The version text the about box shows ("Version 1.2.3").
QString AboutVersionText();
