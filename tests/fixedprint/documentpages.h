#pragma once
// A page model over a temporary settings file for the layout tests, read back as compact rows:
// texts "dx,dy[>]:text" (">" right edge at dx) and lines "dx1,dy1-dx2,dy2/width", offsets from
// the margins, one page at a time.
#include "core/base/inifile.h"
#include "fixedprint/pagemodel.h"
#include "support/localescope.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

struct DocumentPages {
    DocumentPages()
    {
        page.Measurer = &measurer;
        page.SettingsPath = dir.filePath("Stocklane.ini");
        page.Amounts = PreparedNumberFormat("###,##0.00");
        page.Prices = PreparedNumberFormat("###,##0.00");
    }
    void setting(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteIniString(page.SettingsPath, section, key, value));
    }
    QStringList texts(long pageNo) const
    {
        QStringList out;
        for (const PreviewTextItem& t : page.Lists.TextItems)
            if (t.Page == pageNo)
                out << QString("%1,%2%3:%4").arg(t.X - 700).arg(t.Y - 700).arg(t.Align == 1 ? ">" : "").arg(t.Text);
        return out;
    }
    QStringList lines(long pageNo) const
    {
        QStringList out;
        for (const PreviewLineItem& l : page.Lists.LineItems)
            if (l.Page == pageNo)
                out << QString("%1,%2-%3,%4/%5").arg(l.X1 - 700).arg(l.Y1 - 700).arg(l.X2 - 700).arg(l.Y2 - 700).arg(l.Width);
        return out;
    }
    QList<PreviewPictureItem> pictures(long pageNo) const
    {
        QList<PreviewPictureItem> out;
        for (const PreviewPictureItem& p : page.Lists.PictureItems)
            if (p.Page == pageNo)
                out << p;
        return out;
    }
    const PreviewTextItem* find(long pageNo, const QString& text) const
    {
        for (const PreviewTextItem& t : page.Lists.TextItems)
            if (t.Page == pageNo && t.Text == text)
                return &t;
        return nullptr;
    }
    // Every wanted row is on the page (a failure names the missing one and lists the page).
    static void expectAll(const QStringList& page, const QStringList& wanted, const char* what)
    {
        for (const QString& w : wanted)
            EXPECT_TRUE(page.contains(w)) << what << ": " << w.toStdString() << "\n" << page.join('\n').toStdString();
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir dir;
    FixedAdvanceMeasurer measurer{10}; // 10 points: 100 twips a character, lines 240 high, rows 340
    FixedPageModel page;
};
