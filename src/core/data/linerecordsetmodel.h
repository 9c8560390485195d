#pragma once
// The editable grid model of a document's lines: one row per line of a Recordset opened for
// batch edits (lines are edited in memory; the document's save writes them), one column per
// field in the recordset's order, so that column i shows field i. Below the lines the model can
// show one more row, the pending new row: it holds no line, and a line is added for it only by
// addLine().
//
// Cells are read by position without moving the recordset's cursor. An edit (setData from a
// view, setText or setValue from code) makes the edited line the recordset's current record and
// writes into it: texts as typed, numbers read with ParseNumber in the user's locale (a text
// that is no number is refused), dates with ParseDateText; a blank number or date is Null.
//
// Code that changes the recordset itself (InsertBlankLines, a walk that rewrites the amounts)
// tells the model with sync() afterwards, or brackets the work with beginBulk()/endBulk() (or a
// BulkChange), which hold back every signal until the outermost end and then report the lines
// added or removed at the end of the rows and one change over all rows. A line deleted through
// the recordset must be moved off (moveNext) before the model is told.
//
// Does not: write to the database, own or open the recordset, sort or filter, or check a cell
// beyond its field's type (the window's cell checks do).
#include "recordsetmodel.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <optional>

class Recordset;

class LineRecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = RecordsetModel::ValueRole,   // the field's value (Null, numbers, dates)
        FormatRole = RecordsetModel::FormatRole, // the column's display format
        FieldRole = RecordsetModel::FieldRole,   // the column's field name
        ButtonRole = RecordsetModel::FieldRole + 1, // whether the column has a cell button (bool)
        LockedRole,                                  // whether the column is locked (bool)
    };

    // The column properties the model keeps (widths and visibility are the view's).
    struct Column {
        QString caption; // the field's name until set
        QString format;  // a number format of FormatNumber; empty: plain text
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool locked = false;
        bool button = false;
    };

    explicit LineRecordsetModel(QObject* parent = nullptr);

    // Shows rs (not owned; it must outlive the model or be replaced first); null shows nothing.
    // The columns start with the fields' names as captions and no other property.
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return rs_; }

    const Column& column(int column) const;
    void setCaption(int column, const QString& caption);
    void setFormat(int column, const QString& format);
    void setAlignment(int column, Qt::Alignment alignment);
    void setLocked(int column, bool locked);
    void setButton(int column, bool button);

    // The pending new row below the lines (off at first).
    void setNewRowShown(bool shown);
    bool newRowShown() const { return newRow_; }
    bool isNewRow(int row) const { return newRow_ && row == lines_; }
    // The lines shown (the pending new row not counted).
    int lineCount() const { return lines_; }

    // A cell's value (an invalid QVariant on the pending row or out of range).
    QVariant value(int row, int column) const;
    // Writes a value into a line from code; the line becomes the current record. False on the
    // pending row or out of range.
    bool setValue(int row, int column, const QVariant& value);
    // Writes a typed text by the field's type (see above); false when it cannot be read.
    bool setText(int row, int column, const QString& text);
    // The text an editor starts with: numbers without grouping, dates as short dates.
    QString editText(int row, int column) const;

    // Appends a line (every field unset) and makes it the current record; its row, or -1.
    int appendLine();
    // Deletes a line; the line after it (or none) becomes the current record.
    bool removeLine(int row);
    // Makes a line the recordset's current record; false out of range.
    bool moveTo(int row);
    // The recordset's current line; -1 at either end.
    int currentLine() const;

    // Catches up with changes made through the recordset: lines added or removed at the end,
    // and every cell refreshed.
    void sync();
    // Refreshes one line's cells.
    void refreshLine(int row);

    // Holds back the model's signals until the outermost endBulk(), which syncs.
    void beginBulk();
    void endBulk();
    bool inBulk() const { return bulk_ > 0; }
    class BulkChange {
    public:
        explicit BulkChange(LineRecordsetModel& model) : m_(model) { m_.beginBulk(); }
        ~BulkChange() { m_.endBulk(); }
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        LineRecordsetModel& m_;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A line of the recordset: while signals are held, also one added meanwhile.
    bool validLine(int row) const { return rs_ && row >= 0 && row < (inBulk() ? recordsetLines() : lines_); }
    int recordsetLines() const;
    void changed(int firstRow, int lastRow);
    void syncRows();
    QString displayText(const QVariant& value, int column) const;

    Recordset* rs_ = nullptr;
    QVector<Column> columns_;
    QVector<PreparedNumberFormat> formats_;
    int lines_ = 0;
    bool newRow_ = false;
    std::optional<bool> wantedNewRow_; // set while signals are held
    int bulk_ = 0;
};
