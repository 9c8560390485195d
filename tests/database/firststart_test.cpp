// The first start in a new data folder: what it makes there and with which modes, and a data
// folder that cannot be made or written.
#include "database/starterdatabase.h"
#include "database/templatefiles.h"

#include "core/base/inifile.h"
#include "core/base/programfolder.h"
#include "support/datafolder.h"
#include "support/filemodes.h"
#include "support/recordingpresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FirstStart, WhatItMakesIsReadableByItsOwnerOnly)
{
    // Given a data folder that does not exist yet, when the program starts (template files,
    // starter copy, a setting written), then the folder is 0700 and every file in it 0600.
    QTemporaryDir root;
    DataFolderScope scope(root.filePath("home/Stocklane"));
    const QString folder = ProgramFolder();
    QStringList errors;
    WriteMissingTemplateFiles(&errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    ASSERT_TRUE(CopyStarterDatabase());
    ASSERT_TRUE(WriteIniString(ProgramPath("Stocklane.ini"), "InventoryMain", "Type", "0"));

    EXPECT_EQ(ModeOf(folder), "700");
    QStringList modes;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        modes << name + " " + ModeOf(QDir(folder).filePath(name));
    EXPECT_EQ(modes.join(", "), "Dinvent.ddb 600, InvSQL.psw 600, Invent.ddb 600, Invent.idb 600, "
                                "Qinvent.ddb 600, Stocklane.ini 600");
}

TEST(FirstStart, AFolderTheUserMadeKeepsItsMode)
{
    QTemporaryDir root;
    const QString folder = root.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    DataFolderScope scope(folder);
    ProgramFolder();
    EXPECT_EQ(ModeOf(folder), "755");
}

TEST(FirstStart, AStarterThatCannotBeCopiedSaysWhereAndWhy)
{
    // Given a data folder that cannot be made (its parent is read-only), or one that is
    // read-only and holds the starter, when the starter is to be copied, then one box names the
    // folder and the system's reason, and no database is left behind.
    QTemporaryDir root;
    const QString locked = root.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString readOnly = root.filePath("readonly");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    {
        QFile starter(QDir(readOnly).filePath("Dinvent.ddb"));
        ASSERT_TRUE(starter.open(QIODevice::WriteOnly));
        starter.write("starter");
    }
    const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(locked, readAndEnter));
    ASSERT_TRUE(QFile::setPermissions(readOnly, readAndEnter));
    const struct {
        const char* name;
        QString folder;
    } cases[] = {{"cannot be made", QDir(locked).filePath("Stocklane")}, {"read-only", readOnly}};
    {
        FileModesObeyed modes;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            DataFolderScope scope(c.folder);
            TestPresenter().clear();
            EXPECT_FALSE(CopyStarterDatabase());
            ASSERT_EQ(TestPresenter().shown.size(), 1);
            EXPECT_EQ(TestPresenter().shown[0].prompt.toStdString(),
                      ("The starter database cannot be copied into the data folder " + c.folder + ": Permission denied")
                          .toStdString());
            EXPECT_FALSE(QFile::exists(QDir(c.folder).filePath("Invent.idb")));
        }
    }
    QFile::setPermissions(locked, readAndEnter | QFileDevice::WriteOwner);
    QFile::setPermissions(readOnly, readAndEnter | QFileDevice::WriteOwner);
}
