// The per-user settings store.
#include "core/settings.h"

#include "core/appstate.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

TEST(PerUserStore, RoundTripsUnderTheProgramTitleOwnerOnly)
{
    // Read before anything is saved, this shows that a setting not in the store gives the caller's
    // default; once saved, the stored value wins over it.
    EXPECT_EQ(GetSetting(QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1000"));
    SaveSetting(QStringLiteral("MainLeft"), QStringLiteral("1234"));
    EXPECT_EQ(GetSetting(QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1234"));
    SaveSetting(QStringLiteral("Path"), QStringLiteral("a'b;c=d"));
    EXPECT_EQ(GetSetting(QStringLiteral("Path")), QStringLiteral("a'b;c=d"));

    // A second QSettings on the same ini file reads past GetSetting and shows that MainLeft sits
    // in the Settings group.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
    EXPECT_EQ(s.value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("1234"));
    // The mask keeps only group and other bits, so the owner's own may vary.
    EXPECT_EQ(QFile::permissions(s.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                 | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}
