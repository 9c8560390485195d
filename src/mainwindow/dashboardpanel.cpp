/*
 * Shows the dashboard lists as grids, each with its own query result, model and view kept together
 * in one element of grids_. FillDashboard empties them all and runs the queries again; a double
 * click opens the record behind a row and, after a save, reads just that list again. The models
 * work on recordsets that the grid elements own, so a model must be detached before its recordset
 * is freed. Layout is computed in twips and converted to pixels when it is applied.
 */
#include "dashboardpanel.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/datetext.h"
#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/data/recordsetmodel.h"
#include "core/lookups.h"
#include "core/shareddb.h"
#include "core/ui/openers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

int px(double twips) { return TwipsToPixels(twips); }

// Shows the date columns as the system's short date, without the time of day.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills the text from the model and would overwrite
        // the short date. The type of the raw value decides, so columns of other types keep the
        // base text.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant v = index.data(RecordsetModel::ValueRole);
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            option->text = ShortDateText(v.toDate());
    }
};

void setColours(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// The value of a field in a row of a grid; invalid when the grid has no such field.
QVariant rowValue(const RecordsetModel& model, int row, const QString& field)
{
    // The column is looked up by field name, so callers do not depend on the order of the columns.
    const int column = model.columnOf(field);
    return column < 0 ? QVariant() : model.index(row, column).data(RecordsetModel::ValueRole);
}

} // namespace

DashboardPanel::DashboardPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("Picture4");
    setColours(this, QPalette::Window, QColor(0, 128, 128));
    setAutoFillBackground(true);

    QFont captionFont("Arial");
    captionFont.setPointSizeF(8.4);
    captionFont.setBold(true);
    // The object names are offset from the index: list 0 gets DataGrid1 and Label6, list 1
    // DataGrid2 and Label7. The double-click handler receives the same 1-based number as the
    // grid's name.
    for (int i = 0; i < DashboardListCount; ++i) {
        Grid& g = grids_[i];
        g.list = DashboardList(i);
        g.view = new QTableView(this);
        g.view->setObjectName(QString("DataGrid%1").arg(i + 1));
        g.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g.view->setSelectionBehavior(QAbstractItemView::SelectRows);
        g.view->setSelectionMode(QAbstractItemView::SingleSelection);
        g.view->verticalHeader()->hide();
        QFont heading = g.view->horizontalHeader()->font();
        heading.setBold(true);
        g.view->horizontalHeader()->setFont(heading);
        // Model and delegate are children of the view and are deleted with it.
        g.model = new RecordsetModel(g.view);
        g.view->setModel(g.model);
        g.view->setItemDelegate(new DateDelegate(g.view));
        connect(g.view, &QAbstractItemView::doubleClicked, this,
                [this, i](const QModelIndex& index) { DataGrid_DblClick(i + 1, index.row()); });

        g.caption = new QLabel(DashboardCaption(g.list), this);
        g.caption->setObjectName(QString("Label%1").arg(i + 6));
        g.caption->setFont(captionFont);
        setColours(g.caption, QPalette::WindowText, QColor(255, 255, 128));
        g.caption->adjustSize();
        // No query has run yet, so this only gives the grid its columns.
        setColumns(g);
    }

    // Shown for its place in the layout; there is no command behind it.
    cmdCreatePO_ = new QPushButton("Create PO", this);
    cmdCreatePO_->setObjectName("cmdCreatePO");
    QFont buttonFont("Arial");
    buttonFont.setPointSizeF(7.8);
    cmdCreatePO_->setFont(buttonFont);
    setColours(cmdCreatePO_, QPalette::Button, QColor(192, 192, 192));
    cmdCreatePO_->setGeometry(0, px(48), px(972), px(276));
    cmdCreatePO_->setEnabled(false);
}

// Members are destroyed before the base class deletes the child widgets. Without this call the
// models would still point at recordsets already freed with grids_.
DashboardPanel::~DashboardPanel() { ReleaseRecordsets(); }

// The model receives the columns in the order of this list, so index i means the same column in
// the model and the view. Hidden columns stay in the model, and rowValue can still read their
// fields. Call it after each change of recordset, so that hiding and widths are applied again.
void DashboardPanel::setColumns(Grid& g)
{
    const QVector<DashboardColumn> columns = DashboardColumns(g.list, AmountFormat);
    QVector<GridColumn> gridColumns;
    for (const DashboardColumn& c : columns)
        gridColumns << c.column;
    g.model->setRecordset(g.rs.get(), gridColumns);
    for (int i = 0; i < columns.size(); ++i) {
        g.view->setColumnHidden(i, columns[i].hidden);
        if (!columns[i].hidden)
            g.view->setColumnWidth(i, px(columns[i].widthTwips));
    }
}

void DashboardPanel::ReleaseRecordsets()
{
    for (Grid& g : grids_) {
        // The model lets go first; freeing the recordset before that would leave it with a
        // dangling pointer.
        g.model->setRecordset(nullptr);
        g.rs.reset();
    }
}

void DashboardPanel::FillDashboard()
{
    // Everything is emptied and given its columns before the first query. If a query fails, the
    // loop stops there: lists already read keep their new rows, and the rest show headings without
    // old data.
    ReleaseRecordsets();
    for (Grid& g : grids_)
        setColumns(g);
    try {
        Connection& db = SharedDb();
        for (Grid& g : grids_) {
            g.rs = QueryOrThrow(db, DashboardQuery(g.list, db.dialect()));
            setColumns(g);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

void DashboardPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Picture4_Resize();
}

// Places the grids two by two with margins of 50 twips. For 8000 by 6000 twips each grid is 4000 -
// 75 = 3925 wide, the left ones spanning 50 to 3975 and the right ones 4025 to 7950. The upper
// grids run from 400 to 3000, the lower ones from 3400 to 5950, which leaves a strip above each
// row for the captions.
void DashboardPanel::Picture4_Resize()
{
    const double w = PixelsToTwips(width());
    const double h = PixelsToTwips(height());
    // Below 900 twips the lower grids' height, h / 2 - 450, would be negative, so a tiny panel
    // keeps its last layout.
    if (w < 200 || h < 900)
        return;
    const double left = 50;
    const double gridWidth = w / 2 - 1.5 * left;
    const double rightLeft = w / 2 + left / 2;
    const double topHeight = h / 2 - 400;
    const double lowerTop = h / 2 + 400;
    const double lowerHeight = h - lowerTop - 50;
    QTableView* g1 = DataGrid(1);
    g1->setGeometry(px(left), px(400), px(gridWidth), px(topHeight));
    DataGrid(2)->setGeometry(px(rightLeft), px(400), px(gridWidth), px(topHeight));
    DataGrid(3)->setGeometry(px(left), px(lowerTop), px(gridWidth), px(lowerHeight));
    DataGrid(4)->setGeometry(px(rightLeft), px(lowerTop), px(gridWidth), px(lowerHeight));

    // Captions centred over their grids; the left ones make room for the button.
    const int shift = cmdCreatePO_->width() / 2;
    // Works from the grids' pixel positions, so it must run after they have been placed. Moving
    // left by half the button's width centres a caption in the space beside the button: with a 60
    // pixel button it moves 30.
    auto centre = [](QLabel* label, QTableView* grid, int top, int moveLeft) {
        label->move(grid->x() + (grid->width() - label->width()) / 2 - moveLeft, top);
    };
    centre(Caption(1), g1, px(60), shift);
    centre(Caption(2), DataGrid(2), px(60), 0);
    centre(Caption(3), DataGrid(3), px(h / 2 + 60), shift);
    centre(Caption(4), DataGrid(4), px(h / 2 + 60), 0);
    // The button is aligned with the right edge of the first grid; its height on the panel stays
    // as the constructor set it.
    cmdCreatePO_->move(g1->x() + g1->width() - cmdCreatePO_->width(), cmdCreatePO_->y());
    update();
}

void DashboardPanel::DataGrid_DblClick(int grid, int row)
{
    if (grid < 1 || grid > DashboardListCount)
        return;
    Grid& g = grids_[grid - 1];
    // The recordset is empty before the first fill, after a release or when its query failed; a
    // row outside the model is ignored as well.
    if (!g.rs || row < 0 || row >= g.model->rowCount())
        return;
    try {
        openRow(g, row);
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

// Builds the request from the row, opens the editor and brings the list up to date after a save.
// Reorder rows are identified by item name and need a key look-up, while the other lists carry the
// key in InvKey. Errors are left to DataGrid_DblClick, which shows them.
void DashboardPanel::openRow(Grid& g, int row)
{
    OpenRequest request;
    request.isNew = false;
    request.presets.insert(Preset::Party, -1);
    if (g.list == DashboardList::Reorder) {
        const QString name = VariantText(rowValue(*g.model, row, "ItemName")).trimmed();
        if (name.isEmpty())
            return;
        // An item renamed or deleted since the fill has no key: nothing to open.
        const long key = ProductKeyByCode(name);
        if (key <= 0) {
            MsgBox("Item not found: " + name, Vb::OKOnly | Vb::Exclamation);
            return;
        }
        request.kind = OpenerKind::Item;
        request.key = key;
        request.presets.insert(Preset::DocumentKind, "Product");
    } else {
        const long key = ToLong(NzZero(rowValue(*g.model, row, "InvKey")));
        // A row without a key above 0 opens nothing and gives no message.
        if (key <= 0)
            return;
        request.key = key;
        switch (g.list) {
        case DashboardList::Bills:
            request.kind = OpenerKind::Receiver;
            request.presets.insert(Preset::DocumentKind, "Receiver");
            request.presets.insert(Preset::Number, VariantText(rowValue(*g.model, row, "InvNomer")));
            break;
        case DashboardList::Orders:
            request.kind = OpenerKind::SalesOrder;
            request.presets.insert(Preset::DocumentKind, "Order");
            break;
        // Any list other than Reorder, Bills and Orders opens as an invoice, so a new list needs
        // its own case if its rows are something else.
        default:
            request.kind = OpenerKind::Invoice;
            request.presets.insert(Preset::DocumentKind, "Invoice");
            break;
        }
    }

    const OpenResult result = OpenWindow(request);
    for (Grid& each : grids_)
        each.view->viewport()->update();
    // The recordset is tested again because it may have been released while the editor was open.
    if (result.saved && g.rs) {
        // The row stays at its position when the list still reaches it.
        const int current = g.view->currentIndex().isValid() ? g.view->currentIndex().row() : row;
        // A failed requery is raised as an error here, before the columns and the current row are
        // touched.
        if (!g.model->requery())
            ThrowFirstError(DbConnection.get(), "The list cannot be read again.");
        setColumns(g);
        // If row 4 was current and only four rows remain, 4 < 4 is false and no row is made
        // current; otherwise the same position is selected, even if another record now stands
        // there.
        if (current < g.model->rowCount())
            g.view->setCurrentIndex(g.model->index(current, g.list == DashboardList::Reorder ? 0 : 1));
    }
    g.view->setFocus();
}
