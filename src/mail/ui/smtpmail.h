#pragma once
// The mail window: recipients, subject, message text and the attached file; Send hands them to
// the SMTP client (mail/smtpclient.h) and shows its replies, status and progress. A new window
// per opening (OpenMailWindow). The SMTP login lives in this window only and is wiped when it
// closes; closing also stops any sending, writes the text box's font and colours to section
// EMail_control of the main settings file, and deletes the attachment when it is a private mail
// file of the data folder's "mail" folder (files elsewhere are left alone).
#include "mail/smtpclient.h"

#include <QDialog>
#include <QSslCertificate>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class SMTPmail : public QDialog {
    Q_OBJECT
public:
    // attach: the file to attach (blank for none); it switches MimeMode on.
    explicit SMTPmail(const QString& attach, QWidget* parent = nullptr);
    ~SMTPmail() override;

    // Set by the opener before the window shows.
    QString pbAttach;
    QString pbMailServer;
    QString pbEmailFrom;
    QString strAuthUser; // the login is used when both are non-blank after trimming
    QString strAuthPass;
    // Where and how long the client talks; tests shorten and trust their own server.
    quint16 smtpPort = 25;
    int smtpTimeoutMs = 40000;
    QList<QSslCertificate> extraCaCertificates;

    QLineEdit* Tobox;
    QLineEdit* Subjekt;
    QPlainTextEdit* Mailtxt;
    QListWidget* AttachmentList;
    QPlainTextEdit* DataArrival;
    QLabel* Process;
    QFrame* frm1;
    QFrame* frm2;
    QLabel* lblpcent;
    QPushButton* SendMimeConnect;
    QPushButton* Exit;

    bool MimeMode = false;
    QStringList Recipients() const;
    int RecipientIndex() const;
    int SmtpState() const;
    SmtpClient& client() { return client_; }

    void done(int result) override;
    // Takes a window and does nothing; nothing calls it.
    void DisableX(QWidget* window);

private:
    void send();
    void showProgress(qint64 written, qint64 total);
    void writeTextBoxSettings();
    void removePrivateAttachment();

    SmtpClient client_;
    bool closed_ = false;
};
