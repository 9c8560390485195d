/*
 * Runs a report's queries and, for a grouped report, assigns the detail rows to their groups in
 * memory. OpenReport reads the group values and passes them with the detail recordset to
 * RelateGroups, which matches both sides by the text key from groupKey. Groups hold row positions,
 * so they are usable only with that same recordset.
 */
#include "reportdata.h"

#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/recordset.h"

#include <QDateTime>
#include <QHash>

namespace {

// The value as the engines tell groups apart: Null and blank text alike, text without regard
// to letter case (as the case-insensitive columns fold it), numbers and dates by value.
QString groupKey(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // The prefix keeps the number 5 apart from the text "5", and 17 digits keep distinct doubles
    // distinct.
    if (IsNumberKind(v) || v.metaType().id() == QMetaType::Bool)
        return QStringLiteral("n:") + QString::number(v.toDouble(), 'g', 17);
    if (v.metaType().id() == QMetaType::QDateTime)
        return QStringLiteral("d:") + v.toDateTime().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDate)
        return QStringLiteral("d:") + v.toDate().startOfDay().toString(Qt::ISODate);
    const QString text = v.toString();
    return text.trimmed().isEmpty() ? QString() : QStringLiteral("t:") + text.toLower();
}

} // namespace

QVector<ReportGroup> RelateGroups(const QVector<QVariant>& groupValues, Recordset& detail, const QString& groupField)
{
    QVector<ReportGroup> groups;
    QHash<QString, int> byKey;
    for (const QVariant& value : groupValues) {
        const QString key = groupKey(value);
        if (byKey.contains(key))
            continue; // Null and "" are one group
        if (key.isEmpty()) {
            groups.prepend({value, {}});
            // Prepending moves the groups already stored, so their indexes go up by one before the
            // blank key is added at 0. For "A", "", "B", A moves from 0 to 1 and B then gets 2.
            for (auto it = byKey.begin(); it != byKey.end(); ++it)
                ++it.value();
            byKey.insert(key, 0);
        } else {
            byKey.insert(key, int(groups.size()));
            groups.append({value, {}});
        }
    }
    const int field = detail.fieldIndex(groupField);
    // Without the field the groups are still returned, each with no rows.
    if (field < 0)
        return groups;
    const int count = detail.recordCount();
    for (int position = 0; position < count; ++position) {
        const auto at = byKey.constFind(groupKey(detail.valueAt(position, field)));
        if (at != byKey.constEnd())
            groups[*at].rows.append(position);
    }
    return groups;
}

bool OpenReport(Connection& connection, const ReportQuery& query, ReportData& out)
{
    out = ReportData();
    std::unique_ptr<Recordset> rows = connection.query(query.rows.sql, query.rows.binds);
    if (!rows)
        return false;
    if (!query.grouped()) {
        out.rows = std::move(rows);
        return true;
    }
    const std::unique_ptr<Recordset> parent = connection.query(query.groups.sql, query.groups.binds);
    if (!parent)
        return false;
    QVector<QVariant> values;
    values.reserve(parent->recordCount());
    for (int i = 0; i < parent->recordCount(); ++i)
        values.append(parent->valueAt(i, 0));
    // Must run before rows is moved into out, which leaves the local pointer null.
    out.groups = RelateGroups(values, *rows, query.groupField);
    out.rows = std::move(rows);
    out.grouped = true;
    out.groupField = query.groupField;
    return true;
}
