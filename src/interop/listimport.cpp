/*
 * Brings the rows of the import grid into a destination table. RunSheetImport updates rows found
 * by key and adds new ones if asked; RunCsvAppend adds only rows whose key is not in use. Both
 * settle a number form per source column, let TransferRow turn cells into field values, mark the
 * fields they set as touched, and leave the storing to WriteRows, which writes touched fields in
 * one transaction. A cell that its field cannot take keeps its whole row out and is reported
 * through RefusedValuesText. Row numbers in the typed cells, the refusals and the appended rows
 * are positions in the rows passed in.
 */
#include "listimport.h"

#include "columnnumbers.h"
#include "foldednames.h"
#include "multirowinsert.h"

#include "core/base/datetext.h"
#include "core/base/filenumber.h"
#include "core/base/textfit.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dialect.h"
#include "core/data/recordset.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <memory>

// Returns the first match in any letter case, or -1. The positions it gives also index a row's
// values and touched marks.
int ImportTarget::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Gives the table and its row key, the column WriteRows updates by; that is not the key field the
// user matches rows on. Both invoice kinds share one table.
std::optional<std::pair<QString, QString>> ImportTableOf(const QString& kind)
{
    if (kind == QLatin1String("Customer"))
        return std::pair{QStringLiteral("Customer"), QStringLiteral("CustomerKey")};
    if (kind == QLatin1String("Vendor"))
        return std::pair{QStringLiteral("Vendor"), QStringLiteral("VendorKey")};
    if (kind == QLatin1String("Product"))
        return std::pair{QStringLiteral("Product"), QStringLiteral("ProductKey")};
    if (kind == QLatin1String("Invoice") || kind == QLatin1String("Invoice0"))
        return std::pair{QStringLiteral("Invoice"), QStringLiteral("InvKey")};
    return std::nullopt;
}

static QString FirstError(Connection& db, const QString& fallback)
{
    const auto& errors = db.errors();
    return errors.isEmpty() ? fallback : errors.first().description;
}

// Runs the list's query for its field descriptions alone; no record is looked at.
std::optional<ImportTarget> OpenImportTarget(Connection& db, const QString& kind, const QString& sql,
                                             const QString& keyField, QString* error)
{
    const auto table = ImportTableOf(kind);
    if (!table) {
        *error = QStringLiteral("The list '%1' cannot be imported.").arg(kind);
        return std::nullopt;
    }
    // Old errors are cleared so that FirstError reports this query's own.
    db.clearErrors();
    auto rs = db.query(sql);
    if (!rs) {
        *error = FirstError(db, QStringLiteral("The destination query failed."));
        return std::nullopt;
    }
    ImportTarget t;
    t.kind = kind;
    t.table = table->first;
    t.rowKey = table->second;
    const SchemaInfo* schema = CurrentSchemaInfo();
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const FieldInfo f = rs->field(i);
        ImportField out{f.name, f.type, f.type == FieldType::Text ? f.definedSize : 0};
        // The schema's type and size go before those the query reports. A field the schema does
        // not have, such as a computed one, keeps the query's.
        if (const auto info = schema ? schema->column(t.table, f.name) : std::nullopt) {
            out.type = info->type;
            out.size = info->type == FieldType::Text ? info->definedSize : 0;
        }
        t.fields << out;
    }
    const int key = t.fieldIndex(keyField);
    // The key takes the spelling of the query's field. When the query lacks it, the given name
    // stays, and lookups of the key field then give -1.
    t.keyField = key >= 0 ? t.fields[key].name : keyField;
    return t;
}

// Booleans are left out on purpose: CellText and NumberOf give them words and 1 or 0 by branches
// of their own.
static bool IsNumericCell(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

static QString CellText(const QVariant& v)
{
    // The shortest form keeps a spreadsheet's whole numbers free of decimals: 1001.0 becomes
    // "1001", and 0.1 stays "0.1". The decimal sign is a point in any locale.
    if (IsNumericCell(v))
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        // Day 0 of the Jet calendar with a time stands for a time alone: 1899-12-30 06:30 gives
        // "06:30:00". At midnight the date itself is written.
        if (dt.date() == QDate(1899, 12, 30) && dt.time() != QTime(0, 0))
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        QString text = ShortDateText(dt.date());
        if (dt.time() != QTime(0, 0))
            text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }
    return v.toString();
}

// Makes a key comparable with the stored text: a cell holding the number 1001 gives "1001". A
// missing value stays a null text, which the run passes over as empty.
QVariant KeyText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    return CellText(value);
}

// The number a source value gives a number field: 0 for a missing or blank value; nullopt for a
// value that is no number (a text its column's form does not read, a date), *why set.
static std::optional<double> NumberOf(const QVariant& v, bool typed, NumberForm form, NumberRefusal* why)
{
    // The reason is set in advance, so the plain failures below need not set it. It means
    // something only when nullopt is returned, as it is not reset on success.
    if (why)
        *why = NumberRefusal::NotANumber;
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (IsNumericCell(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString();
        if (IsAllWhiteSpace(text))
            return 0.0;
        // Text entered in the grid does not follow the file's number form. It is tried with
        // ParseNumber first and with FileNumber if that does not read it.
        if (typed) {
            if (const std::optional<double> n = ParseNumber(text))
                return n;
            return FileNumber(text);
        }
        return ColumnNumber(text, form, QLocale(), why);
    }
    return std::nullopt;
}

// Turns one source cell into the value its field stores, or nullopt when the field cannot take it.
// Number fields turn a missing value into 0, a date field into a null date, and for text
// missingAsEmpty chooses between an empty and a null text.
std::optional<QVariant> TransferValue(const ImportField& field, const QVariant& value, bool missingAsEmpty, bool typed,
                                      NumberForm form, NumberRefusal* why)
{
    const bool missing = !value.isValid() || value.isNull();
    switch (field.type) {
    case FieldType::Integer: {
        const std::optional<double> n = NumberOf(value, typed, form, why);
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        const double whole = n ? std::nearbyint(*n) : 0;
        // The limit lies a little below the largest 64-bit integer, about 9.22e18, so that the
        // conversion below cannot overflow.
        if (!n || std::fabs(whole) > 9.0e18)
            return std::nullopt;
        return qlonglong(whole);
    }
    case FieldType::Double:
        if (const std::optional<double> n = NumberOf(value, typed, form, why))
            return *n;
        return std::nullopt;
    case FieldType::Boolean: {
        // Spreadsheets write a Yes/No as TRUE and FALSE.
        const QString word = value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
        // The two words are tried first; other text must read as a number, of which anything but 0
        // counts as true. The stored values are 1 and 0.
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        if (const std::optional<double> n = NumberOf(value, typed, form, why))
            return *n != 0 ? 1 : 0;
        return std::nullopt;
    }
    case FieldType::Date:
        if (missing)
            return QVariant(QMetaType(QMetaType::QDateTime));
        // A date cell passes as a date. Any other kind goes on as its text, and no date is parsed
        // here.
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return value.toDateTime();
        return CellText(value);
    default:
        break;
    }
    if (missing)
        return missingAsEmpty ? QVariant(QString()) : QVariant(QMetaType(QMetaType::QString));
    const QString text = CellText(value);
    return FitText(text, field.size);
}

// Boolean belongs here because TransferValue reads its text as a number too, so such a column
// needs a number form as well.
static bool IsNumberField(const ImportField& f)
{
    return f.type == FieldType::Integer || f.type == FieldType::Double || f.type == FieldType::Boolean;
}

// The field position each source column feeds, -1 for none. A name that merely contains "Nothing"
// feeds none, and neither does one that is no field of the target.
QVector<int> ColumnFeeds(const ImportTarget& target, const QStringList& names)
{
    QVector<int> feeds;
    for (const QString& name : names)
        feeds << (name.contains(QLatin1String("Nothing")) ? -1 : target.fieldIndex(name));
    return feeds;
}

// Finds out, column by column, how the file writes its numbers. The cells vote, the columns that
// tell their form are compared, and the undecided ones either follow them or are listed with an
// example.
SourceNumberForms DecideNumberForms(const ImportTarget& target, const QVector<QVariantList>& rows,
                                    const QStringList& names, const QList<QSet<int>>& typed)
{
    SourceNumberForms out;
    const QVector<int> feeds = ColumnFeeds(target, names);
    out.columns.fill(NumberForm::Own, feeds.size());
    const QLocale locale;
    std::vector<NumberFormVote> votes;
    votes.reserve(size_t(feeds.size()));
    for (int c = 0; c < feeds.size(); ++c)
        votes.emplace_back(locale);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < feeds.size() && c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // Only text cells that feed a number field vote. Real numbers need no reading, and
            // text entered by a person says nothing about the file.
            if (feeds[c] < 0 || !IsNumberField(target.fields[feeds[c]]) || v.typeId() != QMetaType::QString
                || (r < typed.size() && typed[r].contains(c)))
                continue;
            votes[size_t(c)].add(v.toString());
        }
    // A column that does not tell its form takes the one that every column telling its own has:
    // one program wrote the file.
    std::optional<NumberForm> file;
    bool agree = true;
    for (int c = 0; c < feeds.size(); ++c) {
        out.columns[c] = votes[size_t(c)].form();
        if (!votes[size_t(c)].told())
            continue;
        // The told columns must agree among themselves. If two tell the same form, an undecided
        // third takes it; if they tell different forms, agree turns false and the third stays
        // undecided.
        agree = agree && (!file || *file == out.columns[c]);
        file = out.columns[c];
    }
    for (int c = 0; c < feeds.size(); ++c) {
        if (out.columns[c] != NumberForm::Undecided)
            continue;
        if (file && agree) {
            out.columns[c] = *file;
            continue;
        }
        out.undecided << c;
        // The example and its two readings come from the same column, the first undecided one that
        // has an example.
        if (out.example.isEmpty()) {
            out.example = votes[size_t(c)].twoNumbers();
            out.asPlain = votes[size_t(c)].asPoint();
            out.asLocale = votes[size_t(c)].asLocale();
        }
    }
    return out;
}

// A number 0 or a false is not empty, as its text is not blank. This keeps the defaults from
// replacing such values.
static bool IsEmptyValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString ? IsAllWhiteSpace(v.toString()) : v.toString().trimmed().isEmpty();
}

static QString TextOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

namespace {

// The name defaults of a kind and command as field positions (filled, source), in the order
// they apply; found once for a whole run.
QVector<std::pair<int, int>> NameDefaultFields(const ImportTarget& target)
{
    QVector<std::pair<int, int>> out;
    // A pair counts only when the target has both fields.
    auto fill = [&](const char* to, const char* from) {
        const int t = target.fieldIndex(QLatin1String(to)), f = target.fieldIndex(QLatin1String(from));
        if (t >= 0 && f >= 0)
            out.append({t, f});
    };
    // The two descriptions fill each other, so a product with either one gets both. If only
    // PODescription is given, the first pair finds it filled and the second copies it to
    // InvDescription.
    if (target.kind == QLatin1String("Product")) {
        fill("PODescription", "InvDescription");
        fill("InvDescription", "PODescription");
        fill("FullName", "ProductName");
    } else if (target.kind == QLatin1String("Customer")) {
        fill("FullName", "CustomNomer");
    } else if (target.kind == QLatin1String("Vendor")) {
        fill("FullName", "VendorNomer");
    }
    return out;
}

// Fills the empty fields of the pairs; a field whose value changed is marked in *touched.
void FillNameDefaults(const ImportTarget& target, const QVector<std::pair<int, int>>& pairs, QVariantList& row,
                      QVector<bool>* touched)
{
    for (const auto& [t, f] : pairs) {
        // A default does not replace a value the row already has.
        if (!IsEmptyValue(row[t]))
            continue;
        // A full name is the name as the editors store it: trimmed.
        const bool fullName = target.fields[t].name.compare(QLatin1String("FullName"), Qt::CaseInsensitive) == 0;
        QVariant v = TransferValue(target.fields[t], fullName ? TextOf(row[f]).trimmed() : TextOf(row[f]), true)
                         .value_or(row[t]);
        // Only a value that differs is marked, because WriteRows stores each row that has a marked
        // field.
        if (touched && v != row[t])
            (*touched)[t] = true;
        row[t] = std::move(v);
    }
}

} // namespace

// The same defaults for one row outside a run, with no marks kept. The row must have an entry for
// each field of the target.
void ApplyNameDefaults(const ImportTarget& target, QVariantList& row)
{
    FillNameDefaults(target, NameDefaultFields(target), row, nullptr);
}

// Looks for a number not yet stored, starting from the candidate. It gives nullopt for a kind that
// has no number, for a failed query and when the counter reaches 1000; FillNumber tells the last
// case from a failed query by the counter.
std::optional<QString> NumberFromCandidate(Connection& db, const QString& kind, const QString& candidate, int& counter)
{
    QString sql;
    // Customers and vendors are tested by their full name, because FillNumber stores the number
    // found as the full name too.
    if (kind == QLatin1String("Customer"))
        sql = QStringLiteral("select CustomerKey, CustomNomer from Customer where FullName=?");
    else if (kind == QLatin1String("Vendor"))
        sql = QStringLiteral("select VendorKey, VendorNomer, FullName from Vendor where FullName=?");
    else if (kind.startsWith(QLatin1String("Invoice")))
        sql = QStringLiteral("select InvKey, InvNomer from Invoice where InvNomer=?");
    else
        return std::nullopt;
    QString tried = candidate;
    while (counter < 1000) {
        auto rs = db.query(sql, {tried});
        if (!rs)
            return std::nullopt;
        if (rs->eof())
            return tried;
        // The endings pile up, since tried is extended and not rebuilt. With the counter at 0, a
        // taken "A" leads to "A0" and then "A01"; an invoice "7" leads to "7-qb0" and then
        // "7-qb0-qb1". The counter belongs to the caller and runs on through the whole import, so
        // its limit covers all rows together.
        tried += kind.startsWith(QLatin1String("Invoice")) ? QStringLiteral("-qb") + QString::number(counter)
                                                           : QString::number(counter);
        ++counter;
    }
    return std::nullopt;
}

namespace {

// The target table's rows as the run sees them: stored rows read once, rows new in the run,
// each indexed by its folded key.
struct RunRows {
    // One table row in memory. values and touched have an entry for each target field, in the
    // order of the target's fields.
    struct Row {
        QVariant rowKey; // null for a new row
        QVariantList values;
        QVector<bool> touched;
    };
    std::vector<Row> rows;
    // Positions are stored one higher, so that 0 or less can mean that the key is not there.
    FoldedNames index; // key -> position + 1

    bool load(Connection& db, const ImportTarget& t, QString* error)
    {
        const Dialect& d = db.dialect();
        // The row key is selected first, so field i of the target is column i + 1 of the result.
        QStringList columns{d.quoteIdentifier(t.rowKey)};
        for (const ImportField& f : t.fields)
            columns << d.quoteIdentifier(f.name);
        auto rs = db.query(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                           d.quoteIdentifier(t.table));
        if (!rs) {
            *error = FirstError(db, QStringLiteral("The table could not be read."));
            return false;
        }
        const int key = t.fieldIndex(t.keyField);
        for (; !rs->eof(); rs->moveNext()) {
            Row r{rs->value(0), {}, QVector<bool>(t.fields.size(), false)};
            for (int i = 0; i < t.fields.size(); ++i)
                r.values << rs->value(i + 1);
            // Rows without a key stay in rows but out of the index, so no source row can match
            // them. The size is read before the row is appended, so the first row gets 1.
            if (key >= 0 && !r.values[key].isNull())
                index.insert(r.values[key].toString(), long(rows.size() + 1));
            rows.push_back(std::move(r));
        }
        return true;
    }
};

// Writes the changed rows by key and the new rows through multi-row INSERTs, all in one
// transaction; false with *error set when anything failed (nothing is then written).
bool WriteRows(Connection& db, const ImportTarget& t, const std::vector<RunRows::Row>& rows, QString* error)
{
    const Dialect& d = db.dialect();
    db.clearErrors();
    // Each early return below leaves the transaction uncommitted.
    Transaction tx(db);
    if (!tx.ok()) {
        *error = FirstError(db, QStringLiteral("The transaction could not be started."));
        return false;
    }
    // New rows grouped by the fields they set, so that a field no row set keeps its default.
    QMap<QVector<bool>, std::vector<const RunRows::Row*>> groups;
    for (const RunRows::Row& r : rows) {
        // The run holds the whole table, but rows that no source row reached have no mark and
        // cause no statement.
        if (!r.touched.contains(true))
            continue;
        // A null row key marks a row new in this run. It waits for its group, while stored rows
        // are updated at once. The groups point into rows, which must not change until they are
        // written.
        if (r.rowKey.isNull()) {
            groups[r.touched].push_back(&r);
            continue;
        }
        QStringList sets;
        QVariantList binds;
        // Names and values are collected in one pass to keep the placeholders and the binds in the
        // same order; the row key is bound last, for the WHERE.
        for (int i = 0; i < t.fields.size(); ++i)
            if (r.touched[i]) {
                sets << d.quoteIdentifier(t.fields[i].name) + QStringLiteral("=?");
                binds << r.values[i];
            }
        binds << r.rowKey;
        const QString sql = QStringLiteral("UPDATE ") + d.quoteIdentifier(t.table) + QStringLiteral(" SET ") +
                            sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + d.quoteIdentifier(t.rowKey) +
                            QStringLiteral("=?");
        if (!db.executePrepared(sql, binds)) {
            *error = FirstError(db, QStringLiteral("A row could not be updated."));
            return false;
        }
    }
    // Rows that set the same fields share an INSERT. With the fields A, B and C, rows setting A
    // and B form one group and rows setting A, B and C another, so the first group leaves C to the
    // table's default.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QStringList columns;
        for (int i = 0; i < t.fields.size(); ++i)
            if (it.key()[i])
                columns << t.fields[i].name;
        MultiRowInsert insert(db, t.table, columns);
        for (const RunRows::Row* r : it.value()) {
            QVariantList values;
            for (int i = 0; i < t.fields.size(); ++i)
                if (it.key()[i])
                    values << r->values[i];
            if (!insert.add(values)) {
                *error = FirstError(db, QStringLiteral("A row could not be added."));
                return false;
            }
        }
        // Each group is flushed before the next begins and before the commit, so that rows still
        // collected are part of the transaction.
        if (!insert.flush()) {
            *error = FirstError(db, QStringLiteral("A row could not be added."));
            return false;
        }
    }
    if (!tx.commit()) {
        *error = FirstError(db, QStringLiteral("The changes could not be committed."));
        return false;
    }
    return true;
}

// Value and mark are set together. The mark is set even when the value is the same, so a field
// that the source feeds counts as changed.
void Set(RunRows::Row& r, int field, const QVariant& v)
{
    r.values[field] = v;
    r.touched[field] = true;
}

// Fills the number of a customer, vendor or invoice from its ListID when the kind asks it.
bool FillNumber(Connection& db, const ImportTarget& t, RunRows::Row& r, int rowCount, int& counter)
{
    const bool invoice = t.kind.startsWith(QLatin1String("Invoice"));
    const char* numberName = t.kind == QLatin1String("Customer") ? "CustomNomer"
                             : t.kind == QLatin1String("Vendor") ? "VendorNomer"
                             : invoice                           ? "InvNomer"
                                                                 : nullptr;
    const int number = numberName ? t.fieldIndex(QLatin1String(numberName)) : -1;
    // An invoice number is tested even when the row has one. Customers and vendors get a number
    // only when theirs is empty, and other kinds or targets without the number field are left
    // alone.
    if (number < 0 || (!invoice && !IsEmptyValue(r.values[number])))
        return true;
    QString candidate;
    if (invoice) {
        candidate = TextOf(r.values[number]);
        // An invoice without a number starts from a space and the count of rows in the run, " 12"
        // with 12 rows.
        if (candidate.isEmpty())
            candidate = QLatin1Char(' ') + QString::number(rowCount);
    } else {
        const int listId = t.fieldIndex(QStringLiteral("ListID"));
        candidate = listId >= 0 ? TextOf(r.values[listId]) : QString();
    }
    const auto made = NumberFromCandidate(db, t.kind, candidate, counter);
    // A used-up counter is no error: the row keeps the number it has and the run goes on. With the
    // counter below 1000 the query failed, and false stops the run.
    if (!made)
        return counter >= 1000;
    Set(r, number, *made);
    // For customers and vendors the full name takes the made number as well, in place of what the
    // fields or the defaults gave it.
    const int fullName = t.fieldIndex(QStringLiteral("FullName"));
    if (!invoice && fullName >= 0)
        Set(r, fullName, *made);
    return true;
}

// The values a source row gives its fields (field, value), or false with the values their
// fields cannot take added to *refused.
bool TransferRow(const ImportTarget& t, const QVector<int>& feeds, const QVector<NumberForm>& forms,
                 const QVariantList& source, int sourceRow, const QList<QSet<int>>& typed, bool missingAsEmpty,
                 QVector<std::pair<int, QVariant>>& values, QVector<RefusedValue>* refused)
{
    // values is reused from row to row to save allocations, so it has to be emptied here. After a
    // refusal the loop goes on, so that the person sees all the refused cells of a row at once.
    values.clear();
    bool whole = true;
    // A row shorter than the map simply feeds fewer fields, and the others stay unmarked.
    for (int c = 0; c < feeds.size() && c < source.size(); ++c) {
        if (feeds[c] < 0)
            continue;
        const bool byPerson = sourceRow < typed.size() && typed[sourceRow].contains(c);
        const NumberForm form = c < forms.size() ? forms[c] : NumberForm::Own;
        NumberRefusal why = NumberRefusal::None;
        if (std::optional<QVariant> v = TransferValue(t.fields[feeds[c]], source[c], missingAsEmpty, byPerson, form, &why)) {
            values.append({feeds[c], std::move(*v)});
            continue;
        }
        RefusedValue refusal{sourceRow, c, CellText(source[c])};
        if (why == NumberRefusal::TwoNumbers) {
            refusal.twoNumbers = true;
            // The cell is read a second time for its two readings alone, as a point or as a comma
            // number; the result itself is not used.
            ColumnNumber(source[c].toString(), form, QLocale(), nullptr, &refusal.asPoint, &refusal.asComma);
        }
        refused->append(refusal);
        whole = false;
    }
    return whole;
}

// The forms of the source columns: as given, else as the rows tell them.
QVector<NumberForm> FormsFor(const ImportTarget& t, const QVector<QVariantList>& rows, const QStringList& names,
                             const QList<QSet<int>>& typed, const QVector<NumberForm>& given)
{
    // An empty list means that the caller made no choice. The columns left undecided are then not
    // reported from here.
    return given.isEmpty() ? DecideNumberForms(t, rows, names, typed).columns : given;
}

} // namespace

namespace {

// The target with the table's FullName among its fields when its query lacks it (a workbook's
// customers and vendors), so that the run can give a row its full name.
ImportTarget WithFullName(const ImportTarget& given)
{
    // The field goes at the end of a copy, so the positions of the given fields stay as they were
    // and the caller's target is unchanged.
    ImportTarget t = given;
    const QString name = QStringLiteral("FullName");
    if (t.fieldIndex(name) >= 0 || (t.kind != QLatin1String("Customer") && t.kind != QLatin1String("Vendor")))
        return t;
    const SchemaInfo* schema = CurrentSchemaInfo();
    const auto info = schema ? schema->column(t.table, name) : std::nullopt;
    // Without schema information, or when the table has no such column, the target stays as it is,
    // and FillNumber then leaves out the full name.
    if (!info)
        return t;
    t.fields << ImportField{name, info->type, info->type == FieldType::Text ? info->definedSize : 0};
    return t;
}

} // namespace

// Runs over the rows in memory first and writes at the end, so an error on the way leaves the
// table unchanged. Rows with an empty key are passed over. A refused row does not stop the others:
// ok can be true while refused has entries.
ImportOutcome RunSheetImport(Connection& db, const ImportTarget& given, const QVector<QVariantList>& rows,
                             const QStringList& columnMap, int keyColumn, bool addNew, const QList<QSet<int>>& typed,
                             const QVector<NumberForm>& numberForms)
{
    const QVector<NumberForm> forms = FormsFor(given, rows, columnMap, typed, numberForms);
    const ImportTarget target = WithFullName(given);
    ImportOutcome out;
    RunRows run;
    run.index.reserve(int(rows.size()));
    if (!run.load(db, target, &out.error))
        return out;
    QVector<int> feeds; // source column -> field, -1 for none
    for (int c = 0; c < columnMap.size(); ++c)
        feeds << target.fieldIndex(columnMap[c]);
    const auto defaults = NameDefaultFields(target);
    const int keyField = target.fieldIndex(target.keyField);
    int counter = 0;
    QVector<std::pair<int, QVariant>> values;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& source = rows[r];
        const QVariant key = KeyText(keyColumn < source.size() ? source[keyColumn] : QVariant());
        if (IsEmptyValue(key))
            continue;
        const long at = run.index.key(key.toString());
        // Without addNew an unknown key is passed over before its cells are read, so it adds no
        // refusals.
        if (at <= 0 && !addNew)
            continue;
        // The key column feeds the key field too, so a key that field cannot take is told there.
        if (!TransferRow(target, feeds, forms, source, r, typed, addNew, values, &out.refused))
            continue;
        RunRows::Row* row = nullptr;
        if (at > 0) {
            // The pointer is taken anew for each source row, because adding a row may move the
            // vector's contents.
            row = &run.rows[size_t(at - 1)];
            // The counters depend on the mode. With addNew a matched row counts as updated and its
            // key is listed; without it, a matched row counts in added and no keys are listed.
            if (addNew) {
                ++out.updated;
                out.updatedKeys += QStringLiteral(", ") + key.toString();
            } else {
                ++out.added;
            }
        } else {
            run.rows.push_back({QVariant(), QVariantList(target.fields.size()), QVector<bool>(target.fields.size(), false)});
            row = &run.rows.back();
            // The new key is indexed at once. If "A100" comes twice in the source, the first adds
            // a row and the second finds it, counts as updated and changes it in memory, so that a
            // single INSERT results.
            run.index.insert(key.toString(), long(run.rows.size()));
            ++out.added;
            // The key is set before the fed values, so a column mapped to the key field can still
            // set it. A key the field cannot convert is kept as its text.
            if (keyField >= 0)
                Set(*row, keyField, TransferValue(target.fields[keyField], key, true).value_or(key));
        }
        // When two columns feed the same field, the one further right wins, as the values come in
        // column order.
        for (const auto& [field, value] : values)
            Set(*row, field, value);
        // The defaults need the fed values, and the number comes after both because it may replace
        // the full name that a default has just filled.
        FillNameDefaults(target, defaults, row->values, &row->touched);
        if (!FillNumber(db, target, *row, int(run.rows.size()), counter)) {
            out.error = FirstError(db, QStringLiteral("The number could not be tested."));
            return out;
        }
    }
    if (!WriteRows(db, target, run.rows, &out.error)) {
        // Nothing was stored, so the counts and keys must not claim otherwise. The refusals stay
        // in the outcome.
        out.added = out.updated = 0;
        out.updatedKeys.clear();
        return out;
    }
    out.ok = true;
    return out;
}

// Adds rows only and does not touch stored ones, so it needs just the keys of the table and not
// its whole content.
ImportOutcome RunCsvAppend(Connection& db, const ImportTarget& target, const QVector<QVariantList>& rows,
                           const QStringList& captions, int keyColumn, const QList<QSet<int>>& typed,
                           const QVector<NumberForm>& numberForms)
{
    const QVector<NumberForm> forms = FormsFor(target, rows, captions, typed, numberForms);
    ImportOutcome out;
    // The numbers in use, read once: no key enters SQL text.
    FoldedNames inUse;
    inUse.reserve(int(rows.size()));
    {
        const Dialect& d = db.dialect();
        db.clearErrors();
        auto rs = db.query(QStringLiteral("SELECT ") + d.quoteIdentifier(target.keyField) + QStringLiteral(" FROM ") +
                           d.quoteIdentifier(target.table));
        if (!rs) {
            out.error = FirstError(db, QStringLiteral("The table could not be read."));
            return out;
        }
        for (; !rs->eof(); rs->moveNext())
            if (!rs->value(0).isNull())
                inUse.insert(rs->value(0).toString());
    }
    const QVector<int> feeds = ColumnFeeds(target, captions);
    const auto defaults = NameDefaultFields(target);
    std::vector<RunRows::Row> added;
    added.reserve(size_t(rows.size()));
    QVector<std::pair<int, QVariant>> values;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& source = rows[r];
        const QVariant key = keyColumn < source.size() ? source[keyColumn] : QVariant();
        if (IsEmptyValue(key))
            continue;
        // A number in use, or one an earlier row of this run takes, keeps its row.
        if (inUse.contains(key.toString())) {
            // Tells the caller that rows were left out because of their number; they are not
            // errors and do not appear in refused.
            out.keptKeyedRows = true;
            continue;
        }
        // Missing texts stay null here, where the sheet import with addNew makes them empty.
        if (!TransferRow(target, feeds, forms, source, r, typed, false, values, &out.refused))
            continue;
        // The number counts as used only once its row has passed. If a row with the number 7 is
        // refused, a later row with 7 can still be added.
        inUse.insert(key.toString());
        RunRows::Row row{QVariant(), QVariantList(target.fields.size()), QVector<bool>(target.fields.size(), false)};
        for (const auto& [field, value] : values)
            Set(row, field, value);
        FillNameDefaults(target, defaults, row.values, &row.touched);
        added.push_back(std::move(row));
        // The position in the source rows, by which the caller can tell stored rows from those
        // that remain.
        out.appendedRows << r;
    }
    if (!WriteRows(db, target, added, &out.error)) {
        // With the transaction failed, none of these rows was stored, so none may be reported as
        // appended.
        out.appendedRows.clear();
        return out;
    }
    out.added = long(out.appendedRows.size());
    out.ok = true;
    return out;
}

// Builds the message from the outcome: how many rows were left out and why, then the first ten
// cells with their place in the grid. Without refusals it is empty.
QString RefusedValuesText(const ImportOutcome& outcome, const QStringList& captions)
{
    if (outcome.refused.isEmpty())
        return QString();
    constexpr int Listed = 10;
    QVector<int> rows;
    // Refusals come in row order, so comparing with the last row is enough to count rows: cells in
    // rows 2, 2 and 5 make two rows.
    for (const RefusedValue& v : outcome.refused)
        if (rows.isEmpty() || rows.last() != v.row)
            rows << v.row;
    // The example shows a point, followed by the locale's own form where that differs: "12.5 or
    // 12,5" in German.
    const QString example = QStringLiteral("12.5") +
                            (QLocale().decimalPoint() == QLatin1String(".") ? QString()
                                                                             : QStringLiteral(" or ") + QLocale().toString(12.5, 'f', 1));
    // The wording depends on which of the two reasons occur, and one message can name both.
    const bool two = std::any_of(outcome.refused.cbegin(), outcome.refused.cend(),
                                 [](const RefusedValue& v) { return v.twoNumbers; });
    const bool notNumber = std::any_of(outcome.refused.cbegin(), outcome.refused.cend(),
                                       [](const RefusedValue& v) { return !v.twoNumbers; });
    const QString what = notNumber && two ? QStringLiteral("is not a number or reads as two numbers")
                         : two            ? QStringLiteral("reads as two numbers")
                                          : QStringLiteral("is not a number");
    QString text = QStringLiteral("%1 %2 not stored: a value in %3 %4 (write a number as %5%6). "
                                  "Correct the values in the grid and run the command again.")
                       .arg(rows.size())
                       .arg(rows.size() == 1 ? QStringLiteral("row was") : QStringLiteral("rows were"))
                       .arg(rows.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                       .arg(what, example, two ? QStringLiteral(", without group signs") : QString());
    QLocale shown;
    // Group signs are left out because they are what makes a value read two ways; 1234.5 must not
    // appear as "1.234,5".
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int i = 0; i < outcome.refused.size() && i < Listed; ++i) {
        const RefusedValue& v = outcome.refused[i];
        // The rows appended before it have left the grid.
        const auto gone = std::count_if(outcome.appendedRows.cbegin(), outcome.appendedRows.cend(),
                                        [&](int r) { return r < v.row; });
        // The number is the row's place in the grid as it is now, counted from 1. Source row 5
        // with two appended rows before it is shown as row 4. A column without a caption is named
        // by its number.
        text += QStringLiteral("\r\nRow %1, column %2: \"%3\"")
                    .arg(v.row - gone + 1)
                    .arg(v.column < captions.size() ? captions[v.column] : QString::number(v.column + 1))
                    .arg(v.text);
        if (v.twoNumbers)
            text += QStringLiteral(" reads as %1 or as %2")
                        .arg(shown.toString(v.asPoint, 'f', QLocale::FloatingPointShortest),
                             shown.toString(v.asComma, 'f', QLocale::FloatingPointShortest));
    }
    // With 13 refused values, ten are listed and the line says 3 more.
    if (outcome.refused.size() > Listed)
        text += QStringLiteral("\r\nand %1 more values.").arg(outcome.refused.size() - Listed);
    return text;
}

QVector<QVariantList> CsvGridRows(const QVector<QStringList>& records, int first, int columns,
                                  const QVector<int>& maxLengths)
{
    QVector<QVariantList> out;
    // A negative start counts as 0; a start of 1 leaves out a heading record.
    for (int r = std::max(first, 0); r < records.size(); ++r) {
        QVariantList row;
        for (int j = 0; j < columns; ++j) {
            // A short record gets nulls for the fields it lacks: with three columns, a record of
            // two fields ends in one null. Fields beyond the column count are dropped.
            if (j >= records[r].size()) {
                row << QVariant(QMetaType(QMetaType::QString));
                continue;
            }
            const QString& v = records[r][j];
            const int max = j < maxLengths.size() ? maxLengths[j] : 0;
            // Text is cut to the column's limit already here, so that the grid shows what can be
            // stored.
            row << (IsAllWhiteSpace(v) ? QString(QLatin1String("")) : FitText(v, max));
        }
        out << row;
    }
    return out;
}
