// Print, Preview, E-mail, Save As Html and Template of the sales window on both engines, with
// the preview, the HTML export and the mail window recorded by test openers.
#include "salesfixture.h"

#include "core/ui/openers.h"
#include "support/localescope.h"
#include "support/whenmodal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QList<OpenRequest> opened;
QStringList printedKeys; // PrintKeys and PrintNames as each preview saw them
QString exportAnswer;    // the path the HTML export reports ("" writes nothing)

OpenResult recordOpen(const OpenRequest& r)
{
    opened << r;
    if (r.kind == OpenerKind::Preview)
        printedKeys << QStringLiteral("%1:%2:%3").arg(PrintKeys.value(0)).arg(PrintNames.value(0)).arg(r.key);
    if (r.kind == OpenerKind::HtmlExport) {
        const QString path = r.preset(Preset::ExportPath).toString();
        return OpenResult{!exportAnswer.isEmpty(), 0, path.isEmpty() ? exportAnswer : path};
    }
    return {};
}

// While it lives, closes every modal window that comes up (the designer and what it asks),
// running before first.
class ModalCloser {
public:
    explicit ModalCloser(std::function<void()> before = {})
    {
        QObject::connect(&timer_, &QTimer::timeout, [before, this] {
            if (before && !ran_) {
                ran_ = true;
                before();
            }
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
    bool ran_ = false;
};

} // namespace

class InvoiceOutputTest : public SalesWindowTest {
protected:
    void SetUp() override
    {
        SalesWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        opened.clear();
        printedKeys.clear();
        exportAnswer.clear();
        for (OpenerKind k : kinds)
            SetOpener(k, &recordOpen);
        exec("update Customer set Email = 'z@acme.test' where CustomerKey = 1");
        exec("insert into Invoice (InvKey, InvNomer, TxnType, Status, Customer, TemplateKey) values "
             "(51, '0000123', 0, 0, 1, 2), (52, 'A/B', 0, 0, 1, 1), (53, '0000124', 0, 0, 0, 1), "
             "(54, '0000125', 0, 0, 77, 1)");
        OurCompanyName = "Stocklane Ltd";
    }
    void TearDown() override
    {
        for (OpenerKind k : kinds)
            SetOpener(k, {});
        SalesWindowTest::TearDown();
    }
    QList<OpenRequest> of(OpenerKind kind) const
    {
        QList<OpenRequest> out;
        for (const OpenRequest& r : opened)
            if (r.kind == kind)
                out << r;
        return out;
    }
    const QList<OpenerKind> kinds{OpenerKind::Preview, OpenerKind::HtmlExport, OpenerKind::MailWindow};
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Print needs a chosen template ("<Add new>": "Select Template"); the separator passes its key 0;
// a template passes its key with the stored key and number. File Print while the document is
// changed prints the stored number.
TEST_P(InvoiceOutputTest, PrintAndPreview)
{
    auto w = loadStored("Invoice", "51");
    QComboBox* templates = w->cmbTemplate();
    templates->setCurrentIndex(0);
    w->cmdPrint_Click();
    EXPECT_EQ(prompts(), QStringList{"Select Template"});
    EXPECT_TRUE(printedKeys.isEmpty());
    templates->setCurrentIndex(1);
    w->cmdPrint_Click();
    const int second = templates->findText("Invoice B");
    templates->setCurrentIndex(second);
    w->rs()->setValue("InvNomer", "edited");
    w->cmdPrint_Click();
    EXPECT_EQ(printedKeys, QStringList({"51:0000123:0", "51:0000123:2"}));

    // Preview: the chosen template; nothing without a stored customer.
    w->cmdPreview_Click();
    EXPECT_EQ(printedKeys.last(), "51:0000123:2");
    auto none = loadStored("Invoice", "53");
    printedKeys.clear();
    none->cmdPreview_Click();
    EXPECT_TRUE(printedKeys.isEmpty());
}

// An unseen window loaded per document by the list panes' kind prints each in turn.
TEST_P(InvoiceOutputTest, StoredDocumentsPrintedInTurn)
{
    for (long key : {51L, 52L}) {
        OpenRequest r{OpenerKind::SalesDocumentOutput, key, false, {}};
        r.presets.insert(QString::fromLatin1(Preset::DocumentKind), "Invoice");
        r.presets.insert(QString::fromLatin1(Preset::Print), true);
        PrintStoredSalesDocument(r);
    }
    EXPECT_EQ(printedKeys, QStringList({"51:0000123:2", "52:A/B:1"}));
}

// E-mail: the page of the stored template written to a private file, the mail window addressed
// to the customer with subject and message; a missing customer leaves both empty; a receipt is
// refused; a page that was not written opens no mail window.
TEST_P(InvoiceOutputTest, Email)
{
    exportAnswer = "/tmp/private/mail.htm";
    auto w = loadStored("Invoice", "51");
    w->cmdEmail_Click();
    ASSERT_EQ(of(OpenerKind::HtmlExport).size(), 1);
    const OpenRequest page = of(OpenerKind::HtmlExport)[0];
    EXPECT_EQ(page.key, 2);
    EXPECT_EQ(page.preset(Preset::Keys).toList(), QVariantList{qlonglong(51)});
    EXPECT_EQ(page.preset(Preset::ExportPath).toString(), "");
    ASSERT_EQ(of(OpenerKind::MailWindow).size(), 1);
    const OpenRequest mail = of(OpenerKind::MailWindow)[0];
    EXPECT_EQ(mail.preset(Preset::MailTo).toString(), "z@acme.test");
    EXPECT_EQ(mail.preset(Preset::Subject).toString(), "Invoice # 0000123");
    EXPECT_EQ(mail.preset(Preset::MailText).toString(), "Invoice # 0000123 from Stocklane Ltd");
    EXPECT_EQ(mail.preset(Preset::Attachment).toString(), "/tmp/private/mail.htm");

    opened.clear();
    loadStored("Invoice", "54")->cmdEmail_Click();
    ASSERT_EQ(of(OpenerKind::MailWindow).size(), 1);
    EXPECT_EQ(of(OpenerKind::MailWindow)[0].preset(Preset::MailTo).toString(), "");
    EXPECT_EQ(of(OpenerKind::MailWindow)[0].preset(Preset::Subject).toString(), "Invoice # ");

    opened.clear();
    exportAnswer.clear();
    w->cmdEmail_Click();
    EXPECT_EQ(of(OpenerKind::HtmlExport).size(), 1);
    EXPECT_TRUE(of(OpenerKind::MailWindow).isEmpty());

    opened.clear();
    TestPresenter().clear();
    loadStored("SaleReceipt", "50")->cmdEmail_Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(prompts(), QStringList{"SaleReceipt cannot be sent by e-mail."});
}

// Save As Html proposes kind + number ("/" made "_"); Cancel writes nothing; a file chosen is
// the export's path.
TEST_P(InvoiceOutputTest, SaveAsHtml)
{
    QTemporaryDir dir;
    for (const auto& [key, proposed] : {std::pair{"51", "Invoice0000123"}, std::pair{"52", "InvoiceA_B"}}) {
        auto w = loadStored("Invoice", key);
        QString shown;
        WhenModalIs<QFileDialog>([&](QFileDialog* d) {
            shown = QFileInfo(d->selectedFiles().value(0)).completeBaseName();
            d->reject();
        });
        w->mnuSaveAsHtml_Click();
        EXPECT_EQ(shown, proposed);
        EXPECT_TRUE(of(OpenerKind::HtmlExport).isEmpty()) << "Cancel writes nothing";
    }
    auto w = loadStored("Invoice", "51");
    const QString target = dir.filePath("out.htm");
    WhenModalIs<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(target);
        QMetaObject::invokeMethod(d, "accept");
    });
    w->mnuSaveAsHtml_Click();
    ASSERT_EQ(of(OpenerKind::HtmlExport).size(), 1);
    EXPECT_EQ(of(OpenerKind::HtmlExport)[0].preset(Preset::ExportPath).toString(), target);
    TestPresenter().clear();
    loadStored("SaleReceipt", "50")->mnuSaveAsHtml_Click();
    EXPECT_EQ(prompts(), QStringList{"SaleReceipt cannot be saved as HTML."});
}

// Template: "<Add new>" opens nothing; after the designer the document is loaded again only when
// a recordset was closed meanwhile.
TEST_P(InvoiceOutputTest, TemplateReloadsOnlyAfterAClosedRecordset)
{
    auto w = loadStored("Invoice", "51");
    w->cmbTemplate()->setCurrentIndex(0);
    w->cmdTemplate_Click();
    EXPECT_TRUE(w->rs()->isOpen());

    w->cmbTemplate()->setCurrentIndex(w->cmbTemplate()->findText("Invoice B"));
    w->rs()->setValue("Notes", "edited");
    Recordset* before = w->rs();
    {
        ModalCloser closer;
        w->cmdTemplate_Click();
    }
    EXPECT_EQ(w->rs(), before);
    EXPECT_EQ(w->headerValue("Notes").toString(), "edited");

    {
        ModalCloser closer([&] { w->rs()->close(); });
        w->cmdTemplate_Click();
    }
    ASSERT_TRUE(w->rs() && w->rs()->isOpen());
    EXPECT_NE(w->headerValue("Notes").toString(), "edited");
    EXPECT_FALSE(w->isDirty());
}

STOCKLANE_BOTH_ENGINES(InvoiceOutputTest);
