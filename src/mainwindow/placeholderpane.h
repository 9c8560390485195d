#pragma once
// The pane of a tab whose list is not built yet: it names the list and says so. It forwards
// nothing: every menu procedure keeps the interface's empty default.
#include "core/ui/tabpane.h"

#include <QWidget>

class QLabel;

class PlaceholderPane : public QWidget, public TabPane {
    Q_OBJECT
public:
    explicit PlaceholderPane(const QString& statusText, QWidget* parent = nullptr);
    QWidget* paneWidget() override { return this; }

    QLabel* titleLabel() const { return title_; }
    QLabel* noteLabel() const { return note_; }

private:
    QLabel* title_;
    QLabel* note_;
};
