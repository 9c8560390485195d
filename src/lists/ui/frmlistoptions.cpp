/*
 * Lets the user choose which columns of a list show and under which headings, and stores the
 * choice as one template text. Show() runs Form_Load(), which fills the boxes from the stored row,
 * then Form_Activate(), which names the rows, hides those the list does not offer and fills empty
 * headings. That order matters, since the headings left empty by the load take the names set by
 * the activation. OK gathers the boxes into a ChooserRows and saves it under pbRegim, so pbRegim
 * must be set before Show().
 */
#include "frmlistoptions.h"

#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/shareddb.h"
#include "core/ui/formtools.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

frmListOptions& frmListOptions::Default()
{
    static QPointer<frmListOptions> instance;
    if (!instance)
        instance = new frmListOptions;
    return *instance;
}

frmListOptions::frmListOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmListOptions");
    setWindowTitle("List Options");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont title("Arial");
    title.setPointSizeF(10.8);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setGeometry(TwipsToPixels(120), TwipsToPixels(60), TwipsToPixels(7000), TwipsToPixels(330));
    for (int i = 0; i < ChooserRowCount; ++i) {
        // Two halves of 13 rows: row 14 is in the right half at left 120 + 4200 = 4320 and top 420
        // + 1 * 365 = 785 twips.
        const int half = i < 13 ? 0 : 1;
        const int top = 420 + (i % 13) * 365;
        const int left = 120 + half * 4200;
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("lblName_%1").arg(i));
        name->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(1500), TwipsToPixels(315));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check1_%1").arg(i));
        check->setGeometry(TwipsToPixels(left + 1560), TwipsToPixels(top), TwipsToPixels(300), TwipsToPixels(315));
        auto* text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("Text1_%1").arg(i));
        text->setGeometry(TwipsToPixels(left + 1900), TwipsToPixels(top), TwipsToPixels(2100), TwipsToPixels(315));
        // Disabled to match the unticked box; from here on the toggled signal keeps the heading
        // editable only while its column is ticked.
        text->setEnabled(false);
        connect(check, &QCheckBox::toggled, text, &QLineEdit::setEnabled);
        names[size_t(i)] = name;
        Check1[size_t(i)] = check;
        Text1[size_t(i)] = text;
    }
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    OKButton->setGeometry(TwipsToPixels(2700), TwipsToPixels(5300), TwipsToPixels(1200), TwipsToPixels(375));
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(TwipsToPixels(4300), TwipsToPixels(5300), TwipsToPixels(1200), TwipsToPixels(375));
    // An exception must not leave a Qt slot, so a failed save is caught here. It is thrown before
    // pbNeedSave is set and before accept().
    connect(OKButton, &QPushButton::clicked, this, [this] {
        try {
            OKButton_Click();
        } catch (const AppError& e) {
            // The row stays as it was; the window stays open.
            ShowErrorBox(e.description());
        }
    });
    connect(CancelButton, &QPushButton::clicked, this, &frmListOptions::CancelButton_Click);
    resize(TwipsToPixels(8500), TwipsToPixels(5900));
}

// isHidden() reads the label's own hide flag, so it is right even while the window itself is not
// on screen. The label speaks for all three controls of its row, which Form_Activate() shows and
// hides together.
bool frmListOptions::rowHidden(int row) const { return names[size_t(row)]->isHidden(); }

void frmListOptions::Form_Load()
{
    // Cleared at each load, so a cancelled opening cannot report the previous opening's OK.
    pbNeedSave = false;
    for (int i = 0; i < ChooserRowCount; ++i) {
        Check1[size_t(i)]->setChecked(false);
        Text1[size_t(i)]->clear();
    }
    Label1->clear();
    Connection& db = SharedDb();
    const std::optional<ListTemplateRow> row = ReadListTemplateRow(db, pbRegim);
    // A new row has no headings yet; they stay empty here and Form_Activate() puts the column
    // names in.
    if (!row) {
        AddListTemplateRow(db, pbRegim);
        for (int i = 0; i <= 10; ++i)
            Check1[size_t(i)]->setChecked(true);
        return;
    }
    Label1->setText(row->templateName);
    ChooserRows rows;
    // Emptied first, so that a heading the stored text does not set counts as empty and later
    // takes the column's name.
    for (int i = 0; i < ChooserRowCount; ++i)
        rows.captions[size_t(i)] = QString();
    ReadChooserTemplate(row->templateScreen, rows);
    for (int i = 0; i < ChooserRowCount; ++i) {
        Check1[size_t(i)]->setChecked(rows.checked[size_t(i)]);
        Text1[size_t(i)]->setText(rows.captions[size_t(i)]);
    }
}

void frmListOptions::Form_Activate()
{
    // Without a layout for pbRegim the names, title and visibility stay as they were.
    const std::optional<ChooserLayout> layout = ChooserLayoutFor(pbRegim);
    for (int i = 0; i < ChooserRowCount; ++i) {
        const size_t r = size_t(i);
        if (layout) {
            names[r]->setText(layout->names[r]);
            const bool shown = layout->offered[r];
            for (QWidget* w : {static_cast<QWidget*>(names[r]), static_cast<QWidget*>(Check1[r]),
                               static_cast<QWidget*>(Text1[r])})
                w->setVisible(shown);
        }
        // Must follow the setText() of the name above, or the heading would take the name of the
        // list opened before.
        if (Text1[r]->text().isEmpty())
            Text1[r]->setText(names[r]->text());
    }
    // Replaces the title read from the stored row; OK then saves this text as the template name.
    if (layout)
        Label1->setText(layout->title);
}

void frmListOptions::Show()
{
    Form_Load();
    Form_Activate();
    // The first heading box, not the first check box.
    FocusFirstTypingControl(this);
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        CentreOnWindow(this, owner);
    exec();
}

void frmListOptions::OKButton_Click()
{
    ChooserRows rows;
    for (int i = 0; i < ChooserRowCount; ++i) {
        const size_t r = size_t(i);
        // A tick loaded for a column the list does not offer is dropped here, so it is not saved
        // again; its heading is still stored.
        if (rowHidden(i))
            Check1[r]->setChecked(false);
        rows.checked[r] = Check1[r]->isChecked();
        rows.captions[r] = Text1[r]->text();
    }
    SaveListTemplateRow(SharedDb(), pbRegim, {Label1->text(), ChooserTemplateText(rows)});
    pbNeedSave = true;
    accept();
}

void frmListOptions::CancelButton_Click() { reject(); }
