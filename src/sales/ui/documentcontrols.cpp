#include "documentcontrols.h"

#include "core/base/twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void PlaceTwips(QWidget* control, double left, double top, double width, double height)
{
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QPushButton* MakeCommandButton(QWidget* panel, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QComboBox* MakeLookupCombo(QWidget* panel, const char* name, bool editable)
{
    auto* c = new QComboBox(panel);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* MakeTextBox(QWidget* panel, const char* name, bool locked)
{
    auto* e = new QLineEdit(panel);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(locked);
    return e;
}
