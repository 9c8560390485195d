#pragma once
// A company database with tables and views on one engine, made the shared connection, the
// administrator logged in, fresh settings files and the recording presenter cleared: for the
// tests of the master editors' windows.
#include "core/appstate.h"
#include "core/data/connection.h"
#include "core/ui/rowbinder.h"
#include "core/userrights.h"
#include "database/rowtext.h"
#include "lists/ui/customerlistn.h"
#include "lists/ui/filter.h"
#include "support/pickerchoice.h"
#include "support/recordingpresenter.h"
#include "support/sessiondbtest.h"
#include "support/whenmodal.h"

#include <QFile>
#include <QLineEdit>
#include <QStringList>

class MasterWindowTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AdminMode = true;
        CurrentUserKey = 7;
        SetCurrentUserRights(UserRights{});
        Filter::Default().pbFilterIni = false;
        TestPresenter().clear();
    }

    void TearDown() override
    {
        AdminMode = true;
        CurrentUserKey = 0;
        SetCurrentUserRights(UserRights{});
        SessionDbTest::TearDown();
    }

    // The user logged in has only these rights.
    static void LogInWith(const QStringList& rights)
    {
        AdminMode = false;
        UserRights r;
        r.userKey = 3;
        for (const QString& right : rights)
            r.granted.insert(right, true);
        SetCurrentUserRights(r);
    }

    QStringList rows(const QString& sql, const QVariantList& binds = {}) { return RowTexts(*conn, sql, binds); }

    static QStringList prompts() { return TestPresenter().prompts(); }

    // Types into a bound box as the user does, and leaves it.
    static void typeInto(RowBinder* binder, QLineEdit* box, const QString& text)
    {
        box->selectAll();
        if (text.isEmpty())
            box->del();
        else
            box->insert(text);
        binder->leave(box);
    }

    // Chooses the row with key in the master picker the next Show() opens; 0 closes it unchosen.
    static void pickInPicker(long key) { ChooseInMasterPicker(key); }
};
