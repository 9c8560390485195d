#include "connect.h"

#include "apperror.h"
#include "appstate.h"
#include "connecthooks.h"
#include "connection.h"
#include "presenter.h"
#include "recordset.h"
#include "settings.h"
#include "values.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <cmath>
#include <functional>

namespace {

// A value after "key=".
QString plain(const QString& v) { return ConnectionString::quoteValue(v); }
// A value after "key= " that the string shape puts between apostrophes.
QString quoted(const QString& v)
{
    const QString q = ConnectionString::quoteValue(v);
    return q != v ? q : QLatin1Char('\'') + v + QLatin1Char('\'');
}

long kindNumber(const QString& kind)
{
    if (!IsNumeric(kind))
        throw AppError(13, QStringLiteral("Type mismatch"));
    return ToLong(kind);
}

QString buildString(const QString& kind, const QString& database, const QString& user, const QString& password,
                    const QString& server, const QString& filePassword)
{
    DbProviderKind = kindNumber(kind);
    switch (DbProviderKind) {
    case 0:
    case 1:
        return QStringLiteral("Provider=SQLite;Data Source=") + plain(database)
               + QStringLiteral(";Mode=Share Deny None;Database Password=") + plain(filePassword);
    case 2:
        return QStringLiteral("Provider= 'PostgreSQL' ;Persist Security Info=True;User ID= ") + quoted(user)
               + QStringLiteral(";Password= ") + quoted(password) + QStringLiteral(";Initial Catalog= ")
               + quoted(database) + QStringLiteral(";Data Source=") + plain(server)
               + QStringLiteral(";Connect Timeout=0");
    case 3:
        return QStringLiteral("Provider= 'ODBC';Persist Security Info=False;Data Source= ") + quoted(server)
               + QStringLiteral(";Connect Timeout=0;Initial Catalog= ") + quoted(database);
    case 4:
        return QStringLiteral("Provider= 'ODBC';Password= ") + quoted(password)
               + QStringLiteral(";Persist Security Info=True;User ID= ") + quoted(user)
               + QStringLiteral(";Data Source= ") + quoted(server) + QStringLiteral(";Connect Timeout=0;Initial Catalog= ")
               + quoted(database);
    case 5:
        return QStringLiteral("Provider= 'SQLite';Persist Security Info=False;Data Source= ") + quoted(database);
    default:
        return QString();
    }
}

// The hourglass for the length of a connect; restored once, however the connect ends.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    void restore()
    {
        if (active_) {
            QApplication::restoreOverrideCursor();
            active_ = false;
        }
    }

private:
    bool active_ = true;
};

// How a connect step ended when it did not succeed.
enum class Failure { None, Error, LoginCancelled };

QString textOf(const QVariant& v) { return NzText(v).toString(); }

// The decimals of a price or amount column: 2 for Null or a value that is not a number.
long decimalsOf(const QVariant& v) { return IsNumeric(v) ? ToLong(v) : 2; }

void setFormat(long p, long& decimals, QString& format)
{
    decimals = 2;
    format = NumberFormatFor(0);
    if (p > 0) {
        decimals = p;
        format = NumberFormatFor(p);
    }
}

// Login of a Company row whose AdminPwd is not blank; false on Cancel.
bool loginFor(Recordset& rs, bool sourceMode)
{
    const QString pwd = TrimBlanks(textOf(rs.value(QStringLiteral("AdminPwd"))));
    if (pwd.isEmpty())
        return true;
    const QString name = TrimBlanks(textOf(rs.value(QStringLiteral("AdminName"))));
    return CurrentAdminLogin()(name, pwd, sourceMode);
}

void setCaption(const QString& text)
{
    if (MainForm)
        MainForm->setWindowTitle(text);
}

// Steps 2.4.2 and 2.4.3: caption and company settings of the Company row.
void takeCompanySettings(Recordset& rs)
{
    setCaption(AppTitle + QStringLiteral(" of ") + textOf(rs.value(QStringLiteral("CompanyName"))));
    OurCompanyName = textOf(rs.value(QStringLiteral("CompanyName")));
    CompanyEmail = textOf(rs.value(QStringLiteral("Email")));
    SmtpServer = textOf(rs.value(QStringLiteral("SMTP")));
    const QVariant auth = rs.value(QStringLiteral("DefaultEmail"));
    UseSmtpAuth = auth.isValid() && !auth.isNull() && ToLong(auth) != 0;
}

void takeNumberFormats(Recordset& rs)
{
    const bool noVersion = TrimBlanks(textOf(rs.value(QStringLiteral("TaxHead")))).isEmpty();
    setFormat(noVersion ? 2 : decimalsOf(rs.value(QStringLiteral("BarCode"))), PriceDecimals, PriceFormat);
    setFormat(noVersion ? 2 : decimalsOf(rs.value(QStringLiteral("DataProvider"))), AmountDecimals, AmountFormat);
}

// Opens conn anew with the wanted string: errors stay on the new connection for the box.
bool openFresh(std::unique_ptr<Connection>& conn, const QString& wanted)
{
    if (conn)
        conn->close();
    conn = std::make_unique<Connection>();
    return conn->open(wanted);
}

Failure connectCompany(BusyPointer& busy)
{
    // A connection that was closed but not dropped counts as none: reporting it as open
    // would let the caller's commands fail one by one.
    const bool first = !DbConnection || !DbConnection->isOpen();
    if (!first && DbConnection->connectionString() == DbConnectionString)
        return Failure::None;
    if (!openFresh(DbConnection, DbConnectionString))
        return Failure::Error;
    OpenedConnectionString = DbConnectionString;
    DbConnectionString = DbConnection->connectionString();
    // A reopening for another wanted string runs neither the version check nor the formats.
    if (first && !CurrentVersionCheck()())
        return Failure::Error;
    std::unique_ptr<Recordset> rs = DbConnection->query(QStringLiteral("select * from Company "));
    if (!rs)
        return Failure::Error;
    busy.restore();
    if (!rs->eof()) {
        if (!loginFor(*rs, false))
            return Failure::LoginCancelled;
        takeCompanySettings(*rs);
        if (first)
            takeNumberFormats(*rs);
    }
    rs->close();
    return Failure::None;
}

Failure connectSource(BusyPointer& busy)
{
    QString sql;
    if (!SourceDbConnection || !SourceDbConnection->isOpen()) {
        if (!openFresh(SourceDbConnection, SourceDbConnectionString))
            return Failure::Error;
        SourceDbConnectionString = SourceDbConnection->connectionString();
        sql = QStringLiteral("select CompanyName,Email,SMTP,DefaultEmail,AdminName,AdminPwd,BarCode,DataProvider,TaxHead from company ");
    } else if (SourceDbConnection->connectionString() != SourceDbConnectionString) {
        if (!openFresh(SourceDbConnection, SourceDbConnectionString))
            return Failure::Error;
        sql = QStringLiteral("select CompanyName,Email,SMTP,DefaultEmail,AdminName,AdminPwd from company ");
    } else {
        return Failure::None;
    }
    std::unique_ptr<Recordset> rs = SourceDbConnection->query(sql);
    if (!rs)
        return Failure::Error;
    busy.restore();
    if (!rs->eof() && !loginFor(*rs, true))
        return Failure::LoginCancelled;
    rs->close();
    return Failure::None;
}

} // namespace

QString CompanyDatabasePassword() { return GetSetting(QStringLiteral("DatabasePassword"), QStringLiteral("qatumo7741")); }

QString SiblingDatabasePassword() { return GetSetting(QStringLiteral("SiblingDatabasePassword"), QStringLiteral("tuw41")); }

QString BuildConnectionString(const QString& kind, const QString& database, const QString& user,
                              const QString& password, const QString& server)
{
    return buildString(kind, database, user, password, server, CompanyDatabasePassword());
}

QString BuildSourceConnectionString(const QString& kind, const QString& database, const QString& user,
                                    const QString& password, const QString& server)
{
    return buildString(kind, database, user, password, server, SiblingDatabasePassword());
}

namespace {

// Runs a connect and, when it fails, takes the failure steps: the error list of the
// connection, the plain title, the message, and the connection dropped. A cancelled login
// only drops the connection.
bool runConnect(std::unique_ptr<Connection>& conn, const std::function<Failure(BusyPointer&)>& connect,
                const QString& failureMessage)
{
    BusyPointer busy;
    Failure f = Failure::Error;
    try {
        f = connect(busy);
    } catch (const AppError& e) {
        if (conn)
            conn->addError(e.number(), e.description());
    } catch (const std::exception& e) {
        if (conn)
            conn->addError(0, QString::fromStdString(e.what()));
    }
    if (f == Failure::None)
        return true;
    busy.restore();
    if (f == Failure::Error)
        ShowConnectionErrors(conn.get());
    setCaption(AppTitle);
    if (f == Failure::Error)
        MsgBox(failureMessage, Vb::OKOnly, AppTitle);
    conn.reset();
    return false;
}

} // namespace

bool ConnectDatabase()
{
    return runConnect(DbConnection, connectCompany, QStringLiteral("Not connect with Database"));
}

bool ConnectSourceDatabase()
{
    return runConnect(SourceDbConnection, connectSource,
                      QStringLiteral("Not connect with destination Database"));
}

QString ConnectionErrorsText(const Connection* connection)
{
    QString text;
    if (!connection)
        return text;
    for (const DbError& e : connection->errors())
        text += QString::number(e.number) + QStringLiteral(" - ") + e.description + QStringLiteral("\r\n");
    return text;
}

void ShowDbErrors() { ShowConnectionErrors(DbConnection.get()); }

void ShowConnectionErrors(Connection* connection)
{
    MsgBox(ConnectionErrorsText(connection), Vb::OKOnly, AppTitle);
}

QString NumberFormatFor(long decimals)
{
    QString f = QStringLiteral("###,##0");
    if (decimals > 0)
        f += QLatin1Char('.') + QString(int(decimals), QLatin1Char('0'));
    return f;
}

QString FormatNumber(double value, const QString& format)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const int point = format.indexOf(QLatin1Char('.'));
    const QString intFmt = point < 0 ? format : format.left(point);
    const QString decFmt = point < 0 ? QString() : format.mid(point + 1);
    const bool grouping = intFmt.contains(QLatin1Char(','));
    const int minInt = int(intFmt.count(QLatin1Char('0')));
    const int decMax = int(decFmt.count(QLatin1Char('0')) + decFmt.count(QLatin1Char('#')));
    const int decMin = int(decFmt.count(QLatin1Char('0')));

    // The value's 15 significant digits, rounded half away from zero at decMax decimals.
    const QString sci = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±x
    const QString mantissa = sci.left(sci.indexOf(QLatin1Char('e'))).remove(QLatin1Char('.'));
    const int exp = sci.mid(sci.indexOf(QLatin1Char('e')) + 1).toInt();
    QString intDigits, fracDigits;
    if (exp >= 0) {
        intDigits = mantissa.left(exp + 1);
        while (intDigits.size() < exp + 1)
            intDigits += QLatin1Char('0');
        fracDigits = mantissa.mid(exp + 1);
    } else {
        intDigits = QStringLiteral("0");
        fracDigits = QString(-exp - 1, QLatin1Char('0')) + mantissa;
    }
    QString all = intDigits + fracDigits.left(decMax).leftJustified(decMax, QLatin1Char('0'));
    if (fracDigits.size() > decMax && fracDigits[decMax] >= QLatin1Char('5')) {
        int i = all.size() - 1;
        while (i >= 0 && all[i] == QLatin1Char('9'))
            all[i--] = QLatin1Char('0');
        if (i >= 0)
            all[i] = QChar(all[i].unicode() + 1);
        else
            all.prepend(QLatin1Char('1'));
    }
    QString ip = all.left(all.size() - decMax);
    QString fp = all.right(decMax);
    while (ip.size() > 1 && ip[0] == QLatin1Char('0'))
        ip.remove(0, 1);
    while (fp.size() > decMin && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    auto allZero = [](const QString& d) {
        for (const QChar c : d)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    };
    const bool zero = allZero(ip) && allZero(fp);
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));

    const QLocale locale;
    if (grouping && ip.size() > 3) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0)
                g += locale.groupSeparator();
            g += ip[i];
        }
        ip = g;
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += locale.decimalPoint() + fp;
    if (value < 0 && !zero)
        out.prepend(locale.negativeSign());
    return out;
}
