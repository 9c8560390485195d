#pragma once
// The report wizard, the pane of the Reports tab: the report list, twelve criteria rows (column,
// operator, values, shown, summed, group and sort buttons), the location choice of "Inventory
// Location Report", the calendar on date boxes, and "Print Report". Choices live in
// "InvReport.ini" (reports/reportsettings.h); the queries are reports/reportquery.h's.
//
// "Print Report" fills a fresh rptCommon2 or rptCommon (reports/rptcommon.h) from the shown rows
// and shows it in the report window (reportviewer.h) on the run's own printer.
//
// The Report menu saves the report's rows as CSV (reports/reportquery.h's query, the caption
// line first, through interop/csvwriter.h) and edits the title and the comment; the Fonts menu
// changes the seven report fonts until another report is chosen. Their dialogs are the main
// window's (MainCommonDialog()).
//
// Setting a control by code runs its handler as the user's choice does; clearing runs nothing.
#include "core/ui/tabpane.h"
#include "printercontrol.h"
#include "reports/reportconditions.h"
#include "reports/reportdata.h"
#include "reports/rptcommon.h"

#include <QRect>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Recordset;

class ReportListDin : public QWidget, public TabPane {
    Q_OBJECT
public:
    explicit ReportListDin(QWidget* parent = nullptr);
    ~ReportListDin() override;
    QWidget* paneWidget() override { return this; }

    // Window state.
    QString pbCurrent_Form;                   // the report shown: its list entry and settings section
    QVector<ReportColumn> ReportColumnCatalog; // its columns
    QString ReportTitle;
    QString ReportSource;   // its view, or the location statement (with its ? for the location)
    int DefaultNumericRow = 0;
    int GroupRow = -1;      // the row whose group button is set; -1 none
    long LocationKey = 0;   // the location of the last print of the location report
    // Of the last print run (ReportWhere, ReportHaving with their bound values).
    SqlPiece ReportWhere;
    SqlPiece ReportHaving;
    QString ReportSortField;
    QString ReportFilterText;
    // The rows of the print run or CSV export under way: a flat report's rows, or the detail
    // rows of a grouped one, whose groups are ReportGroups.
    std::unique_ptr<Recordset> ReportRecordset;
    QVector<ReportGroup> ReportGroups;
    // The printer of the last print run; reset when the wizard unloads.
    std::unique_ptr<PrinterControl> ReportPrinterControl;
    QString ReportComments;
    // The seven report fonts: the design's at each report choice (ResetReportFonts), changed by
    // the Fonts menu, read by every print run.
    ReportFonts Fonts;

    void Form_Load() override;
    void Form_Unload() override;
    void ListReports_Click();
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void grpReport_Click(int index);
    void cmdOk_Click();
    void cmdClose_Click();
    void ResetReportFonts();
    // The CSV query: opens ReportRecordset on the company connection and returns the header line;
    // "" when there is nothing to export or the query failed (already reported).
    QString BuildReportQuery();

    void mnuSaveAs_Click() override;
    void mnuRHeader_Click() override;
    void mnuComments_Click() override;
    void mnuRHFont_Click() override;
    void mnuRFfont_Click() override;
    void mnuCHFont_Click() override;
    void mnuGFont_Click() override;
    void mnuDFont_Click() override;
    void mnuTOFont_Click() override;

    // The current report's definition; nullptr before the first choice.
    const ReportDefinition* currentReport() const { return report_; }
    // The choices as the controls hold them.
    ReportChoices currentChoices() const;

    // Controls.
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QComboBox* ListReports = nullptr;
    QCheckBox* chkFilter = nullptr;
    QWidget* Picture4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* lblLocation = nullptr;
    QComboBox* cmbLocation = nullptr;
    QWidget* Picture1 = nullptr; // sort buttons
    QWidget* Picture2 = nullptr; // group buttons
    QWidget* Picture3 = nullptr; // sum boxes
    QWidget* Picture5 = nullptr; // show boxes
    QLabel* Label2[5] = {};
    QRadioButton* grpReport[ReportCriteriaRows] = {};
    QRadioButton* srtReport[ReportCriteriaRows] = {};
    QCheckBox* chkReport[ReportCriteriaRows] = {};
    QCheckBox* sbtTotal[ReportCriteriaRows] = {};
    QComboBox* Combo1[ReportCriteriaRows] = {};
    QComboBox* Combo2[ReportCriteriaRows] = {};
    QLineEdit* Text1[ReportCriteriaRows] = {};
    QLineEdit* Text2[ReportCriteriaRows] = {};
    QLabel* Label1[ReportCriteriaRows] = {};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A strip of the rows' buttons or boxes: its place and theirs as built.
    struct RowStrip {
        QWidget* strip;
        QRect design;
        QVector<QWidget*> marks;
        QVector<QRect> marksDesign;
    };
    void buildControls();
    void buildRow(int i);
    // Places a strip's buttons or boxes beside their rows as they now stand, and sets the height
    // the strip needs to hold them.
    void placeRowMarks(const RowStrip& s);
    // The frame's title and the location row in its band, apart at the frame's font.
    void placeTitleRow();
    void Form_Resize();
    void restoreChoices();
    ColumnType rowType(int i) const;
    // Selects an entry by code and runs the control's handler (a cleared selection runs none).
    void selectEntry(QComboBox* combo, int index);
    void openCalendar(QLineEdit* box);
    // The row of a value box; -1 for another widget.
    int valueBoxRow(QObject* watched) const;
    // The chosen location entry: the list index when the shown text is that entry's; -1 when
    // none is chosen or another text was typed.
    int chosenLocation() const;
    QString inputBox(const QString& prompt, const QString& title, const QString& answer);
    // The font dialog on font (its character set only withCharset); true when confirmed.
    bool chooseFont(ReportFont& font, bool withCharset);
    void errorMessage(const QString& description);
    // Runs a binding procedure; its failure shows "Error Message" and the run goes on.
    void bindStep(const std::function<void()>& bind);

    const ReportDefinition* report_ = nullptr;
    QButtonGroup* groupButtons_ = nullptr;
    QButtonGroup* sortButtons_ = nullptr;
    bool landscape_ = false; // the orientation the report layout chose for the run
    QStringList csvCaptions_; // the captions of the CSV export under way
    QVector<RowStrip> rowStrips_;
};
