#pragma once
// A banded report design: named sections (report header, page header, group header, detail,
// group footer, page footer, report footer), each with a height in twips, holding labels, bound
// text fields, sum fields, lines and boxes. Every control is found by section and control name,
// and its caption, data field, data member, alignment, format, font, visibility, position and
// size are set at run time before the report is laid out (reportpages.h).
//
// Does not: read data or lay out pages; a design holds at most one group level.
#include <QString>
#include <QVector>

enum class ReportSectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

enum class ReportControlKind {
    Label,    // its Caption; "%d" prints the date of printing, "%p" the page number
    TextBox,  // the value of its DataField in the current row
    Function, // the sum of its DataField over the rows of its section (group or report)
    Line,     // from (Left, Top) to (Left + Width, Top + Height)
    Box       // the outline of the rectangle Left, Top, Width x Height
};

// Alignment of a text in its box.
enum ReportAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

struct ReportFont {
    QString Name = QStringLiteral("Arial");
    double Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    long Charset = 0; // kept with the font; printing does not use it
};

// The data member of fields that read a grouped report's detail rows ("Child"); fields without
// one read the group's own values.
inline const QString ChildMember = QStringLiteral("Child");

struct ReportControl {
    QString Name;
    ReportControlKind Kind = ReportControlKind::Label;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Visible = true;
    QString Caption;
    QString DataField;
    QString DataMember;
    int Alignment = AlignLeft;
    // A number format ("#0.####", "###,##0.00") or a date format ("MM.dd.yy"); empty for the
    // value's own text (dates in the system's short form).
    QString Format;
    ReportFont Font;
    long ForeColor = 0;
    double BorderWidth = 1; // lines and boxes: pen width in pixels at full size
};

struct ReportSection {
    QString Name;
    ReportSectionKind Kind = ReportSectionKind::Detail;
    double Height = 0;
    bool Visible = true;
    QVector<ReportControl> Controls;

    // The control of that name (exact case), nullptr when the section has none.
    ReportControl* find(const QString& name);
    const ReportControl* find(const QString& name) const;
};

class ReportDesign {
public:
    QString Name; // the design's own name ("rptCommon2"); reports say it in their messages
    QString Tag;
    QString Caption; // the title of the report's window
    QVector<ReportSection> Sections;

    // Appends a section and returns it.
    ReportSection& addSection(const QString& name, ReportSectionKind kind, double height);
    // A section or control by name; throws AppError 9 "Subscript out of range" naming what is
    // missing.
    ReportSection& section(const QString& name);
    const ReportSection& section(const QString& name) const;
    ReportControl& control(const QString& sectionName, const QString& controlName);
    const ReportControl& control(const QString& sectionName, const QString& controlName) const;
    // The first section of a kind; nullptr when the design has none.
    const ReportSection* sectionOf(ReportSectionKind kind) const;
};

// Appends a control to a section and returns it, for building designs in code.
ReportControl& AddLabel(ReportSection& s, const QString& name, double left, double top, double width, double height,
                        const QString& caption = QString());
ReportControl& AddTextBox(ReportSection& s, const QString& name, double left, double top, double width, double height,
                          const QString& dataField = QString());
ReportControl& AddFunction(ReportSection& s, const QString& name, double left, double top, double width, double height,
                           const QString& dataField = QString());
ReportControl& AddLine(ReportSection& s, const QString& name, double x1, double y1, double x2, double y2);
ReportControl& AddBox(ReportSection& s, const QString& name, double left, double top, double width, double height);
