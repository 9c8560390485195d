#pragma once
// The template preview "Preview": documents or labels of one kind rendered through their print
// templates into pages, shown one at a time in a page box with zoom, navigation and scrolling,
// and printed from there.
//
// Opening: make a new window, fill PrintKeys (and PrintNames for its messages), set pbRegim,
// pbKey and pbPrint, and call Show: modally from editors, modeless from lists (the window then
// deletes itself when closed), several at once. Show loads first; a load that fails throws
// AppError and the window is not shown (OpenTemplatePreview reports it). The window copies the
// keys at its first load, so refilling the shared lists later does not change it.
//
// Printing goes to the application's printer (AppPrinter) after its printer dialog, at full size
// whatever the zoom, once per window: a window without pages, or one that has printed, prints
// nothing more. The stored orientation is applied to the application's printer at load and stays.
//
// Print options: a frame inside the window, hidden at every load; OK stores section "Printer",
// sets the printer's orientation and renders the window again (page 1 at 100 %). Save As jpg
// writes the shown page, whole, at the current zoom. Send Email hands the window's records to the
// registry's EmailDocument kind (the mail service answers for the kinds it cannot send).
#include "printing/previewload.h"
#include "printing/rendercontext.h"
#include "printing/render/pagefonts.h"
#include "printing/ui/frmprintoptions.h"
#include "printing/ui/previewwindowbase.h"

#include <QDate>
#include <QList>
#include <QVector>

class frmPreviewNew : public PreviewWindowBase {
    Q_OBJECT
public:
    explicit frmPreviewNew(QWidget* parent = nullptr);
    ~frmPreviewNew() override;

    // Set by the opener before Show (pbPrint is the frame's).
    QString pbRegim; // "Invoice", ..., "Product", "CustomerLabel", "VendorLabel"
    long pbKey = 0;  // the template chosen; below 1: each record's own, else the kind's first
    // Kinds "Customer" and "Vendor" lay out statements of this period (both days whole); a
    // period without both dates is refused by the load.
    QDate pbDateFrom;
    QDate pbDateTo;

    // The window's steps and commands, public for the openers and the tests (zoom, navigation
    // and scrolling are the frame's).
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void DrawPage(long page);
    void cmdPrint_Click() override;
    // The print command after its dialog: the dialog's flags, pages and copies.
    void PrintChosen(long flags, long fromPage, long toPage, int copies);
    void PrintPages(long fromPage, long toPage);
    void cmdPrintOptions_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void cmdExport_Click();
    void cmdEmail_Click();

    // Window state.
    double ZoomFactor = 1;
    long PageWidth = 0;
    long PageHeight = 0;
    bool FirstActivation = false;
    bool pn = false;
    PreviewPrinterSettings settings;
    QVector<long> RecordKeys;
    QVector<QString> RecordNames;
    long PageCount() const { return context_.PageCount; }
    const RenderContext& context() const { return context_; }
    const QList<PreviewRecord>& records() const { return records_; }

    // Controls besides the frame's.
    QLabel* lblView = nullptr;
    QPushButton* cmdPrintOptions = nullptr;
    frmPrintOptions* optionsFrame = nullptr; // objectName "frmPrintOptions"

protected:
    long pageTotal() const override { return PageCount(); }
    PageFrame pageFrame() const override { return {PageWidth, PageHeight, settings.LeftMargin, settings.TopMargin}; }
    double zoom() const override { return ZoomFactor; }
    void storeZoom(double zoom) override { ZoomFactor = zoom; }
    void drawPage(long page) override { DrawPage(page); }
    QStringList paintingProblems() const override;

private:
    void updatePrintButton();
    void hideOptions();

    RenderContext context_;
    PageFontMeasurer measurer_;
    QList<PreviewRecord> records_;
    bool keysCopied_ = false;
};
