#pragma once
// The report settings file "InvReport.ini" in the program folder: section "Current" keeps the
// list position of the report shown last (key Report); one section per report, named by its
// list entry, keeps its twelve rows (Combo<i>, Filt<i>, chkReport<i>, sbtTotal<i>, TextF<i>,
// TextS<i>), grpReport, srtReport and, for "Inventory Location Report", Location. Numbers are
// plain decimals; "-1" is none. Values come back whole.
//
// Does not: cache anything (each call reads the file), or report a write the folder refused.
#include "reportchoices.h"

#include <QString>

// ProgramPath("InvReport.ini").
QString ReportSettingsPath();

// Section Current, key Report: the list position 0 to ReportList().size()-1 stored there; 0 when
// absent or anything else.
int ReadLastReport(const QString& path);
void WriteLastReport(const QString& path, int position);

// Stores a report's choices in its section, in one write. grpReport and srtReport are written
// "-1" when no row is set; Location only when choices.location holds a key. Given the report,
// the values of its number columns that read as numbers in the user's locale are kept in the
// plain form ("1500.5"), so that a change of locale reads them as the same numbers; the section
// then says so by "NumberForm=plain".
void WriteReportChoices(const QString& path, const QString& section, const ReportChoices& choices,
                        const ReportDefinition* report = nullptr);

// What a report's section gives back, value by value in the order the wizard applies them:
// per row its column, operator, show box, sum box, first and second value; then the group row,
// the sort row and the location. Reading stops at the first value that cannot be applied.
struct ReportRestore {
    enum Step { Column, Filter, Shown, Summed, First, Second };
    static constexpr int RowSteps = 6;
    static constexpr int GroupStep = ReportCriteriaRows * RowSteps;
    static constexpr int SortStep = GroupStep + 1;
    static constexpr int LocationStep = GroupStep + 2;
    static constexpr int AllSteps = GroupStep + 3;

    // The defaults with every value read so far in place.
    ReportChoices choices;
    // How many values were read: AllSteps when reading ran to the end.
    int steps = 0;
    // Why reading stopped ("Type mismatch", "Invalid property value"); empty when it did not.
    QString error;

    bool reached(int row, Step step) const { return steps > row * RowSteps + step; }
    bool reached(int step) const { return steps > step; }
};

// Reads a report's section. A Combo<i> outside the catalogue keeps row i, one that is no number
// is "Nothing"; a Filt<i> is read only for a column with operators and must be -1 or one of
// their positions; chkReport<i> and sbtTotal<i> must be 0 or 1; grpReport and srtReport must be
// numbers (only 0 to 11 set a row); Location is read for the location report only and must be
// a number (default 1). Values that break these rules stop the reading. The values of number
// columns kept in the plain form come back in the user's locale's form; a section written
// before holds them as typed, and they come back so.
ReportRestore ReadReportChoices(const QString& path, const ReportDefinition& report);
