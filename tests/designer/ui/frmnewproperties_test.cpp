// The template designer window on both engines: opening, loading, saving to the row and to
// files, the surface's controls, and the close question.
#include "designer/ui/frmnewproperties.h"
#include "designer/ui/opentemplatedesigner.h"
#include "designer/ui/surfacewidgets.h"

#include "core/appstate.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/data/recordset.h"
#include "printing/defaulttemplatetexts.h"
#include "support/recordingpresenter.h"
#include "support/schematest.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// Runs the template designer window against database rows, the ini file and temporary files, and
// checks what it shows, stores and asks. The fixture adds three templates of different kinds;
// tests then build a window through designer() or go through OpenWindow and the registered opener.
// TestPresenter records the program's message boxes and replies from its answers, while modal
// windows are handled by callbacks that must be set before the call that opens them. The static
// iFile and the ini file outlive a window, so SetUp resets both.
const char* const CloseQuestion = "Are you sure you want to close the form without save?";

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison fails
// with a readable value.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT returns from this helper alone; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the save dialog with a file, and its own overwrite question with Yes.
void answerSaveDialog(const QString& path)
{
    // The path is captured by value because the callback runs after this function has returned.
    WhenModalIs<QFileDialog>([path](QFileDialog* fd) {
        // Looked up while the dialog is open, and set before accept(), which is what brings up the
        // overwrite question. For a new file no such box comes, so no callback is left waiting for
        // one.
        if (QFile::exists(path))
            WhenModalIs<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        fd->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(fd)->accept();
    });
}

// A drag of a divider strip by dy pixels, as the window system sends it.
void drag(QWidget* strip, int dy)
{
    // The point lies near the strip's top left corner, and only y changes: a dy of 30 goes from
    // (5, 2) to (5, 32).
    const QPointF from(5, 2), to(5, 2 + dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, strip->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(strip, &press);
    // As in real Qt events, a move names no button of its own and carries the held one in the
    // buttons state; the release below has the reverse.
    QMouseEvent move(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(strip, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, strip->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(strip, &release);
}

// Counts by exact text, so a test can look for the close question among other boxes recorded since
// the last clear().
int shownBoxes(const QString& prompt)
{
    int n = 0;
    for (const ShownBox& b : TestPresenter().shown)
        n += b.prompt == prompt ? 1 : 0;
    return n;
}

} // namespace

// Each test gets its own three template rows and a program connection to the same database. Tests
// read and change rows through the base class's conn, apart from the window's DbConnection, so
// what they see is what was really stored.
class DesignerWindow : public SchemaTest {
protected:
    DesignerWindow() : SchemaTest(Objects::Tables) {}

    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be checked here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A stored file name left by an earlier test would change what the opener proposes and
        // what the closing checks read.
        QFile::remove(MainIniPath());
        DbConnection = db->connect();
        ASSERT_TRUE(DbConnection);
        DbProviderKind = db->kind();
        TestPresenter().clear();
        frmNewProperties::iFile.clear();
        SetOpener(OpenerKind::TemplateDesigner, &OpenTemplateDesigner);
        writeFile(ProgramPath("Logo.wmf"), "not a picture"); // the built-in templates' picture exists
        // The customer row is added last, which lets a later test expect a new template's key to
        // be greater than customer.
        invoice = addTemplate("Invoice", "Invoice Template", DefaultPrintTemplateText("Invoice"));
        product = addTemplate("Product", "Item Label Template", DefaultPrintTemplateText("Product"));
        customer = addTemplate("Customer", "Customer Label Template", DefaultPrintTemplateText("Customer"));
    }

    void TearDown() override
    {
        SetOpener(OpenerKind::TemplateDesigner, {});
        // The program's connection is global, so it is dropped here, before the base class takes
        // its own things down.
        DbConnection.reset();
        QFile::remove(MainIniPath());
        SchemaTest::TearDown();
    }

    long addTemplate(const QString& kind, const QString& name, const QString& text)
    {
        const QVariant key = conn->insertReturningKey(
            "insert into Template (FormName, TemplateName, TemplatePrint) values (?, ?, ?)", {kind, name, text}, "PKey");
        // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
        // value. After a failure the returned key is 0.
        EXPECT_TRUE(key.isValid()) << ErrorsText(*conn).toStdString();
        return long(key.toLongLong());
    }

    QString stored(long key)
    {
        const auto rs = conn->query("select TemplatePrint from Template where PKey=?", {qlonglong(key)});
        // The marker tells a deleted row from one with empty text; UnsavedChangesLeaveCloseAsking
        // relies on it to add the row again.
        return rs && !rs->eof() ? rs->value("TemplatePrint").toString() : QStringLiteral("<no row>");
    }

    // A loaded designer window of a document kind or label kind, shown.
    std::unique_ptr<frmNewProperties> designer(long key, const QString& regim = QString(), const QString& section = "Invoice")
    {
        // The key, kind and section are set before show(), because showing the window loads the
        // template from them. The section names the ini section where closing stores the last
        // file.
        auto w = std::make_unique<frmNewProperties>();
        w->pbKey = key;
        w->pbRegim = regim;
        w->mbCurrent_Form = section;
        w->show();
        return w;
    }

    // Closes the window; returns whether it closed, answering the close question with answer.
    bool closeAnswering(frmNewProperties& w, int answer)
    {
        // With No a window that asks stays open, so a true result for No also means that nothing
        // was asked.
        TestPresenter().answers = {answer};
        w.close();
        // A close that asked nothing leaves its answer unused; it must not reach the next box.
        TestPresenter().answers.clear();
        return !w.isVisible();
    }

    long invoice = 0, product = 0, customer = 0;
};
STOCKLANE_BOTH_ENGINES(DesignerWindow);

// The order matters: the item label hides four bands and sets a product code, and the invoice
// opened next must show the bands and have an empty code. The kind given and the one kept can
// differ: "Customer" becomes "CustomerLabel", and "Invoice" becomes an empty pbRegim.
TEST_P(DesignerWindow, EveryOpeningSetsItsKindAnInvoiceAfterAnItemLabelShowsFourBands)
{
    struct Step { QVariantMap presets; long key; const char* title; const char* regim; const char* code; int help; bool label; int footerFields; };
    const Step steps[] = {
        {{{Preset::DocumentKind, "Product"}, {Preset::ProductCode, "B-1"}}, product, "Template: Item Label Template", "Product", "B-1", 1024, true, 12},
        {{{Preset::DocumentKind, "Invoice"}}, invoice, "Template: Invoice Template", "", "", 1019, false, 43},
        {{{Preset::DocumentKind, "Customer"}}, customer, "Template: Customer Label Template", "CustomerLabel", "", 1024, true, 33},
    };
    for (const Step& s : steps) {
        // The checks sit in a callback, so without this flag the test could pass when no designer
        // had opened.
        bool checked = false;
        WhenModalIs<frmNewProperties>([&](frmNewProperties* w) {
            checked = true;
            EXPECT_EQ(w->windowTitle(), s.title);
            EXPECT_EQ(w->pbRegim, s.regim);
            EXPECT_EQ(w->pbProductCode, s.code);
            EXPECT_EQ(w->HelpContextID, s.help);
            for (QWidget* band : {static_cast<QWidget*>(w->picHead), static_cast<QWidget*>(w->picItemHead),
                                  static_cast<QWidget*>(w->picItem), static_cast<QWidget*>(w->lblDetail)})
                EXPECT_EQ(band->isHidden(), s.label) << s.title;
            EXPECT_FALSE(w->picFooter->isHidden());
            EXPECT_EQ(w->picFooter->y() == 0, s.label) << s.title; // a label's footer starts at the top
            // The list holds one entry besides the fields: 13 for the item label, 44 for the
            // invoice, 34 for the customer label.
            EXPECT_EQ(w->cmbField[3]->count(), 1 + s.footerFields);
            EXPECT_FALSE(w->DesignChanged());
            EXPECT_FALSE(w->design().elements().isEmpty());
            EXPECT_FALSE(w->picFooter->dots().isEmpty());
            w->close();
        });
        const OpenResult r = OpenWindow({OpenerKind::TemplateDesigner, s.key, false, s.presets});
        EXPECT_TRUE(checked) << "no designer was opened by the registry";
        EXPECT_EQ(r.key, s.key);
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(TestPresenter().shown.isEmpty()) << TestPresenter().shown.value(0).prompt.toStdString();
    }
}

TEST_P(DesignerWindow, LoadThenSaveStoresTheSameBytes)
{
    const QString before = stored(invoice);
    auto w = designer(invoice);
    EXPECT_EQ(w->windowTitle(), "Template: Invoice Template");
    EXPECT_EQ(w->GridStep, 114);
    EXPECT_EQ(w->txtGrid->text(), "2");
    EXPECT_FALSE(w->chkGrid->isChecked());
    ASSERT_TRUE(w->SaveTemplateText());
    // Nothing was changed before this save, so any difference would come from reading the text and
    // writing it out again.
    EXPECT_EQ(stored(invoice), before);
    EXPECT_TRUE(w->rowSaved());
    EXPECT_TRUE(TestPresenter().shown.isEmpty());

    // A design saved after a change is read back as saved; the next save goes on from there.
    ASSERT_TRUE(w->design().dragDivider(Divider::Head, 1500, QPoint()));
    ASSERT_TRUE(w->SaveTemplateText());
    EXPECT_FALSE(w->DesignChanged());
    EXPECT_TRUE(stored(invoice).contains("main,head,1500,"));
    ASSERT_TRUE(w->design().dragDivider(Divider::Head, 1400, QPoint()));
    // A save is refused when the row has changed since it was opened. This one passes only if the
    // window does not take its own earlier save for another user's.
    EXPECT_TRUE(w->SaveTemplateText());
    EXPECT_TRUE(closeAnswering(*w, Vb::No)); // nothing left to ask about
    EXPECT_EQ(shownBoxes(CloseQuestion), 0);
}

TEST_P(DesignerWindow, ALabelDesignerRefusesADocumentTemplate)
{
    // Filled in beforehand so that the refused load can be seen to clear it.
    frmNewProperties::iFile = "/somewhere/else.dtm";
    auto w = designer(invoice, "Product", "Product");
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "It is not label template");
    EXPECT_EQ(TestPresenter().shown[0].style, Vb::OKOnly);
    EXPECT_EQ(w->LastTemplateFile, "");
    EXPECT_EQ(frmNewProperties::iFile, "");
    EXPECT_TRUE(w->design().elements().isEmpty());
    EXPECT_TRUE(closeAnswering(*w, Vb::No));
    // "<absent>" is the default for a missing entry, so an empty result proves that closing wrote
    // the entry, with no file name in it.
    EXPECT_EQ(ReadIniString(MainIniPath(), "Product", "Template", "<absent>"), "");
}

TEST_P(DesignerWindow, NewThenCloseAsksNothingAndStoresNoFile)
{
    // An old name is put in first, so the empty value read at the end shows that closing replaced
    // it.
    WriteIniString(MainIniPath(), "Invoice", "Template", "/old/Invoice.dtm");
    const QString before = stored(invoice);
    auto w = designer(invoice);
    ASSERT_FALSE(w->design().elements().isEmpty());
    w->cmdNew->click();
    EXPECT_TRUE(w->design().elements().isEmpty());
    EXPECT_TRUE(w->elementWidgets().isEmpty());
    EXPECT_EQ(w->windowTitle(), "Template: Invoice Template"); // the caption stays
    EXPECT_TRUE(closeAnswering(*w, Vb::No));
    EXPECT_TRUE(TestPresenter().shown.isEmpty());
    EXPECT_EQ(stored(invoice), before);
    EXPECT_EQ(ReadIniString(MainIniPath(), "Invoice", "Template", "<absent>"), "");
}

TEST_P(DesignerWindow, SaveAsOverAFileAsksFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Mine.dtm");
    writeFile(path, "old");
    auto w = designer(invoice);

    answerSaveDialog(path);
    // Two overwrite questions come up here: the dialog's own, answered Yes by answerSaveDialog,
    // and the program's, answered No from this list. The program's No must win and leave the file,
    // the caption and LastTemplateFile as they were.
    TestPresenter().answers = {Vb::No};
    w->cmdSaveAs->click();
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_EQ(TestPresenter().shown[0].prompt, "Are you sure you want to replace existing file?");
    EXPECT_EQ(TestPresenter().shown[0].title, "Save Template");
    EXPECT_EQ(TestPresenter().shown[0].style, Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_EQ(w->LastTemplateFile, "");
    EXPECT_EQ(w->windowTitle(), "Template: Invoice Template");

    TestPresenter().clear();
    answerSaveDialog(path);
    TestPresenter().answers = {Vb::Yes};
    w->cmdSaveAs->click();
    EXPECT_EQ(w->LastTemplateFile, path);
    EXPECT_EQ(w->windowTitle(), "Template: Mine.dtm");
    // Files hold quoted fields, while the row's text has none, as in "main,head,1500,". The two
    // forms cannot be compared byte for byte.
    EXPECT_TRUE(fileBytes(path).startsWith("\"document\",\"\"\r\n\"main\",\"head\","));

    // Open reads it back into a new design; the file is kept as the kind's last one.
    w->cmdNew->click();
    WhenModalIs<QFileDialog>([&](QFileDialog* fd) {
        EXPECT_EQ(fd->windowTitle(), "Open Template File");
        fd->selectFile(path);
        static_cast<QDialog*>(fd)->accept();
    });
    w->cmdOpen->click();
    EXPECT_EQ(frmNewProperties::iFile, path);
    EXPECT_FALSE(w->design().elements().isEmpty());
    EXPECT_FALSE(w->DesignChanged());
    EXPECT_TRUE(closeAnswering(*w, Vb::No));
    EXPECT_EQ(ReadIniString(MainIniPath(), "Invoice", "Template", "<absent>"), path);
}

// Each case leaves the design differing from its row, so closing must ask once, stay open on No
// and close on Yes. A message is given for the attempts that are refused.
TEST_P(DesignerWindow, UnsavedChangesLeaveCloseAsking)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::function<void(frmNewProperties&)> act;
        const char* message; // shown by the attempt, if any
    };
    const Case cases[] = {
        {"a divider drag", [](frmNewProperties& w) { drag(w.picDivider1, 30); }, nullptr},
        {"a failed save",
         [this](frmNewProperties& w) {
             w.design().markChanged();
             // With the row gone the update has nothing to change, and the save must fail rather
             // than add the row again.
             exec("delete from Template where PKey=?", {qlonglong(invoice)});
             EXPECT_FALSE(w.SaveTemplateText());
         },
         "The template cannot be saved: it is no longer in the database."},
        {"a save over another user's",
         [this](frmNewProperties& w) {
             w.design().markChanged();
             // A second connection plays the other user. The row must still read "theirs" after
             // the refused save.
             const auto other = db->connect();
             ASSERT_TRUE(other->execute("update Template set TemplatePrint=? where PKey=?", {"theirs", qlonglong(invoice)}));
             EXPECT_FALSE(w.SaveTemplateText());
             EXPECT_EQ(stored(invoice), "theirs");
         },
         "The template cannot be saved: another user has saved it since it was opened here. Close the designer and "
         "open the template again."},
        {"Save As",
         [&dir](frmNewProperties& w) {
             // Writing a copy to a file does not save the row, so the design stays marked as
             // changed.
             w.design().markChanged();
             answerSaveDialog(dir.filePath("copy.dtm"));
             w.SaveAs();
             EXPECT_EQ(fileBytes(dir.filePath("copy.dtm")).left(10), "\"document\"");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        TestPresenter().clear();
        // The delete case leaves no row for the next one. The new row has a new key, which the
        // callbacks see because they read invoice through this when they run. The last case opens
        // on the text "theirs", and that load must show no box, since boxes are counted from the
        // clear() above.
        if (stored(invoice) == "<no row>")
            invoice = addTemplate("Invoice", "Invoice Template", DefaultPrintTemplateText("Invoice"));
        auto w = designer(invoice);
        ASSERT_FALSE(w->DesignChanged()) << c.what;
        c.act(*w);
        EXPECT_TRUE(w->DesignChanged()) << c.what;
        EXPECT_EQ(TestPresenter().shown.size(), c.message ? 1 : 0) << c.what;
        if (c.message && !TestPresenter().shown.isEmpty())
            EXPECT_EQ(TestPresenter().shown[0].prompt, c.message) << c.what;
        EXPECT_FALSE(closeAnswering(*w, Vb::No)) << c.what;
        // Counted before the second close, which asks again.
        EXPECT_EQ(shownBoxes(CloseQuestion), 1) << c.what;
        EXPECT_TRUE(closeAnswering(*w, Vb::Yes)) << c.what;
    }
}

TEST_P(DesignerWindow, DraggingDividersResizesTheBands)
{
    auto w = designer(invoice);
    const int head = w->design().bandHeight(TemplateBand::Head);
    drag(w->picDivider1, 20);
    const int grown = w->design().bandHeight(TemplateBand::Head);
    // The tolerance of 20 twips allows for rounding between pixels and twips.
    EXPECT_NEAR(grown, head + PixelsToTwips(20), 20);
    // The next band starts 96 twips below the end of the head.
    EXPECT_EQ(w->picItemHead->y(), TwipsToPixels(grown + 96)); // the bands below follow at the release
    EXPECT_GT(w->picHead->dots().last().y(), head); // the grown band has its dots redrawn

    // A drag far upwards stops being taken below 20 twips: the head keeps its last height.
    drag(w->picDivider1, -10000);
    EXPECT_EQ(w->design().bandHeight(TemplateBand::Head), grown);

    const int width = w->design().pageWidth();
    // A vertical strip is dragged 30 pixels to the left. Local points serve as the global ones
    // too, which leaves the distance the same.
    const QPointF from(2, 5), to(-28, 5);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w->picDividerVer, &press);
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w->picDividerVer, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w->picDividerVer, &release);
    EXPECT_NEAR(w->design().pageWidth(), width - PixelsToTwips(30), 20);
    EXPECT_EQ(w->picFooter->width(), TwipsToPixels(w->design().pageWidth()));
}

TEST_P(DesignerWindow, OpeningAMissingFileKeepsTheDesign)
{
    QTemporaryDir dir;
    auto w = designer(invoice);
    const auto before = w->design().elements().size();
    // Called directly, without the file dialog, to reach the failure. The file has to be read
    // before the old design is given up: elements, widgets, caption and last file all stay.
    w->LoadTemplateFile(dir.filePath("gone.dtm"));
    ASSERT_EQ(TestPresenter().shown.size(), 1);
    EXPECT_TRUE(TestPresenter().shown[0].prompt.contains("gone.dtm"));
    EXPECT_EQ(w->design().elements().size(), before);
    // There is one widget for each element, so the two counts must stay equal.
    EXPECT_EQ(w->elementWidgets().size(), before);
    EXPECT_EQ(w->LastTemplateFile, "");
    EXPECT_EQ(w->windowTitle(), "Template: Invoice Template");
}

TEST_P(DesignerWindow, TheGridBoxTakesMillimetresAndRefusesTheRest)
{
    auto w = designer(invoice);
    // A new window starts at 114 twips while its box shows 2; typing 2 gives 113. The first dot
    // lies one step from the left edge.
    EXPECT_EQ(w->picHead->dots().value(0), QPoint(114, 0));
    struct Step { const char* typed; int step; const char* shown; bool refused; };
    // A millimetre is 1440 / 25.4 = 56.69 twips, and the result is rounded: 10 gives 566.9, so
    // 567, and 0.5 gives 28.3, so 28. 0.01 is about half a twip and is refused. The steps run in
    // order, so a refused entry brings back the 2 and 113 of the first.
    const Step steps[] = {
        {"2", 113, "2", false}, {"abc", 113, "2", true}, {"0", 113, "2", true},   {"-1", 113, "2", true},
        {"0.01", 113, "2", true}, {"10", 567, "10", false}, {"0.5", 28, "0.5", false},
    };
    for (const Step& s : steps) {
        TestPresenter().clear();
        w->txtGrid->setText(s.typed);
        // setText() does not send this signal, so the test sends it as leaving the box would.
        emit w->txtGrid->editingFinished();
        EXPECT_EQ(w->GridStep, s.step) << s.typed;
        EXPECT_EQ(w->txtGrid->text(), s.shown) << s.typed;
        EXPECT_EQ(TestPresenter().shown.size(), s.refused ? 1 : 0) << s.typed;
        EXPECT_EQ(w->picFooter->dots().value(0), QPoint(s.step, 0)) << s.typed;
    }
    // Snapping an element moves it by the step now in use, and marks the design.
    const TemplateElement first = w->design().elements()[0].element;
    w->SnapTo(first.left, first.top, w->elementWidgets()[0]);
    const TemplateElement& snapped = w->design().elements()[0].element;
    EXPECT_EQ(snapped.left % 28, 0);
    EXPECT_EQ(snapped.top % 28, 0);
    EXPECT_EQ(w->elementWidgets()[0]->pos(), QPoint(TwipsToPixels(snapped.left), TwipsToPixels(snapped.top)));
    // An element already on the grid does not move, and then the design must not be marked.
    EXPECT_EQ(w->DesignChanged(), snapped.left != first.left || snapped.top != first.top);
}

TEST_P(DesignerWindow, RulersFollowTheUnitAndTheCanvas)
{
    auto w = designer(invoice, QString(), "Invoice");
    // The page width is fixed so the ruler's length is known: 8652 + 3500 = 12152 twips.
    w->design().dragDivider(Divider::Page, 8652, QPoint());
    w->LayoutBands();
    w->DrawRulers();
    const auto numbers = [&] {
        QStringList out;
        // Marks with "|" are ticks without a number.
        for (const RulerMark& m : w->picBarHor2->marks())
            if (m.text != "|")
                out << m.text;
        return out;
    };
    EXPECT_EQ(w->chkInch->text(), "inch");
    // 12152 / 1440 = 8.4, so eight whole inches fit. With a tick at each half inch that makes 16
    // marks.
    EXPECT_EQ(numbers().size(), 8);
    EXPECT_EQ(w->picBarHor2->marks().size(), 16);
    EXPECT_EQ(w->picBarHor2->width(), TwipsToPixels(12152));
    w->chkInch->click();
    EXPECT_EQ(w->chkInch->text(), "cm");
    // A centimetre is about 567 twips, and 12152 / 567 = 21.4, so the numbers end at 21.
    EXPECT_EQ(numbers().size(), 21);
    EXPECT_EQ(numbers().last(), "21");
    w->chkInch->click();
    EXPECT_EQ(w->chkInch->text(), "inch");
}

TEST_P(DesignerWindow, ScrollBarsMoveTheCanvasAndItsRulers)
{
    auto w = designer(invoice);
    // Made smaller than the page so that the horizontal bar is needed; the events are run before
    // its range is read.
    w->resize(TwipsToPixels(6000), TwipsToPixels(5000));
    QApplication::processEvents();
    ASSERT_FALSE(w->HScroll1->isHidden());
    // The range is in twips and goes 400 past the page's right edge.
    EXPECT_EQ(w->HScroll1->maximum(), w->design().pageWidth() - w->viewport().width() + 400);
    // One inch to the right moves the canvas, its ruler and the page divider left by the same 1440
    // twips, keeping them in line.
    w->HScroll1->setValue(1440);
    EXPECT_EQ(w->canvasOrigin().x(), -1440);
    EXPECT_EQ(w->picChild->x(), TwipsToPixels(-1440));
    EXPECT_EQ(w->picBarHor2->x(), TwipsToPixels(-1440));
    EXPECT_EQ(w->picDividerVer->x(), TwipsToPixels(-1440 + w->design().pageWidth()));
}

TEST_P(DesignerWindow, TheOpenerProposesTheKindsStoredFileWhenAsked)
{
    struct Case { bool ask; const char* stored; QString expected; };
    // The cases build on each other. The first finds no ini entry and falls back to the program
    // folder; the third writes another name but does not ask, so the static iFile still holds the
    // second's.
    const Case cases[] = {
        {true, nullptr, ProgramPath("Invoice.dtm")},
        {true, "/x/Last.dtm", "/x/Last.dtm"},
        {false, "/x/Other.dtm", "/x/Last.dtm"}, // not asked: the previous opening's stays
    };
    for (const Case& c : cases) {
        if (c.stored)
            WriteIniString(MainIniPath(), "Invoice", "Template", c.stored);
        QString seen;
        WhenModalIs<frmNewProperties>([&](frmNewProperties* w) {
            // Read while the window is open, since this is the moment when the proposal counts.
            seen = frmNewProperties::iFile;
            EXPECT_EQ(w->mbCurrent_Form, "Invoice");
            w->close();
        });
        QVariantMap presets{{Preset::DocumentKind, "Invoice"}};
        if (c.ask)
            presets.insert(Preset::StoredTemplateFile, true);
        OpenWindow({OpenerKind::TemplateDesigner, invoice, false, presets});
        EXPECT_EQ(seen, c.expected);
        // Closing stores the opening's file (none here) as the kind's last one.
        EXPECT_EQ(ReadIniString(MainIniPath(), "Invoice", "Template", "<absent>"), "");
    }
}

// Key 0 finds no row, so the caption given by the opener is left standing; with a real key the
// loaded name replaces it. The proposed file is the same in both.
TEST_P(DesignerWindow, AnOpenersCaptionStandsUntilATemplateLoadsAndItsStartFileIsProposed)
{
    const struct {
        long key;
        const char* title;
    } cases[] = {
        {0, "Invoice Template"},               // no row: the opener's caption
        {invoice, "Template: Invoice Template"}, // the row's name once it loads
    };
    for (const auto& c : cases) {
        QString title, seen;
        WhenModalIs<frmNewProperties>([&](frmNewProperties* w) {
            title = w->windowTitle();
            seen = frmNewProperties::iFile;
            w->close();
        });
        OpenWindow({OpenerKind::TemplateDesigner, c.key, false,
                    {{Preset::DocumentKind, "Invoice"}, {Preset::Caption, "Invoice Template"}, {"iFile", "/labels/x.dtm"}}});
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(seen, "/labels/x.dtm");
    }
}

TEST_P(DesignerWindow, ANewTemplateIsAddedByItsFirstSave)
{
    auto w = std::make_unique<frmNewProperties>();
    w->pbNew = true;
    w->pbRegim = "CustomerLabel";
    w->mbCurrent_Form = "CustomerLabel";
    // Load() is called without show(), so the kind and pbNew must be set before it.
    w->Load();
    EXPECT_TRUE(w->design().elements().isEmpty());
    ASSERT_TRUE(w->SaveTemplateText());
    const long key = w->rowKey();
    EXPECT_GT(key, customer);
    // The kind goes into the text's first line, and an empty design has a head height of 0.
    EXPECT_TRUE(stored(key).startsWith("document,CustomerLabel\r\nmain,head,0,8652,"));
    EXPECT_EQ(conn->scalar("select FormName from Template where PKey=?", {qlonglong(key)}).toString(), "CustomerLabel");
    ASSERT_TRUE(w->SaveTemplateText()); // the next save updates that row
    EXPECT_EQ(w->rowKey(), key);
    // Three rows from SetUp and one from the first save; a fifth would mean that the second save
    // had added a row.
    EXPECT_EQ(conn->scalar("select count(*) from Template").toInt(), 4);
}
