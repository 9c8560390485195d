/*
 * Builds the controls for margins, orientation and page filling in the constructor, then only
 * passes values through them: fill() turns twips into millimetre text and entry() returns texts
 * and check states as they stand. No text is parsed or range-checked here, so an empty or
 * non-numeric margin reaches the caller unchanged. No signal is connected either; the window
 * holding the frame has to react to OK and Cancel.
 */
#include "frmprintoptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Adds one row of caption, box and unit and returns the box. The grid is not yet part of any
// widget's layout when this runs, so box and labels are given their owner explicitly.
QLineEdit* marginBox(QGridLayout* grid, int row, const QString& caption, const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    // Room for five digits in the current font plus 12 pixels; this limits the width, not the
    // length of the text.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), parent), row, 2);
    return box;
}

} // namespace

frmPrintOptions::frmPrintOptions(QWidget* parent) : QGroupBox(QStringLiteral("Print Options"), parent)
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setAutoFillBackground(true); // stands over the page box

    auto* grid = new QGridLayout;
    txtTop = marginBox(grid, 0, QStringLiteral("Top margin"), "txtTop", this);
    txtLeft = marginBox(grid, 1, QStringLiteral("Left margin"), "txtLeft", this);
    txtBottom = marginBox(grid, 2, QStringLiteral("Bottom margin"), "txtBottom", this);
    txtRight = marginBox(grid, 3, QStringLiteral("Right margin"), "txtRight", this);
    // Read-only stops typing and NoFocus keeps tabbing and clicks out. The value is shown by
    // fill() but never returned by entry().
    txtRight->setReadOnly(true);
    txtRight->setFocusPolicy(Qt::NoFocus);
    // A read-only line edit keeps its normal colours, so the locked look is set by hand.
    QPalette grey = txtRight->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    grey.setColor(QPalette::Text, grey.color(QPalette::Disabled, QPalette::Text));
    txtRight->setPalette(grey);

    // Radio buttons exclude each other among siblings, so both get this group box as parent.
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* choices = new QVBoxLayout(orientation);
    Option1[0] = new QRadioButton(QStringLiteral("Portrait"), orientation);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1] = new QRadioButton(QStringLiteral("Landscape"), orientation);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    choices->addWidget(Option1[0]);
    choices->addWidget(Option1[1]);

    chkWholeDoc = new QCheckBox(QStringLiteral("Fill whole page"), this);
    chkWholeDoc->setObjectName(QStringLiteral("chkWholeDoc"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Push buttons in a dialog are auto-default; without this, Enter in a margin box could press
    // OK.
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(orientation);
    column->addWidget(chkWholeDoc);
    column->addLayout(buttons);
}

void frmPrintOptions::fill(const PreviewPrinterSettings& settings, double rightTwips, bool landscape)
{
    // Checking one button unchecks the other, so one call sets the pair.
    Option1[landscape ? 1 : 0]->setChecked(true);
    txtTop->setText(MillimetresText(settings.TopMargin));
    txtLeft->setText(MillimetresText(settings.LeftMargin));
    txtBottom->setText(MillimetresText(settings.BottomMargin));
    txtRight->setText(MillimetresText(rightTwips));
    chkWholeDoc->setChecked(settings.WholeDoc);
}

PrintOptionsEntry frmPrintOptions::entry() const
{
    // The values go by position and the first three are all strings: a swapped order would still
    // compile.
    return {txtTop->text(), txtLeft->text(), txtBottom->text(), Option1[1]->isChecked(), chkWholeDoc->isChecked()};
}
