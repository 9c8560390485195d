// Lookup combo and numbering costs against bare Qt Sql on both engines: FillCustomerCombo over
// 100,000 customers against a bare query of the rows into a QStandardItemModel on a combo, and
// NextInvoiceNumber running past 100,000 used numbers (LastNum "A-17", "A-18" taken) against one
// bare query reading them. Each and its reference take turns five times.
#include "benchsupport.h"
#include "core/ui/combos.h"
#include "core/numbering.h"
#include "database/schema.h"
#include "database/schemacatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

constexpr int Rows = 100000;
constexpr double Target = 2.0;

// row must return exactly columns values, since the placeholders are counted from columns. All
// batches share one transaction, and a failed one returns before the commit.
bool insertRows(Connection& c, const QString& head, int columns, const std::function<QVariantList(int)>& row)
{
    Transaction t(c);
    // This times columns is the number of values bound in one statement, 1,500 for the customers;
    // both engines limit that number.
    const int perStatement = 500;
    for (int start = 0; start < Rows; start += perStatement) {
        QString sql = head;
        QVariantList binds;
        for (int i = start; i < std::min(Rows, start + perStatement); ++i) {
            // For three columns this adds (?,?,?), with a comma before every group but the
            // statement's first.
            sql += QString(i == start ? "" : ",") + "(" + QString("?,").repeated(columns).chopped(1) + ")";
            binds << row(i);
        }
        if (!c.execute(sql, binds))
            return false;
    }
    return t.commit();
}

bool measure(const char* engine, Connection& conn)
{
    if (!CreateTables(conn)) {
        std::fprintf(stderr, "%s: tables not created: %s\n", engine, qPrintable(conn.errors().value(0).description));
        return false;
    }
    bool ok = true;

    // 7919 shares no factor with 100,000, so each number below Rows comes up once, in scattered
    // order: row 1 gives 007919 and row 13 gives 002947. Sorting by name therefore has real work
    // to do.
    if (!insertRows(conn, "insert into Customer (CustomNomer, FullName, Hold) values ", 3, [](int i) {
            const QString n = QString("Customer %1").arg((i * 7919) % Rows, 6, 10, QChar('0'));
            return QVariantList{n, n, 0};
        }))
        return false;
    QComboBox combo;
    const auto fill = [&] { FillCustomerCombo(&combo, -1, conn); };
    // Runs once untimed so that the count can be checked; the 2 matches the two entries that the
    // reference puts before the customers.
    fill();
    ok = combo.count() == Rows + 2 && ok;
    const auto bareFill = [&] {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        q.exec("select CustomerKey,FullName from Customer where Hold=0 Order by FullName");
        auto* model = new QStandardItemModel(&combo);
        model->appendRow(new QStandardItem("<Add new>"));
        model->appendRow(new QStandardItem(QString(22, '_')));
        while (q.next()) {
            auto* item = new QStandardItem(q.value(1).toString());
            item->setData(q.value(0), Qt::UserRole);
            model->appendRow(item);
        }
        combo.setModel(model);
    };
    // The comparison stands before ok so that it runs even after an earlier check failed.
    ok = bench::compare(engine, "FillCustomerCombo, 100000 customers", fill, bareFill, Target) && ok;

    // The used numbers run from 0000001 to 0100000. A-18, the number after A-17, is taken as well,
    // and the result checked below is 0100001, one past the numeric run.
    if (!insertRows(conn, "insert into Invoice (InvNomer, TxnType) values ", 2,
                    [](int i) { return QVariantList{QString("%1").arg(i + 1, 7, 10, QChar('0')), 0}; })
        || !conn.execute("insert into Invoice (InvNomer, TxnType) values ('A-18', 0)")
        || !conn.execute("insert into LastNum (InvNomer) values ('A-17')"))
        return false;
    QString next;
    const auto number = [&] { next = NextInvoiceNumber(conn); };
    number();
    ok = next == QString("%1").arg(Rows + 1, 7, 10, QChar('0')) && ok;
    const auto bareNumbers = [&] {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        q.exec("select InvNomer from Invoice");
        int read = 0;
        while (q.next())
            read += q.value(0).toString().size() > 0;
    };
    ok = bench::compare(engine, "NextInvoiceNumber past 100000 used numbers", number, bareNumbers, Target) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable has to be
    // set before that.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallSchemaInfo();
    return bench::onBothEngines(measure);
}
