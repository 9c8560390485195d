#pragma once
// The SMTP login of the company record, read each time the mail window opens: the switch
// "Use authentication" (DefaultEmail), the user name (PaymentTerm) and the password (Type).
// The password is recovered from its protected form (core/smtppassword.h): a value this user's
// key cannot open reads as "".
#include <QString>

class Connection;

struct CompanySmtpLogin {
    bool found = false;   // the Company table has a row
    bool useAuth = false; // DefaultEmail, Null counting as off
    QString user;         // "" when useAuth is off
    QString password;     // "" when useAuth is off
};

// The first row of Company; found is false when there is none or the query fails.
CompanySmtpLogin ReadCompanySmtpLogin(Connection& db);
