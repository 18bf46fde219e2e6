// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/maptiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

namespace {

constexpr int MemoryKilobytes = 64 * 1024;        // about 250 decoded tiles
constexpr qint64 DiskBytes = 200ll * 1024 * 1024; // the server's tiles kept between runs
constexpr int TransferTimeoutMs = 20000;
// A map tile is some tens of kilobytes: anything much larger, from a file or a server, is not one
// and is not taken into memory.
constexpr qint64 MaxTileBytes = 4 * 1024 * 1024;

QString plainText(QString html) {
    return html.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
        .replace(QStringLiteral("&copy;"), QStringLiteral("©"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .simplified();
}

} // namespace

MapTiles::Source MapTiles::sourceFromSettings() {
    const QSettings settings;
    return {settings.value(QStringLiteral("map/mbtiles")).toString().trimmed(),
            settings.value(QStringLiteral("map/tiles")).toString().trimmed(),
            settings.value(QStringLiteral("map/attribution")).toString().trimmed()};
}

bool MapTiles::shownInSettings() {
    return QSettings().value(QStringLiteral("map/show"), true).toBool();
}

QString MapTiles::defaultCacheFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("tiles"));
}

bool MapTiles::validTemplate(const QString& text) {
    const QUrl url(text);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && text.contains(QLatin1String("{z}")) &&
           text.contains(QLatin1String("{x}")) && text.contains(QLatin1String("{y}"));
}

MapTiles::MapTiles(Source source, Fetch fetch, QString cacheFolder, QObject* parent)
    : QObject(parent), source_(std::move(source)), fetch_(fetch), cacheFolder_(std::move(cacheFolder)),
      images_(MemoryKilobytes) {
    if (!source_.urlTemplate.isEmpty() && !validTemplate(source_.urlTemplate)) {
        problem_ = tr("адрес сервера плиток не годится: нужны http(s), {z}, {x} и {y}");
        source_.urlTemplate.clear();
    }
    if (!source_.mbtiles.isEmpty()) {
        connection_ = QStringLiteral("mbtiles-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(source_.mbtiles);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery zooms(db);
        if (QFileInfo(source_.mbtiles).isFile() && db.open() &&
            zooms.exec(QStringLiteral("SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles")) &&
            zooms.next() && !zooms.value(0).isNull()) {
            fileOpen_ = true;
            minZoom_ = zooms.value(0).toInt();
            maxZoom_ = zooms.value(1).toInt();
            QSqlQuery meta(db);
            if (meta.exec(QStringLiteral("SELECT value FROM metadata WHERE name = 'attribution'")) &&
                meta.next())
                fileAttribution_ = plainText(meta.value(0).toString());
        } else {
            problem_ = tr("файл плиток %1 не читается").arg(QFileInfo(source_.mbtiles).fileName());
        }
        // A server fills in what the file lacks.
        if (!source_.urlTemplate.isEmpty()) minZoom_ = 0, maxZoom_ = std::max(maxZoom_, 19);
    }
    if (!source_.urlTemplate.isEmpty()) {
        diskCache_ = new QNetworkDiskCache(this);
        diskCache_->setCacheDirectory(cacheFolder_);
        diskCache_->setMaximumCacheSize(DiskBytes);
        if (fetch_ == Fetch::Network) {
            network_ = new QNetworkAccessManager(this);
            network_->setCache(diskCache_);
        }
    }
    if (source_.mbtiles.isEmpty() && source_.urlTemplate.isEmpty() && problem_.isEmpty())
        problem_ = tr("источник не задан (файл MBTiles или адрес сервера)");
}

MapTiles::~MapTiles() {
    for (QNetworkReply* reply : std::as_const(pending_)) {
        reply->disconnect(this);
        reply->abort();
    }
    if (!connection_.isEmpty()) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

QString MapTiles::attribution() const {
    QStringList lines;
    if (fileOpen_)
        lines << (fileAttribution_.isEmpty() ? QFileInfo(source_.mbtiles).fileName() : fileAttribution_);
    if (!source_.urlTemplate.isEmpty()) {
        const QString host = QUrl(source_.urlTemplate).host();
        lines << (!source_.attribution.isEmpty() ? source_.attribution
                  : host.endsWith(QLatin1String("openstreetmap.org"))
                      ? QStringLiteral("© OpenStreetMap contributors")
                      : QStringLiteral("© ") + host);
    }
    lines.removeDuplicates();
    return lines.join(QStringLiteral(" · "));
}

QUrl MapTiles::urlOf(int z, int x, int y) const {
    QString text = source_.urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(z))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y));
    return QUrl(text);
}

QImage MapTiles::cached(int z, int x, int y) const {
    const QImage* image = images_.object(keyOf(z, x, y));
    return image ? *image : QImage();
}

void MapTiles::beginFrame() {
    framing_ = true;
    wanted_.clear();
}

void MapTiles::endFrame() {
    framing_ = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (wanted_.contains(it.key())) {
            ++it;
            continue;
        }
        QNetworkReply* reply = it.value();
        it = pending_.erase(it);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QImage MapTiles::tile(int z, int x, int y) {
    const quint64 key = keyOf(z, x, y);
    if (framing_) wanted_.insert(key);
    if (const QImage* image = images_.object(key)) return *image;
    if (missing_.contains(key) || decoding_.contains(key) || pending_.contains(key)) return {};
    QByteArray bytes = fromFile(z, x, y);
    if (bytes.isEmpty() && !source_.urlTemplate.isEmpty()) {
        if (fetch_ == Fetch::Network) {
            fetch(key, z, x, y);
            return {};
        }
        bytes = fromDiskCache(urlOf(z, x, y));
    }
    if (bytes.isEmpty()) {
        missing_.insert(key);
        return {};
    }
    if (fetch_ == Fetch::StoredOnly) {
        // The report is drawn at once, off any window.
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            missing_.insert(key);
        else
            store(key, image);
        return image;
    }
    decodeLater(key, std::move(bytes));
    return {};
}

// One query by the table's key: fast enough on the window's thread; the decoding is not.
QByteArray MapTiles::fromFile(int z, int x, int y) {
    if (!fileOpen_ || z < 0 || z > 30) return {};
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QStringLiteral(
        "SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ? "
        "AND length(tile_data) <= ?"));
    query.addBindValue(z);
    query.addBindValue(x);
    query.addBindValue((1 << z) - 1 - y); // the file counts rows from the south
    query.addBindValue(MaxTileBytes);
    if (!query.exec() || !query.next()) return {};
    return query.value(0).toByteArray();
}

QByteArray MapTiles::fromDiskCache(const QUrl& url) {
    if (!diskCache_) return {};
    std::unique_ptr<QIODevice> data(diskCache_->data(url));
    return data ? data->readAll() : QByteArray();
}

void MapTiles::fetch(quint64 key, int z, int x, int y) {
    QNetworkRequest request(urlOf(z, x, y));
    const QString version = QCoreApplication::applicationVersion();
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      version.isEmpty() ? QStringLiteral("Trovik") : QStringLiteral("Trovik/") + version);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    ++requestsSent_;
    pending_.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { replied(reply, key); });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxTileBytes) reply->abort();
    });
}

void MapTiles::replied(QNetworkReply* reply, quint64 key) {
    reply->deleteLater();
    if (pending_.value(key) != reply) return;
    pending_.remove(key);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Cut off as too large to be a tile, or come whole before it could be (one abandoned as off
    // screen is no longer pending).
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->bytesAvailable() > MaxTileBytes) {
        missing_.insert(key);
        setProblem(tr("сервер прислал вместо плитки больше %1 МБ").arg(MaxTileBytes >> 20));
        return;
    }
    if (status >= 400) {
        missing_.insert(key);
        setProblem(tr("сервер отказал в плитке (HTTP %1)").arg(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        missing_.insert(key);
        setProblem(tr("сервер плиток недоступен: %1").arg(reply->errorString()));
        return;
    }
    decodeLater(key, reply->readAll());
}

void MapTiles::decodeLater(quint64 key, QByteArray bytes) {
    decoding_.insert(key);
    QPointer<MapTiles> self(this);
    QThreadPool::globalInstance()->start([self, key, bytes = std::move(bytes)] {
        QImage image = QImage::fromData(bytes);
        if (!image.isNull()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Back on the window's thread, where `self` may be asked whether it is still there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, key, image] {
                if (self) self->decoded(key, image);
            },
            Qt::QueuedConnection);
    });
}

void MapTiles::decoded(quint64 key, const QImage& image) {
    decoding_.remove(key);
    if (image.isNull()) {
        missing_.insert(key);
        setProblem(tr("плитка не читается как картинка"));
        return;
    }
    store(key, image);
    emit tileArrived();
}

void MapTiles::store(quint64 key, const QImage& image) {
    images_.insert(key, new QImage(image), std::max<int>(1, int(image.sizeInBytes() / 1024)));
}

void MapTiles::setProblem(const QString& text) {
    if (text == problem_) return;
    problem_ = text;
    emit problemChanged();
}
