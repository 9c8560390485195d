#pragma once
// Points the program folder (STOCKLANE_HOME) at another folder while it lives, so a test can
// start from a folder that does not exist yet, or one it made read-only.
#include <QByteArray>
#include <QString>

class DataFolderScope {
public:
    explicit DataFolderScope(const QString& folder) : old_(qgetenv("STOCKLANE_HOME"))
    {
        qputenv("STOCKLANE_HOME", folder.toUtf8());
    }
    ~DataFolderScope() { qputenv("STOCKLANE_HOME", old_); }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

private:
    QByteArray old_;
};
