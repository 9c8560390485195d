#pragma once
// Reading what a report window shows, for tests: the texts a control of its layout printed
// (told apart by place, width and font), and a PDF file's pages read back with pdfinfo.
#include "reports/ui/reportviewer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// The texts of one control of the layout, in the order they were laid out.
inline QStringList ControlTexts(const ReportViewer& v, const QString& section, const QString& control)
{
    const ReportControl& c = v.design().control(section, control);
    const double s = v.pages().Scale;
    QStringList out;
    for (const PreviewTextItem& t : v.pages().lists.TextItems)
        if (t.Page > 0 && qFuzzyCompare(t.X, 720 + c.Left * s) && qFuzzyCompare(1 + t.Width, 1 + c.Width * s) &&
            qFuzzyCompare(t.FontSize, float(c.Font.Size * s)) && t.Bold == c.Font.Bold && t.FontName == c.Font.Name)
            out << t.Text;
    return out;
}

struct PdfInfo {
    int pages = 0;
    double width = 0; // points
    double height = 0;
    QString title; // the document's title
};

// pages 0 when pdfinfo cannot read the file.
inline PdfInfo ReadPdfInfo(const QString& path)
{
    QProcess p;
    p.start("pdfinfo", {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    const QRegularExpressionMatch pages = QRegularExpression(R"(Pages:\s+(\d+))").match(out);
    const QRegularExpressionMatch size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(out);
    if (p.exitCode() == 0 && pages.hasMatch()) {
        info.pages = pages.captured(1).toInt();
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
        info.title = QRegularExpression(R"(Title:\s+([^\n]*))").match(out).captured(1).trimmed();
    }
    return info;
}
