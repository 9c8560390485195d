// "InvReport.ini": the round trip of a report's choices, the last report, and the values that
// stop a restore (with the values read before them kept).
#include "reports/reportsettings.h"

#include "core/base/inifile.h"
#include "reports/reportconditions.h"
#include "support/localescope.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString rowText(const ReportRow& r)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(r.column)
        .arg(r.filter)
        .arg(int(r.shown))
        .arg(int(r.summed))
        .arg(r.first, r.second);
}

QString choicesText(const ReportChoices& c)
{
    QStringList rows;
    for (const ReportRow& r : c.rows)
        rows << rowText(r);
    return rows.join(' ') + QStringLiteral(" g%1 s%2 l%3").arg(c.groupRow).arg(c.sortRow).arg(c.location ? *c.location : -9);
}

class ReportSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("InvReport.ini");
    const ReportDefinition& shipping = *FindReport("Shipping Report");
    const ReportDefinition& location = *FindReport("Inventory Location Report");
    void set(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteIniString(path, section, key, value));
    }
};

} // namespace

TEST_F(ReportSettingsTest, NumbersAreKeptInThePlainFormAndShownInTheLocaleOfTheDay)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    ReportChoices c = DefaultReportChoices(shipping);
    c.rows[3] = {5, 5, true, false, "1.500,5", "12a"}; // Quantity From 1500.5 to a text that is no number
    WriteReportChoices(path, shipping.name, c, &shipping);
    EXPECT_EQ(ReadIniString(path, shipping.name, "TextF3", ""), "1500.5");
    EXPECT_EQ(ReadIniString(path, shipping.name, "TextS3", ""), "12a");
    EXPECT_EQ(ReadReportChoices(path, shipping).choices.rows[3].first, "1500,5");
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(ReadReportChoices(path, shipping).choices.rows[3].first, "1500.5");
    }
    // A section written before holds the text as typed, read in the locale of the day.
    set(shipping.name, "NumberForm", "");
    set(shipping.name, "TextF3", "1.500");
    const QString old = ReadReportChoices(path, shipping).choices.rows[3].first;
    EXPECT_EQ(old, "1.500");
    EXPECT_EQ(ReportNumberValue(old), 1500);
}

TEST_F(ReportSettingsTest, ChoicesComeBackAsStored)
{
    EXPECT_TRUE(ReportSettingsPath().endsWith("/InvReport.ini"));

    ReportChoices c = DefaultReportChoices(shipping);
    c.rows[3] = {5, 5, true, true, "1", "10"}; // Quantity From 1 to 10
    c.rows[0] = {0, -1, true, false, "kept", ""};
    c.rows[7].first = QString(250, QLatin1Char('x')); // long texts come back whole
    c.rows[11] = {20, 1, false, false, "1/5/2026", ""};
    c.groupRow = 4;
    c.sortRow = 11;
    WriteReportChoices(path, "Shipping Report", c);
    EXPECT_EQ(ReadIniString(path, "Shipping Report", "Combo3", ""), "5");
    EXPECT_EQ(ReadIniString(path, "Shipping Report", "Filt3", ""), "5");
    EXPECT_EQ(ReadIniString(path, "Shipping Report", "TextS3", ""), "10");
    EXPECT_EQ(ReadIniString(path, "Shipping Report", "Filt0", ""), "-1");
    EXPECT_EQ(ReadIniString(path, "Shipping Report", "Location", "absent"), "absent");

    const ReportRestore r = ReadReportChoices(path, shipping);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.steps, ReportRestore::AllSteps);
    EXPECT_EQ(choicesText(r.choices), choicesText(c));

    // Clearing the group and sort rows sticks ("-1" is written).
    c.groupRow = -1;
    c.sortRow = -1;
    WriteReportChoices(path, "Shipping Report", c);
    EXPECT_EQ(ReadReportChoices(path, shipping).choices.groupRow, -1);
    EXPECT_EQ(ReadReportChoices(path, shipping).choices.sortRow, -1);

    // Reorder and Overstock keep sections of their own; a report never printed has its defaults.
    const ReportDefinition& reorder = *FindReport("Reorder Report");
    ReportChoices mine = DefaultReportChoices(reorder);
    mine.rows[2].shown = true;
    WriteReportChoices(path, "Reorder Report", mine);
    EXPECT_TRUE(ReadReportChoices(path, reorder).choices.rows[2].shown);
    EXPECT_FALSE(ReadReportChoices(path, *FindReport("Overstock Report")).choices.rows[2].shown);
    EXPECT_EQ(choicesText(ReadReportChoices(path, location).choices),
              choicesText([&] {
                  ReportChoices d = DefaultReportChoices(location);
                  d.location = 1; // the company's own location
                  return d;
              }()));

    // The location is stored for the location report when one is chosen.
    ReportChoices stock = DefaultReportChoices(location);
    stock.location = 0;
    WriteReportChoices(path, location.name, stock);
    EXPECT_EQ(ReadReportChoices(path, location).choices.location, 0L);
}

TEST_F(ReportSettingsTest, TheLastReport)
{
    const struct {
        const char* stored;
        int position;
    } cases[] = {{nullptr, 0}, {"7", 7}, {"10", 10}, {"11", 0}, {"-1", 0}, {"x", 0}, {"2.5", 0}};
    for (const auto& c : cases) {
        QFile::remove(path);
        if (c.stored)
            set("Current", "Report", c.stored);
        EXPECT_EQ(ReadLastReport(path), c.position) << (c.stored ? c.stored : "absent");
    }
    WriteLastReport(path, 7);
    EXPECT_EQ(ReadIniString(path, "Current", "Report", ""), "7");
}

TEST_F(ReportSettingsTest, HandEditedValues)
{
    using R = ReportRestore;
    const struct {
        const char* key;
        const char* value;
        int steps;      // values read before the restore stopped
        const char* error;
        const char* row; // the row as restored (row 2, or the row the key names)
    } cases[] = {
        // Columns out of range are ignored; one that is no number is "Nothing".
        {"Combo2", "99", R::AllSteps, "", "2/0/0/0//"},
        {"Combo2", "abc", R::AllSteps, "", "0/-1/0/0//"},
        {"Combo2", "-3", R::AllSteps, "", "2/0/0/0//"},
        {"Combo2", "5.4", R::AllSteps, "", "5/0/0/0//"},
        // An operator must be -1 or a position of the row's list; others stop the restore.
        {"Filt2", "-1", R::AllSteps, "", "2/-1/0/0//"},
        {"Filt2", "3", R::AllSteps, "", "2/3/0/0//"},
        {"Filt2", "4", 2 * R::RowSteps + R::Filter, "Invalid property value", "2/0/0/0//"},
        {"Filt2", "op", 2 * R::RowSteps + R::Filter, "Type mismatch", "2/0/0/0//"},
        {"chkReport2", "2", 2 * R::RowSteps + R::Shown, "Invalid property value", "2/0/0/0//"},
        {"sbtTotal2", "yes", 2 * R::RowSteps + R::Summed, "Type mismatch", "2/0/1/0//"},
        {"grpReport", "x", R::GroupStep, "Type mismatch", "2/0/1/0/a/b"},
        {"srtReport", "x", R::SortStep, "Type mismatch", "2/0/1/0/a/b"},
        {"grpReport", "12", R::AllSteps, "", "2/0/1/0/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        QFile::remove(path);
        // Row 1 is stored ticked, row 2 ticked with its values, unless the case says otherwise.
        set("Shipping Report", "chkReport1", "1");
        if (QString(c.key) != "Combo2" && QString(c.key) != "Filt2" && QString(c.key) != "chkReport2") {
            set("Shipping Report", "chkReport2", "1");
            set("Shipping Report", "TextF2", "a");
            set("Shipping Report", "TextS2", "b");
        }
        set("Shipping Report", c.key, c.value);
        const ReportRestore r = ReadReportChoices(path, shipping);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(rowText(r.choices.rows[2]), c.row);
        EXPECT_TRUE(r.choices.rows[1].shown); // read before any of the cases
        EXPECT_EQ(r.choices.groupRow, -1);
    }

    // The location report's location must be a number.
    set(location.name, "Location", "home");
    const ReportRestore r = ReadReportChoices(path, location);
    EXPECT_EQ(r.steps, R::LocationStep);
    EXPECT_EQ(r.error, "Type mismatch");
    EXPECT_FALSE(r.choices.location.has_value());
}
