/*
 * Builds the barcode dialog in code and carries its values between a BarcodeDialogValues and the
 * controls. A caller takes Default(), calls fill(), then run(), and after a true result reads
 * values(). OK checks that the four sizes can be read as numbers, but values() hands them on as
 * typed text. pbChange is the one result of a run: it starts false, OK sets it and reject() clears
 * it.
 */
#include "frmbarcode.h"

#include "core/base/presenter.h"
#include "core/base/values.h"
#include "core/ui/windowplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

frmBarCode& frmBarCode::Default()
{
    // The dialog has no parent, so no window deletes it along with itself; should it be deleted
    // all the same, the QPointer goes null and the next call makes a new one.
    static QPointer<frmBarCode> instance;
    if (!instance)
        instance = new frmBarCode;
    return *instance;
}

frmBarCode::frmBarCode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBarCode"));
    setWindowTitle(QStringLiteral("Bar Code Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* code = new QGridLayout;
    const auto radio = [this](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, this);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    optCodeText[0] = radio("optCodeText_0", QStringLiteral("Code Constant"));
    optCodeText[1] = radio("optCodeText_1", QStringLiteral("Code from data field"));
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbField->setEditable(true);
    // Typed text never becomes a line of the list, so the line numbers stay those of the
    // fieldLines given to fill().
    cmbField->setInsertPolicy(QComboBox::NoInsert);
    chkWCode = new QCheckBox(QStringLiteral("Not show text  Code"), this);
    chkWCode->setObjectName(QStringLiteral("chkWCode"));
    code->addWidget(optCodeText[0], 0, 0);
    code->addWidget(txtCode, 0, 1);
    code->addWidget(optCodeText[1], 1, 0);
    code->addWidget(cmbField, 1, 1);
    code->addWidget(chkWCode, 2, 0, 1, 2);

    auto* sizes = new QGridLayout;
    const auto box = [&](const char* name, const char* caption, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        sizes->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        sizes->addWidget(e, row, 1);
        sizes->addWidget(new QLabel(QStringLiteral("mm"), this), row, 2);
        return e;
    };
    txtHeight = box("txtHeight", "Height", 0);
    txtWidth = box("txtWidth", "Width", 1);
    txtTop = box("txtTop", "Top", 2);
    txtLeft = box("txtLeft", "Left", 3);

    fraType = new QGroupBox(QStringLiteral("Bar Code Type"), this);
    fraType->setObjectName(QStringLiteral("fraType"));
    auto* types = new QVBoxLayout(fraType);
    // Radio buttons exclude each other among those with the same parent. These twelve belong to
    // fraType, the orientation pair to fraOrientation and the code source pair to the dialog, so
    // the three choices are independent.
    for (int i = 0; i < 12; ++i) {
        auto* r = new QRadioButton(QLatin1String(BarcodeTypes[size_t(i)].caption), fraType);
        r->setObjectName(QStringLiteral("optBarCode_%1").arg(i));
        types->addWidget(r);
        optBarCode[size_t(i)] = r;
    }
    // The orientation is shown to no one: the element keeps the one it has.
    fraOrientation = new QGroupBox(QStringLiteral("Orientation"), this);
    fraOrientation->setObjectName(QStringLiteral("fraOrientation"));
    auto* orientation = new QVBoxLayout(fraOrientation);
    Option1[0] = new QRadioButton(QStringLiteral("Vertical bars"), fraOrientation);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1] = new QRadioButton(QStringLiteral("Horisontal bars"), fraOrientation);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    orientation->addWidget(Option1[0]);
    orientation->addWidget(Option1[1]);
    // Hidden, yet filled and read like the rest: this is how the orientation passes from fill() to
    // values() unchanged.
    fraOrientation->hide();

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* left = new QVBoxLayout;
    left->addLayout(code);
    left->addLayout(sizes);
    left->addWidget(fraOrientation);
    left->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    left->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addWidget(fraType);
    // The dialog always has the size its layout asks for and cannot be resized by hand.
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // A size that holds no number of millimetres in the person's form is told, not left out.
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {txtHeight, "Height"}, {txtWidth, "Width"}, {txtTop, "Top"}, {txtLeft, "Left"}};
        // The boxes are checked in the order listed, and the first unreadable one keeps the dialog
        // open with its text selected for retyping. An empty box passes.
        for (const auto& [box, caption] : boxes)
            if (!box->text().trimmed().isEmpty() && !ParseNumber(box->text())) {
                MsgBox(UnreadableNumberMessage(QLatin1String(caption), box->text()), Vb::OKOnly | Vb::Exclamation,
                       windowTitle());
                box->setFocus();
                box->selectAll();
                return;
            }
        pbChange = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmBarCode::reject);
    // Choosing a field of the list means the code comes from it.
    connect(cmbField, &QComboBox::activated, this, [this](int line) {
        if (line > 0 && !cmbField->itemText(line).trimmed().isEmpty())
            optCodeText[1]->setChecked(true);
    });
}

// Cancel, Esc and the window's close button all arrive here, so each of them leaves pbChange
// false.
void frmBarCode::reject()
{
    pbChange = false;
    QDialog::reject();
}

void frmBarCode::fill(const QStringList& fieldLines, const BarcodeDialogValues& v)
{
    cmbField->clear();
    cmbField->addItems(fieldLines);
    cmbField->setCurrentIndex(v.fieldLine >= 0 && v.fieldLine < fieldLines.size() ? v.fieldLine : 0);
    if (v.fieldLine < 0)
        cmbField->setEditText(v.fieldText);
    txtCode->setText(v.code);
    chkWCode->setChecked(v.hideText);
    // Checking one button of a pair unchecks the other, so only the wanted one needs setting.
    optCodeText[v.fromField ? 1 : 0]->setChecked(true);
    Option1[v.horizontal ? 1 : 0]->setChecked(true);
    // A type out of range goes to the nearest button: 14 checks the last, 11, and -1 the first, 0.
    optBarCode[size_t(std::clamp(v.type, 0, 11))]->setChecked(true);
    txtHeight->setText(v.height);
    txtWidth->setText(v.width);
    txtTop->setText(v.top);
    txtLeft->setText(v.left);
}

BarcodeDialogValues frmBarCode::values() const
{
    BarcodeDialogValues v;
    v.fromField = optCodeText[1]->isChecked();
    v.code = txtCode->text();
    v.fieldText = cmbField->currentText();
    const int line = cmbField->currentIndex();
    // A text typed over the list is no line of it.
    v.fieldLine = line >= 0 && cmbField->itemText(line) == v.fieldText ? line : -1;
    v.hideText = chkWCode->isChecked();
    v.horizontal = Option1[1]->isChecked();
    // Type 6 stands when no button is checked.
    v.type = 6;
    for (int i = 0; i < 12; ++i)
        if (optBarCode[size_t(i)]->isChecked())
            v.type = i;
    v.height = txtHeight->text();
    v.width = txtWidth->text();
    v.top = txtTop->text();
    v.left = txtLeft->text();
    return v;
}

bool frmBarCode::run(QWidget* owner)
{
    // The instance is reused, so the true of an earlier OK must not last into this run.
    pbChange = false;
    // Sized before it is centred, since the centre is worked out from the dialog's size.
    adjustSize();
    if (owner)
        CentreOnWindow(this, owner);
    exec();
    return pbChange;
}
