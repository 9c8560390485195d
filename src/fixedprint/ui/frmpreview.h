#pragma once
// The fixed-layout preview "Preview": customer and vendor statements, sales orders, invoices,
// purchase orders, receipts of goods and payments laid out in their built-in layouts, one record
// after the other, shown one page at a time with zoom, navigation and scrolling, printed in
// copies, exported as HTML and sent by e-mail.
//
// Opening: fill PrintKeys with the records' keys, make a new window, set pbRegim ("Customer",
// "Vendor"; "Order", "Invoice", "POrder", "Receiver"; "Payment", "PaymentVen"; "Label" for a
// window without pages), for statements pbDateFrom and pbDateTo, pbPrint to print at once, and
// call Show: modal or modeless (the window then deletes itself when closed). Show loads first; a
// kind without a layout, a period without dates or a refused query throws AppError and the
// window is not shown (the opener reports it). No window opens it with a document or payment
// kind: those layouts are reached through these members alone.
//
// The page is the paper of the application's printer (AppPrinter) in portrait, read at load.
// Printing asks the printer dialog on that printer and prints every copy as one job of a copy of
// it, at full size whatever the zoom. Export and e-mail hand the kind, PrintKeys as it stands
// then and the period to the registry's HtmlExport and EmailDocument kinds.
#include "fixedprint/pagemodel.h"
#include "printing/render/pagefonts.h"
#include "printing/ui/previewwindowbase.h"

#include <QDate>

class frmPreview : public PreviewWindowBase {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* parent = nullptr);
    ~frmPreview() override;

    // Set by the opener before Show (pbPrint is the frame's).
    QString pbRegim;
    QDate pbDateFrom; // the statement period, both days counting whole
    QDate pbDateTo;

    // The window's steps and commands, public for the openers and the tests (zoom, navigation
    // and scrolling are the frame's).
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void RenderPreviewPage(long page);
    void cmdPrint_Click() override;
    // The print command after its dialog: the dialog's flags, pages and copies.
    void PrintChosen(long flags, long fromPage, long toPage, int copies);
    // Pages from..to in copies jobs; false (reported) when a job could not start or failed.
    bool PrintPages(long fromPage, long toPage, int copies);
    void cmdExport_Click();
    void cmdEmail_Click();

    // Window state.
    double Zoom = 1;
    long PageCount = 0;
    bool FirstActivate = true;
    bool LabelMode() const { return pbRegim == QLatin1String("Label"); }
    const FixedPageModel& pages() const { return model_; }

    QLabel* lblZoom = nullptr;

protected:
    long pageTotal() const override { return PageCount; }
    PageFrame pageFrame() const override;
    double zoom() const override { return Zoom; }
    void storeZoom(double zoom) override { Zoom = zoom; }
    void drawPage(long page) override;
    QStringList paintingProblems() const override;

private:
    FixedPageModel model_;
    PageFontMeasurer measurer_;
};
