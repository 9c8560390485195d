/*
 * Builds the payments' options dialog, which is layout only: the constructor places the numbered
 * captions, switches and font buttons and names the members of each font group. Loading, font
 * choice, the logo and saving all run in PrintOptionsDialog, which finds the controls by these
 * numbers. A number used here must therefore match the caption or switch it stands for in the
 * loaded form.
 */
#include "frmproppay.h"

#include <QGroupBox>
#include <QPointer>

frmPropPay& frmPropPay::Default()
{
    // Separate from the other dialogs' instances and kept between openings; the QPointer lets a
    // destroyed window be built anew.
    static QPointer<frmPropPay> instance;
    if (!instance)
        instance = new frmPropPay;
    return *instance;
}

frmPropPay::frmPropPay(QWidget* parent) : PrintOptionsDialog(PrintOptionFamily::Payment, parent)
{
    setObjectName(QStringLiteral("frmPropPay"));
    setWindowTitle(QStringLiteral("Properties"));

    // Header.
    QGroupBox* frame1 = addFrame(QStringLiteral("Frame1"), 90, 60, 9435, 1665);
    addField(6, frame1, 210, 210, 2820, 450);
    addLogo(frame1, 5340, 210, 1665, 975, frame1, 5250, 1230);
    addField(1, frame1, 7470, 210, 1665, 285);
    addFontButton(1, frame1, QStringLiteral("C&aption Font"), 3150, 240, 1245, 375);
    addField(3, frame1, 7470, 540, 1665, 285);
    addField(4, frame1, 3150, 810, 1830, 315);
    addField(0, frame1, 180, 840, 2850, 315);
    addField(2, frame1, 7470, 870, 1650, 285);
    addFontButton(2, frame1, QStringLiteral("&Header Font"), 3150, 1230, 1395, 375);
    addField(9, frame1, 180, 1260, 2805, 285);
    addCheck(7, frame1, 6120, 1260, 1215, 285);

    // Column headings.
    const int headings[][4] = {{30, 150, 1800, 1530}, {31, 1740, 1830, 1500}, {32, 3360, 1800, 1095},
                               {33, 4650, 1800, 1320}, {34, 6150, 1800, 1230}, {35, 7410, 1800, 1725}};
    // Rows are field, left, top and width, with a common height of 315 twips. Field 31 sits 30
    // twips lower than its neighbours.
    for (const auto& h : headings)
        addField(h[0], this, h[1], h[2], h[3], 315);

    // Below the headings.
    addCheck(0, this, 1020, 2220, 1290, 285);
    addCheck(4, this, 3510, 2220, 1290, 285);
    addCheck(1, this, 5130, 2220, 1290, 285);
    // Hidden but still loaded and saved; it is also the one member of font group 6.
    addField(37, this, 6690, 2220, 795, 315)->hide();
    addCheck(2, this, 7920, 2250, 1290, 285);
    addFontButton(6, this, QStringLiteral("&Detail Font"), 2370, 2550, 1605, 375);
    addCheck(5, this, 270, 2580, 2010, 285, QStringLiteral("No Column dividers"));
    addCheck(6, this, 7230, 2580, 2010, 285, QStringLiteral("No Row dividers"));
    addFontButton(3, this, QStringLiteral("Header D&etail Font"), 4410, 2610, 1935, 375);

    // Comments.
    QGroupBox* frame4 = addFrame(QStringLiteral("Frame4"), 120, 3000, 3645, 1365);
    addField(20, frame4, 210, 240, 3225, 360, true);
    addFontButton(5, frame4, QStringLiteral("Co&mments Font"), 510, 840, 1725, 375);

    // Footer.
    QGroupBox* frame3 = addFrame(QStringLiteral("Frame3"), 3870, 3000, 5670, 2115);
    addField(17, frame3, 630, 240, 1695, 315);
    addFontButton(4, frame3, QStringLiteral("&Footer Font"), 3960, 300, 1365, 375);
    addField(19, frame3, 660, 750, 1605, 285);
    addCheck(3, frame3, 2550, 750, 1290, 285);
    addField(18, frame3, 630, 1200, 1635, 285);

    addOkCancel(540, 4530, 2100, 4530, 525);
    // Must precede setLook, which measures the window by it: 9585 twips wide and 5220 + 345 = 5565
    // high.
    addStatusBar(0, 5220, 9585, 345);
    setLook(0x808080, 0x00FFFF);

    setFontGroup(1, 6, {});
    // Field 5 is missing from this list because this dialog has no such field. applyGroup skips
    // numbers without a control, so a wrong number here would go unnoticed.
    setFontGroup(2, 3, {0, 1, 2, 4, 9});
    setFontGroup(3, 30, {31, 32, 33, 34, 35});
    setFontGroup(4, 17, {18, 19});
    setFontGroup(5, 20, {});
    setFontGroup(6, 37, {});
}
