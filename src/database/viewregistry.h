#pragma once
// The database views in both dialects, in the order a new database gets them (a view is
// created after the views it reads).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

struct ViewText {
    QString name;
    QString sqlite;   // the "Access dialect" text, in SQLite SQL
    QString postgres; // the "SQL Server dialect" text, in PostgreSQL SQL
};

// The creation order of all views.
const QStringList& ViewCreationOrder();
// Every view whose texts are built, in creation order.
QVector<ViewText> AllViews();
// The texts of one view; nullptr when unknown.
const ViewText* FindView(const QString& name);

// Each group of views adds its texts through one of these (defined beside the texts).
QHash<QString, ViewText> StockViewTexts();    // stock and quantity views
QHash<QString, ViewText> BalanceViewTexts();  // customer and vendor balances
QHash<QString, ViewText> PaymentViewTexts();  // payment applications
QHash<QString, ViewText> DocumentViewTexts(); // documents with paid amounts and balances
QHash<QString, ViewText> ReportViewTexts();   // line and report views
