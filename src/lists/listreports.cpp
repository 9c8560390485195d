/*
 * Builds printed list reports in two steps: a NewRpt function lays out a design with its sections,
 * columns and default fields, then a SetUp function adapts it to one kind of list. Controls are
 * found again by section and name, so a name given at layout and its use in set-up have to change
 * together. SetUpListReport and SetUpPickerListReport expect the RptCustomer design,
 * SetUpInventoryReport the RptProductReport design, and the two document functions the RptInvoice
 * design. Set-up edits the design in place, and nothing here shows a hidden control again or
 * restores a moved one, so each list needs a fresh design.
 */
#include "listreports.h"

namespace {

namespace S = RptListSection;

// Right end of the horizontal rules, in twips. The last column of each design ends short of it:
// 7950 + 1545 = 9495, 8530 + 1000 = 9530 and 8160 + 1344 = 9504.
constexpr double RuleRight = 9555;

ReportFont arial(double size, bool bold = false)
{
    ReportFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = size;
    f.Bold = bold;
    return f;
}

// The control comes back by reference so that the caller can go on changing it, as the
// right-aligned headings do with Alignment.
ReportControl& label(ReportSection& s, const char* name, double l, double t, double w, double h, const QString& caption,
                     const ReportFont& font)
{
    ReportControl& c = AddLabel(s, QString::fromLatin1(name), l, t, w, h, caption);
    c.Font = font;
    return c;
}

// Left out, format and alignment give a plain left-aligned text, which suits names; amounts have
// to pass "0.00" and AlignRight.
ReportControl& text(ReportSection& s, const char* name, double l, double t, double w, double h, const QString& field,
                    const QString& format = QString(), int alignment = AlignLeft)
{
    ReportControl& c = AddTextBox(s, QString::fromLatin1(name), l, t, w, h, field);
    c.Font = arial(8);
    c.Format = format;
    c.Alignment = alignment;
    return c;
}

// Right-aligned like the amounts, so a sum lines up with its column when both have the same right
// edge.
ReportControl& sum(ReportSection& s, const char* name, double l, double t, double w, double h, const QString& field)
{
    ReportControl& c = AddFunction(s, QString::fromLatin1(name), l, t, w, h, field);
    c.Font = arial(8, true);
    c.Format = QStringLiteral("0.00");
    c.Alignment = AlignRight;
    return c;
}

// Takes the names Label2 and Label3, so a design that calls this has to name its other labels
// differently. The second label starts 630 further right, which leaves 30 after the first one's
// 600.
void pageNumber(ReportSection& s, double left, double top)
{
    label(s, "Label2", left, top, 600, 240, QStringLiteral("Page"), arial(8));
    label(s, "Label3", left + 630, top, 585, 240, QStringLiteral("%p"), arial(8));
}

// The three designs share their frame: title, page number and rules.
ReportDesign frame(const QString& name, const QString& title, double headerHeight, double pageHeaderHeight,
                   double detailHeight, double footerHeight)
{
    ReportDesign d;
    d.Name = name;
    d.Caption = title;
    ReportSection& rh = d.addSection(S::ReportHeader, ReportSectionKind::ReportHeader, headerHeight);
    label(rh, "Label1", 300, 150, 7905, 450, title, arial(14, true));
    // The heights come from the caller and have to hold its lowest control: a page header of 660
    // takes the rule at 640, a detail of 270 takes boxes that end at 15 + 240 = 255.
    d.addSection(S::PageHeader, ReportSectionKind::PageHeader, pageHeaderHeight);
    d.addSection(S::Detail, ReportSectionKind::Detail, detailHeight);
    ReportSection& pf = d.addSection(S::PageFooter, ReportSectionKind::PageFooter, 120);
    // Line4 is taken in every design by this rule; the designs' own lines skip that number.
    AddLine(pf, QStringLiteral("Line4"), 15, 60, RuleRight, 60);
    d.addSection(S::ReportFooter, ReportSectionKind::ReportFooter, footerHeight);
    return d;
}

// The design's Name and Caption stay as frame() set them; the list's caption goes to the Tag and
// the printed heading.
void titled(ReportDesign& rpt, const QString& caption)
{
    rpt.Tag = caption;
    rpt.control(S::ReportHeader, QStringLiteral("Label1")).Caption = caption;
}

ReportControl& ctl(ReportDesign& rpt, const QString& section, const char* name)
{
    return rpt.control(section, QString::fromLatin1(name));
}

// Reaches the column headings only. Labels of the report header, such as lblDateFrom, have to go
// through ctl() with their own section.
void caption(ReportDesign& rpt, const char* name, const QString& text)
{
    ctl(rpt, S::PageHeader, name).Caption = text;
}

void bind(ReportDesign& rpt, const QString& section, const char* name, const QString& field)
{
    ctl(rpt, section, name).DataField = field;
}

// Items: the quantity column right-aligned in "0.00", the price in the balance column, no total.
void itemColumns(ReportDesign& rpt, const QString& quantityField)
{
    caption(rpt, "lblPhone", QStringLiteral("On Hand"));
    // The phone box turns into the quantity box. The design made it left-aligned and without a
    // format, so both are set along with the field.
    ReportControl& phone = ctl(rpt, S::Detail, "txtPhone");
    phone.Alignment = AlignRight;
    phone.DataField = quantityField;
    phone.Format = QStringLiteral("0.00");
    caption(rpt, "lblBalance", QStringLiteral("Sales Price"));
    bind(rpt, S::Detail, "txtBalanse", QStringLiteral("SalesPrice"));
    // Adding up the prices of different items gives no useful figure, so the sum and its "Total:"
    // label are hidden. The sum's field still follows the price column instead of staying on
    // BalanceDue.
    ReportControl& total = ctl(rpt, S::ReportFooter, "SumReport");
    total.DataField = QStringLiteral("SalesPrice");
    total.Visible = false;
    ctl(rpt, S::ReportFooter, "Label4").Visible = false;
}

// The amount box and the footer sum have to read the same field, or the total would not match the
// column above it. Both read BalanceDue in the design and are moved together.
void partyColumns(ReportDesign& rpt)
{
    bind(rpt, S::Detail, "txtNomer", QStringLiteral("FullName"));
    bind(rpt, S::Detail, "txtBalanse", QStringLiteral("Sum_Total"));
    bind(rpt, S::ReportFooter, "SumReport", QStringLiteral("Sum_Total"));
}

} // namespace

// A column's heading, detail box and footer control repeat the same left and width, for example
// 7950 and 1545 for the amount, so moving a column means changing all of them.
ReportDesign NewRptCustomer()
{
    ReportDesign d = frame(QStringLiteral("RptCustomer"), QStringLiteral("Customers"), 750, 660, 270, 420);
    ReportSection& ph = d.section(S::PageHeader);
    const ReportFont heading = arial(9, true);
    label(ph, "lblNumber", 60, 375, 2400, 240, QStringLiteral("Customer Number"), heading);
    label(ph, "lblName", 2550, 375, 3500, 240, QStringLiteral("Customer Name"), heading);
    label(ph, "lblPhone", 6150, 375, 1700, 240, QStringLiteral("Phone"), heading);
    label(ph, "lblBalance", 7950, 375, 1545, 240, QStringLiteral("Total"), heading).Alignment = AlignRight;
    pageNumber(ph, 7950, 15);
    AddLine(ph, QStringLiteral("Line1"), 15, 300, RuleRight, 300);
    // The headings end at 375 + 240 = 615, just above this rule.
    AddLine(ph, QStringLiteral("Line2"), 15, 640, RuleRight, 640);
    ReportSection& detail = d.section(S::Detail);
    text(detail, "txtNomer", 60, 15, 2400, 240, QStringLiteral("FullName"));
    text(detail, "txtName", 2550, 15, 3500, 240, QStringLiteral("CompanyName"));
    text(detail, "txtPhone", 6150, 15, 1700, 240, QStringLiteral("Phone1"));
    text(detail, "txtBalanse", 7950, 15, 1545, 240, QStringLiteral("BalanceDue"), QStringLiteral("0.00"), AlignRight);
    ReportSection& rf = d.section(S::ReportFooter);
    AddLine(rf, QStringLiteral("Line3"), 15, 45, RuleRight, 45);
    label(rf, "Label4", 6150, 120, 1700, 240, QStringLiteral("Total:"), arial(9, true));
    sum(rf, "SumReport", 7950, 120, 1545, 240, QStringLiteral("BalanceDue"));
    return d;
}

ReportDesign NewRptProductReport()
{
    ReportDesign d = frame(QStringLiteral("RptProductReport"), QStringLiteral("Inventory Report"), 1080, 660, 270, 420);
    ReportSection& rh = d.section(S::ReportHeader);
    // The two date labels stay empty until SetUpInventoryReport fills them; lblFilter is not
    // filled by it.
    label(rh, "lblDateFrom", 300, 690, 2000, 240, QString(), arial(9));
    label(rh, "lblDateTo", 2300, 690, 2000, 240, QString(), arial(9));
    label(rh, "lblFilter", 4400, 690, 5000, 240, QString(), arial(8));
    ReportSection& ph = d.section(S::PageHeader);
    const ReportFont heading = arial(9, true);
    // Item, description, then five quantity columns 1100 twips wide.
    label(ph, "lblNumber", 60, 375, 1800, 240, QStringLiteral("Item"), heading);
    label(ph, "lblName", 1900, 375, 2500, 240, QStringLiteral("Description"), heading);
    const char* heads[][2] = {{"lblOnhand", "On Hand"}, {"lblBalance", "Received"}, {"Label5", "Sold"},
                              {"Label6", "Used"},       {"Label7", "Made"}};
    // Columns start at 4450, 5470, 6490, 7510 and 8530, each 1000 wide with a gap of 20. The last
    // ends at 9530, so a sixth would not fit before RuleRight.
    for (int i = 0; i < 5; ++i)
        label(ph, heads[i][0], 4450 + i * 1020, 375, 1000, 240, QString::fromLatin1(heads[i][1]), heading).Alignment =
            AlignRight;
    pageNumber(ph, 7950, 15);
    AddLine(ph, QStringLiteral("Line1"), 15, 300, RuleRight, 300);
    AddLine(ph, QStringLiteral("Line2"), 15, 640, RuleRight, 640);
    ReportSection& detail = d.section(S::Detail);
    text(detail, "txtNomer", 60, 15, 1800, 240, QStringLiteral("FullName"));
    text(detail, "txtName", 1900, 15, 2500, 240, QStringLiteral("CompanyName"));
    // The index alone ties heads, fields and sums together: index 3 is the heading "Used", the
    // field Sum_Sale and the sum Function1. A change of order has to be made in all three tables.
    const char* fields[][2] = {{"txtOnHand", "On_Hand"}, {"txtReceived", "Sum_ToDayReceiv"}, {"txtSold", "Sum_Quantity"},
                               {"Text1", "Sum_Sale"},    {"Text2", "Sum_Paid"}};
    for (int i = 0; i < 5; ++i)
        text(detail, fields[i][0], 4450 + i * 1020, 15, 1000, 240, QString::fromLatin1(fields[i][1]),
             QStringLiteral("0.00"), AlignRight);
    ReportSection& rf = d.section(S::ReportFooter);
    AddLine(rf, QStringLiteral("Line3"), 15, 45, RuleRight, 45);
    label(rf, "Label4", 1900, 120, 1700, 240, QStringLiteral("Total:"), arial(9, true));
    const char* sums[][2] = {{"SumOnhand", "On_Hand"}, {"SumReceived", "Sum_ToDayReceiv"}, {"SumSold", "Sum_Quantity"},
                             {"Function1", "Sum_Sale"}, {"Function2", "Sum_Paid"}};
    for (int i = 0; i < 5; ++i)
        sum(rf, sums[i][0], 4450 + i * 1020, 120, 1000, 240, QString::fromLatin1(sums[i][1]));
    return d;
}

ReportDesign NewRptInvoice()
{
    ReportDesign d = frame(QStringLiteral("RptInvoice"), QStringLiteral("Invoices"), 840, 780, 240, 405);
    // Moves the heading down from the 150 given by frame(); it ends at 270 + 450 = 720, inside the
    // header's 840.
    ctl(d, S::ReportHeader, "Label1").Top = 270;
    ReportSection& ph = d.section(S::PageHeader);
    AddBox(ph, QStringLiteral("Shape1"), 15, 255, 9555, 495);
    const ReportFont heading = arial(9, true);
    label(ph, "lblInvNomer", 84, 375, 1446, 240, QStringLiteral("Number."), heading);
    label(ph, "lblDate", 1692, 375, 1104, 240, QStringLiteral("Date"), heading);
    label(ph, "lblCustomer", 2988, 372, 3768, 240, QStringLiteral("Customer"), heading);
    label(ph, "lblTotal", 6960, 375, 1068, 255, QStringLiteral("Total"), heading);
    label(ph, "lblBalanceDue", 8148, 375, 1347, 240, QStringLiteral("Status"), heading);
    // Each divider stands between two detail columns: 1620 lies between the number's end at 150 +
    // 1410 = 1560 and the date's start at 1650. They run from 255 to 750, the full height of the
    // box (255 + 495).
    const std::pair<const char*, double> dividers[] = {{"Line3", 1620}, {"Line1", 2865}, {"Line6", 6885}, {"Line2", 8085}};
    for (const auto& [name, x] : dividers)
        AddLine(ph, QString::fromLatin1(name), x, 255, x, 750);
    label(ph, "Label2", 6945, 15, 800, 240, QStringLiteral("Page"), arial(8));
    label(ph, "Label3", 7830, 15, 585, 240, QStringLiteral("%p"), arial(8));
    ReportSection& detail = d.section(S::Detail);
    text(detail, "txtInvNomer", 150, 0, 1410, 240, QStringLiteral("InvNomer"));
    text(detail, "txtDate", 1650, 0, 1170, 240, QStringLiteral("Date"), QStringLiteral("MM.dd.yy"));
    text(detail, "txtCompanyName", 2940, 0, 3900, 240, QStringLiteral("FullName"));
    text(detail, "txtTotal", 6900, 0, 1185, 240, QStringLiteral("Total"), QStringLiteral("0.00"), AlignRight);
    // The number format matters once a set-up function binds an amount to this box; where a text
    // field is bound instead, textField clears it.
    text(detail, "txtBalanceDue", 8160, 0, 1344, 240, QStringLiteral("StatusName"), QStringLiteral("0.00"));
    ReportSection& rf = d.section(S::ReportFooter);
    AddLine(rf, QStringLiteral("Line5"), 15, 30, RuleRight, 30);
    label(rf, "Label4", 2910, 90, 1020, 240, QStringLiteral("Total:"), arial(9, true));
    // Ends at 6765 + 1320 = 8085, the same right edge as txtTotal (6900 + 1185), so the figures
    // line up.
    sum(rf, "SumReport2", 6765, 90, 1320, 240, QStringLiteral("Total"));
    return d;
}

// A parameter named caption would hide the helper caption() called below, hence the underscore.
void SetUpListReport(ReportDesign& rpt, const QString& regim, const QString& caption_)
{
    titled(rpt, caption_);
    // Set before the branches so that they can overrule them. A regim without a branch keeps these
    // captions and the design's fields.
    caption(rpt, "lblPhone", QStringLiteral("Phone"));
    caption(rpt, "lblNumber", QStringLiteral("Total"));
    if (regim == QLatin1String("Customer") || regim == QLatin1String("Vendor")) {
        caption(rpt, "lblNumber", regim == QLatin1String("Customer") ? QStringLiteral("Customer") : QStringLiteral("Vendor"));
        caption(rpt, "lblName", QStringLiteral("Company Name"));
        partyColumns(rpt);
    } else if (regim == QLatin1String("Product")) {
        caption(rpt, "lblNumber", QStringLiteral("Item"));
        caption(rpt, "lblName", QStringLiteral("Product Description"));
        // The item's code and description still come through FullName and CompanyName, the fields
        // of the design, so the item data has to carry them under those names.
        itemColumns(rpt, QStringLiteral("On_Hand"));
    } else if (regim == QLatin1String("Warehouse")) {
        // Location rows carry a name only: the other columns and the total stay out.
        caption(rpt, "lblNumber", QStringLiteral("Location"));
        bind(rpt, S::Detail, "txtNomer", QStringLiteral("FullName"));
        for (const char* name : {"lblName", "lblPhone", "lblBalance"})
            ctl(rpt, S::PageHeader, name).Visible = false;
        for (const char* name : {"txtName", "txtPhone", "txtBalanse"})
            ctl(rpt, S::Detail, name).Visible = false;
        for (const char* name : {"Label4", "SumReport"})
            ctl(rpt, S::ReportFooter, name).Visible = false;
    }
}

void SetUpPickerListReport(ReportDesign& rpt, const QString& regim, const QString& caption_)
{
    titled(rpt, caption_);
    caption(rpt, "lblPhone", QStringLiteral("Phone"));
    caption(rpt, "lblNumber", QStringLiteral("Current Balance"));
    if (regim == QLatin1String("Customer")) {
        caption(rpt, "lblNumber", QStringLiteral("Customer Number"));
        caption(rpt, "lblName", QStringLiteral("Customer Name"));
        partyColumns(rpt);
    } else if (regim == QLatin1String("Vendor")) {
        caption(rpt, "lblNumber", QStringLiteral("Vendor Number"));
        caption(rpt, "lblName", QStringLiteral("Vendor Name"));
        partyColumns(rpt);
    } else if (regim == QLatin1String("Product") || regim == QLatin1String("ProductW")) {
        caption(rpt, "lblNumber", QStringLiteral("Product Code"));
        caption(rpt, "lblName", QStringLiteral("Product Description"));
        // The two item lists differ in the quantity field alone; the heading is "On Hand" for
        // both.
        itemColumns(rpt, regim == QLatin1String("ProductW") ? QStringLiteral("On_Location") : QStringLiteral("On_Hand"));
    }
}

// Gives an empty text for a null or invalid date; 5 March 2024 becomes "03/05/24".
QString InventoryDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yy")) : QString();
}

void SetUpInventoryReport(ReportDesign& rpt, const QString& caption_, const QDate& from, const QDate& to)
{
    // The caption goes to the Tag alone, so the printed heading stays "Inventory Report".
    rpt.Tag = caption_;
    // Without a date the label shows just "from: ", since InventoryDateText adds nothing.
    ctl(rpt, S::ReportHeader, "lblDateFrom").Caption = QStringLiteral("from: ") + InventoryDateText(from);
    ctl(rpt, S::ReportHeader, "lblDateTo").Caption = QStringLiteral(" to: ") + InventoryDateText(to);
    caption(rpt, "lblNumber", QStringLiteral("Item"));
    caption(rpt, "lblName", QStringLiteral("Description"));
    // Each of these three boxes shares its field with a footer sum bound below. The "Used" and
    // "Made" columns are not touched and keep the design's fields.
    bind(rpt, S::Detail, "txtOnHand", QStringLiteral("On_Hand"));
    bind(rpt, S::Detail, "txtReceived", QStringLiteral("Sum_ToDayReceiv"));
    bind(rpt, S::Detail, "txtSold", QStringLiteral("Sum_Quantity"));
    bind(rpt, S::ReportFooter, "SumOnhand", QStringLiteral("On_Hand"));
    bind(rpt, S::ReportFooter, "SumReceived", QStringLiteral("Sum_ToDayReceiv"));
    bind(rpt, S::ReportFooter, "SumSold", QStringLiteral("Sum_Quantity"));
}

void SetUpDocumentListReport(ReportDesign& rpt, const QString& regim, const QString& caption_)
{
    titled(rpt, caption_);
    // For fields that hold text. With the design's "0.00" left in place, a group called "12" could
    // print as "12.00".
    auto textField = [&rpt](const char* name, const QString& field) {
        ReportControl& c = ctl(rpt, S::Detail, name);
        c.DataField = field;
        c.Format.clear(); // a name that reads as a number stays a name
    };
    if (regim == QLatin1String("Invoice")) {
        caption(rpt, "lblBalanceDue", QString());
        caption(rpt, "lblInvNomer", QStringLiteral("Number"));
        // The last column stays blank: its heading is emptied and its box hidden. The box is also
        // moved off StatusName, so this list does not read that field.
        ReportControl& status = ctl(rpt, S::Detail, "txtBalanceDue");
        status.DataField = QStringLiteral("Total");
        status.Visible = false;
    } else if (regim == QLatin1String("WorkOrder")) {
        caption(rpt, "lblCustomer", QStringLiteral("Inventory Assembly"));
        caption(rpt, "lblBalanceDue", QStringLiteral("Amount"));
        caption(rpt, "lblInvNomer", QStringLiteral("Number"));
        bind(rpt, S::Detail, "txtTotal", QStringLiteral("ToDayReceiv"));
        bind(rpt, S::Detail, "txtCompanyName", QStringLiteral("ProductCode"));
        // Follows txtTotal to ToDayReceiv, so the sum still belongs to the column above it.
        bind(rpt, S::ReportFooter, "SumReport2", QStringLiteral("ToDayReceiv"));
        // The column headed "Amount" shows the work order's amount.
        ReportControl& amount = ctl(rpt, S::Detail, "txtBalanceDue");
        amount.DataField = QStringLiteral("BalanceDue");
        // The design already formats this box as "0.00"; only its left alignment has to change for
        // an amount.
        amount.Alignment = AlignRight;
    } else if (regim == QLatin1String("Transfer")) {
        ReportControl& from = ctl(rpt, S::PageHeader, "lblCustomer");
        from.Caption = QStringLiteral("From Location");
        // Narrowed to make room for a second location column: the heading now ends at 2988 + 2590
        // = 5578 and the box below at 2940 + 2590 = 5530, both before the divider's new place at
        // 5580.
        from.Width = 2590;
        ReportControl& source = ctl(rpt, S::Detail, "txtCompanyName");
        source.DataField = QStringLiteral("Source");
        source.Width = 2590;
        textField("txtTotal", QStringLiteral("Destination"));
        ReportControl& destination = ctl(rpt, S::Detail, "txtTotal");
        // The destination takes over the total's box, widened to the left. It ends at 5580 + 2500
        // = 8080, just before the divider at 8085, and is left-aligned because it holds a name.
        destination.Left = 5580;
        destination.Width = 2500;
        destination.Alignment = AlignLeft;
        ctl(rpt, S::PageHeader, "Line6").Left = 5580;
        ReportControl& to = ctl(rpt, S::PageHeader, "lblTotal");
        to.Caption = QStringLiteral("To Location");
        to.Width = 2500;
        to.Left = 5600;
        caption(rpt, "lblBalanceDue", QStringLiteral("Total"));
        // The amount moves to the last column, since its usual box now shows the destination.
        ReportControl& total = ctl(rpt, S::Detail, "txtBalanceDue");
        total.DataField = QStringLiteral("Total");
        total.Alignment = AlignRight;
        // The sum stands at 6765 to 8085, under what is now a column of location names, so it is
        // hidden.
        ctl(rpt, S::ReportFooter, "SumReport2").Visible = false;
    } else if (regim == QLatin1String("Adjustment")) {
        caption(rpt, "lblCustomer", QStringLiteral("Location"));
        caption(rpt, "lblBalanceDue", QString());
        bind(rpt, S::Detail, "txtCompanyName", QStringLiteral("Location"));
        ReportControl& status = ctl(rpt, S::Detail, "txtBalanceDue");
        status.DataField = QStringLiteral("Total");
        // Blank last column as for invoices; the Total column and its sum stay in use.
        status.Visible = false;
    } else if (regim == QLatin1String("POrder")) {
        caption(rpt, "lblCustomer", QStringLiteral("Vendor"));
        // Purchase order rows give the vendor in VendorName. Receiver rows are read through the
        // design's FullName, so there only the heading changes.
        bind(rpt, S::Detail, "txtCompanyName", QStringLiteral("VendorName"));
    } else if (regim == QLatin1String("Receiver")) {
        caption(rpt, "lblCustomer", QStringLiteral("Vendor"));
    } else if (regim == QLatin1String("Payment") || regim == QLatin1String("PaymentVen")) {
        if (regim == QLatin1String("PaymentVen"))
            caption(rpt, "lblCustomer", QStringLiteral("Vendor"));
        caption(rpt, "lblTotal", QStringLiteral("Total"));
        caption(rpt, "lblBalanceDue", QStringLiteral("Group"));
        // Replaces the status with the group's code, which is text and so must lose the number
        // format.
        textField("txtBalanceDue", QStringLiteral("KeyCode"));
    }
}

// Changes less than SetUpDocumentListReport: no control is moved or hidden, and txtCompanyName
// stays on FullName even for POrder. A regim without a branch prints the design's own columns
// under the new title.
void SetUpDocumentPickerReport(ReportDesign& rpt, const QString& regim, const QString& caption_)
{
    titled(rpt, caption_);
    if (regim == QLatin1String("POrder") || regim == QLatin1String("Receiver")) {
        caption(rpt, "lblCustomer", QStringLiteral("Vendor"));
    } else if (regim == QLatin1String("Payment") || regim == QLatin1String("PaymentVen")) {
        const bool vendors = regim == QLatin1String("PaymentVen");
        if (vendors)
            caption(rpt, "lblCustomer", QStringLiteral("Vendor"));
        // Only the heading changes; the box below still reads Total.
        caption(rpt, "lblTotal", QStringLiteral("Paid"));
        caption(rpt, "lblBalanceDue", vendors ? QStringLiteral("Kredit") : QStringLiteral("Deposit"));
        ReportControl& deposit = ctl(rpt, S::Detail, "txtBalanceDue");
        deposit.DataField = QStringLiteral("Deposit");
        // This box was laid out for a status text, so it needs right alignment for amounts; its
        // "0.00" format already fits.
        deposit.Alignment = AlignRight;
        bind(rpt, S::ReportFooter, "SumReport2", QStringLiteral("Deposit"));
    }
}
