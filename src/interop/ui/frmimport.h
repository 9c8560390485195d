#pragma once
// frmImport: rows of a customer, vendor or item list brought in from a file. Mode 1 (pbUpdXls)
// updates the list from a sheet of an Excel workbook through the column map the user sets by
// clicking headers ("Update", "Add Products"); mode 0 appends the rows of a CSV file whose
// numbers are not in use ("&Import"), leaving the others in the grid, its columns mapped by a
// heading that names the key field (as the exports write it), else by position; mode 2 loads
// nothing. A number column that nothing in the file decides is asked about once before a run.
// The runs are interop/listimport.h's: one transaction each, every value bound.
// Does not: check rights (the list commands do) or reload the list (the opener does).
#include "core/ui/openers.h"
#include "interop/listimport.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StatusLine;
class ImportRowsModel;
class Workbook;

class frmImport : public QDialog {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);
    ~frmImport() override;

    // Public members, set by the opener before each showing.
    QString pbSQLstring;
    QString pbFileName;
    QString pbSQLseek; // the openers' number test; the window reads the keys itself
    QString pbKeyField;
    long pbAdd = 0;
    long pbUpdXls = 0;
    QString pbRegim;

    // Sets the members from an opener's request and adjusts the controls of the update mode.
    void SetMembers(const OpenRequest& request);
    // Loads (Form_Load), shows modally, and saves the map when it closes (Form_Unload).
    void Show();

    void Form_Load();
    void Combo2_Click();
    void DataGrid1_HeadClick(int column);
    void Combo1_Validate();
    void cmdImport_Click();
    void cmdAdd_Click();
    void cmdRefresh_Click();
    void Form_Unload();

    ImportRowsModel* gridModel() const { return grid_; }
    const QStringList& columnMap() const { return ColumnMap; }
    const std::optional<ImportTarget>& target() const { return target_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QObject* comboLeave_ = nullptr; // the chooser's focus-out filter

    bool updateMode() const { return pbUpdXls == 1; }
    bool confirm(int& keyColumn);
    // The number form of each column (names: the map or the captions), the person asked once for
    // the columns nothing in the file decides; nullopt when the answer is Cancel.
    std::optional<QVector<NumberForm>> numberForms(const QStringList& names);
    void runSheet(bool addNew);
    void loadCsvRows(int first);
    QVector<int> csvMaxLengths(const QStringList& names) const;
    void hideChooser();

    QLabel* Label1;
    QLineEdit* txtBegin;
    QLabel* Label2;
    QPushButton* cmdRefresh;
    QLabel* Label3;
    QComboBox* Combo2;
    QPushButton* cmdAdd;
    QPushButton* cmdImport;
    QPushButton* cmdClose;
    QTableView* DataGrid1;
    QComboBox* Combo1;
    StatusLine* StatusBar1;

    ImportRowsModel* grid_;
    std::optional<ImportTarget> target_;
    std::unique_ptr<Workbook> workbook_;
    QStringList sheetColumns_; // the chosen sheet's column names
    QStringList ColumnMap;
    QString fileError_; // why the CSV file could not be read, told again by the commands
    bool sheetOpened_ = false;
    bool unloaded_ = false;
    int MappedColumn = -1;
    int LastColumn = 0;
};

// The opener of OpenerKind::Import: a new window per opening, every member from the request.
OpenResult OpenImportWindowFor(const OpenRequest& request);
