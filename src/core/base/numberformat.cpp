#include "numberformat.h"

#include <QLocale>
#include <cmath>

QString NumberFormatFor(long decimals)
{
    QString f = QStringLiteral("###,##0");
    if (decimals > 0)
        f += QLatin1Char('.') + QString(int(decimals), QLatin1Char('0'));
    return f;
}

QString FormatNumber(double value, const QString& format) { return PreparedNumberFormat(format).format(value); }

PreparedNumberFormat::PreparedNumberFormat(const QString& format) : text_(format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    const QString intFmt = point < 0 ? format : format.left(point);
    const QString decFmt = point < 0 ? QString() : format.mid(point + 1);
    grouping_ = intFmt.contains(QLatin1Char(','));
    minInt_ = int(intFmt.count(QLatin1Char('0')));
    decMax_ = int(decFmt.count(QLatin1Char('0')) + decFmt.count(QLatin1Char('#')));
    decMin_ = int(decFmt.count(QLatin1Char('0')));
    const QLocale locale;
    group_ = locale.groupSeparator();
    decimal_ = locale.decimalPoint();
    minus_ = locale.negativeSign();
}

QString PreparedNumberFormat::format(double value) const
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The value's 15 significant digits, rounded half away from zero at decMax_ decimals.
    const QString sci = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±x
    const int e = int(sci.indexOf(QLatin1Char('e')));
    const QString mantissa = sci.left(e).remove(QLatin1Char('.'));
    const int exp = sci.mid(e + 1).toInt();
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
    QString all = intDigits + fracDigits.left(decMax_).leftJustified(decMax_, QLatin1Char('0'));
    if (fracDigits.size() > decMax_ && fracDigits[decMax_] >= QLatin1Char('5')) {
        int i = int(all.size()) - 1;
        while (i >= 0 && all[i] == QLatin1Char('9'))
            all[i--] = QLatin1Char('0');
        if (i >= 0)
            all[i] = QChar(all[i].unicode() + 1);
        else
            all.prepend(QLatin1Char('1'));
    }
    QString ip = all.left(all.size() - decMax_);
    QString fp = all.right(decMax_);
    while (ip.size() > 1 && ip[0] == QLatin1Char('0'))
        ip.remove(0, 1);
    while (fp.size() > decMin_ && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    auto allZero = [](const QString& d) {
        for (const QChar c : d)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    };
    const bool zero = allZero(ip) && allZero(fp);
    if (ip == QLatin1String("0") && minInt_ == 0)
        ip.clear();
    while (ip.size() < minInt_)
        ip.prepend(QLatin1Char('0'));

    if (grouping_ && ip.size() > 3) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0)
                g += group_;
            g += ip[i];
        }
        ip = g;
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += decimal_ + fp;
    if (value < 0 && !zero)
        out.prepend(minus_);
    return out;
}
