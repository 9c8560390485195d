#pragma once
// The question to add an item missing from the item list, answered while an object of this class
// lives: Yes for the names given, No for any other; the names asked about are kept. The
// administrator is logged in meanwhile, so that the right to add items is there.
#include "core/appstate.h"
#include "core/lookups.h"

#include <QStringList>

class MissingItemAnswers {
public:
    explicit MissingItemAnswers(QStringList yesFor) : yesFor_(std::move(yesFor)), admin_(AdminMode)
    {
        AdminMode = true;
        SetMissingItemQuestion([this](const QString& question) {
            const QString name = question.section(QLatin1Char('\n'), 0, 0).remove(QStringLiteral("The Item:")).trimmed();
            asked << name;
            return MissingItemAnswer{yesFor_.contains(name), false};
        });
    }
    ~MissingItemAnswers()
    {
        SetMissingItemQuestion({});
        AdminMode = admin_;
    }
    MissingItemAnswers(const MissingItemAnswers&) = delete;
    MissingItemAnswers& operator=(const MissingItemAnswers&) = delete;

    QStringList asked;

private:
    QStringList yesFor_;
    bool admin_;
};
