// A report run's printer: set up from the application's printer, turned to landscape or portrait
// alone, one-sided, and printing PDF pages in its orientation.
#include "reports/ui/printercontrol.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The page box of a PDF's first page: width > height for landscape.
QSizeF firstPageSize(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

TEST(PrinterControl, OrientsItsOwnPrinterOnly)
{
    QTemporaryDir dir;
    QPrinter base(QPrinter::HighResolution);
    base.setOutputFormat(QPrinter::PdfFormat);
    base.setOutputFileName(dir.filePath("report.pdf"));
    base.setPageSize(QPageSize(QPageSize::A4));
    base.setPageMargins(QMarginsF(10, 12, 14, 16), QPageLayout::Millimeter);
    base.setDuplex(QPrinter::DuplexLongSide);

    PrinterControl control(base);
    EXPECT_EQ(control.OrientationMode, 0);
    EXPECT_EQ(control.printer().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(control.printer().pageLayout().margins(QPageLayout::Millimeter).toMargins(), QMargins(10, 12, 14, 16));

    control.ChngOrientationLandscape();
    EXPECT_EQ(control.OrientationMode, 2);
    EXPECT_EQ(control.printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(control.printer().duplex(), QPrinter::DuplexNone);
    EXPECT_EQ(base.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(base.duplex(), QPrinter::DuplexLongSide);

    {
        QPainter p(&control.printer());
        p.drawText(100, 100, "Inventory Report");
    }
    const QSizeF page = firstPageSize(dir.filePath("report.pdf"));
    EXPECT_GT(page.width(), page.height()) << page.width() << "x" << page.height();

    control.ChngOrientationPortrait();
    EXPECT_EQ(control.OrientationMode, 1);
    EXPECT_EQ(control.printer().pageLayout().orientation(), QPageLayout::Portrait);

    control.ChngOrientationLandscape();
    control.ReSetOrientation();
    EXPECT_EQ(control.OrientationMode, 0);
    EXPECT_EQ(control.printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(base.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(PrinterControl, APrinterThatPrintsNowhereIsLeftAlone)
{
    QPrinter none(QPrinter::HighResolution);
    none.setOutputFormat(QPrinter::NativeFormat);
    if (!none.printerName().isEmpty())
        GTEST_SKIP() << "a system printer is installed";
    Orient::SetPrinterOrientation(none, 1, 2);
    EXPECT_EQ(none.pageLayout().orientation(), QPageLayout::Portrait);
}
