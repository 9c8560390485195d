// A report run's printer: set up from the application's printer, turned to landscape or portrait
// alone, one-sided, and printing PDF pages in its orientation.
#include "reports/ui/printercontrol.h"

#include "core/ui/appprinter.h"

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
    // The application's printer, as Page Setup left it; a landscape run leaves it as it was.
    QPrinter& base = AppPrinter();
    base.setOutputFormat(QPrinter::PdfFormat);
    base.setOutputFileName(dir.filePath("report.pdf"));
    base.setPageSize(QPageSize(QPageSize::A4));
    base.setPageOrientation(QPageLayout::Portrait);
    base.setPageMargins(QMarginsF(10, 12, 14, 16), QPageLayout::Millimeter);

    PrinterControl control(base);
    EXPECT_EQ(control.OrientationMode, 0);
    EXPECT_EQ(control.printer().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(control.printer().pageLayout().margins(QPageLayout::Millimeter).toMargins(), QMargins(10, 12, 14, 16));

    control.ChngOrientationLandscape();
    EXPECT_EQ(control.OrientationMode, 2);
    EXPECT_EQ(control.printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(control.printer().duplex(), QPrinter::DuplexNone);
    EXPECT_EQ(base.pageLayout().orientation(), QPageLayout::Portrait);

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

    // A user who set up landscape pages gets them back after a portrait run.
    base.setPageOrientation(QPageLayout::Landscape);
    PrinterControl next(base);
    next.ChngOrientationPortrait();
    EXPECT_EQ(base.pageLayout().orientation(), QPageLayout::Landscape);
    next.ReSetOrientation();
    EXPECT_EQ(next.printer().pageLayout().orientation(), QPageLayout::Landscape);

    base.setPageOrientation(QPageLayout::Portrait);
    base.setOutputFileName(QString());
}
