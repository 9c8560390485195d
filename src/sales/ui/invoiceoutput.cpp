// Print, Preview, E-mail, Save As Html and Template of the sales document window. They take the
// stored document (its key, number, customer and template), whatever is being edited.
#include "invoice.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/exportfilename.h"
#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/commondlg.h"
#include "core/ui/linegrid.h"
#include "core/ui/openers.h"
#include "database/ui/commandsteps.h"
#include "designer/ui/opentemplatedesigner.h"
#include "sales/documentoutput.h"
#include "sales/salesdocumentkind.h"

#include <QComboBox>
#include <QDate>

namespace {

// The HTML page of a stored document written through the registry's export: to path, or to a
// new private mail file when path is empty. The file written; empty when nothing was.
QString writeDocumentPage(const QString& kind, long key, long templateKey, const QString& path)
{
    OpenRequest request{OpenerKind::HtmlExport, templateKey, false, {}};
    request.presets.insert(QString::fromLatin1(Preset::DocumentKind), kind);
    request.presets.insert(QString::fromLatin1(Preset::Keys), QVariantList{qlonglong(key)});
    request.presets.insert(QString::fromLatin1(Preset::DateFrom), QDate());
    request.presets.insert(QString::fromLatin1(Preset::DateTo), QDate());
    request.presets.insert(QString::fromLatin1(Preset::ExportPath), path);
    WaitPointer wait;
    const OpenResult written = OpenWindow(request);
    return written.saved ? written.name : QString();
}

} // namespace

// Print and Preview: the chosen template's preview of the stored document, the current line
// kept.
void Invoice::cmdPrint_Click()
{
    if (!rs_ || !kind_)
        return;
    const int index = cmbTemplate()->currentIndex();
    if (index <= 0) {
        MsgBox(QStringLiteral("Select Template"), Vb::OKOnly, QStringLiteral("Print"));
        return;
    }
    LineGrid* grid = grdDataGrid();
    const int line = grid->currentRow() < grid->lineCount() ? grid->currentRow() : -1;
    try {
        const long key = ParseDocumentKey(pbInvKey).value_or(-1);
        const StoredSalesHeader stored = ReadStoredSalesHeader(*kind_, key);
        previewStoredDocument(pbRegim, key, ToLong(NzZero(cmbTemplate()->itemData(index))), {stored.number});
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    if (cmbTemplate()->currentIndex() > 0 && line >= 0 && line < grid->lineCount())
        grid->setCurrentCell(line, std::max(grid->currentColumn(), 0));
}

void Invoice::cmdPreview_Click()
{
    if (!rs_ || !kind_)
        return;
    LineGrid* grid = grdDataGrid();
    const int line = grid->currentRow() < grid->lineCount() ? grid->currentRow() : -1;
    try {
        const long key = ParseDocumentKey(pbInvKey).value_or(-1);
        const StoredSalesHeader stored = ReadStoredSalesHeader(*kind_, key);
        if (stored.customer == 0)
            return;
        const int index = cmbTemplate()->currentIndex();
        previewStoredDocument(pbRegim, key, index >= 0 ? ToLong(NzZero(cmbTemplate()->itemData(index))) : 0,
                              {stored.number});
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    if (line >= 0 && line < grid->lineCount())
        grid->setCurrentCell(line, std::max(grid->currentColumn(), 0));
}

void Invoice::cmdEmail_Click()
{
    if (!rs_ || !kind_)
        return;
    if (!RendersSalesHtml(pbRegim)) {
        MsgBox(pbRegim + QStringLiteral(" cannot be sent by e-mail."), Vb::OKOnly);
        return;
    }
    try {
        const long key = ParseDocumentKey(pbInvKey).value_or(-1);
        const StoredSalesHeader stored = ReadStoredSalesHeader(*kind_, key);
        const QString page = writeDocumentPage(pbRegim, key, stored.templateKey, QString());
        if (page.isEmpty())
            return;
        const DocumentMail mail = SalesDocumentMail(pbRegim, stored.customer, stored.number, OurCompanyName);
        OpenRequest request{OpenerKind::MailWindow, -1, false, {}};
        request.presets.insert(QString::fromLatin1(Preset::MailTo), mail.to);
        request.presets.insert(QString::fromLatin1(Preset::MailText), mail.message);
        request.presets.insert(QString::fromLatin1(Preset::Subject), mail.subject);
        request.presets.insert(QString::fromLatin1(Preset::Attachment), page);
        OpenWindow(request);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::mnuSaveAsHtml_Click()
{
    if (!rs_ || !kind_)
        return;
    if (!RendersSalesHtml(pbRegim)) {
        MsgBox(pbRegim + QStringLiteral(" cannot be saved as HTML."), Vb::OKOnly);
        return;
    }
    try {
        const long key = ParseDocumentKey(pbInvKey).value_or(-1);
        const StoredSalesHeader stored = ReadStoredSalesHeader(*kind_, key);
        if (stored.templateKey <= 0)
            return; // nothing to render
        CommonDlg dlg(this);
        dlg.DialogTitle = QStringLiteral("Save document as html file");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("HTML Files (*.htm)|*.htm");
        dlg.DefaultExt = QStringLiteral("htm");
        dlg.FileName = ExportFileName(pbRegim, stored.number);
        dlg.FLAGS = 0;
        dlg.ShowSave();
        if (dlg.FileName.isEmpty() || dlg.FLAGS == 0)
            return;
        writeDocumentPage(pbRegim, key, stored.templateKey, dlg.FileName);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
}

void Invoice::cmdTemplate_Click()
{
    if (!rs_)
        return;
    const int index = cmbTemplate()->currentIndex();
    if (index <= 0)
        return;
    try {
        OpenRequest request{OpenerKind::TemplateDesigner, ToLong(NzZero(cmbTemplate()->itemData(index))), false, {}};
        request.presets.insert(QString::fromLatin1(Preset::DocumentKind), pbRegim);
        request.presets.insert(QString::fromLatin1(Preset::StoredTemplateFile), true);
        OpenTemplateDesigner(request);
    } catch (const std::exception& e) {
        ShowErrorBox(ErrorDescription(e));
    }
    if (rs_ && rs_->isOpen() && rsD_ && rsD_->isOpen())
        return;
    // A recordset was closed meanwhile: the stored document is loaded again.
    reloadUnchanged();
}
