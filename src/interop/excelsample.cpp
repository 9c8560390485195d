/*
 * Appends a tab-separated table of made-up cells to a file in the program folder, built whole in
 * memory and written in one go.
 */
#include "excelsample.h"

#include "core/base/programfolder.h"

#include <QFile>
#include <QStringList>

long WriteExcelSample()
{
    QFile file(ProgramPath(QStringLiteral("TestExcel.xls")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return long(file.error());
    QStringList header;
    for (int j = 1; j <= 10; ++j)
        header << QStringLiteral("Field%1").arg(j);
    QString text = header.join('\t') + QStringLiteral("\r\n");
    for (int i = 1; i <= 10; ++i) {
        QStringList cells;
        for (int j = 1; j <= 10; ++j)
            cells << QStringLiteral("Value%1:%2").arg(i).arg(j);
        text += cells.join('\t') + QStringLiteral("\r\n");
    }
    const QByteArray bytes = text.toUtf8();
    // The flush brings out errors that buffering would hide. A short write without an error code
    // becomes WriteError, since 0 would read as success.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return long(file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error());
    return 0;
}
