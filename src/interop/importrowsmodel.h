#pragma once
// The source rows of the list import as an editable table: column captions, and cells that
// keep their own kinds (null for a missing value). The grid of frmImport shows it.
// Does not: know the destination; the captions are only texts.
#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class ImportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces captions and rows; each row is padded or cut to the captions' count. maxLengths
    // (optional, by column) cut text typed into a cell.
    void reset(const QStringList& captions, const QVector<QVariantList>& rows, const QVector<int>& maxLengths = {});
    const QStringList& captions() const { return captions_; }
    void setCaption(int column, const QString& caption);
    const QVector<QVariantList>& rows() const { return rows_; }
    // By row, the columns whose text a person typed into the grid (read as typed, not as a file's).
    const QList<QSet<int>>& typedCells() const { return typed_; }
    // Takes the rows at the given positions (any order) out.
    void removeRowsAt(QVector<int> positions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList captions_;
    QVector<QVariantList> rows_;
    QList<QSet<int>> typed_;
    QVector<int> maxLengths_;
};
