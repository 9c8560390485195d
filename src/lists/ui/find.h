#pragma once
// The find box of the lists (caption "Find"): asks for the text to search for. One instance
// serves every list (Find::Default()); each list runs the search over its own rows
// (lists/listsearch.h). Find keeps the box loaded, so the next opening shows the last text
// selected; Cancel (or Esc, or closing the box) empties it.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Find : public QDialog {
    Q_OBJECT
public:
    static Find& Default();
    explicit Find(QWidget* parent = nullptr);

    bool mbFind = false; // closed with Find
    QString mbSearch;    // the text; empty when the box held only blanks

    // Shows the box modally; returns when it closed.
    void Show();
    void cmdFind_Click();
    void cmdCancel_Click();

    QLineEdit* txtFind;
    QPushButton* cmdFind;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool loaded_ = false;
};
