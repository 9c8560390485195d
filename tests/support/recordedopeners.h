#pragma once
// Openers of some kinds that record every request and answer with a set result (by kind; an
// empty result by default), removed again when the object goes.
#include "core/ui/openers.h"

#include <QHash>
#include <QList>
#include <initializer_list>

class RecordedOpeners {
public:
    explicit RecordedOpeners(std::initializer_list<OpenerKind> kinds) : kinds_(kinds)
    {
        for (OpenerKind kind : kinds_)
            SetOpener(kind, [this, kind](const OpenRequest& r) {
                requests << r;
                return answers.value(int(kind));
            });
    }
    ~RecordedOpeners()
    {
        for (OpenerKind kind : kinds_)
            SetOpener(kind, {});
    }
    RecordedOpeners(const RecordedOpeners&) = delete;
    RecordedOpeners& operator=(const RecordedOpeners&) = delete;

    void answer(OpenerKind kind, const OpenResult& result) { answers.insert(int(kind), result); }

    QList<OpenRequest> requests;

private:
    QList<OpenerKind> kinds_;
    QHash<int, OpenResult> answers;
};
