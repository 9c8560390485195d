// The three print-options dialogs driven offscreen over a real "Stocklane.ini" in a temporary
// program folder: what each shows for its section (hidden and shown controls, defaults, title),
// OK storing hidden controls too, Cancel storing nothing but a chosen logo, the font buttons
// (cancel, colour, whole sizes, groups and their members, character sets), the refused first
// rate and the settings file that cannot be written; and the registry's opener.
#include "core/base/bgrcolor.h"
#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "core/ui/commondlg.h"
#include "core/ui/openers.h"
#include "fixedprint/ui/frmproperties.h"
#include "fixedprint/ui/frmproppay.h"
#include "fixedprint/ui/frmpropstatement.h"
#include "support/datafolder.h"
#include "support/filemodes.h"
#include "support/localescope.h"
#include "support/recordingpresenter.h"
#include "support/whenmodal.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Points the program folder at a temporary one, so the dialogs read and write a real settings file
// that belongs to this test alone. open() arms the action, shows the dialog and returns its
// result; write() and read() reach the file without going through the dialogs.
class PrintOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestPresenter().clear();
    }
    QString ini() const { return ProgramPath("Stocklane.ini"); }
    // The fatal check leaves only this helper; the test that called it carries on with the value
    // missing.
    void write(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteIniString(ini(), section, key, value));
    }
    // The default text tells a key that was never written from one stored with a blank value.
    QString read(const QString& section, const QString& key) { return ReadIniString(ini(), section, key, "<absent>"); }
    // Lets a test compare the whole file byte by byte, so any write shows, even to an unrelated
    // key. A file that cannot be opened counts as empty.
    QByteArray fileBytes() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens dialog for kind and runs action inside it; the action closes it.
    template <class Dialog>
    int open(Dialog& dialog, const QString& kind, std::function<void(Dialog&)> action)
    {
        // pbRegim names the settings section and has to be set before Show(), which loads the
        // controls from it.
        dialog.pbRegim = kind;
        // Show() blocks until the dialog closes, so the action must be armed first.
        WhenModalIs<Dialog>([action](Dialog* d) { action(*d); });
        return dialog.Show();
    }
    // Looks the button up by object name and gives null for an unknown one, which would crash at
    // the click.
    static QPushButton* button(QWidget& w, const QString& name) { return w.findChild<QPushButton*>(name); }
    static QStringList prompts() { return TestPresenter().prompts(); }
    // Answers the next font dialog: nothing (cancel), or a font, and a colour through its button.
    static void answerFont(std::optional<QFont> font, std::optional<QColor> colour = std::nullopt,
                           QFont* shown = nullptr)
    {
        // The arguments are captured by value because the answer runs after this function has
        // returned. What shown points to must still exist then.
        WhenModalIs<QFontDialog>([font, colour, shown](QFontDialog* fd) {
            // Read before anything is changed, so the caller sees the font the dialog was offered.
            if (shown)
                *shown = fd->currentFont();
            if (!font) {
                fd->reject();
                return;
            }
            fd->setCurrentFont(*font);
            if (colour) {
                // The colour dialog opens from inside the font dialog, so its answer is armed just
                // before the click that brings it up.
                WhenModalIs<QColorDialog>([colour](QColorDialog* cd) {
                    cd->setCurrentColor(*colour);
                    cd->accept();
                });
                fd->findChild<QPushButton*>("cmdFontColor")->click();
            }
            static_cast<QDialog*>(fd)->accept();
        });
    }

    // dir must stay declared before folder, which is built from its path; destruction runs the
    // other way, so the scope ends before the temporary folder is removed.
    QTemporaryDir dir;
    DataFolderScope folder{dir.path()};
};

// Falls back to the first installed family, or to an empty string if there is none.
QString family()
{
    // A face the offscreen font database has, so that the dialog keeps it.
    const QStringList families = QFontDatabase::families();
    return families.contains("DejaVu Sans") ? QString("DejaVu Sans") : families.value(0);
}

} // namespace

TEST_F(PrintOptionsDialogTest, TheDocumentDialogShowsAndStoresByKind)
{
    // These values belong to switches and tax fields that a receipt hides. They differ from plain
    // defaults, so the checks at the end notice if OK resets them.
    write("Receiver", "Check8", "1");
    write("Receiver", "Check13", "1");
    write("Receiver", "TaxRate2", "3.5");
    write("Receiver", "CalcTax2", "1");
    write("Receiver", "TaxShipping2", "1");
    write("Receiver", "Label24", "Second tax");
    const struct {
        const char* kind;
        std::vector<int> hiddenChecks;
        bool secondTax;
        bool show25, show26;
    } cases[] = {
        {"Receiver", {3, 4, 8, 13, 14}, false, true, true},
        {"POrder", {}, true, false, true},
        {"Invoice", {}, true, false, false},
        {"Receiver", {3, 4, 8, 13, 14}, false, true, true}, // the one instance, back to a receipt
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The same instance serves each round, so controls hidden for a receipt have to come back
        // for an order and be hidden again in the last round.
        frmProperties& d = frmProperties::Default();
        // Dialog is named explicitly because a lambda cannot be matched against std::function to
        // deduce it.
        const int shown = open<frmProperties>(d, c.kind, [&](frmProperties& w) {
            EXPECT_EQ(w.windowTitle(), QString(c.kind) + " Options");
            // isHidden() asks whether the control itself was hidden, so the result does not depend
            // on the state of its parents.
            for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14})
                EXPECT_EQ(w.chkFields(n)->isHidden(),
                          std::find(c.hiddenChecks.begin(), c.hiddenChecks.end(), n) != c.hiddenChecks.end())
                    << n;
            // The casts give the list one element type, which the loop over a braced list needs.
            for (QWidget* tax2 : {static_cast<QWidget*>(w.TaxRate(2)), static_cast<QWidget*>(w.CalcTax(2)),
                                  static_cast<QWidget*>(w.TaxShipping(2)), w.txtFields(23), w.txtFields(24)})
                EXPECT_EQ(tax2->isHidden(), !c.secondTax) << tax2->objectName().toStdString();
            EXPECT_EQ(w.txtFields(25)->isHidden(), !c.show25);
            EXPECT_EQ(w.txtFields(26)->isHidden(), !c.show26);
            EXPECT_TRUE(w.txtFields(37)->isHidden());
            EXPECT_EQ(w.fieldText(6), c.kind); // no Label6: the section
            // Each round ends with OK, so the Receiver section is saved twice and must come
            // through both times.
            button(w, "cmdOk")->click();
        });
        EXPECT_EQ(shown, QDialog::Accepted);
    }
    // The hidden second-tax controls and switches of the receipt are stored as loaded.
    EXPECT_EQ(read("Receiver", "Check8"), "1");
    EXPECT_EQ(read("Receiver", "Check13"), "1");
    // Check14 was never in the file; it appears as 0 because OK writes hidden switches along with
    // the visible ones.
    EXPECT_EQ(read("Receiver", "Check14"), "0");
    EXPECT_EQ(read("Receiver", "TaxRate2"), "3.5");
    EXPECT_EQ(read("Receiver", "CalcTax2"), "1");
    EXPECT_EQ(read("Receiver", "TaxShipping2"), "1");
    EXPECT_EQ(read("Receiver", "Label24"), "Second tax");
    EXPECT_EQ(read("Receiver", "Label6"), "Receiver");
    // An invoice label with nothing stored is saved as a single blank, so the key exists after OK.
    EXPECT_EQ(read("Invoice", "Label0"), " ");
    EXPECT_EQ(read("Invoice", "Font6Charset"), "0");
}

TEST_F(PrintOptionsDialogTest, CancelStoresNothingButTheChosenLogo)
{
    const QString logo = dir.filePath("our logo.png");
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    bool pictureShown = false;
    // One field and one switch are changed as well, to show that Cancel drops them while the logo,
    // stored as soon as it is chosen, remains.
    const int shown = open<frmPropStatement>(frmPropStatement::Default(), "Customer", [&](frmPropStatement& w) {
        w.setFieldText(0, "Since");
        w.chkFields(7)->setChecked(true);
        WhenModalIs<QFileDialog>([logo](QFileDialog* fd) {
            fd->selectFile(logo);
            static_cast<QDialog*>(fd)->accept();
        });
        button(w, "cmdLogo")->click();
        // The width of 30 is that of the file just made, so the picture shown is the chosen one at
        // its own size.
        pictureShown = !w.Picture1()->pixmap().isNull() && w.Picture1()->pixmap().width() == 30;
        button(w, "cmdCancel")->click();
    });
    EXPECT_EQ(shown, QDialog::Rejected);
    EXPECT_TRUE(pictureShown);
    // The path may be stored with the platform's separators, so it is converted before the
    // comparison.
    EXPECT_EQ(QDir::fromNativeSeparators(read("InventoryMain", "Logo")), logo);
    EXPECT_EQ(read("Customer", "Label0"), "<absent>");
    EXPECT_EQ(read("Customer", "Check7"), "<absent>");
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();

    // A file that is no picture: the message, the path already stored.
    const QString notPicture = dir.filePath("notes.gif");
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // A different dialog, yet it reads and writes the same logo entry, which the three kinds of
    // options share.
    open<frmPropPay>(frmPropPay::Default(), "Payment", [&](frmPropPay& w) {
        EXPECT_FALSE(w.Picture1()->pixmap().isNull()); // the stored logo loads at opening
        WhenModalIs<QFileDialog>([notPicture](QFileDialog* fd) {
            fd->selectFile(notPicture);
            static_cast<QDialog*>(fd)->accept();
        });
        button(w, "cmdLogo")->click();
        button(w, "cmdCancel")->click();
    });
    EXPECT_EQ(prompts(), QStringList{"Invalid picture"});
    EXPECT_EQ(TestPresenter().shown.value(0).title, "Error Message");
    // The path is stored before the picture is loaded, so the failed load does not bring the
    // earlier logo back.
    EXPECT_EQ(QDir::fromNativeSeparators(read("InventoryMain", "Logo")), notPicture);
}

TEST_F(PrintOptionsDialogTest, FontButtonsChangeTheirGroupOrNothingWhenCancelled)
{
    // A fractional size, so that rounding shows: the font dialog is offered 8, but a cancel must
    // leave 8.4 and not the rounded value.
    write("Invoice", "Font2Size", "8.4");
    // Colours are stored with red in the low byte, so 255 is pure red.
    write("Invoice", "Font2Color", "255");
    write("Invoice", "Font2Charset", "204");
    write("Invoice", "Font6Charset", "161");
    const QString face = family();
    QFont chosen(face);
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    QFont offered;
    open<frmProperties>(frmProperties::Default(), "Invoice", [&](frmProperties& w) {
        // Loaded: the sample and its members in the stored colour.
        EXPECT_EQ(w.txtFields(3)->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(w.txtFields(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(w.txtFields(3)->font().pointSizeF(), 8.4);

        // Cancelled: nothing changes.
        answerFont(std::nullopt, std::nullopt, &offered);
        // The cancelled pass comes first, while the group still holds the loaded values it is
        // compared with.
        button(w, "cmdFont2")->click();
        EXPECT_EQ(offered.pointSize(), 8); // whole points
        EXPECT_EQ(w.groupFont(2).size, 8.4);
        EXPECT_EQ(w.groupFont(2).color, 255);

        // Chosen with a colour: the sample, its members and the tax rates of group 4 alike.
        answerFont(chosen, QColor(0x12, 0x34, 0x56));
        button(w, "cmdFont2")->click();
        // No colour is passed here, so only the face and style of group 4 change.
        answerFont(chosen);
        button(w, "cmdFont4")->click();
        // The detail font leaves its character set as loaded.
        answerFont(chosen);
        button(w, "cmdFont6")->click();
        // Field 3 is the sample of group 2 and the others are its members; they have to change
        // together.
        for (int n : {3, 0, 1, 2, 4, 5, 9}) {
            EXPECT_EQ(w.txtFields(n)->font().family(), face) << n;
            EXPECT_EQ(w.txtFields(n)->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56)) << n;
        }
        EXPECT_TRUE(w.TaxRate(2)->font().strikeOut());
        EXPECT_FALSE(w.txtFields(30)->font().strikeOut()); // another group
        button(w, "cmdOk")->click();
    });
    EXPECT_EQ(read("Invoice", "Font2Name"), face);
    EXPECT_EQ(read("Invoice", "Font2Size"), "14");
    EXPECT_EQ(read("Invoice", "Font2Bold"), "True");
    EXPECT_EQ(read("Invoice", "Font2Strikethru"), "True");
    // 0x56 * 65536 + 0x34 * 256 + 0x12 = 5636096 + 13312 + 18 = 5649426.
    EXPECT_EQ(read("Invoice", "Font2Color"), "5649426"); // &H563412: red in the low byte
    EXPECT_EQ(read("Invoice", "Font2Charset"), "204");  // the dialog passes it through
    EXPECT_EQ(read("Invoice", "Font6Charset"), "161");
    EXPECT_EQ(read("Invoice", "Font4Strikethru"), "True");
    // Group 5 was not edited, but OK writes it too, with its loaded style.
    EXPECT_EQ(read("Invoice", "Font5Strikethru"), "False");
    // A strike-through comes back at the next opening.
    open<frmProperties>(frmProperties::Default(), "Invoice", [&](frmProperties& w) {
        EXPECT_TRUE(w.txtFields(3)->font().strikeOut());
        EXPECT_TRUE(w.groupFont(2).strikethru);
        button(w, "cmdCancel")->click();
    });

    // The statement's "&Payment Font" edits group 5, "Co&mments Font" group 4.
    open<frmPropStatement>(frmPropStatement::Default(), "Vendor", [&](frmPropStatement& w) {
        EXPECT_EQ(button(w, "cmdFont4")->text(), "&Payment Font");
        answerFont(chosen);
        button(w, "cmdFont4")->click();
        // The button's number and the group's differ in this dialog, so both groups are checked to
        // catch an edit that lands in group 4.
        EXPECT_TRUE(w.groupFont(5).strikethru);
        EXPECT_FALSE(w.groupFont(4).strikethru);
        EXPECT_EQ(w.txtFields(25)->font().family(), face);
        button(w, "cmdOk")->click();
    });
    EXPECT_EQ(read("Vendor", "Font5Strikethru"), "True");
    // Unlike the invoice options, the statement options write no character set for this group.
    EXPECT_EQ(read("Vendor", "Font5Charset"), "<absent>");
    // The shared dialog of the main window is left without the colour button.
    EXPECT_FALSE(MainCommonDialog().FontColorButton);
}

TEST_F(PrintOptionsDialogTest, StatementAndPaymentDialogsShowTheirDefaults)
{
    // Nothing is stored for this section yet, so the texts seen here are the defaults for a
    // vendor's statement.
    open<frmPropStatement>(frmPropStatement::Default(), "Vendor", [&](frmPropStatement& w) {
        EXPECT_EQ(w.windowTitle(), "Statement Options");
        EXPECT_EQ(w.fieldText(31), "Receive #");
        EXPECT_EQ(w.fieldText(34), "Applay Paid");
        EXPECT_EQ(w.fieldText(35), "Credit");
        EXPECT_EQ(w.fieldText(6), "Statement");
        EXPECT_EQ(w.fieldText(4), "Vendor");
        EXPECT_TRUE(w.txtFields(9)->isHidden());
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(w.txtFields(17)), nullptr);
        // A number the dialog has no control for gives null, which is different from a control
        // that exists but is hidden.
        EXPECT_EQ(w.chkFields(11), nullptr);
        EXPECT_EQ(w.txtFields(5), nullptr);
        EXPECT_EQ(w.chkFields(0)->palette().color(QPalette::WindowText), QColor(Qt::black));
        button(w, "cmdCancel")->click();
    });
    open<frmPropPay>(frmPropPay::Default(), "PaymentVen", [&](frmPropPay& w) {
        EXPECT_EQ(w.windowTitle(), "Properties");
        EXPECT_EQ(w.fieldText(6), "PaymentVen");
        EXPECT_EQ(w.fieldText(30), " ");
        EXPECT_EQ(w.chkFields(8), nullptr);
        EXPECT_EQ(w.chkFields(0)->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        // OK here rather than Cancel, so the next checks can tell which keys a payment section
        // gets: the switches, but no character set for group 1 and no tax rate.
        button(w, "cmdOk")->click();
    });
    EXPECT_EQ(read("PaymentVen", "Check7"), "0");
    EXPECT_EQ(read("PaymentVen", "Font1Charset"), "<absent>");
    EXPECT_EQ(read("PaymentVen", "TaxRate"), "<absent>");
}

TEST_F(PrintOptionsDialogTest, ARefusedFirstRateWritesNothingAndKeepsTheDialogOpen)
{
    // With German settings the comma is the decimal sign, so 7,5 is a valid rate.
    LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    // Makes sure the file exists with some content, so that an unchanged file is not just a
    // missing one.
    write("Order", "Label2", "Sold by");
    const QByteArray before = fileBytes();
    frmProperties& d = frmProperties::Default();
    // 7,5x begins with a valid number and must still be refused: the whole text has to be
    // readable, not just its start.
    for (const char* bad : {"abc", "", "7,5x"}) {
        SCOPED_TRACE(bad);
        TestPresenter().clear();
        open<frmProperties>(d, "Order", [&](frmProperties& w) {
            // A valid change next to the bad rate must not reach the file either, so the rate has
            // to be checked before the first write.
            w.setFieldText(2, "Changed");
            w.TaxRate(1)->setText(bad);
            button(w, "cmdOk")->click();
            EXPECT_TRUE(w.isVisible());
            // focusWidget() gives the control that would have the focus if the window were active,
            // so this also works offscreen.
            EXPECT_EQ(w.focusWidget(), w.TaxRate(1));
            // The refused OK left the dialog open; Show() would not return without this.
            button(w, "cmdCancel")->click();
        });
        EXPECT_EQ(prompts(), QStringList{QString("First tax rate: \"%1\" cannot be read as a number.").arg(bad)});
        EXPECT_EQ(fileBytes(), before);
    }
    open<frmProperties>(d, "Order", [&](frmProperties& w) {
        w.TaxRate(1)->setText("7,5");
        button(w, "cmdOk")->click();
    });
    // Typed with a comma but stored with a point, so the file reads the same under another locale.
    EXPECT_EQ(read("Order", "TaxRate"), "7.5");
    EXPECT_FLOAT_EQ(d.pbTaxRate, 7.5f);
}

TEST_F(PrintOptionsDialogTest, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    write("Customer", "Label0", "From");
    const QByteArray before = fileBytes();
    // The write permission is taken from the folder, not from the file: saving has to create a
    // file there, and that now fails.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        // Lives only for this block, so it has ended before the folder's permissions are put back.
        FileModesObeyed obeyed;
        open<frmPropStatement>(frmPropStatement::Default(), "Customer", [&](frmPropStatement& w) {
            EXPECT_EQ(w.fieldText(0), "From");
            w.setFieldText(0, "Since");
            button(w, "cmdOk")->click();
            EXPECT_TRUE(w.isVisible());
            button(w, "cmdCancel")->click();
        });
    }
    // Restored ahead of the fatal check below, which could otherwise leave a folder that cannot be
    // emptied and removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith("The print options could not be saved in")) << prompts()[0].toStdString();
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(PrintOptionsDialogTest, TheRegistryOpenerTakesTheSectionFromThePresets)
{
    // One function serves both kinds of request; the kind in the request decides which sections it
    // accepts.
    SetOpener(OpenerKind::StatementPrintOptions, &OpenPrintOptions);
    SetOpener(OpenerKind::PrintOptions, &OpenPrintOptions);
    OpenRequest request;
    request.kind = OpenerKind::StatementPrintOptions;
    request.presets.insert(Preset::DocumentKind, "Vendor");
    QString section;
    WhenModalIs<frmPropStatement>([&](frmPropStatement* w) {
        section = w->pbRegim;
        button(*w, "cmdOk")->click();
    });
    // saved is true because OK was pressed in the dialog that the section Vendor brought up.
    EXPECT_TRUE(OpenWindow(request).saved);
    EXPECT_EQ(section, "Vendor");
    EXPECT_EQ(read("Vendor", "Label31"), "Receive #");
    // A section of another family opens nothing.
    request.kind = OpenerKind::PrintOptions;
    // The section is still Vendor, now asked for under the document options. No answer is armed,
    // so the refusal has to come as a message and not as a dialog.
    EXPECT_FALSE(OpenWindow(request).saved);
    EXPECT_EQ(prompts(), QStringList{"There are no print options for \"Vendor\"."});
    // This fixture has no TearDown, so the test removes its openers from the shared registry
    // itself.
    SetOpener(OpenerKind::StatementPrintOptions, {});
    SetOpener(OpenerKind::PrintOptions, {});
}
