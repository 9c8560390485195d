#include "gridlayout.h"

#include "columnroom.h"
#include "wholetexts.h"
#include "core/appstate.h"
#include "core/base/filenumber.h"
#include "core/base/inifile.h"
#include "core/base/twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

namespace {

// The columns whose width the user dragged, as "0,3": beside their widths, which the program
// also stores for columns it sized itself.
const QString UserSizedKey = QStringLiteral("UserSized");

QString twipsText(int pixels) { return QString::number(std::lround(PixelsToTwips(pixels))); }

// A size read from the grid layout file; false when the text is not a number.
bool readSize(const QString& text, int& pixels)
{
    const std::optional<double> twips = FileNumber(text);
    if (!twips)
        return false;
    pixels = TwipsToPixels(*twips);
    return true;
}

} // namespace

bool LoadGridLayout(QTableView* grid, const QString& layout, QString* error)
{
    if (!grid)
        return true;
    const QString path = GridIniPath();
    const QString section = QStringLiteral("GridColumn") + layout;
    const IniFile ini = IniFile::load(path);
    auto read = [&](const QString& key, int currentPixels, int& pixels) {
        const QString text = ini.value(section, key).value_or(twipsText(currentPixels));
        if (readSize(text, pixels))
            return true;
        if (error)
            *error = QStringLiteral("Type mismatch");
        return false;
    };
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i) {
        if (grid->isColumnHidden(i))
            continue;
        int px = 0;
        if (!read(QStringLiteral("Column") + QString::number(i), grid->columnWidth(i), px))
            return false;
        grid->setColumnWidth(i, px);
    }
    int px = 0;
    if (!read(QStringLiteral("RowHeight"), grid->verticalHeader()->defaultSectionSize(), px))
        return false;
    // Setting the height walks every row, also when it is the height the rows have.
    if (px != grid->verticalHeader()->defaultSectionSize())
        grid->verticalHeader()->setDefaultSectionSize(px);
    // The columns the user sized keep their width; the others may widen to their texts.
    QList<int> kept;
    for (const QString& c : ini.value(section, UserSizedKey).value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const std::optional<long> column = FileWholeNumber(c))
            kept << int(*column);
    SetKeptColumnWidths(grid, kept);
    return true;
}

bool SaveGridLayout(QTableView* grid, const QString& layout)
{
    if (!grid)
        return true;
    const QString path = GridIniPath();
    const QString section = QStringLiteral("GridColumn") + layout;
    IniFile ini = IniFile::load(path);
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i)
        if (!grid->isColumnHidden(i))
            ini.setValue(section, QStringLiteral("Column") + QString::number(i),
                         twipsText(grid->columnWidth(i) - RoomLent(grid, i)));
    // The rows' own height, not the one a larger font gave them for this run.
    ini.setValue(section, QStringLiteral("RowHeight"), twipsText(DesignedRowHeight(grid)));
    QStringList kept;
    for (int c : KeptColumnWidths(grid))
        kept << QString::number(c);
    if (!kept.isEmpty() || ini.value(section, UserSizedKey))
        ini.setValue(section, UserSizedKey, kept.join(QLatin1Char(',')));
    return ini.save(path);
}

int GridRowTop(const QTableView* grid)
{
    const QModelIndex cur = grid ? grid->currentIndex() : QModelIndex();
    if (!cur.isValid())
        return -1;
    return grid->rowViewportPosition(cur.row());
}

void RestoreGridScroll(QTableView* grid, int savedTop)
{
    if (!grid)
        return;
    auto visibleRow = [grid] {
        const QModelIndex cur = grid->currentIndex();
        if (!cur.isValid())
            return -1;
        const int first = grid->rowAt(0);
        return first < 0 ? -1 : cur.row() - first;
    };
    if (visibleRow() < 0)
        return;
    QScrollBar* bar = grid->verticalScrollBar();
    for (int steps = 0;;) {
        if (savedTop <= grid->rowViewportPosition(grid->currentIndex().row()))
            break;
        const int first = grid->rowAt(0);
        const int step = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                             ? 1
                             : (first > 0 ? grid->rowHeight(first - 1) : 1);
        bar->setValue(bar->value() - step);
        ++steps;
        if (steps > visibleRow() + 2)
            break;
    }
}
