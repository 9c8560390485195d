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

#include <QDate>
#include <QDialog>

class PreviewPageBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class frmPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* parent = nullptr);
    ~frmPreview() override;

    // Set by the opener before Show.
    QString pbRegim;
    bool pbPrint = false;
    QDate pbDateFrom; // the statement period, both days counting whole
    QDate pbDateTo;

    // Loads, then shows the window (or prints at once). Throws AppError when loading fails.
    void Show(bool modal);

    // The window's steps and commands, public for the openers and the tests.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void ApplyZoom();
    void CenterPage();
    void RenderPreviewPage(long page);
    void UpdateNavigation();
    void ShowPageNumber();
    void ShowPageSize();
    double FitWidthZoom() const;
    double FitHeightZoom() const;
    double FitPageZoom() const;
    void cboZoom_Click(int index);
    void cboZoom_Enter();
    void cmdNavigate_Click(int index);
    void txtPage_Enter();
    void hs_Change(int value);
    void vs_Change(int value);
    void cmdPrint_Click();
    // The print command after its dialog: the dialog's flags, pages and copies.
    void PrintChosen(long flags, long fromPage, long toPage, int copies);
    // Pages from..to in copies jobs; false (reported) when a job could not start or failed.
    bool PrintPages(long fromPage, long toPage, int copies);
    void cmdExport_Click();
    void cmdEmail_Click();

    // Window state.
    double Zoom = 1;
    long CurrentPage = 1;
    long PageCount = 0;
    bool FirstActivate = true;
    bool LabelMode() const { return pbRegim == QLatin1String("Label"); }
    const FixedPageModel& pages() const { return model_; }

    // Controls.
    QWidget* picControl = nullptr;
    QPushButton* cmdExport = nullptr;
    QLabel* lblZoom = nullptr;
    QComboBox* cboZoom = nullptr;
    QPushButton* cmdNavigate[4] = {};
    QLineEdit* txtPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picCont = nullptr;
    PreviewPageBox* picDoc = nullptr;
    QScrollBar* vs = nullptr;
    QScrollBar* hs = nullptr;
    QPushButton* cmdDummy = nullptr;
    QWidget* picCmd = nullptr;
    QLabel* lblRecord = nullptr;
    QLabel* lblPageSize = nullptr;

public slots:
    // Closing unloads: the lists are emptied and the logo released.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(double zoom);
    QSize pageBoxSize() const;

    FixedPageModel model_;
    PageFontMeasurer measurer_;
};
