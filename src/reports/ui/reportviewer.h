#pragma once
// The report window: a report laid out once, when the window is made, on the paper of its
// printer in that printer's orientation; its pages in a page box with zoom and paging; printed
// (page range and copies) on that printer, or saved as a PDF file. Modal over its owner.
//
// Does not: change the application's printer or the system's printer settings (the print
// dialog's choices stay with the window's printer), lay the report out again, or print without a
// printer (PDF works without one).
#include "reports/reportpages.h"

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;

class ReportViewer : public QDialog {
    Q_OBJECT
public:
    // Lays design out over data; throws AppError when it cannot (a field its data lacks).
    ReportViewer(QWidget* owner, ReportDesign design, const ReportDataSource& data, QPrinter& printer);
    ~ReportViewer() override;

    const ReportDesign& design() const { return design_; }
    const ReportPages& pages() const { return pages_; }
    long CurrentPage() const { return page_; }
    double ZoomFactor() const { return zoom_; }
    // The page shown, kept within 1..page count.
    void ShowPage(long page);
    // The zoom, kept within 10 % and 400 %.
    void SetZoom(double z);
    // The print dialog (page range, copies), then the pages chosen.
    void cmdPrint_Click();
    // Every page into a PDF file chosen in a save dialog.
    void cmdExport_Click();

    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QLineEdit* txtPage = nullptr;
    QLabel* lblPages = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QComboBox* cmbZoom = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* picDoc = nullptr; // the page box

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ReportPageBox;
    void buildControls();
    void zoomChosen();
    void pageTyped();
    void fitPageBox();
    double paperWidth() const;
    double paperHeight() const;

    ReportDesign design_;
    QPrinter& printer_;
    ReportPageSetup setup_;
    ReportPages pages_;
    long page_ = 1;
    double zoom_ = 1;
};

// Pages from..to (clamped to the report's pages) as one job, copies times over (the printer
// makes the copies when it can), on the printer's full paper, the job named by the pages' title.
// False when the printer cannot be painted on.
bool PrintReportPages(QPrinter& printer, const ReportPages& pages, long from, long to, int copies);
// Every page into a PDF file of the paper size and orientation of layout, titled by the pages'
// title, written whole or not at all. False (with the reason in error) when the file cannot be written.
bool WriteReportPdf(const QString& path, const ReportPages& pages, const QPageLayout& layout, QString* error = nullptr);
// The paper of a printer in its orientation, with the report margins; A4 when it names no size.
ReportPageSetup ReportPaper(const QPrinter& printer);

// Shows design over data in a report window, modal over owner: the report runtime of the list
// printouts. The window prints on a printer set up from the application's printer. Throws
// AppError when the report cannot be laid out; nothing is shown then.
void ShowReport(QWidget* owner, const ReportDesign& design, const ReportDataSource& data);
// The same on a given printer (the report wizard's run printer).
void ShowReport(QWidget* owner, const ReportDesign& design, const ReportDataSource& data, QPrinter& printer);
