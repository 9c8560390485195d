/*
 * Draws a month grid on a plain widget and builds a popup date picker around it. clsCalendar
 * rebuilds monthData_ for the shown month, keeps the chosen days in selected_ and the styled days
 * in selected2_, and gets its painting, mouse and key events through an event filter on the
 * surface. Calendar keeps its month list, year controls and tekDate_ in step with that grid.
 * Changing the shown month or year empties the selection, so a day must be selected again
 * afterwards. The opener learns from flag whether a date was confirmed.
 */
#include "calendar.h"

#include "commondlg.h"
#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// ---- clsDayInfo

void clsDayInfo::setSelected(int s)
{
    // Values other than 0 and 1 are only stored and leave the colours alone. Selecting changes
    // back and rect colour but not the text colour.
    selected_ = s;
    if (s == 1) {
        back_ = 0xFFFF00;
        rect_ = 0xFF0000;
    } else if (s == 0) {
        back_ = 0xFFFFFF;
        fore_ = 0;
        rect_ = 0xFFFFFF;
    }
}

void ApplySelected2Style(clsDayInfo& d, int style)
{
    auto text = [&](long c, bool bold) {
        d.setForeColor(c);
        d.setBold(bold);
    };
    // Each style writes only the attributes it names, so the others keep what an earlier style or
    // selection gave them: style 2 changes the rect colour and nothing else. An unknown style
    // returns before anything is written, the style number included.
    switch (style) {
    case 0: d.setBackColor(0xFFFFFF); d.setForeColor(0); d.setRectColor(0xFFFFFF); break;
    case 1: d.setBackColor(0xFF0000); d.setForeColor(0xFFFFFF); break;
    case 2: d.setRectColor(0xFF); break;
    case 3: d.setRectColor(0xFFFF); break;
    case 4: d.setBackColor(0xFF00); break;
    case 5: text(0x8080, true); break;
    case 6: text(0xFF, true); break;
    case 7: d.setBackColor(0xFFFF); d.setForeColor(0); break;
    case 8: d.setRectColor(0xC000C0); d.setBold(true); break;
    case 9: text(0xFF0000, true); break;
    case 10: text(0xC000C0, true); break;
    case 11:
    case 12: text(0x4080, true); break;
    case 13: d.setBackColor(0xC0E0FF); break;
    case 14: d.setBackColor(0x80FF); break;
    case 15: d.setBackColor(0xC0C0FF); break;
    case 16: text(0xC0C000, true); break;
    default: return;
    }
    d.setSelected2(style);
}

// ---- clsDayInfoCol

QString WeekdayInitial(int column)
{
    // Qt numbers the days from Monday (1) to Sunday (7).
    return QLocale().standaloneDayName(column == 0 ? 7 : column, QLocale::NarrowFormat);
}

// The C locale keeps the key the same whatever language the user runs, for example "05 Mar 2024".
// Callers that look up or remove by text must build the key here.
QString clsDayInfoCol::FormatKey(const QDate& date) { return QLocale::c().toString(date, "dd MMM yyyy"); }

clsDayInfo* clsDayInfoCol::Add(const QDate& date, bool selected, long backColor, long foreColor,
                               long rectColor, bool bold)
{
    const QString key = FormatKey(date);
    // A duplicate date raises the error before anything is changed, so callers test Exists or
    // remove the old entry first.
    if (byKey_.contains(key))
        throw AppError(457, "This key is already associated with an element of this collection");
    auto d = std::make_shared<clsDayInfo>();
    d->setDateTime(date);
    d->setBackColor(backColor);
    d->setForeColor(foreColor);
    d->setRectColor(rectColor);
    d->setBold(bold);
    if (selected) {
        d->setSelected(1);
        // These replace the back colour that setSelected(1) has just set, so they must follow it;
        // its rect colour stays.
        d->setBackColor(0xFF0000);
        d->setForeColor(0xFFFFFF);
    }
    // items_ owns the entry and keeps the order of adding, while byKey_ holds a bare pointer to
    // the same object. Both must change together, or a lookup would return a freed day.
    items_.append(d);
    byKey_.insert(key, d.get());
    return d.get();
}

clsDayInfo* clsDayInfoCol::Item(int index) const
{
    // Positions count from 1; anything outside 1 to the item count gives a null pointer, which
    // callers use as "no such day".
    return index >= 1 && index <= items_.size() ? items_[index - 1].get() : nullptr;
}

clsDayInfo* clsDayInfoCol::Item(const QString& key) const { return byKey_.value(key, nullptr); }

void clsDayInfoCol::Remove(int index)
{
    if (index < 1 || index > items_.size())
        return;
    // The key is worked out from the entry's date, so this has to run before the entry is removed
    // and possibly freed.
    byKey_.remove(FormatKey(items_[index - 1]->DateTime()));
    items_.removeAt(index - 1);
}

void clsDayInfoCol::Remove(const QString& key)
{
    clsDayInfo* d = byKey_.value(key, nullptr);
    if (!d)
        return;
    byKey_.remove(key);
    items_.removeIf([d](const std::shared_ptr<clsDayInfo>& p) { return p.get() == d; });
}

void clsDayInfoCol::Clear()
{
    items_.clear();
    byKey_.clear();
}

// ---- clsCalendar

clsCalendar::clsCalendar()
    : month_(QDate::currentDate().month()), year_(QDate::currentDate().year()),
      cellW_(PixelsToTwips(20)), cellH_(PixelsToTwips(15))
{
    // The initialisers have set today's month and year, which the day list needs. The cell size is
    // kept in twips: 20 by 15 pixels are 300 by 225 twips at 96 DPI.
    RefreshMonthData();
}

void clsCalendar::setShownMonth(int month)
{
    month_ = month;
    RefreshMonthData();
}

void clsCalendar::setShownYear(int year)
{
    year_ = year;
    RefreshMonthData();
}

void clsCalendar::setPictureBox(QWidget* surface)
{
    // The old surface must stop sending events here before the new one takes over; a null surface
    // just detaches.
    if (surface_)
        surface_->removeEventFilter(this);
    surface_ = surface;
    if (!surface_)
        return;
    surface_->setAutoFillBackground(true);
    QPalette pal = surface_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    surface_->setPalette(pal);
    // The surface needs keyboard focus for the arrow keys to reach the event filter.
    surface_->setFocusPolicy(Qt::StrongFocus);
    surface_->installEventFilter(this);
}

void clsCalendar::RefreshCalendar()
{
    if (surface_)
        surface_->update();
}

void clsCalendar::RefreshMonthData()
{
    // Selections and day colours are lost here, but selected2_ is left alone so that
    // ReapplySelected2 can put the styles back. An invalid month or year leaves both lists empty.
    monthData_.Clear();
    selected_.Clear();
    const QDate first(year_, month_, 1);
    if (!first.isValid())
        return;
    for (int d = 1; d <= first.daysInMonth(); ++d)
        monthData_.Add(QDate(year_, month_, d), false, 0xFFFFFF, 0, 0xFFFFFF, false);
}

void clsCalendar::SelectDay(const QDate& d)
{
    if (d.month() != month_ || d.year() != year_)
        return;
    clsDayInfo* day = monthData_.Item(FormatKey(d));
    if (!day)
        return;
    day->setSelected(1);
    // The copy is made after setSelected(1) and so carries the selected colours; false is passed
    // because true would make Add replace them. Selecting a day twice keeps its first place in the
    // list.
    if (!selected_.Exists(FormatKey(d)))
        selected_.Add(d, false, day->BackColor(), day->ForeColor(), day->RectColor(), day->Bold());
}

void clsCalendar::SelectDay2(const QDate& d, int style)
{
    if (d.month() != month_ || d.year() != year_)
        return;
    clsDayInfo* day = monthData_.Item(FormatKey(d));
    if (!day)
        return;
    ApplySelected2Style(*day, style);
    // Add refuses a date it already holds, so the old copy goes first; a restyled day moves to the
    // end of the list.
    if (selected2_.Exists(FormatKey(d)))
        selected2_.Remove(FormatKey(d));
    clsDayInfo* kept =
        selected2_.Add(d, false, day->BackColor(), day->ForeColor(), day->RectColor(), day->Bold());
    // The new copy has the colours but no style number yet, and ReapplySelected2 works from that
    // number.
    kept->setSelected2(style);
}

void clsCalendar::UnSelectDay(const QDate& d)
{
    if (clsDayInfo* day = monthData_.Item(FormatKey(d)))
        day->setSelected(0);
    selected_.Remove(FormatKey(d));
}

void clsCalendar::ClearSelect2()
{
    // Styled days of other months are not in monthData_ and are skipped here, yet their entries go
    // with the rest below.
    for (int i = 1; i <= selected2_.Count(); ++i)
        if (clsDayInfo* day = monthData_.Item(FormatKey(selected2_.Item(i)->DateTime())))
            ApplySelected2Style(*day, 0);
    selected2_.Clear();
}

// Meant to follow a RefreshMonthData, which rebuilds the days without styles. Entries outside the
// shown month stay in the list for when their month is shown.
void clsCalendar::ReapplySelected2()
{
    for (int i = 1; i <= selected2_.Count(); ++i) {
        const clsDayInfo* kept = selected2_.Item(i);
        if (clsDayInfo* day = monthData_.Item(FormatKey(kept->DateTime())))
            ApplySelected2Style(*day, kept->Selected2());
    }
}

QDate clsCalendar::FirstSelectedDay() const
{
    // The first day added, not the earliest date: a range drawn from the 20th back to the 15th
    // gives the 20th. A null date means that nothing is selected.
    const clsDayInfo* d = selected_.Item(1);
    return d ? d->DateTime() : QDate();
}

QRectF clsCalendar::cellRect(int cell) const
{
    // Cells count row by row from 0, in twips: cell 9 lies in column 2 of row 1.
    return QRectF(LeftMargin + (cell % 7) * (cellW_ + Gap), gridTop() + (cell / 7) * (cellH_ + Gap),
                  cellW_, cellH_);
}

int clsCalendar::hitTest(QPointF t) const
{
    const double dx = t.x() - LeftMargin, dy = t.y() - gridTop();
    // Tested before the division, because int() cuts toward zero and would turn a point just left
    // of or above the grid into column or row 0.
    if (dx < 0 || dy < 0)
        return -1;
    // The gap belongs to the cell before it, so a click between two cells still hits a day.
    const int row = int(dy / (cellH_ + Gap)), col = int(dx / (cellW_ + Gap));
    if (row >= 6 || col >= 7)
        return -1;
    return col + 7 * row;
}

QDate clsCalendar::dateAtCell(int cell) const
{
    const QDate first(year_, month_, 1);
    if (!first.isValid() || cell < 0 || cell > 41)
        return QDate();
    // The number of empty cells before the 1st. For a month starting on Wednesday lead is 3: cell
    // 3 is day 1, and cell 0 gives day -2, hence a null date.
    const int lead = first.dayOfWeek() % 7; // Sunday 0
    const int day = cell - lead + 1;
    return day >= 1 && day <= first.daysInMonth() ? QDate(year_, month_, day) : QDate();
}

int clsCalendar::cellOfDate(const QDate& d) const
{
    if (d.month() != month_ || d.year() != year_)
        return -1;
    // The inverse of dateAtCell: for a month starting on Wednesday, the 1st gives 3 + 1 - 1 = cell
    // 3.
    return QDate(year_, month_, 1).dayOfWeek() % 7 + d.day() - 1;
}

QSizeF clsCalendar::surfaceSize() const
{
    // Always six rows, since a 31-day month starting on Saturday needs 6 + 31 = 37 cells; the size
    // thus stays the same from month to month.
    return QSizeF(2 * LeftMargin + 7 * (cellW_ + Gap), gridTop() + 6 * (cellH_ + Gap) + Gap);
}

void clsCalendar::mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF t)
{
    if (button != Qt::LeftButton)
        return;
    const int cell = hitTest(t);
    const QDate d = dateAtCell(cell);
    if (!d.isValid())
        return;
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
    // Without multiple selection the modifier keys are ignored, and a plain click replaces the
    // whole selection.
    if (!multiSelect_ || (!shift && !ctrl)) {
        RefreshMonthData();
        SelectDay(d);
    } else if (shift && !ctrl) {
        // The range runs from the day clicked last. After a month change the selection is empty,
        // so a Shift click then picks just the one day.
        if (selected_.Count() > 0 && anchor_.isValid()) {
            RefreshMonthData();
            const int step = anchor_ <= d ? 1 : -1;
            // Walks in either direction with both ends included: from the 10th to the 7th it
            // selects 10, 9, 8, 7. The test sits inside the loop so that d itself is selected
            // before it ends.
            for (QDate x = anchor_;; x = x.addDays(step)) {
                SelectDay(x); // days outside the shown month are skipped there
                if (x == d)
                    break;
            }
        } else {
            SelectDay(d);
        }
    } else if (ctrl && !shift) {
        const clsDayInfo* day = monthData_.Item(FormatKey(d));
        if (day && day->Selected() == 1)
            UnSelectDay(d);
        else
            SelectDay(d);
    }
    RefreshCalendar();
    // Set before the signal, so that handlers already find the new selection and anchor.
    anchor_ = d;
    emit DateClicked(cell, d, button);
}

void clsCalendar::keyDown(int key)
{
    // Arrow keys move from the first selected day and leave a single day selected; with no
    // selection they do nothing.
    const QDate from = FirstSelectedDay();
    if (!from.isValid())
        return;
    int days = 0;
    switch (key) {
    case Qt::Key_Right: days = 1; break;
    case Qt::Key_Left: days = -1; break;
    case Qt::Key_Up: days = -7; break;
    case Qt::Key_Down: days = 7; break;
    default: return;
    }
    const QDate d = from.addDays(days);
    // The arrows do not turn the page: Down on 29 June would be 6 July, so the selection stays
    // where it is.
    if (d.month() != month_ || d.year() != year_)
        return;
    RefreshMonthData();
    SelectDay(d);
    RefreshCalendar();
    emit DateKeyDown(d, key);
}

void clsCalendar::paint(QPainter& p) const
{
    auto px = [](const QRectF& r) {
        return QRect(TwipsToPixels(r.x()), TwipsToPixels(r.y()), TwipsToPixels(r.width()),
                     TwipsToPixels(r.height()));
    };
    const QWidget* s = surface_;
    // Without a surface the grid's own size sets the header width, so the month can also be
    // painted on another device.
    const int w = s ? s->width() : TwipsToPixels(surfaceSize().width());
    QFont plain = s ? s->font() : QFont();
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);

    // Header band: a raised strip with the month and year.
    const QRect band(0, 0, w, TwipsToPixels(240));
    p.fillRect(band, s ? s->palette().color(QPalette::Button) : QColor(0xF0, 0xF0, 0xF0));
    p.setPen(Qt::black);
    // A one-pixel outline drawn by QPainter reaches one pixel past the rectangle's width and
    // height, hence the -1; the day outlines below do the same.
    p.drawRect(band.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawLine(band.left() + 1, band.top() + 1, band.right() - 1, band.top() + 1);
    p.drawLine(band.left() + 1, band.top() + 1, band.left() + 1, band.bottom() - 1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(band.left() + 1, band.bottom() - 1, band.right() - 1, band.bottom() - 1);
    p.drawLine(band.right() - 1, band.top() + 1, band.right() - 1, band.bottom() - 1);
    p.setPen(Qt::black);
    p.setFont(plain);
    p.drawText(band, Qt::AlignCenter,
               QLocale().monthName(month_, QLocale::ShortFormat) + " " + QString::number(year_));

    // Weekday row, Sunday first, in the letters of the locale the month names come from.
    p.setFont(bold);
    for (int c = 0; c < 7; ++c) {
        // The weekday cells are the first row of days moved up by one row height and gap, so the
        // columns line up.
        const QRect r = px(cellRect(c).translated(0, -(cellH_ + Gap)));
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, WeekdayInitial(c));
    }
    const double lineY = gridTop() - Gap / 2;
    p.setPen(Qt::black);
    p.drawLine(TwipsToPixels(LeftMargin), TwipsToPixels(lineY),
               TwipsToPixels(LeftMargin + 7 * cellW_ + 360), TwipsToPixels(lineY));

    // Days.
    for (int cell = 0; cell < 42; ++cell) {
        const QDate d = dateAtCell(cell);
        if (!d.isValid())
            continue;
        const clsDayInfo* day = monthData_.Item(FormatKey(d));
        if (!day)
            continue;
        const QRectF cr = cellRect(cell);
        // White first, then the back colour 30 twips further in (2 pixels at 96 DPI), which leaves
        // a white ring between the fill and the outline drawn after it.
        p.fillRect(px(cr), Qt::white);
        p.fillRect(px(cr.adjusted(30, 30, -30, -30)), LongToColor(day->BackColor()));
        p.setPen(LongToColor(day->RectColor()));
        p.drawRect(px(cr).adjusted(0, 0, -1, -1));
        p.setPen(LongToColor(day->ForeColor()));
        p.setFont(day->Bold() ? bold : plain);
        p.drawText(px(cr), Qt::AlignCenter, QString::number(d.day()));
    }
}

bool clsCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != surface_)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(surface_);
        paint(p);
        // Stops the event here, so the widget's own paint handler does not run after the grid is
        // drawn.
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPointF pos = m->position();
        // Mouse positions arrive in pixels, while hitTest and the cell layout work in twips.
        mouseDown(m->button(), m->modifiers(),
                  QPointF(PixelsToTwips(int(pos.x())), PixelsToTwips(int(pos.y()))));
        return false;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            keyDown(key);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// ---- picker rules

QDate CalendarMonthChange(const QDate& date, int month)
{
    // Shortens the day to fit the new month: 31 January 2023 moved to month 2 gives 28 February.
    // The month must be 1 to 12.
    const int last = QDate(date.year(), month, 1).daysInMonth();
    return QDate(date.year(), month, std::min(date.day(), last));
}

QDate CalendarYearChange(const QDate& date, int year)
{
    int day = date.day();
    // Only 29 February can be missing in another year: from 2024 to 2023 it becomes the 28th. 28
    // February stays the 28th in a leap year too.
    if (date.month() == 2 && day >= 29)
        day = QDate(year, 2, 1).daysInMonth();
    return QDate(year, date.month(), day);
}

// ---- Calendar

Calendar::Calendar(QWidget* opener)
    : QDialog(opener ? opener->window() : nullptr, Qt::Popup)
{
    setObjectName("Calendar");
    setWindowTitle("                  Calendar");
    tekDate_ = QDate::currentDate();

    cboMonth = new QComboBox(this);
    cboMonth->setObjectName("cboMonth");
    const QLocale loc;
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(loc.standaloneMonthName(m, QLocale::LongFormat));
    cmdMinus = new QPushButton("<", this);
    cmdMinus->setObjectName("cmdMinus");
    txtYear = new QLineEdit(this);
    txtYear->setObjectName("txtYear");
    txtYear->setReadOnly(true);
    txtYear->setAlignment(Qt::AlignCenter);
    txtYear->setFixedWidth(TwipsToPixels(700));
    cmdPlus = new QPushButton(">", this);
    cmdPlus->setObjectName("cmdPlus");
    for (QPushButton* b : {cmdMinus, cmdPlus}) {
        // An auto-default button would take Enter as a click on itself; without it the key reaches
        // keyPressEvent and confirms the date.
        b->setAutoDefault(false);
        b->setFixedWidth(TwipsToPixels(330));
    }
    cboYear = new QComboBox(this);
    cboYear->setObjectName("cboYear");
    for (int y = 1960; y <= 2040; ++y)
        cboYear->addItem(QString::number(y), y);
    picCalendar = new QWidget(this);
    picCalendar->setObjectName("picCalendar");
    const QSizeF size = cal_.surfaceSize();
    picCalendar->setFixedSize(TwipsToPixels(size.width()), TwipsToPixels(size.height()));
    cal_.setPictureBox(picCalendar);

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    top->addWidget(cboMonth, 1);
    top->addWidget(cmdMinus);
    top->addWidget(txtYear);
    top->addWidget(cmdPlus);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addLayout(top);
    box->addWidget(cboYear);
    box->addWidget(picCalendar, 0, Qt::AlignHCenter);
    box->setSizeConstraint(QLayout::SetFixedSize);

    // Installed after clsCalendar's filter on picCalendar and therefore called before it: Enter
    // and double clicks are taken here, while arrow keys pass on to the grid.
    for (QWidget* w : {static_cast<QWidget*>(cboMonth), static_cast<QWidget*>(cboYear), picCalendar})
        w->installEventFilter(this);

    auto takeFirstSelected = [this] {
        const QDate d = cal_.FirstSelectedDay();
        if (d.isValid())
            tekDate_ = d;
    };
    connect(&cal_, &clsCalendar::DateClicked, this, takeFirstSelected);
    connect(&cal_, &clsCalendar::DateKeyDown, this, takeFirstSelected);
    // Connected after the lists are filled, because the first item added to an empty combo box
    // becomes current and would run the handlers. Changes made by code run monthChosen too, which
    // showEvent relies on.
    connect(cboMonth, &QComboBox::currentIndexChanged, this, &Calendar::monthChosen);
    connect(cboYear, &QComboBox::currentIndexChanged, this, [this](int i) {
        // syncing_ keeps syncYearList from calling yearChosen again; a negative index means that
        // the list has no current year.
        if (!syncing_ && i >= 0)
            yearChosen(cboYear->itemData(i).toInt());
    });
    connect(cmdMinus, &QPushButton::clicked, this, [this] { yearChosen(txtYear->text().toInt() - 1); });
    connect(cmdPlus, &QPushButton::clicked, this, [this] { yearChosen(txtYear->text().toInt() + 1); });
    // Another application taking over dismisses the picker, as a press outside it does.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive && isVisible())
            close();
    });
    fLoad = true;
}

void Calendar::setTekDate(const QVariant& v)
{
    QDate d;
    if (v.isValid() && !v.isNull()) {
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // ISO text is tried before ParseDateText, which gets only what ISO cannot read.
            d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                d = ParseDateText(s);
        }
    }
    // A value of another type, or one that gives no valid date, falls back to today.
    tekDate_ = d.isValid() ? d : QDate::currentDate();
    flag = false;
}

void Calendar::syncYearList(int year)
{
    syncing_ = true;
    // findData gives -1 for a year outside 1960 to 2040, which leaves the list without a choice
    // while txtYear still shows the year.
    cboYear->setCurrentIndex(cboYear->findData(year));
    syncing_ = false;
}

void Calendar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    flag = false; // only a confirmation in this opening counts
    txtYear->setText(QString::number(tekDate_.year()));
    syncYearList(tekDate_.year());
    // The year goes first, so that the month rule below builds its days for the right year.
    cal_.setShownYear(tekDate_.year());
    const QDate keep = tekDate_;
    // setCurrentIndex sends no signal when the index is unchanged, so in that case the grid is set
    // directly.
    if (cboMonth->currentIndex() != keep.month() - 1)
        cboMonth->setCurrentIndex(keep.month() - 1); // runs the month rule
    else
        cal_.setShownMonth(keep.month());
    // Setting the month emptied the selection; selecting again after monthChosen has already done
    // so adds no second entry.
    cal_.SelectDay(keep);
    cal_.RefreshCalendar();
    picCalendar->setFocus();
}

void Calendar::monthChosen(int index)
{
    if (index < 0)
        return;
    const int month = index + 1;
    // The grid must show the new month before SelectDay, which ignores dates of any other month.
    cal_.setShownMonth(month);
    tekDate_ = CalendarMonthChange(tekDate_, month);
    cal_.SelectDay(tekDate_);
    cal_.RefreshCalendar();
}

void Calendar::yearChosen(int year)
{
    // The buttons read the year back from this field, so it has to be updated whichever control
    // made the change.
    txtYear->setText(QString::number(year));
    syncYearList(year);
    cal_.setShownYear(year);
    tekDate_ = CalendarYearChange(tekDate_, year);
    cal_.SelectDay(tekDate_);
    cal_.RefreshCalendar();
}

void Calendar::confirm()
{
    const QDate d = cal_.FirstSelectedDay();
    // With no selected day the picker stays open and flag stays false.
    if (!d.isValid())
        return;
    tekDate_ = d;
    flag = true;
    accept(); // hides; the window keeps its state for the opener
}

void Calendar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(e); // Esc closes
}

bool Calendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // While a month or year list is open, Enter belongs to the list and picks its item instead
        // of confirming the date.
        const bool listOpen = (watched == cboMonth || watched == cboYear) &&
                              static_cast<QComboBox*>(watched)->view()->isVisible();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !listOpen) {
            confirm();
            return true;
        }
    }
    // The first press of the double click has already gone to clsCalendar and selected the day
    // under it, which confirm then takes.
    if (watched == picCalendar && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        confirm();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
