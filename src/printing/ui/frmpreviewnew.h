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

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The page box: paints one page of the lists at a zoom, cached as a picture per page and zoom.
class PreviewPageBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPageBox(QWidget* parent = nullptr);
    void setLists(const PreviewLists* lists);
    void showPage(long page, double zoom);
    // Drops the cached picture (the lists changed).
    void invalidate();
    long page() const { return page_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const PreviewLists* lists_ = nullptr;
    long page_ = 0;
    double zoom_ = 1;
    QPixmap cache_;
    bool cached_ = false;
};

class frmPreviewNew : public QDialog {
    Q_OBJECT
public:
    explicit frmPreviewNew(QWidget* parent = nullptr);
    ~frmPreviewNew() override;

    // Set by the opener before Show.
    QString pbRegim; // "Invoice", ..., "Product", "CustomerLabel", "VendorLabel"
    long pbKey = 0;  // the template chosen; below 1: each record's own, else the kind's first
    bool pbPrint = false; // True: print at once without showing the window
    // Kinds "Customer" and "Vendor" lay out statements of this period (both days whole); a
    // period without both dates is refused by the load.
    QDate pbDateFrom;
    QDate pbDateTo;

    // Loads, then shows the window (or prints it, pbPrint). Throws AppError when loading fails.
    void Show(bool modal);

    // The window's steps and commands, public for the openers and the tests.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void ApplyZoom();
    void CenterPage();
    void DrawPage(long page);
    void UpdateNavigation();
    void ShowPageNumber();
    void ShowPageSize();
    void cboZoom_Click(int index);
    void cboZoom_Enter();
    void cmdNavigate_Click(int index);
    void txtPage_Enter();
    void hs_Change(int value);
    void vs_Change(int value);
    void cmdPrint_Click();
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
    long CurrentPage = 1;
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

    // Controls.
    QWidget* picControl = nullptr;
    QLabel* lblView = nullptr;
    QComboBox* cboZoom = nullptr;
    QPushButton* cmdNavigate[4] = {};
    QLineEdit* txtPage = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdPrintOptions = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picCont = nullptr;
    PreviewPageBox* picDoc = nullptr;
    QScrollBar* hs = nullptr;
    QScrollBar* vs = nullptr;
    QPushButton* cmdDummy = nullptr;
    QWidget* picCmd = nullptr;
    QLabel* lblRecord = nullptr;
    QLabel* lblPageSize = nullptr;
    frmPrintOptions* optionsFrame = nullptr; // objectName "frmPrintOptions"

public slots:
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(double zoom);
    void updatePrintButton();
    QSize pageBoxSize() const;
    void hideOptions();

    RenderContext context_;
    PageFontMeasurer measurer_;
    QList<PreviewRecord> records_;
    bool keysCopied_ = false;
};
