#pragma once
// The data a report is laid out over: rows with named fields, read by position in their order,
// and for a grouped report its groups (each a value of the group field and its chapter "Child":
// positions of its rows). A Recordset serves through RecordsetRows (its rows in its current
// order, filter and sort applied); ReportTable holds rows made in memory.
//
// Does not: copy a recordset's rows, or move its cursor.
#include "reportdata.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Recordset;

class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual int rowCount() const = 0;
    // The field of that name, letters compared without regard to case; -1 when absent.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int field) const = 0;
};

class RecordsetRows : public ReportRows {
public:
    explicit RecordsetRows(const Recordset& rs) : rs_(rs) {}
    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;

private:
    const Recordset& rs_;
};

class ReportTable : public ReportRows {
public:
    explicit ReportTable(QStringList fields) : fields_(std::move(fields)) {}
    void addRow(QVector<QVariant> row) { rows_.append(std::move(row)); }
    int rowCount() const override { return int(rows_.size()); }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override { return rows_.at(row).value(field); }

private:
    QStringList fields_;
    QVector<QVector<QVariant>> rows_;
};

struct ReportDataSource {
    ReportDataSource() = default;
    ReportDataSource(const ReportRows* r, const QVector<ReportGroup>* g = nullptr, const QString& field = QString())
        : rows(r), groups(g), groupField(field) {}

    const ReportRows* rows = nullptr;
    // Grouped: the groups in their order; nullptr for a flat report.
    const QVector<ReportGroup>* groups = nullptr;
    QString groupField; // the one field of a group's own values
};
