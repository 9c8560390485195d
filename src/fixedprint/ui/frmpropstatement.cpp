/*
 * Builds the statements' options dialog: one row of captions for the invoice list, a second row
 * for the payment columns, and a comment text at the foot. It only lays out controls and assigns
 * font groups; PrintOptionsDialog loads, edits and saves them by number. Buttons 4 and 5 reach
 * their fonts through groupOfButton, so the group table at the end must be read together with that
 * mapping.
 */
#include "frmpropstatement.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>

frmPropStatement& frmPropStatement::Default()
{
    // One window for both statement kinds, rebuilt only if it has been destroyed. What an earlier
    // opening left in it is overwritten by the next load.
    static QPointer<frmPropStatement> instance;
    if (!instance)
        instance = new frmPropStatement;
    return *instance;
}

frmPropStatement::frmPropStatement(QWidget* parent) : PrintOptionsDialog(PrintOptionFamily::Statement, parent)
{
    setObjectName(QStringLiteral("frmPropStatement"));
    setWindowTitle(QStringLiteral("Statement Options"));

    // Header.
    QGroupBox* frame1 = addFrame(QStringLiteral("Frame1"), 120, 60, 9435, 1755);
    addLogo(frame1, 1380, 150, 1665, 975, frame1, 1350, 1230);
    addFontButton(1, frame1, QStringLiteral("C&aption Font"), 4380, 210, 1335, 375);
    addField(6, frame1, 5790, 210, 3240, 450);
    // Hidden, but still part of the loaded and saved captions and of font group 2.
    addField(9, frame1, 240, 240, 495, 285)->hide();
    addFontButton(2, frame1, QStringLiteral("&Header Font"), 4350, 690, 1395, 375);
    addField(0, frame1, 5820, 690, 1455, 315);
    addField(1, frame1, 7590, 690, 1455, 315);
    addField(2, frame1, 5820, 1050, 2400, 315);
    addCheck(7, frame1, 2220, 1290, 1215, 285);
    addField(4, frame1, 3630, 1380, 1890, 315);
    addField(3, frame1, 5820, 1410, 2415, 285);

    // Column headings of the invoice (receipt) list.
    const int headings[][3] = {{30, 120, 1110}, {31, 1317, 1515}, {32, 2919, 2205},
                               {33, 5211, 1305}, {34, 6603, 1320}, {35, 8010, 1425}};
    for (const auto& h : headings)
        addField(h[0], this, h[1], 1890, h[2], 315);

    // Below the headings.
    addCheck(0, this, 1350, 2250, 1410, 285);
    addCheck(4, this, 3540, 2250, 1380, 285);
    addCheck(1, this, 6660, 2250, 1290, 285);
    addCheck(2, this, 8130, 2250, 1290, 285);
    addField(37, this, 6330, 2580, 705, 315)->hide();
    addCheck(5, this, 270, 2610, 2010, 285, QStringLiteral("No Column dividers"));
    addFontButton(6, this, QStringLiteral("&Invoice Font"), 2400, 2610, 1605, 375);
    addFontButton(3, this, QStringLiteral("Header I&nvoicel Font"), 4140, 2610, 2085, 375);
    addCheck(6, this, 7320, 2640, 2010, 285, QStringLiteral("No Row dividers"));

    // Payment columns.
    QGroupBox* frame3 = addFrame(QStringLiteral("Frame3"), 90, 3000, 9450, 1305);
    addField(20, frame3, 90, 240, 1155, 315, true);
    addField(21, frame3, 1380, 240, 1425, 315, true);
    addField(22, frame3, 2940, 240, 2205, 315, true);
    addField(23, frame3, 5280, 240, 1245, 315);
    addField(24, frame3, 6660, 240, 1245, 315);
    addField(25, frame3, 8040, 240, 1275, 315);
    // Placed under the payment captions in the same way: switch 3 under field 21, 8 under 22, 9
    // under 24 and 10 under 25. Fields 20 and 23 have no switch.
    addCheck(3, frame3, 1476, 612, 1290, 285);
    addCheck(8, frame3, 3396, 612, 1290, 285);
    addCheck(9, frame3, 6720, 612, 1260, 285);
    addCheck(10, frame3, 8088, 612, 1260, 285);
    addFontButton(4, frame3, QStringLiteral("&Payment Font"), 4824, 720, 1365, 375);

    // Foot.
    auto* comment = static_cast<QPlainTextEdit*>(addField(17, this, 90, 4428, 3615, 720, true));
    // The cast to QPlainTextEdit holds only because addField was called with multiLine true;
    // without that argument the field would be a QLineEdit.
    comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addFontButton(5, this, QStringLiteral("Co&mments Font"), 3840, 4470, 1725, 375);
    addOkCancel(6540, 4620, 7920, 4620, 465);
    addStatusBar(0, 5370, 9585, 345);
    setLook(0xE0E0E0, 0x000000);

    setFontGroup(1, 6, {});
    setFontGroup(2, 3, {0, 1, 2, 4, 9});
    setFontGroup(3, 30, {31, 32, 33, 34, 35});
    // Group 4 is the comment text and group 5 the payment captions, so a click on button 4 changes
    // fields 20 to 25 and a click on button 5 changes field 17.
    setFontGroup(4, 17, {});
    setFontGroup(5, 20, {21, 22, 23, 24, 25});
    setFontGroup(6, 37, {});
}
