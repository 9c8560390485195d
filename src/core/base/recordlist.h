#pragma once
// Finding a record in a list of accounting-package records (ListID, FullName, Name).
#include <QList>
#include <QString>

// The 1-based index of the first record whose ListID equals text, or whose FullName or Name,
// trimmed, equals text in capitals; 0 when none has it.
template <class Record>
int RecordIndexInList(const QList<Record>& records, const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    for (int i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.ListID == text || r.FullName.trimmed().toUpper() == upper ||
            r.Name.trimmed().toUpper() == upper)
            return i + 1;
    }
    return 0;
}
