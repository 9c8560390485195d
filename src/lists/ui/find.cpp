/*
 * Asks for a search text in a modal box and leaves the outcome in mbFind and mbSearch, which the
 * list reads once Show() returns. The Find button stores the text and accepts; Cancel goes through
 * reject(), which empties the box and clears loaded_. While loaded_ stays set, the next Show()
 * keeps the last text, and showEvent() selects it so that typing replaces it.
 */
#include "find.h"

#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/ui/windowplacement.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

Find& Find::Default()
{
    // The QPointer turns null if the box is destroyed, so the next call makes a new one instead of
    // returning a dead reference.
    static QPointer<Find> instance;
    if (!instance)
        instance = new Find;
    return *instance;
}

Find::Find(QWidget* parent) : QDialog(parent)
{
    setObjectName("Find");
    setWindowTitle("Find");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
    setAutoFillBackground(true);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName("txtFind");
    txtFind->setGeometry(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(3600), TwipsToPixels(315));
    cmdFind = new QPushButton("Find", this);
    cmdFind->setObjectName("cmdFind");
    cmdFind->setDefault(true);
    cmdFind->setGeometry(TwipsToPixels(3840), TwipsToPixels(100), TwipsToPixels(1000), TwipsToPixels(360));
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(TwipsToPixels(3840), TwipsToPixels(520), TwipsToPixels(1000), TwipsToPixels(360));
    connect(cmdFind, &QPushButton::clicked, this, &Find::cmdFind_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Find::cmdCancel_Click);
    resize(TwipsToPixels(5000), TwipsToPixels(1000));
}

void Find::Show()
{
    if (!loaded_) {
        loaded_ = true;
        mbFind = false;
    }
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        CentreOnWindow(this, owner);
    exec();
}

void Find::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtFind->setFocus();
    txtFind->selectAll();
}

void Find::cmdFind_Click()
{
    mbFind = true;
    // Stored before accept(), because the caller reads it as soon as exec() returns.
    mbSearch = NzText(txtFind->text()).toString();
    accept();
}

void Find::cmdCancel_Click() { reject(); }

// mbSearch keeps its earlier text here, so a caller must test mbFind before using it.
void Find::reject()
{
    // Unloaded: the next opening starts empty.
    mbFind = false;
    loaded_ = false;
    txtFind->clear();
    QDialog::reject();
}
