/*
 * Builds the dialog with four coordinate boxes and an OK that accepts only boxes that are empty or
 * hold a number. The boxes keep their text as typed, and turning it into numbers is left to the
 * opener. pbOk is cleared at each show and set by OK alone.
 */
#include "frmcoordinates.h"

#include "core/base/presenter.h"
#include "core/base/values.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCoordinates::frmCoordinates(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCoordinates");
    setWindowTitle("Coordinates");
    auto* form = new QFormLayout;
    auto box = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        form->addRow(caption, e);
        return e;
    };
    txtX1 = box("txtX1", "X 1:");
    txtY1 = box("txtY1", "Y 1:");
    txtX2 = box("txtX2", "X 2:");
    txtY2 = box("txtY2", "Y 2:");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // A box that holds no number in the person's form is told, not left out.
        const std::pair<QLineEdit*, const char*> boxes[] = {{txtX1, "X 1"}, {txtY1, "Y 1"}, {txtX2, "X 2"}, {txtY2, "Y 2"}};
        // The first unreadable box stops the OK: the dialog stays open, pbOk stays false and the
        // text is selected for retyping. Empty boxes pass.
        for (const auto& [box, caption] : boxes)
            if (!box->text().trimmed().isEmpty() && !ParseNumber(box->text())) {
                MsgBox(UnreadableNumberMessage(QLatin1String(caption), box->text()), Vb::OKOnly | Vb::Exclamation,
                       windowTitle());
                box->setFocus();
                box->selectAll();
                return;
            }
        pbOk = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        pbOk = false;
        reject();
    });
    // Esc and the window's close button do not go through the handler of CancelButton, but they do
    // end in this signal.
    connect(this, &QDialog::rejected, this, [this] { pbOk = false; });
}

void frmCoordinates::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The same dialog may be opened again, and a true left from an earlier OK would make a
    // cancelled opening look accepted.
    pbOk = false;
}
