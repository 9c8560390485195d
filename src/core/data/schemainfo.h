#pragma once
// What the data layer asks of the database schema without depending on it: the kind and
// defined size of a column, a table's key column, and the spelling of names. The schema
// catalogue installs its answers at start; until then the layer falls back on the driver.
#include <QString>
#include <QStringList>
#include <optional>

enum class FieldType { Empty, Text, Integer, Double, Boolean, Date, Binary };

struct ColumnInfo {
    FieldType type = FieldType::Text;
    int definedSize = 0; // characters for text; bytes of the stored kind otherwise
};

class SchemaInfo {
public:
    virtual ~SchemaInfo() = default;
    // A column of a table or view; nullopt when unknown.
    virtual std::optional<ColumnInfo> column(const QString& table, const QString& column) const = 0;
    // A column known by its name alone (for expressions and joins); nullopt when unknown or ambiguous.
    virtual std::optional<ColumnInfo> columnByName(const QString& column) const = 0;
    // The key column of a table (its first column); empty when the table has none or is unknown.
    virtual QString keyColumn(const QString& table) const = 0;
    // The canonical spelling of a name (table, column or view column) given in any letter case;
    // empty when unknown.
    virtual QString canonicalName(const QString& anyCase) const = 0;
    // The spelling of a column as one table or view names it (a view may spell a column
    // otherwise than the table it comes from); empty when the relation or column is unknown.
    virtual QString columnSpelling(const QString& /*relation*/, const QString& /*column*/) const { return {}; }
};

// The installed schema information; nullptr until the schema installs it.
const SchemaInfo* CurrentSchemaInfo();
void SetSchemaInfo(const SchemaInfo* info);
