/*
 * Builds the options dialog for the document kinds on the shared PrintOptionsDialog: the
 * constructor places numbered captions and switches at fixed twip positions and ties them to font
 * groups 1 to 6. The base loads and saves whatever carries an index. The tax rates and tax
 * switches have none, so loadExtra and storeExtra carry them between the window and the form. One
 * instance serves every opening, so pbRegim must be set before Show, and applySectionRules sets
 * the visibility that depends on the kind each time.
 */
#include "frmproperties.h"

#include "core/base/values.h"
#include "core/ui/commondlg.h"
#include "core/ui/statusline.h"
#include "fixedprint/printoptionsform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>

frmProperties& frmProperties::Default()
{
    // Built on the first call, when the application object that widgets need already exists. The
    // QPointer turns null if the window is ever destroyed, and the next call then builds a new one
    // instead of returning a dangling reference.
    static QPointer<frmProperties> instance;
    if (!instance)
        instance = new frmProperties;
    return *instance;
}

frmProperties::frmProperties(QWidget* parent) : PrintOptionsDialog(PrintOptionFamily::Document, parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    // A font dialog of its own, handed out by fontDialog(), so character set and font choices made
    // here do not pass through the application's shared dialog. The logo command still uses the
    // shared one.
    dlgCommonDialog_ = new CommonDlg(this);
    dlgCommonDialog_->setObjectName(QStringLiteral("dlgCommonDialog"));

    // Header.
    QGroupBox* frame1 = addFrame(QStringLiteral("Frame1"), 90, 60, 9435, 1665);
    addField(6, frame1, 210, 210, 2820, 450);
    addFontButton(1, frame1, QStringLiteral("C&aption Font"), 3150, 240, 1245, 375);
    addLogo(frame1, 5010, 210, 1575, 975, frame1, 4980, 1230);
    addField(1, frame1, 7230, 180, 1665, 285);
    addField(3, frame1, 7230, 530, 1665, 285);
    addField(0, frame1, 180, 840, 2850, 315);
    addField(5, frame1, 3150, 810, 1530, 315);
    addField(2, frame1, 7230, 880, 1665, 285);
    addFontButton(2, frame1, QStringLiteral("&Header Font"), 3150, 1230, 1395, 375);
    addCheck(7, frame1, 5820, 1260, 1215, 285);
    addField(4, frame1, 7230, 1230, 1665, 285);
    addField(9, frame1, 180, 1260, 2805, 285);

    // Column headings.
    const int headings[][2] = {{30, 150}, {31, 1735}, {32, 3470}, {33, 4230}, {34, 5515}, {35, 6800}, {36, 8340}};
    const int headingWidths[] = {1530, 1680, 705, 1230, 1230, 1485, 1215};
    // Left edge plus width leaves a gap of 55 twips before the next heading: 150 + 1530 = 1680,
    // and field 31 starts at 1735. Changing one width means moving every heading to its right.
    for (int i = 0; i < 7; ++i)
        addField(headings[i][0], this, headings[i][1], 1800, headingWidths[i], 315);

    // Below the headings.
    addCheck(0, this, 300, 2220, 1290, 285);
    addCheck(10, this, 1800, 2196, 1548, 285, QStringLiteral("Use comment"))
        ->setToolTip(QStringLiteral("Program Uses for print  the Product Comments instead Product description "));
    addCheck(1, this, 3540, 2220, 1116, 285);
    addCheck(2, this, 7776, 2196, 1290, 285);
    addFontButton(3, this, QStringLiteral("Header D&etail Font"), 4932, 2160, 1935, 375);
    addCheck(5, this, 270, 2580, 2010, 285, QStringLiteral("No Column dividers"));
    addFontButton(6, this, QStringLiteral("&Detail Font"), 2496, 2544, 1605, 375);
    // Never seen, yet it is a full field: its caption is loaded and saved with the others, and it
    // is the only sample of font group 6. A new detail font therefore changes nothing visible in
    // the window.
    addField(37, this, 2304, 2556, 732, 315)->hide();
    addCheck(6, this, 7785, 2565, 1785, 285, QStringLiteral("No Row dividers"));

    // Comments.
    QGroupBox* frame4 = addFrame(QStringLiteral("Frame4"), 120, 2970, 3645, 1800);
    addField(20, frame4, 210, 240, 3225, 360, true);
    addFontButton(5, frame4, QStringLiteral("Co&mments Font"), 510, 840, 1725, 375);
    addField(25, frame4, 108, 1332, 1584, 315);
    addField(26, frame4, 1908, 1332, 1656, 315);

    // Totals.
    QGroupBox* frame3 = addFrame(QStringLiteral("Frame3"), 3825, 2925, 5670, 2700);
    addField(11, frame3, 210, 240, 1185, 315);
    addFontButton(4, frame3, QStringLiteral("&Footer Font"), 1530, 216, 1230, 375);
    // The arrays count from 0 while the object names and the public accessors count from 1:
    // calcTax_[0] is "CalcTax_1" and CalcTax(1).
    calcTax_[0] = addSwitch(QStringLiteral("CalcTax_1"), frame3, QStringLiteral("Calc Tax1"), 270, 585, 1290, 285);
    taxShipping_[0] =
        addSwitch(QStringLiteral("TaxShipping_1"), frame3, QStringLiteral("Tax1 Shipping"), 270, 855, 1560, 285);
    addField(15, frame3, 210, 1215, 1245, 285);
    taxRate_[0] = addBox(QStringLiteral("TaxRate_1"), frame3, 1620, 1215, 840, 285);
    addField(24, frame3, 210, 1512, 1245, 285);
    taxRate_[1] = addBox(QStringLiteral("TaxRate_2"), frame3, 1620, 1512, 840, 285);
    // A rate left that is no number in the user's locale is told at once (OK refuses it).
    for (int i = 0; i < 2; ++i)
        connect(taxRate_[size_t(i)], &QLineEdit::editingFinished, this, [this, i] {
            const QString text = taxRate_[size_t(i)]->text();
            if (TrimBlanks(text).isEmpty() || ParseTaxRateText(text)) {
                // Clears the line only while it still shows the message set here, so a text put
                // there by something else stays.
                if (!rateTold_.isEmpty() && statusLine()->Stext() == rateTold_)
                    statusLine()->setStext(QString());
                rateTold_.clear();
                return;
            }
            QApplication::beep();
            rateTold_ =
                UnreadableNumberMessage(i == 0 ? QStringLiteral("First tax rate") : QStringLiteral("Second tax rate"), text);
            statusLine()->setStext(rateTold_);
        });
    calcTax_[1] = addSwitch(QStringLiteral("CalcTax_2"), frame3, QStringLiteral("Calc Tax2"), 270, 1800, 1290, 285);
    taxShipping_[1] =
        addSwitch(QStringLiteral("TaxShipping_2"), frame3, QStringLiteral("Tax2 Shipping"), 270, 2040, 1605, 285);
    addField(19, frame3, 210, 2295, 1245, 285);
    addCheck(3, frame3, 1530, 2295, 1290, 285);
    // The right column: a caption field with its switch beside it.
    const int right[][3] = {{12, 210, -1}, {13, 550, -1}, {14, 890, 14}, {16, 1230, 13},
                            {23, 1570, 8},  {17, 1910, 9}, {18, 2250, 4}};
    const int checkTops[] = {0, 0, 900, 1237, 1574, 1911, 2250};
    // Each row is field, top and switch, with -1 for no switch. Row {14, 890, 14} puts field 14 at
    // 890 and switch 14 beside it at 900; the two leading zeros in checkTops belong to the rows
    // without a switch and are not used.
    for (int i = 0; i < 7; ++i) {
        addField(right[i][0], frame3, 2835, right[i][1], 1335, 315);
        if (right[i][2] >= 0)
            addCheck(right[i][2], frame3, 4275, checkTops[i], 1260, 285);
    }

    addOkCancel(510, 4905, 2130, 4920, 525);
    addStatusBar(30, 5670, 9555, 345);
    // Comes after all buttons and the status bar: setLook styles the buttons registered so far and
    // takes the window's size from the bar.
    setLook(0x808080, 0x00FFFF);

    setFontGroup(1, 6, {});
    setFontGroup(2, 3, {0, 1, 2, 4, 5, 9});
    setFontGroup(3, 30, {31, 32, 33, 34, 35, 36});
    // The tax rate boxes belong to this group too, but have no field number to list; extraMembers
    // adds them.
    setFontGroup(4, 11, {12, 13, 14, 15, 16, 17, 18, 19, 23, 24});
    setFontGroup(5, 20, {});
    setFontGroup(6, 37, {});
}

void frmProperties::Form_Load()
{
    // "Invoice" gives "Invoice Options". The title is rebuilt at each opening because the same
    // window serves several kinds.
    setWindowTitle(pbRegim + QStringLiteral(" Options"));
    PrintOptionsDialog::Form_Load();
}

CommonDlg& frmProperties::fontDialog() { return *dlgCommonDialog_; }

void frmProperties::applySectionRules()
{
    // The single instance serves every kind: each opening starts from the designed state.
    const bool receiver = pbRegim == QLatin1String("Receiver");
    // Both directions are set, not just hiding: after a "Receiver" opening, an "Invoice" opening
    // has to bring these switches back.
    for (int n : {3, 4, 8, 13, 14})
        chkFields(n)->setVisible(!receiver);
    // The casts give the braced list one element type, which the loop needs; line edits and check
    // boxes would not agree on one.
    for (QWidget* w : {static_cast<QWidget*>(calcTax_[1]), static_cast<QWidget*>(taxShipping_[1]),
                       static_cast<QWidget*>(taxRate_[1]), txtFields(23), txtFields(24)})
        w->setVisible(!receiver);
    txtFields(25)->setVisible(receiver);
    txtFields(26)->setVisible(receiver || pbRegim == QLatin1String("POrder"));
}

QList<QWidget*> frmProperties::extraMembers(int k) const
{
    // Called by applyGroup, so a new footer font also reaches the rate boxes.
    if (k == 4)
        return {taxRate_[0], taxRate_[1]};
    return {};
}

void frmProperties::loadExtra(const PrintOptionsForm& form)
{
    for (size_t i = 0; i < 2; ++i) {
        // The rate stays text in both directions. An unreadable entry thus reaches the save step
        // as typed, and can be refused and quoted back to the user.
        taxRate_[i]->setText(form.taxRate[i]);
        calcTax_[i]->setChecked(form.calcTax[i]);
        taxShipping_[i]->setChecked(form.taxShipping[i]);
    }
}

void frmProperties::storeExtra(PrintOptionsForm& form) const
{
    for (size_t i = 0; i < 2; ++i) {
        form.taxRate[i] = taxRate_[i]->text();
        form.calcTax[i] = calcTax_[i]->isChecked();
        form.taxShipping[i] = taxShipping_[i]->isChecked();
    }
}

// Counts from 0, as cmdOk_Click does, unlike TaxRate(), which counts from 1.
QWidget* frmProperties::rateBox(int i) const { return taxRate_[size_t(i)]; }
