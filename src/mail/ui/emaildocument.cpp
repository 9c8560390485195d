/*
 * Renders the records to a page file, looks up the message for one of them and hands both to the
 * mail window. An early return or a caught error ends the whole command. The opener unpacks a
 * request from the registry into the same call.
 */
#include "emaildocument.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "database/ui/commandsteps.h"
#include "mail/documentmail.h"
#include "mail/htmlexport.h"
#include "openmailwindow.h"

#include <QFile>

namespace {

// Removes the private page unless the mail window has taken it (it deletes the file itself).
struct MailFileGuard {
    QString path;
    ~MailFileGuard()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

void EmailDocument(const QString& kind, long key, const QVector<long>& keys, const QDate& from, const QDate& to)
{
    if (!HasHtmlRenderer(kind)) {
        MsgBox(QStringLiteral("%1 cannot be sent by e-mail.").arg(kind), Vb::OKOnly | Vb::Exclamation);
        return;
    }
    if (!ConnectDatabase())
        return;
    // Declared outside the try block so that it lives until the mail window has closed; inside it,
    // the page would be deleted before it could be sent.
    MailFileGuard file;
    DocumentMail mail;
    try {
        WaitPointer wait;
        const HtmlExportResult page = ExportHtmlPage(*DbConnection, HtmlExportRequest{kind, keys, 0, from, to, QString()});
        if (!page.written)
            return;
        file.path = page.path;
        mail = DocumentMailFor(*DbConnection, kind, key, OurCompanyName);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
        return;
    }
    // The path stays in the guard, so the file is removed on return unless the window has already
    // done so; removing a missing file merely returns false.
    OpenMailWindow(mail.address, mail.text, mail.subject, file.path);
}

OpenResult EmailDocumentFor(const OpenRequest& request)
{
    QVector<long> keys;
    // A preset list that is present but empty stays empty; PrintKeys steps in only when the preset
    // is absent.
    if (request.presets.contains(QString::fromLatin1(Preset::Keys))) {
        for (const QVariant& key : request.preset(Preset::Keys).toList())
            keys << long(key.toLongLong());
    } else {
        keys = PrintKeys;
    }
    EmailDocument(request.preset(Preset::DocumentKind).toString(), request.key, keys,
                  request.preset(Preset::DateFrom).toDate(), request.preset(Preset::DateTo).toDate());
    return {};
}
