#include "linktarget.h"

#include <QRegularExpression>

namespace {

// A web address whose host is named: http or https only.
QUrl webAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

} // namespace

QUrl LinkTargetOf(const QString& raw)
{
    const QString text = raw.trimmed();
    if (!text.contains(QLatin1Char('.')) || text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return QUrl();
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return webAddress(text);
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return webAddress(QStringLiteral("https://") + text);
    // One address: a local part and a domain with a dot, nothing that starts a query, a header
    // or a second address.
    static const QRegularExpression address(
        QStringLiteral("^[^@?&#%/\\\\:;,<>\"'()\\[\\]\\s]+@[^@?&#%/\\\\:;,<>\"'()\\[\\]\\s]+\\.[^@?&#%/\\\\:;,<>\"'()\\[\\]\\s.]+$"));
    if (address.match(text).hasMatch()) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(text);
        return url.isValid() ? url : QUrl();
    }
    return QUrl();
}
