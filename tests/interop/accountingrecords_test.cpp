// The accounting-package record classes and the sample table.
#include "interop/accountingrecords.h"
#include "interop/excelsample.h"

#include "core/base/programfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The record classes are checked through their property lists and their text setters and getters,
// the sample writer through its return value and the file it leaves. Both sample tests use the
// same path in the program folder, so each clears it before it starts.
TEST(AccountingRecords, EachClassHoldsItsPropertiesAsTexts)
{
    EXPECT_EQ(accounting::cInvoice::propertyNames().size(), 51);
    EXPECT_EQ(accounting::vendor::propertyNames().size(), 36);
    EXPECT_EQ(accounting::Item::propertyNames().size(), 28);
    EXPECT_EQ(accounting::InvoiceItem::propertyNames().size(), 16);
    EXPECT_EQ(accounting::BillItem::propertyNames().size(), 14);
    EXPECT_EQ(accounting::Terms::propertyNames().size(), 13);
    EXPECT_EQ(accounting::ShipMethod::propertyNames().size(), 7);
    EXPECT_EQ(accounting::ShipMethod::propertyNames(),
              QStringList({"ListID", "Name", "TimeCreated", "TimeModified", "EditSequence", "IsActive", "IsTaxable"}));
    // Positions count from 0, so these are the 18th and 19th names. The sizes above would not
    // notice two names that changed places.
    EXPECT_EQ(accounting::vendor::propertyNames().mid(17, 2), QStringList({"BillAddress_Country", "BillAddress_PostalCode"}));

    accounting::cInvoice invoice;
    EXPECT_EQ(invoice.FOB(), "");
    invoice.setFOB("Dock 4");
    invoice.setBillAddress_PostalCode("0150");
    EXPECT_EQ(invoice.FOB(), "Dock 4");
    EXPECT_EQ(invoice.BillAddress_PostalCode(), "0150"); // kept as text
    EXPECT_EQ(invoice.ShipAddress_PostalCode(), "");
}

TEST(ExcelSample, EachCallAppendsOneTable)
{
    const QString path = ProgramPath("TestExcel.xls");
    // The writer appends, so a file left by an earlier run would add its lines to the count.
    QFile::remove(path);
    ASSERT_EQ(WriteExcelSample(), 0);
    ASSERT_EQ(WriteExcelSample(), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    // Each call writes a heading and ten rows: 2 x 11 = 22. The split adds an empty text after the
    // last CR LF, hence 23.
    ASSERT_EQ(lines.size(), 23); // 22 lines, each ended by CR LF
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[0], "Field1\tField2\tField3\tField4\tField5\tField6\tField7\tField8\tField9\tField10");
    EXPECT_EQ(lines[11], lines[0]);
    EXPECT_EQ(lines[3], "Value3:1\tValue3:2\tValue3:3\tValue3:4\tValue3:5\tValue3:6\tValue3:7\tValue3:8\tValue3:9\tValue3:10");
    EXPECT_EQ(lines[21], lines[10]);
}

TEST(ExcelSample, UnwritableFileGivesItsErrorNumber)
{
    const QString path = ProgramPath("TestExcel.xls");
    // mkpath cannot make the folder while a file holds that name.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    EXPECT_NE(WriteExcelSample(), 0);
    // QFile::remove does not delete a folder, so one left here would block the next run of either
    // test.
    QDir(path).removeRecursively();
}

} // namespace
