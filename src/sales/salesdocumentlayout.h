#pragma once
// The screen of the sales document window as data: its header boxes and the columns they are
// bound to, its labels' design captions, what each screen-template item does, the line columns,
// and the controls each kind hides. Control names are the window's object names
// ("txtFields_23", "lblLabels_60", "chkFields_0").
#include "documentlayout.h"

#include <QList>
#include <QString>

using SalesHeaderBox = DocumentHeaderBox;
const QList<SalesHeaderBox>& SalesHeaderBoxes();
using SalesHeaderSwitch = DocumentHeaderSwitch;
const QList<SalesHeaderSwitch>& SalesHeaderSwitches();
// The labels of lblLabels with their design captions (the grid's fixed headings 30 to 35
// included).
const QList<QPair<int, QString>>& SalesLabelCaptions();

// What each screen-template item does in the window.
const QList<ScreenItemRule>& SalesScreenItems();

// The line columns (19, in the order of the line query) as loading sets them up.
const QList<LineColumnSetup>& SalesLineColumnsAtLoad();
// The fixed column properties set after a template.
const QList<LineColumnSetup>& SalesFixedColumnSetup();
// The default grid layout of the Serial and Location switches (SetGridLayout), without the
// headings of columns 2 to 7, which come from the fixed caption labels 30 to 35.
QList<LineColumnSetup> SalesDefaultGridLayout(bool serial, bool location);

// The controls a sales receipt hides when it loads.
const QStringList& SaleReceiptHiddenControls();
// The controls an estimate and a sales order hide.
const QStringList& EstimateHiddenControls();
const QStringList& OrderHiddenControls();
// The header boxes whose leaving recomputes the totals (Discount %, Discount, Shipping, Tax%,
// Tax, Tax2, Tax 2 %).
const QStringList& SalesTotalBoxes();
