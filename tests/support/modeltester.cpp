/*
 * Turns what Qt's model tester logs into failures of the running GoogleTest test, by means of a
 * message handler that stays in place as long as a scope object lives, and flattens a model's rows
 * into strings for comparison.
 */
#include "modeltester.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_previous = nullptr;

void failOnModelTestMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && qstrcmp(context.category, "qt.modeltest") == 0 && type >= QtWarningMsg) {
        ADD_FAILURE() << "model tester: " << message.toStdString();
        return;
    }
    // Whatever is not a finding of the tester still reaches the handler that was there before.
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

ModelTesterScope::ModelTesterScope(QAbstractItemModel* model)
{
    g_previous = qInstallMessageHandler(failOnModelTestMessage);
    tester_ = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelTesterScope::~ModelTesterScope()
{
    // The tester goes first, while the handler that reports its findings is still installed.
    tester_.reset();
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList ModelRowTexts(const QAbstractItemModel& model, int role)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c), role).toString();
        rows << cells.join('|');
    }
    return rows;
}
