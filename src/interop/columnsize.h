#pragma once
// Texts cut to the size the schema gives a text column, before they are written.
#include <QString>
#include <QVariant>

// text cut to the column's defined size; unchanged when the schema does not know the column.
QString CutToColumn(const QString& table, const QString& column, const QString& text);
// The same for a value: a text value is cut, Null and other kinds stay as they are.
QVariant CutToColumn(const QString& table, const QString& column, const QVariant& value);
