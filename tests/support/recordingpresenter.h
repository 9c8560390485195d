#pragma once
// A presenter for tests: records every box shown and answers from a queue of buttons,
// else with the box's default button.
#include "core/base/presenter.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ShownBox {
    QString prompt;
    int style = 0;
    QString title;
    int helpContext = 0;
};

class RecordingPresenter : public Presenter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, int helpContext) override;
    QList<ShownBox> shown;
    QList<int> answers; // taken from the front
    void clear() { shown.clear(); answers.clear(); }
    // The prompts of the boxes shown, in order.
    QStringList prompts() const
    {
        QStringList out;
        for (const ShownBox& b : shown)
            out << b.prompt;
        return out;
    }
};

// The recording presenter the test main installs.
RecordingPresenter& TestPresenter();
