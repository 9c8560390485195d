// Payment applications: the applied rows that count, and the payment lists with the amount
// applied (one row per payment, see MakeSumView).
#include "viewregistry.h"
#include "viewtemplate.h"

QHash<QString, ViewText> PaymentViewTexts()
{
    QHash<QString, ViewText> out;
    auto add = [&out](const QString& name, const ViewText& text) { out.insert(name, text); };
    auto plain = [&add](const QString& name, const QString& select) { add(name, MakeViewText(name, select)); };

    plain("PaymentDetaili", "SELECT * FROM PaymentDetail WHERE Payment='Invoice' AND (Status < 2 OR Status IS NULL)");
    // Applied payments count by status below 2 or empty, here too: a cancelled payment must
    // not lower the balance the invoice lists show.
    plain("PaymentDetaili2", "SELECT PaymentDetail.InvKey, Sum(PaymentDetail.PaidAmount) AS Paid FROM PaymentDetail "
                           "WHERE Payment='Invoice' AND (Status < 2 OR Status IS NULL) GROUP BY PaymentDetail.InvKey");
    plain("PaymentDetailO", "SELECT * FROM PaymentDetail WHERE Payment='Order' AND (Status < 2 OR Status IS NULL)");
    plain("PaymentDetailVenO", "SELECT * FROM PaymentDetailVen WHERE Payment='POrder' AND (Status < 2 OR Status IS NULL)");
    plain("PaymentDetailVenR", "SELECT * FROM PaymentDetailVen WHERE Payment='Receive' AND (Status < 2 OR Status IS NULL)");

    // The payments with the amount applied by their detail rows of every status.
    auto applied = [&add](const QString& name, const QString& payment, const QString& party, const QString& number,
                          const QString& middle, const QString& detail) {
        const QString columns =
            QStringLiteral("%1.PaymentKey AS InvKey, %1.PaymentNomer AS InvNomer, %1.Date, %1.Customer, %2.CompanyName, "
                           "%2.%3, %1.PaidAmount AS Total, {Applied} AS ApplyAmount, %4, %1.PaymentKind, %1.DatePaid, "
                           "Users.UserName, %1.DateEdit")
                .arg(payment, party, number, middle);
        const QString from = QStringLiteral("(%1 LEFT JOIN %2 ON %1.Customer = %2.%2Key) "
                                            "LEFT JOIN Users ON %1.UserKey = Users.UserKey")
                                 .arg(payment, party);
        add(name, MakeSumView(name, columns, from, QString(),
                              {{"Applied", detail + ".PaidAmount", detail, "PaymentNomer", payment + ".PaymentNomer", ""}}));
    };
    applied("PaymentApply", "Payment", "Customer", "CustomNomer", "Payment.Deposit, Payment.KeyCode", "PaymentDetail");
    applied("PaymentAppVen", "PaymentVen", "Vendor", "VendorNomer", "PaymentVen.KeyCode, PaymentVen.Deposit",
            "PaymentDetailVen");

    // The short lists: one row per payment with its party and status name.
    const QString list = QStringLiteral(
        "SELECT %1.PaymentKey AS %3, %1.PaymentNomer AS %4, %1.Date, %2.FullName AS %5, %1.%6 AS Total, %1.KeyCode, "
        "Status.StatusName FROM (%1 LEFT JOIN %2 ON %1.Customer = %2.%2Key) LEFT JOIN Status ON %1.Status = Status.StatusCode");
    plain("PaymentApply0", list.arg("Payment", "Customer", "InvKey", "InvNomer", "FullName", "PaidAmount"));
    plain("PaymentApply02", list.arg("Payment", "Customer", "InvKey", "InvNomer", "Customer_Name", "Total"));
    plain("PaymentAppVen0", list.arg("PaymentVen", "Vendor", "InvKey", "InvNomer", "FullName", "PaidAmount"));
    plain("PaymentAppVen02", list.arg("PaymentVen", "Vendor", "PaymentKey", "PaymentNomer", "FullName", "Total"));
    return out;
}
