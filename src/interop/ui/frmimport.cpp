/*
 * Lets a person import a csv file, or a sheet of a workbook, into a table of the company database
 * through a grid whose column headings show the mapping to table fields. SetMembers() must come
 * first, for it sets the mode and the file; Show() then loads, blocks until the window closes and
 * unloads. In csv mode the grid's captions are themselves the mapping, while in update mode
 * ColumnMap holds it and the captions only display it. Both kinds of import pass through confirm()
 * for the key column and numberForms() for doubtful numbers before a row is written. target_ stays
 * empty when the table could not be opened, and importing and refreshing then end in a message.
 */
#include "frmimport.h"

#include "core/appstate.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/connect.h"
#include "core/data/connection.h"
#include "core/ui/statusline.h"
#include "interop/csvreader.h"
#include "interop/importcolumnmap.h"
#include "interop/importrowsmodel.h"
#include "interop/workbook.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

namespace {
const QString Hint = QStringLiteral("Click on the grid header for change column titles.");
const QString ErrorTitle = QStringLiteral("Error Message");

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The chooser reports leaving it (Combo1_Validate) before it hides.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QObject* parent, std::function<void()> onLeave) : QObject(parent), onLeave_(std::move(onLeave)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            onLeave_();
        // The base class returns false, so the combo box still gets its own focus event after the
        // callback has run.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> onLeave_;
};

// Qt keeps override cursors on a stack, so each set needs one restore. The destructor gives it on
// each way out of the scope, and the inner braces around the import calls end the wait pointer
// before a message box opens.
struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// Only builds the widgets and connects them; no file or database is touched before Form_Load().
// Positions are in twips, and Place() turns them into pixels.
frmImport::frmImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import from csv File"));
    // The window is not shown yet, so Qt holds the resize event back until it is; by then the
    // widgets that resizeEvent() moves exist.
    resize(TwipsToPixels(9636), TwipsToPixels(3612));

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSizeF(7.8);
    buttonFont.setBold(true);
    auto button = [&](const char* name, const QString& text, int l, int t, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(buttonFont);
        // Push buttons in a QDialog are auto-default, so without this Enter in the row box would
        // press one of them.
        b->setAutoDefault(false);
        Place(b, l, t, w, h);
        return b;
    };
    auto label = [&](const char* name, const QString& text, int l, int t, int w, int h) {
        auto* lb = new QLabel(text, this);
        lb->setObjectName(QLatin1String(name));
        Place(lb, l, t, w, h);
        return lb;
    };
    Label1 = label("Label1", QStringLiteral("Begin from"), 72, 252, 768, 192);
    txtBegin = new QLineEdit(QStringLiteral("2"), this);
    txtBegin->setObjectName(QStringLiteral("txtBegin"));
    txtBegin->setAlignment(Qt::AlignRight);
    Place(txtBegin, 1116, 180, 588, 315);
    Label2 = label("Label2", QStringLiteral("row"), 1872, 216, 528, 288);
    cmdRefresh = button("cmdRefresh", QStringLiteral("&Refresh"), 2592, 60, 1095, 375);
    Label3 = label("Label3", QStringLiteral("Excel page:"), 4128, 48, 852, 192);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Place(Combo2, 3744, 252, 2208, 288);
    Combo2->hide();
    Label3->hide();
    cmdAdd = button("cmdAdd", QStringLiteral("Add Products"), 6072, 72, 1488, 372);
    cmdAdd->hide();
    cmdImport = button("cmdImport", QStringLiteral("&Import"), 7632, 72, 948, 372);
    cmdClose = button("cmdClose", QStringLiteral("&Close"), 8640, 72, 912, 375);
    grid_ = new ImportRowsModel(this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(grid_);
    Place(DataGrid1, 48, 696, 9576, 2508);
    // The chooser is a child of the window, not of the grid, so that it can lie over the header.
    // Its position must therefore be given in window coordinates, as DataGrid1_HeadClick() does.
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Place(Combo1, 3696, 744, 1245, 288);
    Combo1->hide();
    StatusBar1 = new StatusLine(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    Place(StatusBar1, 108, 3240, 9048, 372);

    // This signal also fires when code changes the index. Form_Load() relies on that to load the
    // first sheet, and blocks the signal while it fills the list.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Click(); });
    // A header click maps its column: it selects nothing, for the selection would scroll a column
    // partly out of view between the press and the release, and the click would be lost.
    disconnect(DataGrid1->horizontalHeader(), SIGNAL(sectionPressed(int)), DataGrid1, SLOT(selectColumn(int)));
    connect(DataGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DataGrid1_HeadClick(c); });
    // A click in the grid or a scroll either way closes the chooser, because it does not move with
    // the column it was opened for. hideChooser() stores its text first.
    connect(DataGrid1, &QTableView::clicked, this, [this] { hideChooser(); });
    connect(DataGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideChooser(); });
    connect(DataGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideChooser(); });
    // activated comes only from a person's choice, so filling the list in Form_Load() maps
    // nothing; it also comes when the entry already shown is picked again.
    connect(Combo1, &QComboBox::activated, this, [this] {
        Combo1_Validate();
        Combo1->hide();
    });
    comboLeave_ = new FocusOutFilter(this, [this] { hideChooser(); });
    Combo1->installEventFilter(comboLeave_);
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

frmImport::~frmImport()
{
    // Deleting the chooser moves the focus out of it once this window is half gone.
    delete comboLeave_;
}

// Takes the presets before the window loads; Form_Load() depends on the mode, the file name and
// the key field set here.
void frmImport::SetMembers(const OpenRequest& request)
{
    pbRegim = request.preset(Preset::DocumentKind).toString();
    // A request without an import mode counts as 0, the csv import.
    pbUpdXls = long(request.preset(Preset::ImportMode, 0).toLongLong());
    pbSQLstring = request.preset(Preset::ImportQuery).toString();
    pbSQLseek = request.preset(Preset::ImportSeek).toString();
    pbKeyField = request.preset(Preset::ImportKeyField).toString();
    pbFileName = request.preset(Preset::ImportFile).toString();
    const QString caption = request.preset(Preset::Caption).toString();
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (updateMode()) {
        txtBegin->hide();
        Label2->hide();
        cmdRefresh->hide();
        Label1->clear();
        cmdImport->setText(QStringLiteral("Update"));
        cmdAdd->show();
    }
}

// Messages from Form_Load() appear before the window does. exec() returns only once the window is
// closed, so the column map is saved after the last change to it, however the window was left.
void frmImport::Show()
{
    Form_Load();
    exec();
    Form_Unload();
}

void frmImport::hideChooser()
{

    // Scrolling and clicks come here all the time. Combo1 keeps its text and MappedColumn its
    // column after the chooser closes, so without this test each scroll would store the last
    // choice again.
    if (Combo1->isVisible()) {
        Combo1_Validate();
        Combo1->hide();
    }
}

// Gives one length per name, in the same order: 12 for a name starting with Nothing_, the field's
// size for a field of the target, 0 for any other name. Thus Nothing_3, a field of size 20 and an
// unknown name give 12, 20, 0.
QVector<int> frmImport::csvMaxLengths(const QStringList& names) const
{
    QVector<int> out;
    for (const QString& n : names) {
        const int f = target_ ? target_->fieldIndex(n) : -1;
        out << (n.startsWith(QLatin1String("Nothing_")) ? 12 : f >= 0 ? target_->fields[f].size : 0);
    }
    return out;
}

// The order matters: the source is opened first, then the target table, then the chooser is filled
// from its fields, and the grid comes last because its names and captions depend on those fields.
void frmImport::Form_Load()
{
    pbAdd = 0;
    QString error;
    if (updateMode()) {
        Combo2->show();
        Label3->show();
        workbook_ = Workbook::open(pbFileName, &error);
        // Adding items to an empty combo box selects the first one, which would run Combo2_Click()
        // before target_ is open. The blocker holds until the end of this branch, so it covers the
        // reset to -1 as well.
        QSignalBlocker block(Combo2);
        Combo2->clear();
        if (!workbook_)
            MsgBox(error);
        else
            Combo2->addItems(workbook_->tableNames());
        // Starting from -1 makes the later setCurrentIndex(0) a real change; were the index 0
        // already, no signal would come and no sheet would load.
        Combo2->setCurrentIndex(-1);
    } else if (pbUpdXls == 0) {
        Combo2->hide();
        Label3->hide();
    }
    if (pbUpdXls == 1 || pbUpdXls == 0) {
        std::optional<QVector<QStringList>> records;
        if (pbUpdXls == 0) {
            records = ReadCsvFile(pbFileName, &error);
            if (!records) {
                fileError_ = error;
                MsgBox(error);
            }
        }
        // A csv file that could not be read opens no target; confirm() and cmdRefresh_Click() then
        // repeat fileError_. Update mode goes on even without a workbook.
        if ((updateMode() || records) && ConnectDatabase() && DbConnection) {
            target_ = OpenImportTarget(*DbConnection, pbRegim, pbSQLstring, pbKeyField, &error);
            if (!target_)
                MsgBox(error);
        }
        Combo1->clear();
        if (target_) {
            // FullName is only withheld from the chooser in csv mode; it stays in target_->fields
            // and so still counts when columns are named by position.
            for (const ImportField& f : target_->fields)
                if (updateMode() || f.name.compare(QLatin1String("FullName"), Qt::CaseInsensitive) != 0)
                    Combo1->addItem(f.name);
            // Choosing this entry leaves a column out: confirm() passes over names that are no
            // field of the target.
            Combo1->addItem(QStringLiteral("Nothing"));
        }
        if (pbUpdXls == 0 && records && target_) {
            QStringList fields;
            for (const ImportField& f : target_->fields)
                fields << f.name;
            // A heading that names the fields, as the exports write it, maps its columns; other
            // files go by position.
            QStringList names =
                FieldsNamedByHeading(records->isEmpty() ? QStringList() : records->first(), fields, pbKeyField,
                                     target_->table);
            if (!names.isEmpty()) {
                LastColumn = int(names.size()) - 1;
            } else {
                // By position, the columns are cut to the fields there are. With 10 cells in the
                // first record and 7 fields, LastColumn goes from 9 to 6 and the first seven
                // fields become the names. An empty file or first record starts from 0, one
                // column.
                LastColumn = records->isEmpty() || records->first().isEmpty() ? 0 : int(records->first().size()) - 1;
                LastColumn = std::min(LastColumn, int(target_->fields.size()) - 1);
                names = fields.mid(0, LastColumn + 1);
            }
            const QVector<int> lengths = csvMaxLengths(names);
            // Starting at index 1 skips the first record, with or without a recognised heading. It
            // agrees with the 2 that the row box holds at first, since loadCsvRows() passes the
            // typed line less one.
            grid_->reset(names, CsvGridRows(*records, 1, LastColumn + 1, lengths), lengths);
        }
        // The change from -1 to 0 runs Combo2_Click(), now that target_ is there to check the
        // saved mapping against.
        if (updateMode() && Combo2->count() > 0)
            Combo2->setCurrentIndex(0);
    }
    StatusBar1->setStext(Hint);
}

// Index -1 gives an empty text and ends here. If the sheet cannot be read, the columns, mapping
// and rows of the sheet before it stay as they were.
void frmImport::Combo2_Click()
{
    if (!workbook_ || Combo2->currentText().trimmed().isEmpty())
        return;
    QString error;
    auto table = workbook_->readTable(Combo2->currentIndex(), &error);
    if (!table) {
        MsgBox(error);
        return;
    }
    sheetColumns_ = table->columns;
    ColumnMap = ReadColumnMap(MainIniPath(), pbRegim, sheetColumns_);
    grid_->reset(sheetColumns_, table->rows);
    DataGrid1->setPalette(QPalette());
    // sheetColumns_ is indexed by positions in ColumnMap, so the map must not be longer than the
    // sheet's columns. An entry that names no target field gets no arrow but stays in the map.
    for (int i = 0; i < ColumnMap.size(); ++i)
        if ((target_ && target_->fieldIndex(ColumnMap[i]) >= 0) || ColumnMap[i] == QLatin1String("Nothing"))
            grid_->setCaption(i, sheetColumns_[i] + QStringLiteral(" -> ") + ColumnMap[i]);
    // Lets Form_Unload() write the map; without a sheet read, ColumnMap would be empty and must
    // not replace the saved one.
    sheetOpened_ = true;
}

void frmImport::DataGrid1_HeadClick(int column)
{
    if (column < 0 || column >= grid_->columnCount())
        return;
    // A column partly out of view scrolls in first: the chooser goes over it, and is not hidden
    // by that scroll right after it shows.
    if (grid_->rowCount() > 0)
        DataGrid1->scrollTo(grid_->index(std::max(0, DataGrid1->rowAt(0)), column));
    // The column's position counts from the grid's viewport, which begins right of the row header.
    // A column at 120 with a row header 30 wide gives 150, to which the grid's own x is added.
    const int left = DataGrid1->columnViewportPosition(column) + DataGrid1->verticalHeader()->width();
    Combo1->setGeometry(DataGrid1->x() + left, DataGrid1->y() + (updateMode() ? TwipsToPixels(50) : 0),
                        DataGrid1->columnWidth(column), Combo1->height());
    // Set only after the scroll above: that scroll may close a chooser still open for another
    // column, and hideChooser() stores its text under the old MappedColumn.
    MappedColumn = column;
    Combo1->show();
    Combo1->raise();
    Combo1->setFocus();
}

// Stores the text the chooser shows for MappedColumn, on each way of leaving it, whether or not an
// entry was picked. Running twice with the same text changes nothing more. Without a target the
// chooser is empty and nothing is stored.
void frmImport::Combo1_Validate()
{
    const int c = MappedColumn;
    const QString t = Combo1->currentText();
    if (c < 0 || c >= grid_->columnCount() || t.isEmpty())
        return;
    if (updateMode()) {
        if (c >= ColumnMap.size())
            return;
        // A field takes its values from one column only. If column 1 held Price and column 4 now
        // gets it, the entry of column 1 is emptied and its caption goes back to the sheet's
        // heading.
        for (int i = 0; i < ColumnMap.size(); ++i)
            if (i != c && ColumnMap[i] == t) {
                ColumnMap[i].clear();
                grid_->setCaption(i, sheetColumns_[i]);
            }
        ColumnMap[c] = t;
        grid_->setCaption(c, sheetColumns_[c] + QStringLiteral(" -> ") + t);
    } else {
        // Here the caption is the mapping, so the column that loses the field must be renamed to
        // Nothing, not just redrawn.
        for (int i = 0; i < grid_->columnCount(); ++i)
            if (i != c && grid_->captions()[i] == t)
                grid_->setCaption(i, QStringLiteral("Nothing"));
        grid_->setCaption(c, t);
    }
}

// Lists the fields to be written, asks whether to go on and hands back the key's column. False
// means do not import: no target, an answer other than Yes, or no column mapped to the key.
// Callers may use target_ only after true.
bool frmImport::confirm(int& keyColumn)
{
    if (!target_) {
        QApplication::beep();
        // A file that could not be read leaves nothing to import: tell why again.
        MsgBox(!fileError_.isEmpty()
                   ? fileError_
                   : QStringLiteral("The company database is not open: there is no table to import into."),
               Vb::OKOnly, ErrorTitle);
        return false;
    }
    const QStringList& names = updateMode() ? ColumnMap : grid_->captions();
    QString list;
    keyColumn = -1;
    for (int i = 0; i < names.size(); ++i) {
        // Columns past LastColumn take no part in a csv import.
        if (!updateMode() && i > LastColumn)
            break;
        if (target_->fieldIndex(names[i]) < 0)
            continue;
        // The key is kept out of the list in the question. If several columns carry its name,
        // update mode takes the last and csv mode the first. A key field the target lacks was
        // already skipped above, so it ends as a missing key.
        if (names[i].compare(pbKeyField, Qt::CaseInsensitive) == 0) {
            if (updateMode() || keyColumn < 0)
                keyColumn = i;
            continue;
        }
        list += names[i] + QStringLiteral("; ");
    }
    const QString question = windowTitle() + QStringLiteral(" in the feilds: ") + QStringLiteral("\r\n") + list +
                             QStringLiteral("\r\n") + QStringLiteral(" Continue?");
    if (MsgBox(question, Vb::YesNo | Vb::Question | Vb::DefaultButton2, QStringLiteral("Update")) != Vb::Yes)
        return false;
    if (keyColumn < 0) {
        MsgBox(updateMode() ? QStringLiteral("The update without destination column  '") + pbKeyField +
                                  QStringLiteral("' is impossible")
                            : QStringLiteral("The import without column '") + pbKeyField +
                                  QStringLiteral("' is impossible"));
        return false;
    }
    return true;
}

// Returns the number form for each column, or nothing when the person cancels. Columns that
// DecideNumberForms() settled keep their form; one question covers all the undecided ones. Needs
// target_, so confirm() must have succeeded first.
std::optional<QVector<NumberForm>> frmImport::numberForms(const QStringList& names)
{
    const SourceNumberForms forms = DecideNumberForms(*target_, grid_->rows(), names, grid_->typedCells());
    if (forms.undecided.isEmpty())
        return forms.columns;
    QStringList columns;
    for (const int c : forms.undecided)
        columns << grid_->captions().value(c);
    // Builds the subject with its verb: one column gives "Column A holds", three give "Columns A,
    // B and C hold".
    const QString listed = columns.size() == 1 ? QStringLiteral("Column ") + columns.first() + QStringLiteral(" holds")
                                               : QStringLiteral("Columns ") + columns.mid(0, columns.size() - 1).join(", ") +
                                                     QStringLiteral(" and ") + columns.last() + QStringLiteral(" hold");
    QLocale shown;
    // Group separators would make the two readings look alike again. In a locale with a decimal
    // comma and a point for groups, 1234 shows as 1234 rather than 1.234, and so stands apart from
    // 1,234.
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString asLocale = shown.toString(forms.asLocale, 'f', QLocale::FloatingPointShortest);
    const QString asPlain = shown.toString(forms.asPlain, 'f', QLocale::FloatingPointShortest);
    // The arg() call with several strings replaces all markers in one pass, so a percent sign and
    // digit inside a column caption or the example is not taken for a marker.
    const QString prompt =
        QStringLiteral("%1 numbers such as \"%2\", which read as %3 in the form of your regional settings and as %4 in "
                       "the plain form that files use; nothing in the file tells which is meant.\r\n\r\n"
                       "Read them as %3? No reads them as %4, Cancel imports nothing.")
            .arg(listed, forms.example, asLocale, asPlain);
    const int answer = MsgBox(prompt, Vb::YesNoCancel | Vb::Question | Vb::DefaultButton3, QStringLiteral("Import"));
    // Anything but a clear Yes or No, such as closing the box, counts as Cancel.
    if (answer != Vb::Yes && answer != Vb::No)
        return std::nullopt;
    const NumberForm localeForm =
        QLocale().decimalPoint() == QLatin1String(",") ? NumberForm::Comma : NumberForm::Point;
    QVector<NumberForm> out = forms.columns;
    for (const int c : forms.undecided)
        out[c] = answer == Vb::Yes ? localeForm : NumberForm::Point;
    return out;
}

// Runs the workbook import for both buttons: addNew is false for Update and true for Add Products.
// The rows stay in the grid afterwards, unlike after a csv import.
void frmImport::runSheet(bool addNew)
{
    // Cleared before the questions, so a cancelled or failed run leaves 0 and not the count of an
    // earlier one.
    pbAdd = 0;
    int keyColumn = -1;
    if (!confirm(keyColumn))
        return;
    const std::optional<QVector<NumberForm>> forms = numberForms(ColumnMap);
    if (!forms)
        return;
    ImportOutcome out;
    {
        WaitPointer wait;
        out = RunSheetImport(*DbConnection, *target_, grid_->rows(), ColumnMap, keyColumn, addNew,
                             grid_->typedCells(), *forms);
    }
    if (!out.ok) {
        QApplication::beep();
        MsgBox(out.error, Vb::OKOnly, ErrorTitle);
        return;
    }
    pbAdd = out.added;
    QString refused = RefusedValuesText(out, grid_->captions());
    if (!refused.isEmpty())
        refused.prepend(QStringLiteral("\r\n\r\n"));
    if (addNew)
        MsgBox(QStringLiteral("Add %1 records. ").arg(out.added) + QStringLiteral("\r\n") +
               QStringLiteral("Update %1 records: ").arg(out.updated) + out.updatedKeys + refused);
    else
        MsgBox(QStringLiteral("Update %1 records. ").arg(out.added) + refused);
}

// One button serves both modes; a mode that is neither update nor 0 does nothing.
void frmImport::cmdImport_Click()
{
    if (updateMode()) {
        runSheet(false);
        return;
    }
    if (pbUpdXls != 0)
        return;
    int keyColumn = -1;
    if (!confirm(keyColumn))
        return;
    pbAdd = 0;
    const std::optional<QVector<NumberForm>> forms = numberForms(grid_->captions());
    if (!forms)
        return;
    ImportOutcome out;
    {
        WaitPointer wait;
        out = RunCsvAppend(*DbConnection, *target_, grid_->rows(), grid_->captions(), keyColumn, grid_->typedCells(),
                           *forms);
    }
    if (!out.ok) {
        QApplication::beep();
        MsgBox(out.error, Vb::OKOnly, ErrorTitle);
        return;
    }
    pbAdd = out.added;
    // Appended rows leave the grid, so a repeated import sends only the rest, for instance after
    // the key column was mapped anew.
    grid_->removeRowsAt(out.appendedRows);
    QString warning;
    if (out.keptKeyedRows) {
        // The palette belongs to the whole grid, so all remaining rows turn red, not just those
        // with a key already in use.
        QPalette red = DataGrid1->palette();
        red.setColor(QPalette::Text, QColor(255, 0, 0));
        DataGrid1->setPalette(red);
        warning = QStringLiteral("Some lines are not added in the table. They have nonunique numbers. Try change ") +
                  pbKeyField + QStringLiteral(" and repeat import.");
    }
    QString refused = RefusedValuesText(out, grid_->captions());
    if (!refused.isEmpty())
        refused.prepend(QStringLiteral("\r\n\r\n"));
    MsgBox(QStringLiteral("Append %1 records. ").arg(out.added) + warning + refused);
}

void frmImport::cmdAdd_Click()
{
    if (updateMode())
        runSheet(true);
}

// Reads the file again, so rows an earlier import took out of the grid come back. The mapping
// survives because the names are taken from the present captions. If the file cannot be read, the
// grid stays as it is.
void frmImport::loadCsvRows(int first)
{
    QString error;
    const auto records = ReadCsvFile(pbFileName, &error);
    if (!records) {
        MsgBox(error);
        return;
    }
    QStringList names;
    for (int i = 0; i <= LastColumn && i < grid_->columnCount(); ++i) {
        const QString caption = grid_->captions()[i];
        // Numbering keeps the names of unmapped columns apart and matches the prefix
        // csvMaxLengths() looks for. Nothing in column 3 becomes Nothing_3, and a further refresh
        // gives Nothing_3 again, since the name is built anew.
        names << (caption.contains(QLatin1String("Nothing")) ? QStringLiteral("Nothing_") + QString::number(i) : caption);
    }
    const QVector<int> lengths = csvMaxLengths(names);
    grid_->reset(names, CsvGridRows(*records, first - 1, int(names.size()), lengths), lengths);
}

void frmImport::cmdRefresh_Click()
{
    if (!target_) {
        MsgBox(!fileError_.isEmpty()
                   ? fileError_
                   : QStringLiteral("The company database is not open: there is no table to import into."));
        return;
    }
    // The first line to load: a whole number in the person's form; an empty box is line 1, any
    // other text is told rather than read as line 1.
    int first = 1;
    if (!txtBegin->text().trimmed().isEmpty()) {
        const std::optional<double> begin = ParseNumber(txtBegin->text());
        // Text such as 2.5 is a number but no line and gets the first message; text that is no
        // number gets the second. The limit of 1e9 keeps the conversion to int below in range.
        if (!begin || *begin != std::floor(*begin) || *begin < 1 || *begin > 1e9) {
            MsgBox(begin ? QStringLiteral("Begin from: \"%1\" is no line of the file. Type a whole number from 1.")
                               .arg(txtBegin->text().trimmed())
                         : UnreadableNumberMessage(QStringLiteral("Begin from"), txtBegin->text()),
                   Vb::OKOnly | Vb::Exclamation);
            txtBegin->setFocus();
            return;
        }
        first = int(*begin);
    }
    loadCsvRows(first);
}

// Saves the mapping once, also when the window is closed without an import, so that Combo2_Click()
// can read it back for the same pbRegim.
void frmImport::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (updateMode() && sheetOpened_)
        WriteColumnMap(MainIniPath(), pbRegim, ColumnMap);
}

void frmImport::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int gap = TwipsToPixels(60), gridGap = TwipsToPixels(150), top = TwipsToPixels(750);
    const int status = StatusBar1->height();
    // Both tests leave a widget as it is when the window is too small to give it a positive size.
    if (width() - gap > 0)
        StatusBar1->setGeometry(0, height() - status, width() - gap, status);
    // The grid keeps its corner and changes only its size. Its top lies at 696 twips and 750 are
    // taken off, which leaves a gap of 54 twips above the status line.
    if (width() - gridGap > 0 && height() - top - status > 0)
        DataGrid1->resize(width() - gridGap, height() - top - status);
}

// Returns only after the window has closed, always with an empty result, so the caller does not
// learn from it whether rows were imported.
OpenResult OpenImportWindowFor(const OpenRequest& request)
{
    frmImport window(OwnerWindow());
    window.SetMembers(request);
    window.Show();
    return {};
}
