// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyplace.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

QString HistoryPlace::shownName() const {
    if (engine == Engine::Sqlite) return path;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    if (!host.startsWith('/')) url.setHost(host);
    if (!user.isEmpty()) url.setUserName(user);
    if (port > 0) url.setPort(port);
    url.setPath('/' + database);
    if (host.startsWith('/')) url.setQuery(QStringLiteral("host=") + host);
    return url.toString(QUrl::RemovePassword);
}

QString HistoryPlace::withoutPassword(const QString& text) const {
    if (password.isEmpty()) return text;
    QString blotted = text;
    return blotted.replace(password, QStringLiteral("***"));
}

Result<HistoryPlace> historyPlace(const QString& url, Language language) {
    HistoryPlace place;
    if (url.startsWith(QLatin1String("postgresql:")) || url.startsWith(QLatin1String("postgres:"))) {
        const QUrl parsed(url, QUrl::StrictMode);
        const QString database = parsed.path().mid(1);
        if (!parsed.isValid() || database.isEmpty() || database.contains('/'))
            // The URL itself is not echoed: it may hold a password.
            return fail(
                BiText{"адрес базы PostgreSQL не понят: нужен postgresql://пользователь@узел:порт/база",
                       "the PostgreSQL address is not understood: postgresql://user@host:port/database "
                       "is needed"}
                    .text(language));
        const QUrlQuery query(parsed);
        place.engine = HistoryPlace::Engine::Postgres;
        place.database = database;
        place.host = query.hasQueryItem(QStringLiteral("host"))
                         ? query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
                         : parsed.host();
        place.user = query.hasQueryItem(QStringLiteral("user"))
                         ? query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded)
                         : parsed.userName(QUrl::FullyDecoded);
        place.password = parsed.password(QUrl::FullyDecoded);
        place.port = query.hasQueryItem(QStringLiteral("port"))
                         ? query.queryItemValue(QStringLiteral("port")).toInt()
                         : parsed.port(-1);
        return place;
    }
    place.path = url.startsWith(QLatin1String("sqlite:")) ? url.mid(7) : url;
    if (place.path.isEmpty())
        return fail(BiText{"не задан файл базы истории", "no history database file given"}.text(language));
    return place;
}

QString defaultHistoryPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Trovik/history.sqlite"));
}

HistoryChoice historyChoiceFromSettings() {
    // The window's settings file, whichever program reads it.
    const QSettings settings(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("Trovik/Trovik.conf")),
                             QSettings::IniFormat);
    HistoryChoice choice;
    choice.enabled = settings.value(QStringLiteral("history/enabled"), true).toBool();
    choice.url = settings.value(QStringLiteral("history/database")).toString().trimmed();
    return choice;
}
