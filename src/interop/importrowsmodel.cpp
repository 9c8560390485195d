/*
 * Keeps imported rows as an editable grid and remembers which cells hold text entered through it.
 * reset() loads captions, rows and length limits together; from then on rows_ and typed_ run in
 * parallel by row number, so a row that leaves one must leave the other. Cells go to the view
 * through data() and edits come back through setData(), which also maintains the typed marks.
 */
#include "importrowsmodel.h"

#include "core/base/textfit.h"

#include <QDateTime>
#include <algorithm>

void ImportRowsModel::reset(const QStringList& captions, const QVector<QVariantList>& rows, const QVector<int>& maxLengths)
{
    beginResetModel();
    captions_ = captions;
    rows_ = rows;
    for (QVariantList& r : rows_) {
        while (r.size() < captions_.size())
            r << QVariant();
        r = r.mid(0, captions_.size());
    }
    typed_ = QList<QSet<int>>(rows_.size());
    maxLengths_ = maxLengths;
    endResetModel();
}

void ImportRowsModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= captions_.size() || captions_[column] == caption)
        return;
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ImportRowsModel::removeRowsAt(QVector<int> positions)
{
    // Removal goes from the highest position down, so that taking a row out does not shift those
    // still to go: {1, 3} removes 3, then 1. The positions must be distinct, since a second 3
    // would hit the row that moved up.
    std::sort(positions.begin(), positions.end(), std::greater<int>());
    for (int r : positions) {
        if (r < 0 || r >= rows_.size())
            continue;
        beginRemoveRows({}, r, r);
        rows_.removeAt(r);
        typed_.removeAt(r);
        endRemoveRows();
    }
}

int ImportRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int ImportRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(captions_.size()); }

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QVariant& v = rows_[index.row()][index.column()];
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of midnight counts as no time: 2024-03-05 00:00 shows as "2024-03-05", 06:30 on
        // that day as "2024-03-05T06:30:00".
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(Qt::ISODate);
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return v.toString();
}

bool ImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    QVariant v = value;
    const int max = index.column() < maxLengths_.size() ? maxLengths_[index.column()] : 0;
    // A limit of 0, or a column past the end of maxLengths_, leaves the text whole.
    if (max > 0 && v.typeId() == QMetaType::QString)
        v = FitText(v.toString(), max);
    rows_[index.row()][index.column()] = v;
    // The mark follows the kind of the new value: a text sets it, another kind clears it again.
    if (v.typeId() == QMetaType::QString)
        typed_[index.row()].insert(index.column());
    else
        typed_[index.row()].remove(index.column());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ImportRowsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
