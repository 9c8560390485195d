// The report wizard on both engines: the first opening, the operator and value-box rules, the
// calendar on date boxes, the location choice, printing (stored choices, the report window and
// its layout, the run's printer), the failures of a print and of a restore, unloading, and
// the buttons and boxes of the coloured strips seen against them.
#include "reports/reportfixture.h"

#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/ui/appprinter.h"
#include "core/ui/calendar.h"
#include "core/ui/commondlg.h"
#include "core/ui/startup.h"
#include "core/ui/wholetexts.h"
#include "reports/ui/reportlistdin.h"
#include "reports/ui/reportviewer.h"
#include "reports/ui/reporttexts.h"
#include "support/filemodes.h"
#include "support/markcontrast.h"
#include "support/whenmodal.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QRadioButton>
#include <QTest>
#include <optional>

class ReportWizardTest : public ReportDbTest {
protected:
    void TearDown() override
    {
        wizard.reset();
        if (designFont_)
            MainFontSize = *designFont_;
        ReportDbTest::TearDown();
    }

    // A new wizard at a forms font, its texts fitted, as the main window hosts it; the font is
    // the design's again after the test.
    ReportListDin& openAtFormsFont(float size)
    {
        InstallTextFitting();
        if (!designFont_)
            designFont_ = MainFontSize;
        MainFontSize = size;
        wizard.reset();
        wizard = std::make_unique<ReportListDin>();
        wizard->resize(700, 560);
        wizard->Form_Load();
        ApplyMainFont(wizard.get());
        wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        return *wizard;
    }

    // A new wizard, loaded and shown as the main window hosts it.
    ReportListDin& open()
    {
        wizard.reset();
        wizard = std::make_unique<ReportListDin>();
        wizard->resize(700, 560);
        wizard->Form_Load();
        wizard->show();
        return *wizard;
    }
    void choose(const QString& report) { wizard->ListReports->setCurrentIndex(wizard->ListReports->findText(report)); }
    void setOperator(int row, const QString& op) { wizard->Combo2[row]->setCurrentIndex(wizard->Combo2[row]->findText(op)); }
    QString section(const QString& report, const QString& key)
    {
        return ReadIniString(ReportSettingsPath(), report, key, "<absent>");
    }
    // Prints, answering the report window with check (which reads its layout and pages).
    void print(const std::function<void(ReportViewer&)>& check = {})
    {
        WhenModalIs<ReportViewer>([check](ReportViewer* v) {
            if (check)
                check(*v);
            v->reject();
        });
        wizard->cmdOk_Click();
    }
    // The detail texts of column n, in page order.
    static QString column(const ReportViewer& v, int n)
    {
        return ControlTexts(v, "Detail", QString("Text%1").arg(n)).join(',');
    }
    static QStringList prompts()
    {
        QStringList out;
        for (const ShownBox& b : TestPresenter().shown)
            out << b.prompt + (b.title == "Error Message" ? " [Error Message]" : "");
        return out;
    }

    std::unique_ptr<ReportListDin> wizard;
    std::optional<float> designFont_;
};

TEST_P(ReportWizardTest, FirstOpeningShowsTheInventoryReportAsDesigned)
{
    ReportListDin& w = open();
    ASSERT_EQ(w.ListReports->count(), 11);
    EXPECT_EQ(w.ListReports->currentText(), "Inventory Report");
    EXPECT_EQ(w.ListReports->itemData(4).toInt(), 9);
    EXPECT_EQ(w.ListReports->itemData(10).toInt(), 20);
    EXPECT_EQ(w.pbCurrent_Form, "Inventory Report");
    EXPECT_EQ(w.ReportTitle, "Inventory Report");
    EXPECT_EQ(w.ReportSource, "InvReport");
    EXPECT_EQ(w.DefaultNumericRow, 5);
    EXPECT_EQ(w.GroupRow, -1);
    EXPECT_EQ(w.LocationKey, 0);
    EXPECT_EQ(w.windowTitle(), "Reports");
    EXPECT_TRUE(w.Frame1->title().endsWith("Report Wizard"));
    EXPECT_FALSE(w.chkFilter->isChecked());
    EXPECT_FALSE(w.Picture2->isHidden());
    EXPECT_TRUE(w.cmbLocation->isHidden());
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.Combo1[i]->count(), 12);
        EXPECT_EQ(w.Combo1[i]->currentIndex(), i);
        EXPECT_EQ(w.Combo2[i]->isHidden(), i == 0);
        if (i > 0)
            EXPECT_EQ(w.Combo2[i]->currentText(), "All");
        EXPECT_TRUE(w.Text1[i]->isHidden());
        EXPECT_TRUE(w.Text2[i]->isHidden());
        EXPECT_TRUE(w.Label1[i]->isHidden());
        EXPECT_FALSE(w.chkReport[i]->isChecked());
        EXPECT_FALSE(w.sbtTotal[i]->isChecked());
        EXPECT_FALSE(w.grpReport[i]->isChecked());
        EXPECT_FALSE(w.srtReport[i]->isChecked());
    }
    EXPECT_EQ(w.Combo1[11]->currentText(), "Date Last Edit");
    EXPECT_EQ(w.Combo2[5]->count(), 6);
    EXPECT_EQ(w.Combo2[1]->count(), 4);
}

TEST_P(ReportWizardTest, OperatorsAndValueBoxesFollowTheColumn)
{
    ReportListDin& w = open();
    const int wide = TwipsToPixels(2000);
    const int narrow = TwipsToPixels(1215);
    // "Like" on a "str" column takes a wide box, on "str2" a narrow one; numbers a narrow one.
    setOperator(1, "Like");
    EXPECT_FALSE(w.Text1[1]->isHidden());
    EXPECT_EQ(w.Text1[1]->width(), wide);
    EXPECT_TRUE(w.Label1[1]->isHidden());
    EXPECT_TRUE(w.Text2[1]->isHidden());
    setOperator(2, "Like");
    EXPECT_EQ(w.Text1[2]->width(), narrow);
    setOperator(5, "<>");
    EXPECT_EQ(w.Text1[5]->width(), narrow);
    EXPECT_TRUE(w.Text2[5]->isHidden());
    // "From" shows both boxes and "to:"; "All" hides them.
    setOperator(1, "From");
    EXPECT_EQ(w.Text1[1]->width(), narrow);
    EXPECT_FALSE(w.Label1[1]->isHidden());
    EXPECT_FALSE(w.Text2[1]->isHidden());
    setOperator(1, "All");
    EXPECT_TRUE(w.Text1[1]->isHidden() && w.Label1[1]->isHidden() && w.Text2[1]->isHidden());

    // Another column refills the operators by its type and selects "All".
    w.Combo1[3]->setCurrentIndex(5);
    QStringList ops;
    for (int i = 0; i < w.Combo2[3]->count(); ++i)
        ops << w.Combo2[3]->itemText(i);
    EXPECT_EQ(ops.join(' '), "All > = < <> From");
    EXPECT_EQ(w.Combo2[3]->currentText(), "All");

    // "Nothing" hides the operators and leaves the value boxes as they were.
    setOperator(11, "From");
    w.Text1[11]->setText("1/1/2026");
    w.Combo1[11]->setCurrentIndex(0);
    EXPECT_TRUE(w.Combo2[11]->isHidden());
    EXPECT_EQ(w.Combo2[11]->count(), 0);
    EXPECT_FALSE(w.Text1[11]->isHidden());
    EXPECT_FALSE(w.Text2[11]->isHidden());
    EXPECT_FALSE(w.Label1[11]->isHidden());
    EXPECT_EQ(w.Text1[11]->text(), "1/1/2026");

    // The group button sets GroupRow.
    w.grpReport[4]->setChecked(true);
    EXPECT_EQ(w.GroupRow, 4);
}

// At every forms font a row's boxes and buttons stand beside it. Each row in turn is the only
// one on a column (the others on "Nothing"); the Show and Sum boxes and the group and sort buttons
// a person clicks beside its column combo make a report of that column, grouped, summed and
// sorted by it. A box of another row would print nothing or another layout.
TEST_P(ReportWizardTest, TheBoxesAndButtonsBesideARowAreThatRowsAtEveryFormsFont)
{
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(testing::Message() << size << " pt");
        ReportListDin& w = openAtFormsFont(size);
        const int costValue = w.Combo1[7]->findText("Cost Value");
        ASSERT_GT(costValue, 0);
        for (int row = 0; row < ReportCriteriaRows; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            QFile::remove(ReportSettingsPath());
            w.ListReports_Click();
            for (int other = 0; other < ReportCriteriaRows; ++other)
                w.Combo1[other]->setCurrentIndex(other == row ? costValue : 0);
            QTest::qWait(0); // the fitting of the controls shown and hidden
            // A click in a strip at the height of the middle of the row's column combo.
            auto clickBeside = [&w, row](QWidget* strip, const char* what) {
                const QWidget* combo = w.Combo1[row];
                QPoint at = strip->mapFrom(&w, combo->mapTo(&w, QPoint(0, combo->height() / 2)));
                at.setX(strip->width() / 2);
                auto* control = qobject_cast<QAbstractButton*>(strip->childAt(at));
                ASSERT_NE(control, nullptr) << "no " << what << " beside the row";
                QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->mapFrom(strip, at));
            };
            clickBeside(w.Picture5, "Show box");
            clickBeside(w.Picture3, "Sum box");
            clickBeside(w.Picture2, "group button");
            clickBeside(w.Picture1, "sort button");
            print([](ReportViewer& v) {
                const ReportDesign& d = v.design();
                EXPECT_EQ(d.Name, "rptCommon");
                EXPECT_EQ(d.control("PageHeader", "Label1").Caption, "Cost Value");
                EXPECT_EQ(d.control("Detail", "Text1").DataField, "CostValue");
                EXPECT_FALSE(d.control("Detail", "Text2").Visible);
                EXPECT_EQ(d.control("GroupHeader", "txtGroup").DataField, "CostValue");
                EXPECT_TRUE(d.control("ReportFooter", "Total1").Visible);
                EXPECT_EQ(d.control("ReportFooter", "Total1").DataField, "CostValue");
            });
            EXPECT_EQ(w.ReportSortField, "CostValue");
            EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join('|').toStdString();
        }
    }
}

// The group and sort buttons on the navy strips, the Show and Sum boxes on the light blue ones and
// the filter box on its own colour stand out from it, for every report at every forms font: ring
// and mark at 3:1 at least, as WCAG 2.1 asks of the parts of a control, the box whole.
TEST_P(ReportWizardTest, TheButtonsAndBoxesOnTheColouredStripsStandOutFromThem)
{
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        SCOPED_TRACE(testing::Message() << size << " pt");
        ReportListDin& w = openAtFormsFont(size);
        for (int report = 0; report < w.ListReports->count(); ++report) {
            w.ListReports->setCurrentIndex(report);
            QTest::qWait(0);
            SCOPED_TRACE(w.ListReports->currentText().toStdString());
            QList<QAbstractButton*> buttons{w.chkFilter};
            for (int i = 0; i < ReportCriteriaRows; ++i)
                buttons << w.grpReport[i] << w.chkReport[i] << w.sbtTotal[i] << w.srtReport[i];
            int measured = 0;
            QStringList faint;
            for (QAbstractButton* b : buttons) {
                if (!b->isVisible())
                    continue;
                ++measured;
                const MarkContrast c = MeasureMarkContrast(b);
                if (c.ring < 3.0 || c.mark < 3.0 || !c.whole)
                    faint << QStringLiteral("%1 on %2: ring %3:1, mark %4:1%5")
                                 .arg(b->objectName(), c.around.name())
                                 .arg(c.ring, 0, 'f', 2)
                                 .arg(c.mark, 0, 'f', 2)
                                 .arg(c.whole ? QString() : QStringLiteral(", its box cut"));
            }
            EXPECT_EQ(measured, w.Picture2->isVisible() ? 49 : 37);
            EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
        }
    }
}

TEST_P(ReportWizardTest, DateBoxesTakeTheirDatesFromTheCalendar)
{
    ReportListDin& w = open();
    setOperator(11, "From");
    const QString today = ShortDateText(QDate::currentDate());

    // A click opens the calendar; closed with Esc it writes the date it opened on (today).
    WhenPopupIs<Calendar>([](Calendar* cal) { QTest::keyClick(cal, Qt::Key_Escape); });
    QTest::mouseClick(w.Text1[11], Qt::LeftButton);
    EXPECT_EQ(w.Text1[11]->text(), today);

    // A typed key opens it too and never reaches the box.
    w.Text2[11]->setText("3/5/2024");
    QDate shown;
    WhenPopupIs<Calendar>([&shown](Calendar* cal) {
        shown = cal->TekDate();
        QTest::keyClick(cal, Qt::Key_Escape);
    });
    QTest::keyClick(w.Text2[11], Qt::Key_7);
    EXPECT_EQ(shown, QDate(2024, 3, 5));
    EXPECT_EQ(w.Text2[11]->text(), "3/5/2024");

    // A day confirmed in the calendar is written in the system's short date form.
    WhenPopupIs<Calendar>([](Calendar* cal) { QTest::keyClick(cal, Qt::Key_Return); });
    QTest::keyClick(w.Text2[11], Qt::Key_Backspace);
    EXPECT_EQ(w.Text2[11]->text(), "3/5/2024");

    // Other columns take typed text and a click does nothing.
    setOperator(1, "From");
    QTest::mouseClick(w.Text1[1], Qt::LeftButton);
    QTest::keyClicks(w.Text1[1], "ab");
    EXPECT_EQ(w.Text1[1]->text(), "ab");
}

TEST_P(ReportWizardTest, TheLocationReportOffersLocationsAndNoGroups)
{
    ReportListDin& w = open();
    choose("Inventory Location Report");
    EXPECT_TRUE(w.Picture2->isHidden());
    EXPECT_TRUE(w.Label2[0]->isHidden());
    EXPECT_FALSE(w.cmbLocation->isHidden());
    EXPECT_FALSE(w.lblLocation->isHidden());
    ASSERT_EQ(w.cmbLocation->count(), 3); // the inactive location is not offered
    EXPECT_EQ(w.cmbLocation->itemText(0), "<All locations>");
    EXPECT_EQ(w.cmbLocation->itemData(0).toInt(), 0);
    EXPECT_EQ(w.cmbLocation->currentText(), "_Company"); // key 1 without a saved choice
    EXPECT_EQ(w.Combo1[0]->count(), 14);

    // Print with "Back store": its stock, and the location stored.
    w.cmbLocation->setCurrentIndex(w.cmbLocation->findText("Back store"));
    w.chkReport[3]->setChecked(true);
    w.chkReport[5]->setChecked(true);
    setOperator(5, ">");
    w.Text1[5]->setText("0");
    w.srtReport[3]->setChecked(true);
    print([](ReportViewer& v) {
        EXPECT_EQ(column(v, 1) + " " + column(v, 2), "B-1,C-1 20,3");
        EXPECT_EQ(ControlTexts(v, "Section4", "lblFilter"), QStringList{"Location:"});
        EXPECT_EQ(ControlTexts(v, "Section4", "lblReportFilter"), QStringList{"Back store"});
    });
    EXPECT_EQ(w.LocationKey, 2);
    EXPECT_EQ(section("Inventory Location Report", "Location"), "2");

    // Typed letters choose the first location they begin, none other: "<" all of them, as the
    // report's filter line says; letters no location begins change nothing.
    QTest::keyClicks(w.cmbLocation, "<");
    QTest::keyClicks(w.cmbLocation, "zq");
    EXPECT_EQ(w.cmbLocation->currentText(), "<All locations>");
    w.chkFilter->setChecked(true);
    print([](ReportViewer& v) {
        EXPECT_EQ(column(v, 2), "5,90,3");
        EXPECT_EQ(ControlTexts(v, "Section4", "lblReportFilter"), QStringList{"<All locations>  On Hand > 0;"});
    });
    EXPECT_EQ(w.LocationKey, 0);
    QTest::keyClicks(w.cmbLocation, "ba");
    EXPECT_EQ(w.cmbLocation->currentText(), "Back store");
    print();
    EXPECT_EQ(w.LocationKey, 2);

    // Choosing the report again restores the location.
    choose("Inventory Report");
    choose("Inventory Location Report");
    EXPECT_EQ(w.cmbLocation->currentText(), "Back store");
}

TEST_P(ReportWizardTest, PrintStoresTheChoicesAndAWizardRestoresThem)
{
    ReportListDin& w = open();
    choose("Shipping Report");
    EXPECT_EQ(w.ReportTitle, "Sales Report");
    w.Combo1[3]->setCurrentIndex(5); // Quantity
    setOperator(3, "From");
    w.Text1[3]->setText("1");
    w.Text2[3]->setText("10");
    w.chkReport[3]->setChecked(true);
    w.sbtTotal[3]->setChecked(true);
    w.Combo1[0]->setCurrentIndex(2);
    w.grpReport[4]->setChecked(true);
    w.srtReport[0]->setChecked(true);
    print();
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join('|').toStdString();
    EXPECT_EQ(section("Shipping Report", "Combo3"), "5");
    EXPECT_EQ(section("Shipping Report", "Filt3"), "5");
    EXPECT_EQ(section("Shipping Report", "TextF3"), "1");
    EXPECT_EQ(section("Shipping Report", "TextS3"), "10");
    EXPECT_EQ(section("Shipping Report", "sbtTotal3"), "1");
    EXPECT_EQ(section("Shipping Report", "Filt1"), "0");
    EXPECT_EQ(section("Shipping Report", "grpReport"), "4");
    EXPECT_EQ(section("Shipping Report", "srtReport"), "0");
    EXPECT_EQ(section("Shipping Report", "Location"), "<absent>");

    // Leaving stores the list position; the next wizard opens there with every choice back.
    w.Form_Unload();
    EXPECT_EQ(section("Current", "Report"), "3");
    ReportListDin& again = open();
    EXPECT_EQ(again.ListReports->currentText(), "Shipping Report");
    EXPECT_EQ(again.Combo1[3]->currentIndex(), 5);
    EXPECT_EQ(again.Combo2[3]->currentText(), "From");
    EXPECT_FALSE(again.Text2[3]->isHidden());
    EXPECT_EQ(again.Text1[3]->text(), "1");
    EXPECT_EQ(again.Text2[3]->text(), "10");
    EXPECT_TRUE(again.chkReport[3]->isChecked());
    EXPECT_TRUE(again.sbtTotal[3]->isChecked());
    EXPECT_EQ(again.Combo1[0]->currentIndex(), 2);
    EXPECT_EQ(again.Combo2[0]->currentText(), "All");
    EXPECT_TRUE(again.grpReport[4]->isChecked());
    EXPECT_EQ(again.GroupRow, 4);
    EXPECT_TRUE(again.srtReport[0]->isChecked());

}

TEST_P(ReportWizardTest, PrintShowsTheFilteredRowsOnTheRunsOwnPrinter)
{
    QPrinter& app = AppPrinter();
    app.setPageOrientation(QPageLayout::Portrait);
    ReportListDin& w = open();
    w.chkReport[1]->setChecked(true);
    w.chkReport[5]->setChecked(true);
    setOperator(5, ">");
    w.Text1[5]->setText("4");
    w.srtReport[3]->setChecked(true);
    w.chkFilter->setChecked(true);
    QString title;
    print([&title](ReportViewer& v) {
        title = v.windowTitle();
        EXPECT_EQ(v.design().Name, "rptCommon2");
        EXPECT_EQ(ControlTexts(v, "PageHeader", "Label1"), QStringList{"Product Name"});
        EXPECT_EQ(column(v, 1) + " " + column(v, 2), "Anchor,Bolt 5,90");
        EXPECT_EQ(ControlTexts(v, "Section4", "lblReportFilter"), QStringList{"On Hand > 4;"});
    });
    EXPECT_EQ(title, "Inventory Report");
    EXPECT_EQ(w.ReportFilterText, "On Hand > 4; ");
    EXPECT_EQ(w.ReportSortField, "ProductCode");
    EXPECT_FALSE(w.ReportRecordset); // closed with the report window
    ASSERT_TRUE(w.ReportPrinterControl);
    EXPECT_EQ(w.ReportPrinterControl->OrientationMode, 1);
    EXPECT_EQ(app.pageLayout().orientation(), QPageLayout::Portrait);

    // Grouped by Category: the groups' rows, the empty group first.
    w.grpReport[2]->setChecked(true);
    w.srtReport[1]->setChecked(true);
    setOperator(5, "All");
    print([](ReportViewer& v) {
        EXPECT_EQ(v.design().Name, "rptCommon");
        EXPECT_EQ(ControlTexts(v, "GroupHeader", "lblGroup").join('|'), "Category:|Category:|Category:");
        EXPECT_EQ(ControlTexts(v, "GroupHeader", "txtGroup").size(), 2); // the empty group shows no value
        EXPECT_EQ(column(v, 1), "Zoe widget,Élan saw,Anchor,Bolt,\"a\"\"b\",'; DROP TABLE Product;--,O'Brien clamp");
    });

    // The CSV query of the same choices: the group column is not shown, so not exported.
    const QString header = w.BuildReportQuery();
    EXPECT_EQ(header, "Product Name,On Hand");
    ASSERT_TRUE(w.ReportRecordset);
    EXPECT_EQ(w.ReportRecordset->recordCount(), 7);

    // Leaving resets the run's printer.
    w.Form_Unload();
    EXPECT_EQ(w.ReportPrinterControl->OrientationMode, 0);
}

TEST_P(ReportWizardTest, AGroupedReportShowsItsFieldsSubtotalsAndTotals)
{
    ReportListDin& w = open();
    w.ReportTitle = "Stock by category";
    w.ReportComments = "Counted on Monday";
    w.chkReport[1]->setChecked(true);
    for (int row : {5, 6, 7}) { // On Hand, Cost (a price), Cost Value (an amount)
        w.chkReport[row]->setChecked(true);
        w.sbtTotal[row]->setChecked(true);
    }
    w.sbtTotal[1]->setChecked(true); // a sum on a text column binds nothing
    w.grpReport[2]->setChecked(true);
    w.srtReport[1]->setChecked(true);
    print([](ReportViewer& v) {
        EXPECT_EQ(v.pages().PageCount, 1);
        EXPECT_EQ(ControlTexts(v, "Section4", "lblHeaderReport"), QStringList{"Stock by category"});
        EXPECT_EQ(ControlTexts(v, "Section4", "LblDate"), QStringList{ShortDateText(QDate::currentDate())});
        EXPECT_TRUE(ControlTexts(v, "Section4", "lblReportFilter").isEmpty());
        EXPECT_EQ(ControlTexts(v, "PageHeader", "lblPageNom"), QStringList{"1"});
        EXPECT_EQ(ControlTexts(v, "ReportFooter", "lblComment"), QStringList{"Counted on Monday"});
        QStringList headings;
        for (int n = 1; n <= 4; ++n)
            headings << ControlTexts(v, "PageHeader", QString("Label%1").arg(n));
        EXPECT_EQ(headings.join('|'), "Product Name|On Hand|Cost|Cost Value");
        EXPECT_FALSE(v.design().control("ReportFooter", "Total4").Visible);
        EXPECT_TRUE(v.design().control("GroupFooter", "lblSubTotal").Visible);

        // Walk the records: each group's label, its rows, its three subtotals; the three totals.
        struct Block {
            double rows[3] = {};
            QVector<double> sums;
        };
        QVector<Block> blocks;
        const ReportControl& label = v.design().control("GroupHeader", "lblGroup");
        for (const PreviewTextItem& t : v.pages().lists.TextItems) {
            if (t.Text == "Category:" && t.X == 720 + label.Left) {
                blocks.append(Block());
                continue;
            }
            for (int n = 2; n <= 4; ++n) {
                const ReportControl& c = v.design().control("Detail", QString("Text%1").arg(n));
                if (blocks.isEmpty() || t.X != 720 + c.Left || t.FontSize != float(c.Font.Size))
                    continue;
                const double value = ParseNumber(t.Text).value_or(-1e9);
                if (t.Bold)
                    blocks.last().sums << value;
                else
                    blocks.last().rows[n - 2] += value;
            }
        }
        ASSERT_EQ(blocks.size(), 3);
        double grand[3] = {};
        for (const Block& b : blocks) {
            ASSERT_GE(b.sums.size(), 3);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(b.sums[i], b.rows[i], 1e-9);
                grand[i] += b.rows[i];
            }
        }
        ASSERT_EQ(blocks.last().sums.size(), 6);
        const double expected[3] = {98, 44.75, 112.25};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(blocks.last().sums[3 + i], grand[i], 1e-9);
            EXPECT_NEAR(grand[i], expected[i], 1e-9);
        }
        EXPECT_NEAR(blocks[1].sums[0], 95, 1e-9); // hardware: Anchor and Bolt
    });
}

TEST_P(ReportWizardTest, DatesPrintInTheShortFormAndTakeNoSum)
{
    // SQLite keeps the dates as ISO text, PostgreSQL as timestamps: both print the short date.
    ReportListDin& w = open();
    w.chkReport[1]->setChecked(true);
    w.chkReport[11]->setChecked(true); // Date Last Edit
    w.sbtTotal[11]->setChecked(true);
    w.srtReport[3]->setChecked(true);
    print([](ReportViewer& v) {
        QStringList dates;
        for (const QDate& d : {QDate(2026, 2, 10), QDate(2026, 1, 5), QDate(2025, 12, 31), QDate(2026, 3, 1)})
            dates << ShortDateText(d);
        EXPECT_EQ(ControlTexts(v, "Detail", "Text2").mid(0, 4), dates);
        EXPECT_EQ(v.design().control("Detail", "Text2").Alignment, int(AlignRight));
        EXPECT_FALSE(v.design().control("ReportFooter", "Total1").Visible);
        EXPECT_FALSE(v.design().control("ReportFooter", "lblTotal").Visible);
        EXPECT_TRUE(ControlTexts(v, "ReportFooter", "lblTotal").isEmpty());
    });
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join('|').toStdString();
}

TEST_P(ReportWizardTest, AWideReportPrintsInLandscapeOnTheRunsPrinterOnly)
{
    QTemporaryDir dir;
    QPrinter& app = AppPrinter();
    app.setOutputFormat(QPrinter::PdfFormat);
    app.setOutputFileName(dir.filePath("report.pdf"));
    app.setPageSize(QPageSize(QPageSize::A4));
    app.setPageOrientation(QPageLayout::Portrait);
    ReportListDin& w = open();
    for (int row : {1, 2, 3}) // 3 x 3276 + 200: 10028 twips
        w.chkReport[row]->setChecked(true);
    long pages = 0;
    print([&pages](ReportViewer& v) {
        pages = v.pages().PageCount;
        EXPECT_EQ(ReportRightEdge(v.design(), 3), 10028);
        WhenModalIs<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
        v.cmdPrint_Click();
    });
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join('|').toStdString();
    EXPECT_EQ(w.ReportPrinterControl->OrientationMode, 2);
    const PdfInfo pdf = ReadPdfInfo(dir.filePath("report.pdf"));
    EXPECT_EQ(pdf.pages, pages);
    EXPECT_GT(pdf.width, pdf.height);
    EXPECT_EQ(app.pageLayout().orientation(), QPageLayout::Portrait);
    app.setOutputFileName(QString());
}

TEST_P(ReportWizardTest, TooManyColumnsOpensNothing)
{
    QPrinter& app = AppPrinter();
    app.setPageOrientation(QPageLayout::Portrait);
    ReportListDin& w = open();
    for (int row : {1, 2, 3, 4}) // 15588 twips
        w.chkReport[row]->setChecked(true);
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget())) {
            shown = true;
            v->reject();
        }
    });
    w.cmdOk_Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompts(), QStringList{"Too many columns"});
    EXPECT_FALSE(w.ReportRecordset);
    EXPECT_EQ(w.ReportPrinterControl->OrientationMode, 0);
    EXPECT_EQ(app.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_P(ReportWizardTest, AReportWithoutRowsShowsHeadingsAndZeroTotals)
{
    ReportListDin& w = open();
    w.chkReport[1]->setChecked(true);
    w.chkReport[5]->setChecked(true);
    w.sbtTotal[5]->setChecked(true);
    setOperator(5, ">");
    w.Text1[5]->setText("1000");
    print([](ReportViewer& v) {
        EXPECT_EQ(v.pages().PageCount, 1);
        EXPECT_EQ(ControlTexts(v, "PageHeader", "Label1"), QStringList{"Product Name"});
        EXPECT_TRUE(ControlTexts(v, "Detail", "Text1").isEmpty());
        EXPECT_EQ(ControlTexts(v, "ReportFooter", "Total1"), QStringList{"0"});
        EXPECT_EQ(ControlTexts(v, "ReportFooter", "lblTotal"), QStringList{"Total"});
    });
    EXPECT_TRUE(TestPresenter().shown.isEmpty()) << prompts().join('|').toStdString();
}

TEST_P(ReportWizardTest, APrintThatCannotRunSaysWhyAndKeepsTheStoredChoices)
{
    ReportListDin& w = open();
    // Nothing ticked: a message, nothing stored.
    w.cmdOk_Click();
    EXPECT_EQ(prompts(), QStringList{"You should set report checkboxes"});
    EXPECT_EQ(section("Inventory Report", "Combo1"), "<absent>");

    // Only a row on "Nothing" ticked: the run stops quietly after storing the choices.
    TestPresenter().clear();
    w.chkReport[0]->setChecked(true);
    w.cmdOk_Click();
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(section("Inventory Report", "chkReport0"), "1");

    // A source the database refuses (a view missing in an old database): step 9 and its message.
    exec("DROP VIEW InvReport");
    w.chkReport[1]->setChecked(true);
    w.cmdOk_Click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.startsWith("9 place-")) << TestPresenter().shown[0].prompt.toStdString();
    EXPECT_GT(TestPresenter().shown[0].prompt.size(), QString("9 place-").size());
    EXPECT_EQ(section("Inventory Report", "chkReport1"), "1");
    EXPECT_EQ(w.ReportPrinterControl->OrientationMode, 0);
}

TEST_P(ReportWizardTest, AHandEditedSettingStopsTheRestoreWithEarlierRowsKept)
{
    const QString path = ReportSettingsPath();
    WriteIniString(path, "Current", "Report", "11"); // out of range: Inventory Report
    WriteIniString(path, "Inventory Report", "chkReport1", "1");
    WriteIniString(path, "Inventory Report", "Combo2", "abc"); // not a number: "Nothing"
    WriteIniString(path, "Inventory Report", "Combo3", "40");  // out of range: ignored
    WriteIniString(path, "Inventory Report", "Filt4", "x");
    WriteIniString(path, "Inventory Report", "chkReport5", "1");
    WriteIniString(path, "Inventory Report", "grpReport", "1");
    ReportListDin& w = open();
    EXPECT_EQ(w.ListReports->currentText(), "Inventory Report");
    EXPECT_EQ(prompts(), QStringList{"Type mismatch [Error Message]"});
    EXPECT_TRUE(w.chkReport[1]->isChecked());
    EXPECT_EQ(w.Combo1[2]->currentIndex(), 0);
    EXPECT_TRUE(w.Combo2[2]->isHidden());
    EXPECT_EQ(w.Combo1[3]->currentIndex(), 3);
    EXPECT_EQ(w.Combo1[4]->currentIndex(), 4);
    EXPECT_FALSE(w.chkReport[5]->isChecked()); // after the failing value: not restored
    EXPECT_EQ(w.GroupRow, -1);

    // Each report choice restores anew: the error again, the same state.
    TestPresenter().clear();
    choose("Receiving Report");
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    choose("Inventory Report");
    EXPECT_EQ(prompts(), QStringList{"Type mismatch [Error Message]"});
}

TEST_P(ReportWizardTest, EscUnloadsAndDeletesTheWizard)
{
    QPointer<ReportListDin> w = new ReportListDin;
    w->Form_Load();
    w->ListReports->setCurrentIndex(7);
    w->show();
    QTest::keyClick(w->ListReports, Qt::Key_Escape);
    EXPECT_EQ(ReadIniString(ReportSettingsPath(), "Current", "Report", ""), "7");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

namespace {

// Records of a file read strictly per RFC 4180: every record ends with CR LF, a field is plain
// (no quote, CR or LF) or quoted with its quotes doubled. nullopt at the first fault.
std::optional<QVector<QStringList>> ReadStrictCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QVector<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n')
                    return std::nullopt;
                field += text[i++];
            }
        }
        record << field;
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (text.mid(i, 2) != "\r\n")
            return std::nullopt;
        i += 2;
        records << record;
        record.clear();
    }
    return records;
}

} // namespace

TEST_P(ReportWizardTest, SaveAsCsvWritesGroupedRowsAStrictReaderTakesBack)
{
    exec("insert into Product (ProductKey, ProductCode, FullName, InvDescription, ProdType, KeyCode, YourCost, "
         "SalesPrice) values "
         "(20, 'N-1', 'Nut, hex \"big\"', 'Nut', 2, 'Hard,ware', 0.25, 1), "
         "(21, 'F-1', '=SUM(A1)', 'Formula', 2, 'Tools', -1.5, 1), "
         "(22, 'L-1', 'Line one\r\nLine two', 'Lines', 2, 'Tools', 4, 1), "
         "(23, 'R-1', 'Гайка', 'Cyrillic', 2, 'Инструмент', 7, 1)");
    ReportListDin& w = open();
    w.chkReport[1]->setChecked(true); // Product Name
    w.chkReport[2]->setChecked(true); // Category, the group
    w.chkReport[6]->setChecked(true); // Cost
    w.grpReport[2]->setChecked(true);
    w.srtReport[1]->setChecked(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("stock.csv");
    // The save dialog, which asks itself before it takes a file that exists.
    auto choose = [&] {
        WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
            if (QFile::exists(path))
                WhenModalIs<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            fd->selectFile(path);
            static_cast<QDialog*>(fd)->accept();
        });
    };
    auto save = [&](bool replace) {
        choose();
        if (replace)
            TestPresenter().answers << Vb::Yes;
        w.mnuSaveAs_Click();
    };
    save(false);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("Category,Product Name,Cost\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n")); // the last row's end and the final one
    // The final line end reads as one empty record at the end.
    const auto records = ReadStrictCsv(bytes.left(bytes.size() - 2));
    ASSERT_TRUE(records) << bytes.toStdString();
    QStringList rows;
    for (const QStringList& r : *records) {
        EXPECT_EQ(r.size(), 3) << r.join('|').toStdString();
        rows << r.join('|');
    }
    for (const char* expected : {"Hard,ware|Nut, hex \"big\"|0.25", "Tools|'=SUM(A1)|-1.5", "Tools|Line one\r\nLine two|4",
                                 "Инструмент|Гайка|7", "Tools|O'Brien clamp|12", "Tools|\"a\"\"b\"|2"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(expected))) << expected << "\n" << rows.join('\n').toStdString();
    EXPECT_EQ(rows.size(), 1 + 11); // the caption line and the inventory items
    EXPECT_FALSE(w.ReportRecordset); // released

    // Replacing: the second question; No keeps the file.
    TestPresenter().clear();
    TestPresenter().answers << Vb::No;
    choose();
    w.chkReport[6]->setChecked(false);
    w.mnuSaveAs_Click();
    EXPECT_EQ(prompts(), QStringList{"Are you sure you want to replace existing file?"});
    EXPECT_EQ(TestPresenter().shown.value(0).title, "Save");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    // Nothing shown: "Report is empty" after Yes, and the file stays.
    TestPresenter().clear();
    for (int row = 1; row < 12; ++row)
        w.chkReport[row]->setChecked(false);
    save(true);
    EXPECT_EQ(prompts(), (QStringList{"Are you sure you want to replace existing file?", "Report is empty"}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    // A folder that cannot be written: the message, the old file kept.
    TestPresenter().clear();
    w.chkReport[1]->setChecked(true);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        FileModesObeyed obeyed;
        save(true);
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[1].startsWith("The report could not be saved as")) << prompts()[1].toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_P(ReportWizardTest, TitleCommentAndFontCommandsReachTheNextPrint)
{
    ReportListDin& w = open();
    w.chkReport[1]->setChecked(true);
    auto answer = [](const QString& text, bool ok, QString* prompt = nullptr) {
        WhenModalIs<QInputDialog>([=](QInputDialog* d) {
            if (prompt)
                *prompt = d->windowTitle() + "|" + d->labelText() + "|" + d->textValue();
            d->setTextValue(text);
            if (ok)
                d->accept();
            else
                d->reject();
        });
    };
    QString shown;
    answer("Stock list", true, &shown);
    w.mnuRHeader_Click();
    EXPECT_EQ(shown, "EditBox Report header|Your can Edit the Report Header|Inventory Report");
    answer("", true); // an empty answer keeps the title
    w.mnuRHeader_Click();
    answer("Other", false); // so does Cancel
    w.mnuRHeader_Click();
    EXPECT_EQ(w.ReportTitle, "Stock list");
    answer("Counted on Friday", true, &shown);
    w.mnuComments_Click();
    EXPECT_EQ(shown, "EditBox Report comments|Your can Edit the Report Comments|");
    answer("", true);
    w.mnuComments_Click();
    EXPECT_EQ(w.ReportComments, "Counted on Friday");

    // Fonts: a cancelled dialog changes nothing; a bold column heading leaves "Page" not bold;
    // sizes pass as whole points; only the data font carries its character set.
    const QString face = QFontDatabase::families().contains("DejaVu Serif") ? "DejaVu Serif" : QFontDatabase::families().value(0);
    auto chooseFont = [](std::optional<QFont> font) {
        WhenModalIs<QFontDialog>([font](QFontDialog* fd) {
            if (!font) {
                fd->reject();
                return;
            }
            fd->setCurrentFont(*font);
            static_cast<QDialog*>(fd)->accept();
        });
    };
    const ReportFonts before = w.Fonts;
    chooseFont(std::nullopt);
    w.mnuGFont_Click();
    EXPECT_EQ(w.Fonts.GroupFont.Name, before.GroupFont.Name);
    EXPECT_EQ(w.Fonts.GroupFont.Size, before.GroupFont.Size);
    QFont heading(face, 11);
    heading.setBold(true);
    heading.setItalic(true);
    chooseFont(heading);
    w.mnuCHFont_Click();
    EXPECT_TRUE(w.Fonts.ColumnHeaderFont.Bold);
    EXPECT_FALSE(w.Fonts.PageNumberFont.Bold);
    EXPECT_TRUE(w.Fonts.PageNumberFont.Italic);
    EXPECT_EQ(w.Fonts.PageNumberFont.Name, face);
    EXPECT_EQ(w.Fonts.PageNumberFont.Size, 11);
    w.Fonts.TotalFont.Size = 8.4;
    WhenModalIs<QFontDialog>([](QFontDialog* fd) { static_cast<QDialog*>(fd)->accept(); });
    w.mnuTOFont_Click();
    EXPECT_EQ(w.Fonts.TotalFont.Size, 8);
    w.Fonts.DataFont.Charset = 204;
    w.Fonts.GroupFont.Charset = 161;
    MainCommonDialog().FontCharSet = 0;
    chooseFont(QFont(face, 9));
    w.mnuDFont_Click();
    EXPECT_EQ(w.Fonts.DataFont.Charset, 204);
    EXPECT_EQ(MainCommonDialog().FontCharSet, 204); // offered to the dialog
    MainCommonDialog().FontCharSet = 0;
    chooseFont(QFont(face, 9));
    w.mnuGFont_Click();
    EXPECT_EQ(w.Fonts.GroupFont.Charset, 161);
    EXPECT_EQ(w.Fonts.GroupFont.Size, 9);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();

    print([&](ReportViewer& v) {
        EXPECT_EQ(ControlTexts(v, "Section4", "lblHeaderReport"), QStringList{"Stock list"});
        EXPECT_EQ(ControlTexts(v, "ReportFooter", "lblComment"), QStringList{"Counted on Friday"});
        const ReportControl& label = v.design().control("PageHeader", "Label1");
        EXPECT_TRUE(label.Font.Bold);
        EXPECT_EQ(label.Font.Name, face);
        const ReportControl& page = v.design().control("PageHeader", "lblPage");
        EXPECT_FALSE(page.Font.Bold);
        EXPECT_EQ(page.Font.Name, face);
        EXPECT_EQ(ControlTexts(v, "PageHeader", "lblPageNom"), QStringList{"1"});
        EXPECT_EQ(v.design().control("Detail", "Text1").Font.Size, 9);
    });
    // Another report brings the design's fonts back.
    choose("Reorder Report");
    EXPECT_FALSE(w.Fonts.ColumnHeaderFont.Bold && w.Fonts.ColumnHeaderFont.Name == face);
}

STOCKLANE_BOTH_ENGINES(ReportWizardTest);
