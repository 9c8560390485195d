#pragma once
// What the document window tests share: a company database on one engine made the session's
// shared connection, fresh settings files, two-decimal formats, the administrator and the
// recording presenter cleared; and probes of a window's controls, grid and messages.
#include "core/appstate.h"
#include "core/base/values.h"
#include "core/data/recordset.h"
#include "core/ui/linegrid.h"
#include "core/userrights.h"
#include "support/recordingpresenter.h"
#include "support/sessiondbtest.h"

#include <QFile>
#include <QLineEdit>
#include <QSettings>

class DocumentWindowTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearUserSettings();
        PriceFormat = "###,##0.00";
        AmountFormat = "###,##0.00";
        PriceDecimals = 2;
        AmountDecimals = 2;
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        TestPresenter().clear();
    }

    void TearDown() override
    {
        AdminMode = true;
        SetCurrentUserRights(UserRights{});
        clearUserSettings();
        SessionDbTest::TearDown();
    }

    static void clearUserSettings()
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Stocklane"), AppTitle);
        s.clear();
        s.sync();
    }

    void addTemplateRow(int key, const QString& kind, const QString& name, const QString& screen, int inactive = 0)
    {
        exec("insert into Template (PKey, FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) values "
             "(?, ?, ?, ?, '', ?)",
             {key, kind, name, screen, inactive});
    }

    static bool shown(const QWidget& window, const char* name)
    {
        const QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w && !w->isHidden();
    }
    template <class T>
    static T* child(const QWidget& window, const char* name)
    {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The text of header box txtFields(index); empty for a box that is no line box.
    template <class Window>
    static QString boxText(const Window& w, int index)
    {
        auto* e = qobject_cast<QLineEdit*>(w.txtFields(index));
        return e ? e->text() : QString();
    }
    // The visible grid columns as "index:caption".
    static QString Headings(const LineGrid* grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                out << QStringLiteral("%1:%2").arg(c).arg(grid->columnCaption(c));
        return out.join(' ');
    }
    // Fields of every line, "|" between lines and "," between fields.
    static QString Lines(const Recordset* rs, const QStringList& fields)
    {
        QStringList out;
        for (int r = 0; r < rs->recordCount(); ++r) {
            QStringList line;
            for (const QString& f : fields) {
                const QVariant v = rs->valueAt(r, rs->fieldIndex(f));
                line << (v.isNull() ? QStringLiteral("null") : VariantText(v));
            }
            out << line.join(',');
        }
        return out.join('|');
    }
    int count(const QString& sql) { return conn->scalar(sql).toInt(); }
    QStringList prompts() const { return TestPresenter().prompts(); }
};
