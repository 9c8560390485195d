/*
 * Shows the company row in a dialog and writes it back on Save. Load checks the right and calls
 * loadRow, which opens rs_ in batch mode and hands it to binder_; from then on the bound boxes
 * edit the row, while the password box is carried by hand. Edits reach markChanged, which enables
 * Save once loaded_ is set. cmdOK_Click commits and then refreshes the program's shared values,
 * and closeEvent runs Form_Unload, which drops whatever is still pending. OpenCompanyWindow wraps
 * these steps for a caller.
 */
#include "company.h"

#include "core/ui/formtools.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/base/version.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/shareddb.h"
#include "core/smtppassword.h"
#include "core/ui/rowbinder.h"
#include "core/ui/startup.h"
#include "core/ui/statusline.h"
#include "core/userrights.h"
#include "database/ui/commandsteps.h"
#include "masters/companyrecord.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int PasswordLength = 100;

int px(double twips) { return TwipsToPixels(twips); }

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a text box
    // would press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Company::Company(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Company"));
    setWindowTitle(QStringLiteral("Our Company"));
    setModal(true);
    binder_ = new RowBinder(this);
    buildControls();
}

Company::~Company()
{
    // A window whose Load failed is destroyed without a close event, so the recordset may still be
    // open; after a normal close this call does nothing.
    Form_Unload();
    // Closing the window moves the focus out of bound boxes after the recordset has gone.
    if (binder_)
        binder_->release();
}

void Company::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(px(10), px(10), px(10), 0);

    // The button bar.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("picButtons"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    cmdOK = button(bar, "cmdOK", QStringLiteral("&Save"));
    auto* cmdCancel = button(bar, "cmdCancel", QStringLiteral("&Cancel"));
    auto* cmdHelp = button(bar, "cmdHelp", QStringLiteral("?"));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    barLayout->addWidget(cmdOK);
    barLayout->addWidget(cmdCancel);
    barLayout->addWidget(cmdHelp);
    barLayout->addStretch();
    outer->addWidget(bar);

    // The fields.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    // The index only forms the object name, and an empty field leaves the box unbound.
    auto box = [this, frame](int index, const QString& field) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(QStringLiteral("txtFields1_%1").arg(index));
        if (!field.isEmpty())
            binder_->bind(e, field);
        ColourWhileFocused(e);
        return e;
    };
    auto label = [frame](const QString& caption) { return new QLabel(caption, frame); };
    txtCompanyName = box(1, QStringLiteral("CompanyName"));
    grid->addWidget(label(QStringLiteral("Company Name:")), 0, 0);
    grid->addWidget(txtCompanyName, 0, 1, 1, 3);

    grid->addWidget(label(QStringLiteral("Billing Address:")), 1, 0);
    grid->addWidget(label(QStringLiteral("Shipp Address:")), 1, 3);
    // Box indexes of the five lines in order: i = 0 puts txtFields1_8, bound to BillingAddress1,
    // in row 2 and i = 4 puts txtFields1_5 in row 6, so the phones can start at row 7.
    const int billing[] = {8, 9, 10, 11, 5};
    const int shipping[] = {13, 14, 15, 16, 6};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(box(billing[i], QStringLiteral("BillingAddress%1").arg(i + 1)), 2 + i, 0, 1, 2);
        grid->addWidget(box(shipping[i], QStringLiteral("ShippAddress%1").arg(i + 1)), 2 + i, 3, 1, 2);
    }
    auto* cmdCopy = button(frame, "cmdCopy", QStringLiteral("=>"));
    grid->addWidget(cmdCopy, 3, 2);

    grid->addWidget(label(QStringLiteral("Phone1:")), 7, 0);
    grid->addWidget(box(12, QStringLiteral("Phone1")), 7, 1);
    grid->addWidget(label(QStringLiteral("Phone2:")), 7, 3);
    grid->addWidget(box(17, QStringLiteral("Phone2")), 7, 4);
    grid->addWidget(label(QStringLiteral("Company Email:")), 8, 0);
    grid->addWidget(box(18, QStringLiteral("Email")), 8, 1, 1, 4);
    grid->addWidget(label(QStringLiteral("Outgoing Mail Server(SMTP)")), 9, 0);
    grid->addWidget(box(4, QStringLiteral("SMTP")), 9, 1, 1, 4);

    chkAuthentication = new QCheckBox(QStringLiteral("Use authentication"), frame);
    chkAuthentication->setObjectName(QStringLiteral("chkFields_1"));
    // The column names do not tell what they hold here: the tick lives in DefaultEmail, the user
    // name in PaymentTerm, the protected password in Type and the two decimals in BarCode and
    // DataProvider.
    binder_->bind(chkAuthentication, QStringLiteral("DefaultEmail"));
    grid->addWidget(chkAuthentication, 10, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("User name")), 11, 0);
    txtUser = box(0, QStringLiteral("PaymentTerm"));
    grid->addWidget(txtUser, 11, 1);
    grid->addWidget(label(QStringLiteral("Password:")), 11, 3);
    // Not bound: the column holds the protected form, the box the password.
    txtPassword = box(2, QString());
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    txtPassword->setMaxLength(PasswordLength);
    grid->addWidget(txtPassword, 11, 4);

    grid->addWidget(label(QStringLiteral("Digit after decimal point:")), 12, 0, 1, 2);
    cmbDecimalPrice = new QComboBox(frame);
    cmbDecimalPrice->setObjectName(QStringLiteral("cmbDecimalPrice"));
    cmbDecimalExt = new QComboBox(frame);
    cmbDecimalExt->setObjectName(QStringLiteral("cmbDecimalExt"));
    // Entries 0 to 9 in order, so an entry's index equals its number of digits.
    for (QComboBox* c : {cmbDecimalPrice, cmbDecimalExt})
        for (int d = 0; d <= 9; ++d)
            c->addItem(QString::number(d));
    grid->addWidget(label(QStringLiteral("Product Price:")), 13, 0);
    grid->addWidget(cmbDecimalPrice, 13, 1);
    grid->addWidget(label(QStringLiteral("Extention:")), 13, 3);
    grid->addWidget(cmbDecimalExt, 13, 4);

    // Never shown: the tax switches and the default mail account.
    auto* taxInv = new QCheckBox(QStringLiteral("Calculate Tax on Innvoice"), frame);
    taxInv->setObjectName(QStringLiteral("chkFields_0"));
    auto* taxPO = new QCheckBox(QStringLiteral("Calculate Tax on POrders"), frame);
    taxPO->setObjectName(QStringLiteral("chkFields_2"));
    binder_->bind(taxInv, QStringLiteral("TaxInv"));
    binder_->bind(taxPO, QStringLiteral("TaxPO"));
    taxInv->hide();
    taxPO->hide();
    auto* cmdDefault = button(frame, "cmdDefault", QStringLiteral("&Default"));
    cmdDefault->hide();

    grid->addWidget(label(QStringLiteral("Comments:")), 14, 0);
    auto* comments = new QPlainTextEdit(frame);
    comments->setObjectName(QStringLiteral("txtFields1_3"));
    comments->setTabChangesFocus(true);
    comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    binder_->bind(comments, QStringLiteral("Comments"));
    ColourWhileFocused(comments);
    grid->addWidget(comments, 15, 0, 1, 5);
    outer->addWidget(frame, 1);

    statusLine1_ = new StatusLine(this);
    statusLine1_->setObjectName(QStringLiteral("StatusLine1"));
    binder_->setStatusLine(statusLine1_);
    statusLine1_->setFixedHeight(px(300));
    outer->addWidget(statusLine1_);

    connect(binder_, &RowBinder::edited, this, [this] { markChanged(); });
    binder_->bind(cmbDecimalPrice, QStringLiteral("BarCode"));
    binder_->bind(cmbDecimalExt, QStringLiteral("DataProvider"));
    // textEdited fires for typing only, so the setText in loadRow does not count as a new
    // password.
    connect(txtPassword, &QLineEdit::textEdited, this, [this] {
        passwordTyped_ = true;
        markChanged();
    });
    // clicked, unlike toggled, is not emitted when code sets the tick, so loadRow calls
    // authenticationRule itself.
    connect(chkAuthentication, &QCheckBox::clicked, this, &Company::chkAuthentication_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Company::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Company::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Company::cmdHelp_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &Company::cmdCopy_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &Company::cmdDefault_Click);
}

void Company::reportFailure(const QString& text, bool databaseErrors) { ReportFailure(text, databaseErrors); }

bool Company::Load()
{
    // Muting markChanged while the row loads keeps the filling of the boxes from counting as an
    // edit. Clearing unloaded_ lets Form_Unload work again if the same window is loaded a second
    // time.
    loaded_ = false;
    unloaded_ = false;
    if (!CheckRight(QStringLiteral("Company")))
        return false;
    try {
        loadRow();
    } catch (const AppError& e) {
        reportFailure(e.description(), false);
        return false;
    }
    loaded_ = true;
    // The name box, not the first button: a space typed into the name would press it.
    FocusFirstTypingControl(this);
    return true;
}

// Opens the row, completes it, then fills the boxes; a database failure leaves as an AppError,
// which Load shows.
void Company::loadRow()
{
    Connection& db = SharedDb();
    rs_ = std::make_unique<Recordset>();
    // Batch mode holds each setValue in the recordset until updateBatch, and cancelBatch can drop
    // it, which is what makes Cancel work.
    if (!rs_->open(QString::fromLatin1(CompanyRowQuery), db, CursorType::Keyset, LockType::BatchOptimistic))
        ThrowFirstError(&db, QStringLiteral("The company record could not be read."));
    const MailAccount account = DefaultMailAccount();
    if (rs_->eof()) {
        // Written by Save only.
        AddCompanyRow(*rs_, account);
    } else {
        // Runs before the boxes are filled, so they show the completed row and the shared address
        // and server match it.
        FillCompanyDefaults(*rs_, ProgramVersionStamp(), account);
        CompanyEmail = NzText(rs_->value(QStringLiteral("Email"))).toString();
        SmtpServer = NzText(rs_->value(QStringLiteral("SMTP"))).toString();
        // The defaults are kept even when the window is cancelled.
        if (!rs_->updateBatch())
            ThrowFirstError(&db, QStringLiteral("The company record could not be saved."));
    }
    ShowCaption(AppTitle + QStringLiteral(": ") + NzText(rs_->value(QStringLiteral("CompanyName"))).toString());
    binder_->setRecordset(rs_.get());
    binder_->load();
    txtPassword->setText(RecoverSmtpPassword(NzText(rs_->value(QStringLiteral("Type"))).toString()));
    passwordTyped_ = false;
    authenticationRule();
    statusLine1_->setStext(QStringLiteral("Edit information about company "));
    pbNeedSave = false;
    cmdOK->setEnabled(false);
    ApplyMainFont(this);
}

void Company::markChanged()
{
    if (!loaded_)
        return;
    pbNeedSave = true;
    cmdOK->setEnabled(true);
}

// Greys the login boxes without emptying them, so their texts survive the tick being taken off and
// put back.
void Company::authenticationRule()
{
    const bool on = chkAuthentication->isChecked();
    txtUser->setEnabled(on);
    txtPassword->setEnabled(on);
}

void Company::chkAuthentication_Click()
{
    authenticationRule();
    markChanged();
}

void Company::cmdCopy_Click()
{
    // Works on the bound fields, not the widgets: i = 1 takes BillingAddress1 to ShippAddress1.
    // The fifth line of each address is left out.
    for (int i = 1; i <= 4; ++i) {
        // Line by line: one that cannot be copied is skipped.
        try {
            binder_->setValue(QStringLiteral("ShippAddress%1").arg(i), binder_->value(QStringLiteral("BillingAddress%1").arg(i)));
        } catch (const AppError&) {
        }
    }
    markChanged();
}

void Company::cmdDefault_Click()
{
    const MailAccount account = DefaultMailAccount();
    binder_->setValue(QStringLiteral("SMTP"), account.server);
    binder_->setValue(QStringLiteral("Email"), account.email);
    markChanged();
}

// Commits the row, then updates the shared values, then closes. Each failure path sets pbNeedSave
// to false, so the caller is not told of a save, and returns with the window still open.
void Company::cmdOK_Click()
{
    Connection* db = DbConnection.get();
    if (!db || !rs_ || !rs_->isOpen()) {
        pbNeedSave = false;
        reportFailure(QStringLiteral("Operation is not allowed when the object is closed."), false);
        return;
    }
    WaitPointer busy;
    try {
        const QString stored = NzText(rs_->value(QStringLiteral("Type"))).toString();
        // No value means Type is left alone. passwordTyped_ is needed because an empty box is
        // ambiguous: the user may have cleared it, or the stored password could not be recovered.
        if (const auto type = SmtpPasswordToStore(stored, txtPassword->text(), passwordTyped_))
            rs_->setValue(QStringLiteral("Type"), *type);
        const QString name = txtCompanyName->text();
        if (!SaveCompanyRecord(*db, *rs_, name)) {
            pbNeedSave = false;
            // The wait pointer goes before the message box, which waits for the user.
            busy.restore();
            reportFailure(QStringLiteral("The company record could not be saved."), true);
            return;
        }
    } catch (const AppError& e) {
        pbNeedSave = false;
        busy.restore();
        reportFailure(e.description(), false);
        return;
    }
    // Committed: now the program's copies of the record follow.
    passwordTyped_ = false;
    ShowCaption(QStringLiteral("Inventory System of : ") + txtCompanyName->text());
    // Read back from the row while it is open; close() below ends in Form_Unload, which closes the
    // recordset.
    OurCompanyName = NzText(rs_->value(QStringLiteral("CompanyName"))).toString();
    CompanyEmail = NzText(rs_->value(QStringLiteral("Email"))).toString();
    SmtpServer = NzText(rs_->value(QStringLiteral("SMTP"))).toString();
    UseSmtpAuth = ToLong(rs_->value(QStringLiteral("DefaultEmail"))) != 0;
    cmdOK->setEnabled(false);
    // Must be set before close(), since closeEvent turns it into the dialog result.
    pbNeedSave = true;
    busy.restore();
    close();
}

void Company::cmdCancel_Click() { close(); }

// Esc in a QDialog calls reject(), so it takes the same closing path as the Cancel button.
void Company::reject() { cmdCancel_Click(); }

// Does not call the base handler, which would call reject() and so ask for another close. done()
// ends exec() with the result.
void Company::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    QDialog::done(pbNeedSave ? Accepted : Rejected);
}

// Reached from closeEvent and from the destructor; unloaded_ turns the second call into nothing.
// After a save nothing is pending for cancelBatch, otherwise it discards the edits.
void Company::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    loaded_ = false;
    if (rs_ && rs_->isOpen()) {
        rs_->cancelBatch();
        rs_->close();
    }
}

OpenResult OpenCompanyWindow(const OpenRequest&)
{
    Company w(OwnerWindow());
    // A failed Load has shown its reason already, so the caller gets an empty result.
    if (!w.Load())
        return {};
    w.exec();
    OpenResult r;
    r.saved = w.pbNeedSave;
    return r;
}
