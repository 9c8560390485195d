/*
 * Converts between the template text stored for a list and the two things it drives: the grid's
 * columns and the rows of the column chooser. Both readers take their lines from templateFields,
 * but ParseListTemplate requires five fields where ReadChooserTemplate accepts four. For the grid,
 * ReadListTemplate feeds ApplyListTemplate. For the chooser, ReadListTemplateRow and
 * ReadChooserTemplate fill the rows, and ChooserTemplateText and SaveListTemplateRow put them
 * back.
 */
#include "listtemplate.h"

#include "core/base/filenumber.h"
#include "core/base/values.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QStringList>

namespace {

// The fields of the applicable lines: longer than 10 characters, "scrHead,check,...".
QList<QStringList> templateFields(const QString& text)
{
    QList<QStringList> out;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // Drops blank lines early, such as the empty piece after the last CR LF. No applicable
        // line is lost, since "scrHead,check" alone has 13 characters.
        if (line.size() <= 10)
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() >= 2 && f[0] == QLatin1String("scrHead") && f[1] == QLatin1String("check"))
            out << f;
    }
    return out;
}

} // namespace

QVector<ListTemplateLine> ParseListTemplate(const QString& text)
{
    QVector<ListTemplateLine> out;
    for (const QStringList& f : templateFields(text)) {
        if (f.size() < 5)
            continue;
        // An item that is no number is item 0.
        out.append({FileWholeNumber(f[2]).value_or(0), f[3] == QLatin1String("1"), f[4]});
    }
    return out;
}

void ApplyListTemplate(QVector<ListColumn>& columns, const std::optional<QString>& templateText)
{
    const int count = int(columns.size());
    // A missing row and an empty text are different cases: only the missing row leaves the first
    // seven columns as the caller set them.
    if (!templateText) {
        for (int i = 7; i < count; ++i)
            columns[i].visible = false;
        return;
    }
    // Hiding everything first means that a column no line mentions stays hidden. The loop starts
    // at 1 to leave the key column alone.
    for (int i = 1; i < count; ++i)
        columns[i].visible = false;
    if (templateText->isEmpty()) {
        for (int i = 1; i <= 5 && i < count; ++i)
            columns[i].visible = true;
        return;
    }
    // Item i heads column i + 1: every column after the key can be chosen, the last one too.
    for (const ListTemplateLine& line : ParseListTemplate(*templateText)) {
        // With 10 columns, items 0 to 8 are accepted and reach columns 1 to 9. The check comes
        // before the narrowing to int, and when two lines name the same item the later one wins.
        if (line.item < 0 || line.item >= count - 1)
            continue;
        ListColumn& c = columns[int(line.item) + 1];
        c.visible = line.visible;
        c.caption = line.caption;
    }
}

std::optional<QString> ReadListTemplate(Connection& db, const QString& formName)
{
    auto rs = QueryOrThrow(db, QStringLiteral("Select TemplateScreen from Template Where Template.FormName=?"), {formName});
    if (rs->eof())
        return std::nullopt;
    return VariantText(NzText(rs->value(0)));
}

std::optional<ChooserLayout> ChooserLayoutFor(const QString& listName)
{
    ChooserLayout l;
    // Fills one row of the layout. Rows it is not called for keep an empty name and offered false:
    // row 25 for products, rows 18 to 25 for customers and vendors.
    auto name = [&l](int row, const char* text, bool offered = true) {
        l.names[size_t(row)] = QString::fromLatin1(text);
        l.offered[size_t(row)] = offered;
    };
    if (listName == QLatin1String("ProductList")) {
        l.title = QStringLiteral("Product List options");
        const char* names[] = {"Item",     "Description", "Sales Price", "Vendor Price",  "Your Cost", "On Hand",
                               "Type",     "Category",    "Received",    "Sold",          "Sum buying", "Sum Sale",
                               "Taxable",  "Bar code",    "POrder Descr.", "Color",       "Size",       "Manufacturer",
                               "Model",    "Min Qty",     "Max Qty",     "Target Qty",    "Weight",     "Pref Vendor",
                               "Allocated"};
        // The bound must equal the number of names above. Rows 6 ("Type") and 24 ("Allocated")
        // have names but are not offered; they keep their places because a row's index is the item
        // number in the stored text.
        for (int i = 0; i < 25; ++i)
            name(i, names[i], i != 6 && i != 24);
        return l;
    }
    if (listName == QLatin1String("CustomerList") || listName == QLatin1String("VendorList")) {
        const bool customers = listName == QLatin1String("CustomerList");
        l.title = customers ? QStringLiteral("Customer List options") : QStringLiteral("Vendor List options");
        const char* names[] = {customers ? "Customer" : "Vendor", "Company Name", "Phone", "Total", "Type", "Email",
                               "First Name", "Last Name", "Fax", "Contact", "City", "State", "Country", "InActive",
                               "Credit Limit", "Job start date", "Job projected end", "Job end date"};
        for (int i = 0; i < 18; ++i)
            name(i, names[i]);
        return l;
    }
    return std::nullopt;
}

void ReadChooserTemplate(const QString& text, ChooserRows& rows)
{
    for (const QStringList& f : templateFields(text)) {
        if (f.size() < 4)
            continue;
        // As in ParseListTemplate, an item that is not a number counts as row 0.
        const long row = FileWholeNumber(f[2]).value_or(0);
        if (row < 0 || row >= ChooserRowCount)
            continue;
        // Rows without a line keep what the caller had in them, and a line of four fields leaves
        // the heading unchanged. A flag that is not a number unchecks the row.
        rows.checked[size_t(row)] = FileWholeNumber(f[3]) == 1;
        if (f.size() >= 5)
            rows.captions[size_t(row)] = f[4];
    }
}

QString ChooserTemplateText(const ChooserRows& rows)
{
    QString text;
    // Every row is written, checked or not; row 2 checked with heading "Phone" gives
    // "scrHead,check,2,1,Phone". The heading is inserted last so that a "%1" typed in it is not
    // taken for a placeholder. An empty heading still leaves five fields, so both readers accept
    // the line.
    for (int i = 0; i < ChooserRowCount; ++i)
        text += QStringLiteral("scrHead,check,%1,%2,%3\r\n")
                    .arg(i)
                    .arg(rows.checked[size_t(i)] ? QLatin1Char('1') : QLatin1Char('0'))
                    .arg(rows.captions[size_t(i)]);
    return text;
}

std::optional<ListTemplateRow> ReadListTemplateRow(Connection& db, const QString& formName)
{
    auto rs = QueryOrThrow(db, QStringLiteral("select TemplateName, TemplateScreen from Template where FormName=?"),
                           {formName});
    if (rs->eof())
        return std::nullopt;
    return ListTemplateRow{VariantText(NzText(rs->value(0))), VariantText(NzText(rs->value(1)))};
}

void AddListTemplateRow(Connection& db, const QString& formName)
{
    // Inserts without looking for an existing row, so call it only after ReadListTemplateRow has
    // returned nullopt.
    if (!db.execute(QStringLiteral("insert into Template (FormName) values (?)"), {formName}))
        ThrowFirstError(&db, QStringLiteral("The list options could not be stored."));
}

void SaveListTemplateRow(Connection& db, const QString& formName, const ListTemplateRow& row)
{
    int changed = 0;
    if (!db.execute(QStringLiteral("update Template set TemplateName=?, TemplateScreen=? where FormName=?"),
                    {row.templateName, row.templateScreen, formName}, &changed))
        ThrowFirstError(&db, QStringLiteral("The list options could not be stored."));
    // The insert runs only when the update succeeded but matched no row, so saving works whether
    // or not AddListTemplateRow was called before.
    if (changed == 0
        && !db.execute(QStringLiteral("insert into Template (FormName, TemplateName, TemplateScreen) values (?, ?, ?)"),
                       {formName, row.templateName, row.templateScreen}))
        ThrowFirstError(&db, QStringLiteral("The list options could not be stored."));
}
