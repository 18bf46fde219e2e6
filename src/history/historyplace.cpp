// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyplace.h"

#include <QDir>
#include <QRegularExpression>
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

namespace {

// The scheme before the first ':', lower-cased, however it was written; empty when there is none.
QString schemeOf(const QString& url) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    return scheme.match(url).captured(1).toLower();
}

} // namespace

Result<HistoryPlace> historyPlace(const QString& given, Language language) {
    HistoryPlace place;
    // A blank copied along with the URL would make it a file name.
    const QString url = given.trimmed();
    const QString scheme = schemeOf(url);
    if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres")) {
        const QUrl parsed(scheme + url.mid(scheme.size()), QUrl::StrictMode);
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
    // Any other address (a mistyped scheme, http://...) is refused rather than taken for a file
    // name, which would make folders named after it, its password among them, and leave the
    // shared database unused. Only the scheme is echoed.
    if (scheme != QLatin1String("sqlite") && url.contains(QLatin1String("://")))
        return fail(BiText{"адрес базы истории не понят%1: нужен postgresql://пользователь@узел:порт/база, "
                           "sqlite:ФАЙЛ или путь к файлу",
                           "the history database address is not understood%1: "
                           "postgresql://user@host:port/database, sqlite:FILE or a file path is needed"}
                        .text(language)
                        .arg(scheme.isEmpty()
                                 ? QString()
                                 : BiText{" (схема \"%1\")", " (scheme \"%1\")"}.text(language).arg(
                                       scheme.left(32))));
    place.path = scheme == QLatin1String("sqlite") ? url.mid(7) : url;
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
