#pragma once
// PDF files read back through poppler's tools (a test package): a tool's output, the page
// count, the words with their places, and a page as a picture.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

// What program prints on standard output; the test fails when it does not finish in 30 s.
inline QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages pdfinfo counts; 0 when it cannot read the file.
inline int PdfPages(const QString& path)
{
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The words of a PDF with their left edge and top, in points: "word@x,y".
inline QStringList PdfWords(const QString& path)
{
    QStringList out;
    const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>");
    for (auto it = word.globalMatch(RunTool("pdftotext", {"-bbox", path, "-"})); it.hasNext();) {
        const auto m = it.next();
        out << QString("%1@%2,%3")
                   .arg(m.captured(3))
                   .arg(std::lround(m.captured(1).toDouble()))
                   .arg(std::lround(m.captured(2).toDouble()));
    }
    return out;
}

// Page (from 1) of a PDF as poppler draws it at dpi dots per inch; null when it cannot.
inline QImage PdfPageImage(const QString& path, int page, int dpi)
{
    QTemporaryDir out;
    RunTool("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", path, out.filePath("page")});
    return QImage(out.filePath("page.png"));
}
