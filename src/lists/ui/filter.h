#pragma once
// The filter window of the lists (caption "Filter"): the criteria of one list, kept in the
// list's section of the main settings file, and the WHERE fragment made of them
// (lists/listfilter.h builds it). One instance serves every list (Filter::Default()); its
// public members keep their values between openings.
//
// Shown use: set pbCurrent_Form and queryColumns, Show(), read pbFilter_String. Unseen use, at
// every load of a list: RunUnseen(list name, columns) runs the load step and OK unseen.
// Statement use: pbCurrent_Form "Statement", Show(), read pbFilter_String (empty after
// Cancel), pbDateFrom and pbDateTo.
// OK refuses a date box in use whose text is no date (an empty one leaves that end open).
#include "lists/listfilter.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Filter : public QDialog {
    Q_OBJECT
public:
    // The instance the lists share (made on first use).
    static Filter& Default();
    explicit Filter(QWidget* parent = nullptr);

    QString pbCurrent_Form;   // the list name (the settings section), or "Statement"
    QString pbFilter_String;  // the fragment OK built; empty: no filter
    QDate pbDateFrom, pbDateTo; // the statement period OK took (null: no date)
    // True after OK of a list; lists set it False so that their next load rebuilds the fragment.
    bool pbFilterIni = false;
    // The columns of the list's query: rows reading a column it lacks are neither shown nor
    // applied. Set with pbCurrent_Form; empty: the list name alone decides.
    QStringList queryColumns;

    // The load step: the form's own layout, then the saved criteria and the layout of
    // pbCurrent_Form (or the Statement period).
    void Form_Load();
    // OK: saves the criteria and builds the fragment (Statement: the period only), closes.
    void cmdOK_Click();
    // Cancel: Statement empties the fragment; a list keeps it. Closes.
    void cmdCancel_Click();
    // Loads and shows the window modally; returns when it closed.
    void Show();
    // The unseen use: pbCurrent_Form := list, queryColumns := columns, load, OK; returns
    // pbFilter_String.
    QString RunUnseen(const QString& listName, const QStringList& columns);

    // The criteria the controls hold, and putting criteria into them.
    FilterCriteria criteria() const;
    void setCriteria(const FilterCriteria& c);

    QCheckBox *chkLocation, *chkDate, *chkNumber, *chkName, *chkTotal, *chkBalance, *chkGroup, *chkStatus;
    QComboBox *cmbLocation, *cmbName, *cmbTotal, *cmbBalance, *cmbGroup, *cmbStatus;
    QLineEdit *txtLocation, *txtDateFrom, *txtDateTo, *txtNumberFrom, *txtNumber, *txtName, *txtTotal, *txtBalance,
        *txtGroup;
    QPushButton *cmdCalendarFrom, *cmdCalendarTo, *cmdOK, *cmdCancel;
    QLabel *lblTo, *Label1, *Label2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QList<QWidget*> controls() const;
    void defaultLayout();
    void applyLayout(const FilterLayout& layout);
    void applyCheckRule();
    void openCalendar(QLineEdit* box);
    // False, after saying which box, when a date box in use holds text that is no date.
    bool dateBoxesRead();
    bool numberBoxesRead();
    bool statementMode() const { return pbCurrent_Form == QLatin1String("Statement"); }
    QString statusName() const;

    bool fromCalendar_ = true;
};
