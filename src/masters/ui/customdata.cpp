/*
 * Shows a modal box of six caption and value pairs about one customer or vendor balance.
 * OpenBalanceBox builds the window on the stack, sets pbRegim and pbCustomerKey, and calls
 * Form_Load, which reads those two members and must therefore come after them. The request's
 * presets then overwrite single labels before exec() blocks until the box closes. Nothing is
 * edited, so the opener's result is empty in every case.
 */
#include "customdata.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/shareddb.h"
#include "core/ui/startup.h"
#include "masters/balancebox.h"
#include "core/ui/windowplacement.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The six rows: caption label, its design caption, value label.
const char* const Rows[][3] = {
    {"lblName", "Name:", "lName"},
    {"LblNomer", "Customer Number:", "lNomer"},
    {"lblBalance", "Account Balance:", "lBalance"},
    {"lblInvoice", "Last Invoice:", "lInvoice"},
    {"lblPayment", "Last Payment:", "lPayment"},
    {"lblPhone", "Phone :", "lPhone"},
};

} // namespace

CustomData::CustomData(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomData"));
    setWindowTitle(QStringLiteral("Customer Balance"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // The object names set here are the keys Label() searches by, so renaming one breaks Form_Load
    // and the presets that address it.
    for (const auto& r : Rows) {
        auto* caption = new QLabel(QString::fromLatin1(r[1]), this);
        caption->setObjectName(QLatin1String(r[0]));
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(r[2]));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    auto* cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    outer->addWidget(cmdClose, 0, Qt::AlignHCenter);
    connect(cmdClose, &QPushButton::clicked, this, &CustomData::cmdClose_Click);
}

// Returns null when no QLabel has the name; "cmdClose" gives null too, because that child is a
// button.
QLabel* CustomData::Label(const QString& name) const { return findChild<QLabel*>(name); }

// A failed load does not stop the window: after the message, the labels are filled from whatever
// view holds by then.
void CustomData::Form_Load()
{
    BalanceBoxView view;
    try {
        LoadBalanceBox(SharedDb(), pbRegim, pbCustomerKey, view);
    } catch (const AppError& e) {
        // Override cursors stack, so one restore could leave a wait cursor over the message box.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (DbConnection && !DbConnection->errors().isEmpty())
            ShowDbErrors();
        else
            ShowErrorBox(e.description());
    }
    setWindowTitle(view.caption);
    // Same order as Rows, since both are read by one index: i = 1 puts numberCaption into LblNomer
    // and number into lNomer.
    const QString texts[][2] = {
        {view.nameCaption, view.name},       {view.numberCaption, view.number}, {view.balanceCaption, view.balance},
        {view.invoiceCaption, view.invoice}, {view.paymentCaption, view.payment}, {view.phoneCaption, view.phone},
    };
    for (int i = 0; i < 6; ++i) {
        Label(QLatin1String(Rows[i][0]))->setText(texts[i][0]);
        Label(QLatin1String(Rows[i][2]))->setText(texts[i][1]);
    }
    ApplyMainFont(this);
}

void CustomData::cmdClose_Click() { accept(); }

OpenResult OpenBalanceBox(const OpenRequest& request)
{
    // Without a positive key there is no record to load, so no window appears.
    if (request.key <= 0)
        return {};
    CustomData w(OwnerWindow());
    w.pbRegim = request.preset(Preset::DocumentKind).toString();
    w.pbCustomerKey = request.key;
    w.Form_Load();
    // The opener's own texts, written after the load, win.
    for (auto it = request.presets.cbegin(); it != request.presets.cend(); ++it)
        if (QLabel* l = w.Label(it.key()))
            l->setText(it.value().toString());
    w.exec();
    return {};
}
