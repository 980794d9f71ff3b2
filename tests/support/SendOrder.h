#pragma once

#include <QNetworkCookieJar>
#include <QUrl>
#include <QUrlQuery>

// Records the order in which a network manager sends its requests: the
// manager asks its cookie jar for every request at the moment it is sent.
// Arrival order at the server proves nothing, because requests travel over
// several connections at once.
class SendOrder : public QNetworkCookieJar
{
public:
    QList<QUrl> urls;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override
    {
        const_cast<SendOrder *>(this)->urls.append(url);
        return {};
    }

    QStringList paths() const
    {
        QStringList out;
        for (const QUrl &u : urls)
            out << u.path();
        return out;
    }

    QStringList values(const QString &key) const
    {
        QStringList out;
        for (const QUrl &u : urls)
            out << QUrlQuery(u).queryItemValue(key);
        return out;
    }
};
