// The screen options window on both engines: a new template from the invoice's template combo
// laying the window out, Options, Save As and Import through the file dialogs, the box rule and
// the caption boxes, the label kinds, and the refusals (a row that is gone, an unreadable file, a
// caption the code page lacks).
#include "salesfixture.h"

#include "core/base/programfolder.h"
#include "core/base/twips.h"
#include "core/ui/openers.h"
#include "sales/ui/frmscreenoptions.h"
#include "support/localescope.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class ScreenOptionsWindowTest : public SalesWindowTest {
protected:
    void SetUp() override
    {
        SalesWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MainCharset = 0;
        // The fixture's templates took keys of their own; new rows get keys above them.
        if (engine() == Engine::PostgreSQL)
            exec("ALTER TABLE Template ALTER COLUMN PKey RESTART WITH 100");
        SetOpener(OpenerKind::ScreenOptions, &OpenScreenOptions);
    }
    void TearDown() override
    {
        SetOpener(OpenerKind::ScreenOptions, {});
        SalesWindowTest::TearDown();
    }

    // A window loaded and laid out without being shown.
    std::unique_ptr<frmScreenOptions> options(const QString& kind, long key, bool isNew)
    {
        auto o = std::make_unique<frmScreenOptions>();
        o->pbRegim = kind;
        o->pbKey = key;
        o->pbNew = isNew;
        EXPECT_TRUE(o->Form_Load());
        o->Form_Activate();
        return o;
    }
    // Answers the next file dialog with a path.
    static void chooseFile(const QString& path)
    {
        WhenModalIs<QFileDialog>([path](QFileDialog* fd) {
            fd->selectFile(path);
            static_cast<QDialog*>(fd)->accept();
        });
    }
    QString screenOf(long key)
    {
        return conn->scalar("select TemplateScreen from Template where PKey = ?", {qlonglong(key)}).toString();
    }

    QTemporaryDir dir;
    LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// "<Add new>" in an invoice's template combo: named, "Ship Date" hidden, "Quantity" renamed;
// the window lays itself out by the new template. Options shows it again and Save As writes it;
// Import reads the file into another new template with the same boxes.
TEST_P(ScreenOptionsWindowTest, NewTemplateFromTheComboThenOptionsSaveAsAndImport)
{
    auto w = load("Invoice");
    QComboBox* combo = w->cmbTemplate();
    bool wasNew = false;
    QString title, quantity;
    WhenModalIs<frmScreenOptions>([&](frmScreenOptions* o) {
        wasNew = o->pbNew && o->pbKey == -1;
        title = o->lblRegim->text();
        quantity = o->Check1[29]->text();
        EXPECT_EQ(o->Text3->text(), "") << "a copy of the kind's first template, without its name";
        EXPECT_TRUE(o->Check1[9]->isChecked());
        o->Text3->setText("Compact ");
        o->Check1[9]->click();
        o->Text1[29]->setText("Qty");
        o->OKButton->click();
    });
    combo->setCurrentIndex(0);
    w->cmbTemplate_Click();
    EXPECT_TRUE(wasNew);
    EXPECT_EQ(title, "Invoice");
    EXPECT_EQ(quantity, "Quantity");

    const long key = conn->scalar("select PKey from Template where TemplateName = 'Compact'").toLongLong();
    ASSERT_GT(key, 5);
    EXPECT_EQ(ToLong(w->rs()->value("TemplateKey")), key);
    EXPECT_EQ(combo->currentText(), "Compact");
    EXPECT_FALSE(shown(*w, "txtFields_33")) << "Ship Date hidden";
    EXPECT_FALSE(shown(*w, "lblLabels_56"));
    EXPECT_EQ(w->grdDataGrid()->columnCaption(5), "Qty");
    EXPECT_TRUE(screenOf(key).contains("scrHead,check,9,0,Ship Date\r\n"));
    EXPECT_TRUE(QFile::exists(ProgramPath("templ.txt")));

    // Options: the stored template; Save As to a file; Cancel keeps the row.
    const QString file = dir.filePath("compact.dts");
    WhenModalIs<frmScreenOptions>([&](frmScreenOptions* o) {
        EXPECT_FALSE(o->pbNew);
        EXPECT_EQ(o->pbKey, key);
        EXPECT_EQ(o->Text3->text(), "Compact");
        EXPECT_FALSE(o->Check1[9]->isChecked());
        EXPECT_FALSE(o->Text1[9]->isEnabled());
        EXPECT_EQ(o->Text1[29]->text(), "Qty");
        chooseFile(file);
        o->mnuSaveAs_Click();
        o->CancelButton->click();
    });
    w->cmdSettingPro_Click();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(w->isDirty());

    // Import into a new template: the same boxes and captions, stored under a new name.
    WhenModalIs<frmScreenOptions>([&](frmScreenOptions* o) {
        for (int i = 0; i < ScreenTemplateItemCount; ++i) // start from other boxes than the file's
            o->Check1[size_t(i)]->setChecked(false);
        chooseFile(file);
        o->mnuImport_Click();
        EXPECT_FALSE(o->Check1[9]->isChecked());
        EXPECT_TRUE(o->Check1[29]->isChecked());
        EXPECT_EQ(o->Text1[29]->text(), "Qty");
        o->Text3->setText("Imported");
        o->OKButton->click();
    });
    combo->setCurrentIndex(0);
    w->cmbTemplate_Click();
    const long imported = conn->scalar("select PKey from Template where TemplateName = 'Imported'").toLongLong();
    ASSERT_GT(imported, key);
    EXPECT_EQ(screenOf(imported), screenOf(key));
    EXPECT_EQ(combo->currentText(), "Imported");
    EXPECT_EQ(prompts().join('|'), "");
}

// Import into an opened template makes a new one, so Cancel leaves the stored row as it was; an
// unreadable file shows its error and changes no box; an opened template that is gone does not
// open.
TEST_P(ScreenOptionsWindowTest, ImportCancelAndRefusals)
{
    const QString file = dir.filePath("other.dts");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"scrHead,check,26,0,Article\"\r\n\"scrHead,check,27,1,Text\"\r\n");
    }
    const QString before = screenOf(1);
    auto o = options("Invoice", 1, false);
    EXPECT_EQ(o->Text3->text(), "Invoice A");
    chooseFile(file);
    o->mnuImport_Click();
    EXPECT_EQ(o->Text3->text(), "") << "a new template";
    EXPECT_TRUE(o->pbNew);
    EXPECT_FALSE(o->Check1[26]->isChecked());
    EXPECT_EQ(o->Text1[27]->text(), "Text");
    o->CancelButton_Click();
    EXPECT_FALSE(o->pbNeedSave);
    EXPECT_EQ(screenOf(1), before);
    EXPECT_EQ(count("select count(*) from Template"), 5);

    // A file that cannot be read (a pipe): its error, nothing changes.
    auto again = options("Invoice", 1, false);
    again->Check1[26]->setChecked(true);
    const QString pipe = dir.filePath("pipe.dts");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TestPresenter().clear();
    chooseFile(pipe);
    again->mnuImport_Click();
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().value(0).contains(pipe)) << prompts().join('|').toStdString();
    EXPECT_TRUE(again->Check1[26]->isChecked());
    EXPECT_EQ(again->Text3->text(), "Invoice A");
    EXPECT_FALSE(again->pbNew);

    // A template deleted meanwhile: its message, the window does not open.
    TestPresenter().clear();
    OpenRequest request;
    request.kind = OpenerKind::ScreenOptions;
    request.key = 99;
    request.isNew = false;
    request.presets = {{Preset::DocumentKind, "Invoice"}};
    const OpenResult result = OpenWindow(request);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(prompts().join('|'), MissingTemplateMessage);
}

// The box rule by clicks, a comma refused by the caption boxes, a caption the code page lacks
// refused by name with the window left open, and a label kind's name-only window.
TEST_P(ScreenOptionsWindowTest, BoxesCaptionsAndLabelKinds)
{
    auto o = options("Invoice", 1, false);
    o->Check1[17]->setChecked(false);
    o->Check1[33]->setChecked(false);
    o->Check1[17]->click();
    EXPECT_TRUE(o->Check1[17]->isChecked());
    EXPECT_TRUE(o->Text1[17]->isEnabled());
    o->Check1[33]->click();
    EXPECT_TRUE(o->Check1[33]->isChecked());
    EXPECT_FALSE(o->Check1[17]->isChecked());
    EXPECT_FALSE(o->Text1[17]->isEnabled());
    EXPECT_TRUE(o->Text1[33]->isEnabled());
    auto estimate = options("Estimate", 5, false);
    estimate->Check1[17]->setChecked(true);
    estimate->Check1[33]->setChecked(true);
    EXPECT_TRUE(estimate->Check1[17]->isChecked());

    o->Text1[29]->clear();
    QTest::keyClicks(o->Text1[29], "Q,ty");
    EXPECT_EQ(o->Text1[29]->text(), "Qty");

    o->Text1[29]->setText(QString::fromUtf8("あ"));
    o->OKButton_Click();
    EXPECT_FALSE(o->pbNeedSave);
    EXPECT_EQ(prompts().join('|'),
              QString::fromUtf8("The caption of item 29 (\"Quantity\") holds \"あ\", which code page 1252 lacks."));
    EXPECT_EQ(screenOf(1), DefaultScreenTemplateText("Invoice"));

    auto label = options("Product", -1, true);
    EXPECT_EQ(label->lblRegim->text(), "Product Label");
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        EXPECT_TRUE(label->Check1[size_t(i)]->isHidden()) << i;
        EXPECT_TRUE(label->Text1[size_t(i)]->isHidden()) << i;
    }
    EXPECT_EQ(label->OKButton->y(), TwipsToPixels(1500));
    EXPECT_FALSE(label->Text3->isHidden());
    label->Text3->setText("Shelf labels");
    label->OKButton_Click();
    EXPECT_TRUE(label->pbNeedSave);
    EXPECT_EQ(label->pbName, "Shelf labels");
    EXPECT_EQ(ParseScreenTemplate(screenOf(label->pbKey)).size(), 44);
}

STOCKLANE_BOTH_ENGINES(ScreenOptionsWindowTest);
