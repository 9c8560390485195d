#pragma once
// The date picker: Calendar (a popup window over its opener) shows one month drawn by
// clsCalendar on a plain surface; each day of the month is a clsDayInfo in a clsDayInfoCol.
// Opening: set TekDate, move it under the field (a popup is placed in global coordinates:
// field->mapToGlobal), exec(), then read TekDate and flag.
// A press outside the popup closes it (Qt closes popups so on X11 and Wayland alike); that
// leaves flag False and TekDate at the last day clicked.
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <memory>

class QComboBox;
class QLineEdit;
class QPainter;
class QPushButton;

// One day: its date, weight, selection and colours (Longs with red in the lowest byte).
class clsDayInfo {
public:
    QDate DateTime() const { return date_; }
    void setDateTime(const QDate& d) { date_ = d; }
    bool Bold() const { return bold_; }
    void setBold(bool b) { bold_ = b; }
    // 1 colours the day as selected, 0 as plain; other values change no colour.
    int Selected() const { return selected_; }
    void setSelected(int s);
    int Selected2() const { return selected2_; }
    void setSelected2(int s) { selected2_ = s; }
    long RectColor() const { return rect_; }
    void setRectColor(long c) { rect_ = c; }
    long CircColor() const { return circ_; }
    void setCircColor(long c) { circ_ = c; }
    long ForeColor() const { return fore_; }
    void setForeColor(long c) { fore_ = c; }
    long BackColor() const { return back_; }
    void setBackColor(long c) { back_ = c; }

private:
    QDate date_;
    bool bold_ = false;
    int selected_ = 0;
    int selected2_ = 0;
    long rect_ = 0xFFFFFF, circ_ = 0, fore_ = 0, back_ = 0xFFFFFF;
};

// Applies a highlight style of SelectDay2 (0 to 16) to a day; other styles change nothing.
void ApplySelected2Style(clsDayInfo& day, int style);

// Days keyed by FormatKey(date), in the order they were added. Indexes are 1-based.
class clsDayInfoCol {
public:
    // Adds a day (a selected one gets back &HFF0000, text &HFFFFFF). Throws AppError 457 when
    // the key is present.
    clsDayInfo* Add(const QDate& date, bool selected, long backColor, long foreColor, long rectColor,
                    bool bold);
    clsDayInfo* Item(int index) const;          // null when out of range
    clsDayInfo* Item(const QString& key) const; // null when absent
    int Count() const { return int(items_.size()); }
    void Remove(int index);
    void Remove(const QString& key);
    bool Exists(const QString& key) const { return byKey_.contains(key); }
    void Clear();
    // "DD Mmm YYYY", e.g. "05 Mar 2024".
    static QString FormatKey(const QDate& date);

private:
    QList<std::shared_ptr<clsDayInfo>> items_;
    QHash<QString, clsDayInfo*> byKey_;
};

// One month on a surface: its layout in twips, hit test, selection rules and drawing.
// The surface is any widget; clsCalendar paints on it and reads its mouse and arrow keys.
// The initial of the weekday of column (0 Sunday to 6 Saturday) of the month grid, as the
// locale's month names are written ("S", "M", ... in English; "S", "M", "D", ... in German).
QString WeekdayInitial(int column);

class clsCalendar : public QObject {
    Q_OBJECT
public:
    clsCalendar();

    int ShownMonth() const { return month_; }
    void setShownMonth(int month);
    int ShownYear() const { return year_; }
    void setShownYear(int year);
    // Attaches the surface: white background, painted by this class.
    void setPictureBox(QWidget* surface);
    QWidget* PictureBox() const { return surface_; }
    void RefreshCalendar();
    void ClearSelect2();
    clsDayInfoCol& MonthDataCol() { return monthData_; }
    void setMonthDataCol(const clsDayInfoCol& c) { monthData_ = c; }
    void RefreshMonthData();
    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool m) { multiSelect_ = m; }
    static QString FormatKey(const QDate& d) { return clsDayInfoCol::FormatKey(d); }
    clsDayInfoCol& SelectedDays() { return selected_; }
    void setSelectedDays(const clsDayInfoCol& c) { selected_ = c; }
    clsDayInfoCol& SelectedDays2() { return selected2_; }
    void setSelectedDays2(const clsDayInfoCol& c) { selected2_ = c; }
    void SelectDay(const QDate& d);
    void SelectDay2(const QDate& d, int style);
    void UnSelectDay(const QDate& d);
    // Re-applies the SelectedDays2 styles to the days of the shown month.
    void ReapplySelected2();
    // The first selected day; invalid when none is.
    QDate FirstSelectedDay() const;

    // Layout in twips.
    double cellWidth() const { return cellW_; }
    double cellHeight() const { return cellH_; }
    double gridTop() const { return cellH_ + 360; }
    static constexpr double LeftMargin = 150;
    static constexpr double Gap = 60;
    QRectF cellRect(int cell) const;
    // The cell under a point (twips), -1 for none; a gap belongs to the cell before it.
    int hitTest(QPointF twips) const;
    // The day a cell shows; invalid for the blank cells.
    QDate dateAtCell(int cell) const;
    int cellOfDate(const QDate& d) const;
    // The surface size the month needs, in twips.
    QSizeF surfaceSize() const;

    // Mouse press and key press on the surface (point in twips).
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF twips);
    void keyDown(int key);
    void paint(QPainter& p) const;

signals:
    void DateClicked(int iPos, const QDate& dtDateClicked, Qt::MouseButton button);
    void DateKeyDown(const QDate& dtDate, int keyCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int month_;
    int year_;
    QWidget* surface_ = nullptr;
    bool multiSelect_ = true;
    clsDayInfoCol monthData_;
    clsDayInfoCol selected_;
    clsDayInfoCol selected2_;
    QDate anchor_;
    double cellW_, cellH_;
};

// The picker's date after the month list changes to month: the day stays, but a day past the
// month's end (29 Feb and later, 31 of a 30-day month) becomes the month's last day.
QDate CalendarMonthChange(const QDate& date, int month);
// After the year list (or "<" / ">") changes to year: in February a day of 29 or more
// becomes the last day of February of the new year.
QDate CalendarYearChange(const QDate& date, int year);

class Calendar : public QDialog {
    Q_OBJECT
public:
    explicit Calendar(QWidget* opener = nullptr);

    QDate TekDate() const { return tekDate_; }
    // A Null or a value that is not a date sets today. Clears flag.
    void setTekDate(const QVariant& v);

    bool flag = false;  // a day was confirmed (double click or Enter) in this opening
    bool fLoad = false; // set when the window is made

    QComboBox* cboMonth;
    QLineEdit* txtYear;
    QPushButton* cmdMinus;
    QPushButton* cmdPlus;
    QComboBox* cboYear;
    QWidget* picCalendar;
    clsCalendar* calendar() { return &cal_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void monthChosen(int index);
    void yearChosen(int year);
    void syncYearList(int year);
    void confirm();
    clsCalendar cal_;
    QDate tekDate_;
    bool syncing_ = false;
};
