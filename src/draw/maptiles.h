// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Map tiles under the track (Web Mercator, XYZ numbering): from an MBTiles file (SQLite, read with
// Qt SQL, no network) and, only where the person set a server's address, from that server through
// a bounded disk cache. A tile is asked for when a picture needs it on screen and never before; it
// is decoded off the window's thread and kept in a bounded memory cache, and a picture that asks
// for one not there yet draws without it (tileArrived says when to draw again).
//
// Settings (Trovik.conf): map/mbtiles (a file), map/tiles (an XYZ address such as
// https://tile.example/{z}/{x}/{y}.png; empty by default: setting it is the permission to fetch),
// map/attribution (the server's credit line), map/show (the tab's switch, on by default).
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

class MapTiles : public QObject {
    Q_OBJECT
  public:
    struct Source {
        QString mbtiles;     // a file of tiles, or empty
        QString urlTemplate; // an XYZ address, or empty: no network
        QString attribution; // the server's credit line (the file has its own)
    };
    // The window asks a server for missing tiles; the report only reads what is stored (the file
    // and the disk cache), at once, and never fetches.
    enum class Fetch { Network, StoredOnly };

    static Source sourceFromSettings();
    static bool shownInSettings(); // map/show
    static QString defaultCacheFolder();
    // Whether `text` is an address tiles can be fetched from: http(s), a host, {z}, {x} and {y}.
    static bool validTemplate(const QString& text);

    explicit MapTiles(Source source, Fetch fetch = Fetch::Network, QString cacheFolder = defaultCacheFolder(),
                      QObject* parent = nullptr);
    ~MapTiles() override;

    const Source& source() const { return source_; }
    // A file that opened or an address: tiles may come. Otherwise problem() says why not.
    bool usable() const { return fileOpen_ || !source_.urlTemplate.isEmpty(); }
    int minZoom() const { return minZoom_; }
    int maxZoom() const { return maxZoom_; }
    // The credit line drawn on every picture with tiles.
    QString attribution() const;
    // Why tiles are missing (none set, the file unreadable, the server refusing): empty while all
    // is well. In the window's language (tr()).
    QString problem() const { return problem_; }

    // The tile decoded, or a null image: then (once, while it is on screen) it is asked for.
    QImage tile(int z, int x, int y);
    // A tile already decoded, asking for nothing (a coarser tile drawn in place of a missing one).
    QImage cached(int z, int x, int y) const;
    // A picture's tiles are asked for between these: a request for a tile no longer on screen
    // is abandoned.
    void beginFrame();
    void endFrame();
    // Requests sent to the server so far.
    int requestsSent() const { return requestsSent_; }

  signals:
    void tileArrived();
    void problemChanged();

  private:
    static quint64 keyOf(int z, int x, int y) { return (quint64(z) << 48) | (quint64(x) << 24) | quint64(y); }
    QByteArray fromFile(int z, int x, int y);
    QByteArray fromDiskCache(const QUrl& url);
    void fetch(quint64 key, int z, int x, int y);
    void replied(QNetworkReply* reply, quint64 key);
    void decodeLater(quint64 key, QByteArray bytes);
    void decoded(quint64 key, const QImage& image);
    void store(quint64 key, const QImage& image);
    void setProblem(const QString& text);
    QUrl urlOf(int z, int x, int y) const;

    Source source_;
    const Fetch fetch_;
    const QString cacheFolder_;
    QString connection_; // the MBTiles file's Qt SQL connection
    bool fileOpen_ = false;
    QString fileAttribution_;
    int minZoom_ = 0, maxZoom_ = 19;
    QString problem_;
    QCache<quint64, QImage> images_; // cost: kilobytes
    QSet<quint64> missing_;          // not in the file, refused or unreadable: not asked again
    QSet<quint64> decoding_;
    QHash<quint64, QNetworkReply*> pending_;
    QSet<quint64> wanted_; // asked for in this frame
    bool framing_ = false;
    QNetworkAccessManager* network_ = nullptr;
    QNetworkDiskCache* diskCache_ = nullptr;
    int requestsSent_ = 0;
};
