/*
 * Builds a question box whose buttons record the user's choice in public fields before closing it.
 * The constructor sets up everything: the labels, the buttons, the layout and one click handler
 * per button, which writes its field and then ends exec() through accept() or reject(). Yes and
 * both extra choices end in accept(), so the opener must tell them apart by the fields, not by the
 * result of exec().
 */
#include "dlgyesno.h"

#include "core/base/twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With auto-default on, a focused button would take over as the default; off, that role stays
    // with YesButton.
    b->setAutoDefault(false);
    return b;
}
} // namespace

dlgYesNo::dlgYesNo(QWidget* parent) : QDialog(parent)
{
    setObjectName("dlgYesNo");
    setWindowTitle("Yes or No");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    Msg = new QLabel(this);
    Msg->setObjectName("Msg");
    Msg->setWordWrap(true);
    Msg->setMinimumWidth(TwipsToPixels(4500));
    YesButton = button(this, "YesButton", "&Yes");
    YesButton->setDefault(true);
    NoButton = button(this, "NoButton", "&No");
    cmdOnlyAddNew = button(this, "cmdOnlyAddNew", "Add &new only");
    cmdUpdateAll = button(this, "cmdUpdateAll", "Update &all");
    cmdCancel = button(this, "cmdCancel", "&Cancel");
    // Hidden buttons take no room in the row, so the plain question shows just Yes and No.
    cmdOnlyAddNew->hide();
    cmdUpdateAll->hide();
    cmdCancel->hide();
    chkNotAsk = new QCheckBox("Add records without question", this);
    chkNotAsk->setObjectName("chkNotAsk");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {YesButton, NoButton, cmdOnlyAddNew, cmdUpdateAll, cmdCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* box = new QVBoxLayout(this);
    box->addWidget(Msg);
    box->addWidget(chkNotAsk);
    box->addLayout(buttons);
    // Ties the window to its layout's size, so it follows when the opener shows an extra button or
    // sets a longer question.
    box->setSizeConstraint(QLayout::SetFixedSize);

    answ = false;
    connect(YesButton, &QPushButton::clicked, this, [this] {
        answ = true;
        cNotAsk = chkNotAsk->isChecked() ? 1 : 0;
        accept();
    });
    connect(NoButton, &QPushButton::clicked, this, [this] {
        answ = false;
        reject();
    });
    connect(cmdOnlyAddNew, &QPushButton::clicked, this, [this] {
        // answ is not touched here, so this choice has to be read from pbOnlyAdd.
        pbOnlyAdd = true;
        accept();
    });
    connect(cmdUpdateAll, &QPushButton::clicked, this, [this] {
        pbUpdateAll = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        pbCancel = true;
        reject();
    });
}
