#pragma once
// The company database of the list tests with documents, and a main window standing in for
// frmMain: the entries the list windows set by name (mnuInvoice, mnuSorting, mnuFilter and the
// twelve sort entries mnuByNumber to mnuByGroup2).
#include "lists/listfixture.h"

#include "core/ui/mainwindowinterface.h"
#include "lists/documentlist.h"
#include "lists/ui/filter.h"
#include "lists/ui/listgrid.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <memory>

class ListWindowTest : public ListDbTest {
protected:
    void SetUp() override
    {
        ListDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        main = std::make_unique<QMainWindow>();
        QMenu* list = main->menuBar()->addMenu("&Invoice");
        list->setObjectName("mnuInvoice");
        QMenu* sorting = main->menuBar()->addMenu("&Sorting");
        QStringList names = DocumentSortEntryNames();
        names << "mnuSorting" << "mnuFilter";
        for (const QString& name : names) {
            QAction* a = sorting->addAction(name);
            a->setObjectName(name);
            a->setCheckable(true);
        }
        MainForm = main.get();
        Filter::Default().pbFilterIni = false;
        seedDocuments();
    }
    void TearDown() override
    {
        MainForm = nullptr;
        main.reset();
        ListDbTest::TearDown();
    }

    QAction* action(const QString& name) const { return main->findChild<QAction*>(name); }
    // The main window's sort entries that carry a check mark.
    QString checkedEntries() const
    {
        QStringList out;
        for (const QString& name : DocumentSortEntryNames())
            if (action(name)->isChecked())
                out << name;
        return out.join(',');
    }

    // The headings of a grid's visible columns, joined by "|".
    static QString Headings(const ListGrid* g)
    {
        QStringList out;
        for (int c = 0; c < g->gridModel()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                out << g->columnCaption(c);
        return out.join('|');
    }
    // One field of every row as the grid shows it, joined by ",".
    static QString Column(const ListGrid* g, const QString& field)
    {
        const int c = g->gridModel()->columnOf(field);
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->gridModel()->index(r, c).data().toString();
        return out.join(',');
    }

    std::unique_ptr<QMainWindow> main;
};
