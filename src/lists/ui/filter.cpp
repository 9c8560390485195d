/*
 * Lets the user tick and fill rows of criteria and turns them into a condition text, left in
 * pbFilter_String. One shared window serves many lists: pbCurrent_Form selects the layout and the
 * saved criteria, and queryColumns the columns, so both are set before Form_Load. Show() loads the
 * window and waits for the user, while RunUnseen() loads it and runs the OK handler at once. OK
 * checks the date and number boxes, saves the criteria, builds the text and sets pbFilterIni.
 * Statement mode uses the date range alone and saves nothing.
 */
#include "filter.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/dialect.h"
#include "core/ui/calendar.h"
#include "core/ui/combos.h"
#include "core/ui/fixedchoices.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <utility>

namespace {

// Rows of the window, top to bottom, in twips.
constexpr int LocationTop = 120;
constexpr int DateTop = 540;
constexpr int NumberTop = 960;
constexpr int NameTop = 1380;
constexpr int TotalTop = 1800;
constexpr int BalanceTop = 2220;
constexpr int GroupTop = 2640;
constexpr int StatusTop = 3060;
constexpr int ButtonTop = 3600;
// Rows start 420 twips apart, which leaves 105 between them: the date row ends at 540 + 315 = 855
// and the number row starts at 960. Only the buttons stand further off, 540 below the status row.
constexpr int RowHeight = 315;
constexpr int CheckLeft = 120;
constexpr int ComboLeft = 1980;
constexpr int ValueLeft = 2940;

const QColor WindowColour(192, 192, 255); // &H00FFC0C0
const QColor DisabledBoxColour(192, 192, 255);

void place(QWidget* w, int left, int top, int width, int height = RowHeight)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void setBoxColour(QWidget* w, bool enabled)
{
    QPalette p = w->palette();
    // Base is the background of entry fields. A disabled one takes the same colour as the window,
    // so it reads as closed.
    p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : DisabledBoxColour);
    w->setPalette(p);
}

} // namespace

Filter& Filter::Default()
{
    // QPointer turns null when the dialog is deleted, so the next call makes a new one instead of
    // returning a dangling reference. The new one starts without the earlier pbFilter_String and
    // pbFilterIni.
    static QPointer<Filter> instance;
    if (!instance)
        instance = new Filter;
    return *instance;
}

Filter::Filter(QWidget* parent) : QDialog(parent)
{
    setObjectName("Filter");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, WindowColour);
    setPalette(p);
    setAutoFillBackground(true);

    auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        // applyCheckRule goes through all the rows, so no box may be ticked until the constructor
        // has created every control.
        connect(c, &QCheckBox::toggled, this, [this] { applyCheckRule(); });
        return c;
    };
    // The operators are the clauses the filter knows how to build: nothing else can be typed.
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(-1);
        SetFixedChoices(c);
        return c;
    };
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        return b;
    };
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    const QStringList textOps = {"Like", "="};
    const QStringList numberOps = {">", "<", "=", "<>"};

    chkLocation = check("chkLocation", "Location:");
    cmbLocation = combo("cmbLocation", textOps);
    txtLocation = box("txtLocation");
    chkDate = check("chkDate", "Date  from:");
    txtDateFrom = box("txtDateFrom");
    cmdCalendarFrom = new QPushButton("...", this);
    cmdCalendarFrom->setObjectName("cmdCalendarFrom");
    lblTo = label("lblTo", "to:");
    txtDateTo = box("txtDateTo");
    cmdCalendarTo = new QPushButton("...", this);
    cmdCalendarTo->setObjectName("cmdCalendarTo");
    chkNumber = check("chkNumber", "Number: from");
    txtNumberFrom = box("txtNumberFrom");
    Label1 = label("Label1", "to:");
    txtNumber = box("txtNumber");
    chkName = check("chkName", "Company Name:");
    cmbName = combo("cmbName", textOps);
    txtName = box("txtName");
    chkTotal = check("chkTotal", "Total:");
    cmbTotal = combo("cmbTotal", numberOps);
    txtTotal = box("txtTotal");
    chkBalance = check("chkBalance", "Balance Due");
    cmbBalance = combo("cmbBalance", numberOps);
    txtBalance = box("txtBalance");
    chkGroup = check("chkGroup", "Group:");
    cmbGroup = combo("cmbGroup", textOps);
    txtGroup = box("txtGroup");
    chkStatus = check("chkStatus", "Status:");
    // Has no entries yet; Form_Load fills it through FillStatusCombo.
    cmbStatus = combo("cmbStatus", {});
    Label2 = label("Label2", "");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");

    connect(cmdOK, &QPushButton::clicked, this, &Filter::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Filter::cmdCancel_Click);
    connect(cmdCalendarFrom, &QPushButton::clicked, this, [this] {
        // Some layouts switch the calendar off for the first date box. The button stays in place
        // then, but a click on it does nothing.
        if (fromCalendar_)
            openCalendar(txtDateFrom);
    });
    connect(cmdCalendarTo, &QPushButton::clicked, this, [this] { openCalendar(txtDateTo); });
    for (QLineEdit* b : {txtDateFrom, txtDateTo, txtTotal, txtBalance})
        b->installEventFilter(this);

    resize(TwipsToPixels(5900), TwipsToPixels(4250));
    defaultLayout();
}

// Puts back the positions, captions and visibility that an earlier list or statement mode may have
// changed. The window is shared and applyLayout states only the differences from this arrangement,
// so Form_Load calls this first.
void Filter::defaultLayout()
{
    setWindowTitle("Filter");
    place(chkLocation, CheckLeft, LocationTop, 1800);
    place(cmbLocation, ComboLeft, LocationTop, 900);
    place(txtLocation, ValueLeft, LocationTop, 1500);
    place(chkDate, CheckLeft, DateTop, 1800);
    place(txtDateFrom, ComboLeft, DateTop, 1200);
    place(cmdCalendarFrom, 3200, DateTop, 330);
    place(lblTo, 3600, DateTop, 330);
    place(txtDateTo, 3950, DateTop, 1200);
    place(cmdCalendarTo, 5170, DateTop, 330);
    place(chkNumber, CheckLeft, NumberTop, 1800);
    place(txtNumberFrom, ComboLeft, NumberTop, 1500);
    place(Label1, 3540, NumberTop, 330);
    // Statement mode moves this label and renames it "Date from:", so both its place and its text
    // are restored.
    Label1->setText("to:");
    place(txtNumber, 3900, NumberTop, 1500);
    place(chkName, CheckLeft, NameTop, 1800);
    place(cmbName, ComboLeft, NameTop, 900);
    place(txtName, ValueLeft, NameTop, 2700);
    place(chkTotal, CheckLeft, TotalTop, 1800);
    place(cmbTotal, ComboLeft, TotalTop, 900);
    place(txtTotal, ValueLeft, TotalTop, 1500);
    place(chkBalance, CheckLeft, BalanceTop, 1800);
    place(cmbBalance, ComboLeft, BalanceTop, 900);
    place(txtBalance, ValueLeft, BalanceTop, 1500);
    place(chkGroup, CheckLeft, GroupTop, 1800);
    place(cmbGroup, ComboLeft, GroupTop, 900);
    place(txtGroup, ValueLeft, GroupTop, 2700);
    place(chkStatus, CheckLeft, StatusTop, 1800);
    place(cmbStatus, ComboLeft, StatusTop, 2000);
    place(Label2, CheckLeft, DateTop, 1800);
    place(cmdOK, ComboLeft, ButtonTop, 1100, 375);
    place(cmdCancel, 3300, ButtonTop, 1100, 375);

    chkLocation->setText("Location:");
    chkDate->setText("Date  from:");
    chkNumber->setText("Number: from");
    chkName->setText("Company Name:");
    chkTotal->setText("Total:");
    chkBalance->setText("Balance Due");
    chkGroup->setText("Group:");
    chkStatus->setText("Status:");
    const QList<QWidget*> shown = {chkDate, txtDateFrom, cmdCalendarFrom, lblTo, txtDateTo, cmdCalendarTo,
                                   chkNumber, txtNumberFrom, Label1, txtNumber, chkName, cmbName, txtName,
                                   chkTotal, cmbTotal, txtTotal, chkBalance, cmbBalance, txtBalance,
                                   chkGroup, cmbGroup, txtGroup};
    for (QWidget* w : shown)
        w->setVisible(true);
    // The location and status rows start hidden and appear only when a list's layout asks for
    // them.
    for (QWidget* w : {static_cast<QWidget*>(chkLocation), static_cast<QWidget*>(cmbLocation),
                       static_cast<QWidget*>(txtLocation), static_cast<QWidget*>(chkStatus),
                       static_cast<QWidget*>(cmbStatus), static_cast<QWidget*>(Label2)})
        w->setVisible(false);
    fromCalendar_ = true;
}

// Works on top of defaultLayout: rows are moved away from their default places but never moved
// back here, so calling it twice for different lists without the reset would mix their layouts.
void Filter::applyLayout(const FilterLayout& l)
{
    for (QWidget* w : {static_cast<QWidget*>(chkLocation), static_cast<QWidget*>(cmbLocation),
                       static_cast<QWidget*>(txtLocation)})
        w->setVisible(l.locationShown);
    chkLocation->setText(l.locationCaption);
    // Only the vertical position changes; move() with the old x keeps the three controls in their
    // columns.
    if (l.locationInDateRow)
        for (QWidget* w : {static_cast<QWidget*>(chkLocation), static_cast<QWidget*>(cmbLocation),
                           static_cast<QWidget*>(txtLocation)})
            w->move(w->x(), TwipsToPixels(DateTop));
    if (l.locationWide)
        txtLocation->setGeometry(txtName->x(), txtLocation->y(), TwipsToPixels(2700), txtLocation->height());
    chkDate->setVisible(l.dateShown);
    // A layout can show the date tick without its boxes. dateBoxesRead then treats the row as
    // unused, because txtDateFrom is hidden.
    for (QWidget* w : {static_cast<QWidget*>(txtDateFrom), static_cast<QWidget*>(cmdCalendarFrom),
                       static_cast<QWidget*>(lblTo), static_cast<QWidget*>(txtDateTo),
                       static_cast<QWidget*>(cmdCalendarTo)})
        w->setVisible(l.dateShown && l.dateBoxesShown);
    chkDate->setText(l.dateCaption);
    fromCalendar_ = l.fromCalendar;
    for (QWidget* w : {static_cast<QWidget*>(chkNumber), static_cast<QWidget*>(txtNumberFrom),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtNumber)})
        w->setVisible(l.numberShown);
    chkNumber->setText(l.numberCaption);
    for (QWidget* w : {static_cast<QWidget*>(chkName), static_cast<QWidget*>(cmbName), static_cast<QWidget*>(txtName)})
        w->setVisible(l.nameShown);
    chkName->setText(l.nameCaption);
    for (QWidget* w : {static_cast<QWidget*>(chkTotal), static_cast<QWidget*>(cmbTotal), static_cast<QWidget*>(txtTotal)})
        w->setVisible(l.totalShown);
    chkTotal->setText(l.totalCaption);
    for (QWidget* w :
         {static_cast<QWidget*>(chkBalance), static_cast<QWidget*>(cmbBalance), static_cast<QWidget*>(txtBalance)})
        w->setVisible(l.balanceShown);
    chkBalance->setText(l.balanceCaption);
    for (QWidget* w : {static_cast<QWidget*>(chkGroup), static_cast<QWidget*>(cmbGroup), static_cast<QWidget*>(txtGroup)})
        w->setVisible(l.groupShown);
    chkGroup->setText(l.groupCaption);
    chkStatus->setVisible(l.statusShown);
    cmbStatus->setVisible(l.statusShown);
}

// Opens the controls of ticked rows and closes the others. The state is worked out afresh for all
// rows from the ticks alone, so it can be called at any time and any number of times.
void Filter::applyCheckRule()
{
    const struct {
        QCheckBox* check;
        QList<QWidget*> controls;
    } rows[] = {
        {chkLocation, {cmbLocation, txtLocation}},
        {chkDate, {txtDateFrom, txtDateTo, cmdCalendarFrom, cmdCalendarTo}},
        {chkNumber, {txtNumberFrom, txtNumber}},
        {chkName, {cmbName, txtName}},
        {chkTotal, {cmbTotal, txtTotal}},
        {chkBalance, {cmbBalance, txtBalance}},
        {chkGroup, {cmbGroup, txtGroup}},
        {chkStatus, {cmbStatus}},
    };
    // The statement's date row has no check box: its boxes stay open.
    const bool statement = statementMode();
    for (const auto& r : rows) {
        const bool on = r.check->isChecked() || (statement && r.check == chkDate);
        for (QWidget* w : r.controls) {
            w->setEnabled(on);
            setBoxColour(w, on);
        }
    }
}

// Reads every row, ticked or not, so that text in an unticked row is saved too and is there again
// when the row is next ticked.
FilterCriteria Filter::criteria() const
{
    FilterCriteria c;
    c.chkLocation = chkLocation->isChecked();
    c.cmbLocation = cmbLocation->currentText();
    c.txtLocation = txtLocation->text();
    c.chkDate = chkDate->isChecked();
    c.txtDateFrom = ParseDateText(txtDateFrom->text());
    c.txtDateTo = ParseDateText(txtDateTo->text());
    c.chkNumber = chkNumber->isChecked();
    c.txtNumberFrom = txtNumberFrom->text();
    c.txtNumber = txtNumber->text();
    c.chkName = chkName->isChecked();
    c.cmbName = cmbName->currentText();
    c.txtName = txtName->text();
    c.chkTotal = chkTotal->isChecked();
    c.cmbTotal = cmbTotal->currentText();
    // FilterNumberToKeep here and FilterNumberToShow in setCriteria are the two directions of one
    // conversion; a change to one needs the matching change to the other.
    c.txtTotal = FilterNumberToKeep(txtTotal->text());
    c.chkBalance = chkBalance->isChecked();
    c.cmbBalance = cmbBalance->currentText();
    c.txtBalance = FilterNumberToKeep(txtBalance->text());
    c.chkGroup = chkGroup->isChecked();
    c.txtGroup = txtGroup->text();
    c.cmbGroup = cmbGroup->currentText();
    c.chkStatus = chkStatus->isChecked();
    // The status is saved as its position in the list, not as text, so reordering the entries
    // would give saved criteria another meaning.
    c.cmbStatus = cmbStatus->currentIndex();
    return c;
}

void Filter::setCriteria(const FilterCriteria& c)
{
    // An operator stored as typed by an older version ("like") chooses its entry.
    auto setCombo = [](QComboBox* combo, const QString& text) { combo->setCurrentIndex(FixedChoiceIndex(combo, text)); };
    chkLocation->setChecked(c.chkLocation);
    setCombo(cmbLocation, c.cmbLocation);
    txtLocation->setText(c.txtLocation);
    chkDate->setChecked(c.chkDate);
    txtDateFrom->setText(ShortDateText(c.txtDateFrom));
    txtDateTo->setText(ShortDateText(c.txtDateTo));
    chkNumber->setChecked(c.chkNumber);
    txtNumberFrom->setText(c.txtNumberFrom);
    txtNumber->setText(c.txtNumber);
    chkName->setChecked(c.chkName);
    setCombo(cmbName, c.cmbName);
    txtName->setText(c.txtName);
    chkTotal->setChecked(c.chkTotal);
    setCombo(cmbTotal, c.cmbTotal);
    txtTotal->setText(FilterNumberToShow(c.txtTotal));
    chkBalance->setChecked(c.chkBalance);
    setCombo(cmbBalance, c.cmbBalance);
    txtBalance->setText(FilterNumberToShow(c.txtBalance));
    chkGroup->setChecked(c.chkGroup);
    setCombo(cmbGroup, c.cmbGroup);
    txtGroup->setText(c.txtGroup);
    chkStatus->setChecked(c.chkStatus);
    // A saved position outside the present list chooses nothing: with four entries, 0 to 3 are
    // taken and 4 becomes -1.
    cmbStatus->setCurrentIndex(c.cmbStatus >= 0 && c.cmbStatus < cmbStatus->count() ? int(c.cmbStatus) : -1);
    // Called outright because toggled is not emitted when a box already had the wanted state, and
    // the rows would then keep their old look.
    applyCheckRule();
}

QString Filter::statusName() const
{
    return cmbStatus->currentIndex() >= 0 ? cmbStatus->currentText() : QString();
}

void Filter::Form_Load()
{
    try {
        defaultLayout();
        if (statementMode()) {
            setWindowTitle("Statement");
            // Hides everything first and then shows the few controls a statement needs, so list
            // rows left visible by defaultLayout cannot remain.
            for (QWidget* w : controls())
                w->setVisible(false);
            for (QWidget* w : {static_cast<QWidget*>(txtDateFrom), static_cast<QWidget*>(cmdCalendarFrom),
                               static_cast<QWidget*>(lblTo), static_cast<QWidget*>(txtDateTo),
                               static_cast<QWidget*>(cmdCalendarTo), static_cast<QWidget*>(Label1),
                               static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
                w->setVisible(true);
            // The plain label takes the place of the date check box, since the period of a
            // statement cannot be switched off.
            Label1->setGeometry(Label2->x(), chkDate->y(), chkDate->width(), Label1->height());
            Label1->setText("Date from:");
            const QDate today = QDate::currentDate();
            txtDateTo->setText(ShortDateText(today));
            // The period offered runs from the first of the current month to today: opened on 17
            // May, it reads 1 May to 17 May.
            txtDateFrom->setText(ShortDateText(QDate(today.year(), today.month(), 1)));
            // Opens the date boxes, which may still be closed from a list whose date row was not
            // ticked.
            applyCheckRule();
            return;
        }
        const FilterCriteria saved = ReadFilterCriteria(pbCurrent_Form);
        applyLayout(FilterLayoutFor(pbCurrent_Form, queryColumns));
        // Must come before setCriteria: with an empty combo the saved status would count as out of
        // range and be dropped.
        FillStatusCombo(cmbStatus);
        setCriteria(saved);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

void Filter::cmdOK_Click()
{
    try {
        // An unreadable box ends the handler before anything is saved or built, and the window
        // stays open for a correction.
        if (!dateBoxesRead() || !numberBoxesRead())
            return;
        if (statementMode()) {
            pbDateFrom = ParseDateText(txtDateFrom->text());
            pbDateTo = ParseDateText(txtDateTo->text());
            // The dialect is picked by the kind of database in use, as the fragment has to be
            // written in that database's SQL.
            pbFilter_String = StatementFragment(pbDateFrom, pbDateTo, Dialect::forKind(int(DbProviderKind)));
            done(QDialog::Accepted);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on every way out of the block. When something throws, the destructor
        // runs before the catch body, so the error box appears with the normal cursor.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        const FilterCriteria c = criteria();
        WriteFilterCriteria(pbCurrent_Form, c);
        // The status goes in as text beside the criteria, which hold only its position.
        pbFilter_String =
            FilterFragment(pbCurrent_Form, c, Dialect::forKind(int(DbProviderKind)), statusName(), queryColumns);
        done(QDialog::Accepted);
        // Set only after the criteria are saved and the text is built. A list that finds it set
        // keeps its clause instead of calling RunUnseen again, as CustomerListN does.
        pbFilterIni = true;
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

bool Filter::dateBoxesRead()
{
    // A box the row does not use is not read; an empty one leaves its end of the period open.
    const bool used = statementMode() || (chkDate->isChecked() && !txtDateFrom->isHidden());
    // isHidden() is used because RunUnseen gets here with the window closed: isVisible() would be
    // false for every box then, and the dates would go unchecked.
    if (!used)
        return true;
    for (const auto& [box, name] : {std::pair{txtDateFrom, "Date from"}, std::pair{txtDateTo, "Date to"}}) {
        // A blank box or a readable date passes; the first box that fails is reported and ends the
        // check.
        if (box->text().trimmed().isEmpty() || ParseDateText(box->text()).isValid())
            continue;
        MsgBox(UnreadableDateMessage(QString::fromLatin1(name), box->text()), Vb::OKOnly | Vb::Exclamation,
               windowTitle());
        box->setFocus();
        // With the text selected, the next key typed replaces it.
        box->selectAll();
        return false;
    }
    return true;
}

bool Filter::numberBoxesRead()
{
    // A ticked Total or Balance holding a text that is no number in the person's form is told,
    // not dropped.
    for (const auto& [tick, box] : {std::pair{chkTotal, txtTotal}, std::pair{chkBalance, txtBalance}}) {
        // Passes over a row that is not ticked, one the layout left out, a blank box and a
        // readable number. A ticked Total holding "abc" meets none of these and is reported under
        // the caption of its check box.
        if (!tick->isChecked() || tick->isHidden() || box->text().trimmed().isEmpty() || ParseNumber(box->text()))
            continue;
        MsgBox(UnreadableNumberMessage(tick->text(), box->text()), Vb::OKOnly | Vb::Exclamation, windowTitle());
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void Filter::cmdCancel_Click() { reject(); }

void Filter::Show()
{
    Form_Load();
    // Without an active window the dialog keeps its own position; the second test stops it from
    // being centred on itself.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        CentreOnWindow(this, owner);
    exec();
}

// Does what opening the window and pressing OK at once would do, so the criteria saved for the
// list become its condition text without the user seeing the dialog. The name and columns are set
// first because Form_Load and cmdOK_Click both work from them.
QString Filter::RunUnseen(const QString& listName, const QStringList& columns)
{
    pbCurrent_Form = listName;
    queryColumns = columns;
    Form_Load();
    cmdOK_Click();
    return pbFilter_String;
}

void Filter::openCalendar(QLineEdit* box)
{
    // The event filter also sees clicks on a disabled box, so a row that is not ticked is turned
    // away here.
    if (!box->isEnabled())
        return;
    Calendar cal(this);
    cal.setTekDate(box->text());
    const QPoint below = box->mapToGlobal(QPoint(0, box->height()));
    // Opens just under the box, shifted left by a third of the calendar's width: a box at x = 500
    // and a calendar 240 wide give 420.
    cal.move(below.x() - cal.width() / 3, below.y());
    cal.exec();
    // Without the flag the box keeps the text it had.
    if (cal.flag)
        box->setText(ShortDateText(cal.TekDate()));
}

bool Filter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if ((watched == txtDateFrom || watched == txtDateTo)
        && (t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick)) {
        // The second date box always opens its calendar; the first only where the layout allows
        // it, the same rule as for its button.
        if (watched == txtDateTo || fromCalendar_)
            openCalendar(static_cast<QLineEdit*>(watched));
        // The double-click is swallowed, so the box does not select a word, while the release goes
        // on to the box, which needs it to finish its own mouse handling.
        return t == QEvent::MouseButtonDblClick;
    }
    return QDialog::eventFilter(watched, event);
}

// In statement mode the text is emptied, so a period accepted earlier cannot pass for a new
// choice. For a list it stays as the last OK left it, and cancelling keeps the filter in force.
void Filter::reject()
{
    // Esc and closing the window count as Cancel.
    if (statementMode())
        pbFilter_String.clear();
    QDialog::reject();
}

// Form_Load hides exactly these for a statement, so a control added to the window has to be listed
// here too, or it would stay visible in that mode.
QList<QWidget*> Filter::controls() const
{
    return {chkLocation, cmbLocation, txtLocation, chkDate, txtDateFrom, cmdCalendarFrom, lblTo, txtDateTo,
            cmdCalendarTo, chkNumber, txtNumberFrom, Label1, txtNumber, chkName, cmbName, txtName,
            chkTotal, cmbTotal, txtTotal, chkBalance, cmbBalance, txtBalance, chkGroup, cmbGroup,
            txtGroup, chkStatus, cmbStatus, Label2, cmdOK, cmdCancel};
}
