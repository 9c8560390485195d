#pragma once
// Runs Qt's QAbstractItemModelTester over any model inside a GoogleTest test, and reads a
// model's rows as short strings ("1|Acme|12.50") so that a wrong column or order shows in one
// line.
#include <QAbstractItemModel>
#include <QStringList>
#include <memory>

class QAbstractItemModelTester;

// The tester's checks run at once and again on every change the model signals while this
// object lives; each problem it reports fails the running test.
class ModelTesterScope {
public:
    explicit ModelTesterScope(QAbstractItemModel* model);
    ~ModelTesterScope();
    ModelTesterScope(const ModelTesterScope&) = delete;
    ModelTesterScope& operator=(const ModelTesterScope&) = delete;

private:
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

// Each top-level row as the texts of a role joined by "|".
QStringList ModelRowTexts(const QAbstractItemModel& model, int role = Qt::DisplayRole);
