/*
 * Builds report designs in memory and finds their parts by name. Sections and controls are held by
 * value in vectors: a builder fills a local entry, appends it and hands back the stored one for
 * further setting. Lookups walk the vector and take the first match; section() and control() throw
 * when there is none, while find() and sectionOf() give nullptr. The references and pointers lead
 * into those vectors, so they may dangle once the vector grows.
 */
#include "reportdesign.h"

#include "core/base/apperror.h"

namespace {

// Never returns, which lets section() and control() end on this call without a return statement.
[[noreturn]] void missing(const QString& what)
{
    throw AppError(9, QStringLiteral("Subscript out of range: ") + what);
}

ReportControl& add(ReportSection& s, ReportControlKind kind, const QString& name, double left, double top,
                   double width, double height)
{
    ReportControl c;
    c.Name = name;
    c.Kind = kind;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    s.Controls.append(c);
    // Refers to the stored copy, not to the local c. Another add to the same section can move it,
    // so finish with one control before adding the next.
    return s.Controls.last();
}

} // namespace

ReportControl* ReportSection::find(const QString& name)
{
    for (ReportControl& c : Controls)
        if (c.Name == name)
            return &c;
    return nullptr;
}

const ReportControl* ReportSection::find(const QString& name) const
{
    // The cast only reuses the search above; no control is changed, and the result goes out as
    // const again.
    return const_cast<ReportSection*>(this)->find(name);
}

ReportSection& ReportDesign::addSection(const QString& name, ReportSectionKind kind, double height)
{
    ReportSection s;
    s.Name = name;
    s.Kind = kind;
    s.Height = height;
    Sections.append(s);
    return Sections.last();
}

ReportSection& ReportDesign::section(const QString& name)
{
    for (ReportSection& s : Sections)
        if (s.Name == name)
            return s;
    missing(Name + QLatin1Char('.') + name);
}

const ReportSection& ReportDesign::section(const QString& name) const
{
    return const_cast<ReportDesign*>(this)->section(name);
}

ReportControl& ReportDesign::control(const QString& sectionName, const QString& controlName)
{
    // An unknown section throws here with the two-part name, so the three-part name below means
    // that the section exists and the control does not.
    ReportSection& s = section(sectionName);
    if (ReportControl* c = s.find(controlName))
        return *c;
    missing(Name + QLatin1Char('.') + sectionName + QLatin1Char('.') + controlName);
}

const ReportControl& ReportDesign::control(const QString& sectionName, const QString& controlName) const
{
    return const_cast<ReportDesign*>(this)->control(sectionName, controlName);
}

const ReportSection* ReportDesign::sectionOf(ReportSectionKind kind) const
{
    for (const ReportSection& s : Sections)
        if (s.Kind == kind)
            return &s;
    return nullptr;
}

ReportControl& AddLabel(ReportSection& s, const QString& name, double left, double top, double width, double height,
                        const QString& caption)
{
    ReportControl& c = add(s, ReportControlKind::Label, name, left, top, width, height);
    c.Caption = caption;
    return c;
}

ReportControl& AddTextBox(ReportSection& s, const QString& name, double left, double top, double width, double height,
                          const QString& dataField)
{
    ReportControl& c = add(s, ReportControlKind::TextBox, name, left, top, width, height);
    c.DataField = dataField;
    return c;
}

ReportControl& AddFunction(ReportSection& s, const QString& name, double left, double top, double width,
                           double height, const QString& dataField)
{
    ReportControl& c = add(s, ReportControlKind::Function, name, left, top, width, height);
    c.DataField = dataField;
    return c;
}

ReportControl& AddLine(ReportSection& s, const QString& name, double x1, double y1, double x2, double y2)
{
    // The extent keeps its sign: x1 = 500 and x2 = 200 give Left 500 and Width -300, and Left +
    // Width leads back to 200.
    return add(s, ReportControlKind::Line, name, x1, y1, x2 - x1, y2 - y1);
}

ReportControl& AddBox(ReportSection& s, const QString& name, double left, double top, double width, double height)
{
    return add(s, ReportControlKind::Box, name, left, top, width, height);
}
