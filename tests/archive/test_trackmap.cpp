// SPDX-License-Identifier: GPL-3.0-or-later
// The map under the track: tiles from a server on this machine that the test runs (it draws the
// tiles itself, refuses one and is slow with another), from an MBTiles file the test writes, none
// at all; the view's zoom, pan and fit; the report's track page with stored tiles only.
#include "archive/archiverecord.h"
#include "archive/window/trackview.h"
#include "device/bytes.h"
#include "report/paint/reportpictures.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// Draws the track view and the report's track page into images and judges them by the colour of
// pixels at fixed places. TileServer and writeMbtiles hand out tiles in two different flat
// colours, so one pixel tells which source, if either, was drawn there. tileAt works out from the
// view's own state which tile belongs at a place, and pathOf turns that into the path string that
// the server logs and the file writer can skip. Server and view share one thread: requests are
// answered while the event loop runs, as in the QTRY_ macros and qWait, so server settings made
// before such a wait still take effect.
const QColor ServerColour(170, 200, 240), FileColour(190, 225, 180);

// The PNG is written through a QBuffer into the byte array; the format is named because there is
// no file suffix to take it from. The label sits in the middle of the tile, and the rest keeps the
// flat colour that the tests sample.
QByteArray tilePng(const QColor& colour, const QString& label) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, label);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A tile server: answers GET /z/x/y.png with a tile it draws, 404 for the paths in `refused`, and
// the paths in `slow` only after a while.
class TileServer : public QObject {
  public:
    // Filled in order of arrival with repeats kept, so a test can count how often one path was
    // asked for.
    QStringList requests, userAgents;
    // Paths in the form pathOf gives. `refused` is looked at before `huge`; `slow` only delays
    // whichever answer was chosen, so it combines with the others.
    QSet<QString> refused, slow, huge;
    int slowMs = 1500;

    TileServer() {
        // No port is given, so the system picks a free one; urlTemplate has to read it back from
        // the server.
        server_.listen(QHostAddress::LocalHost);
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QString urlTemplate() const {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server_.serverPort());
    }

  private:
    // A request may arrive in pieces. They are gathered for each socket until the blank line that
    // ends the headers, and nothing is logged or answered before that.
    void answer(QTcpSocket* socket) {
        buffers_[socket] += socket->readAll();
        const QByteArray& request = buffers_[socket];
        if (!request.contains("\r\n\r\n")) return;
        // The second word of the request line: "GET /12/2474/1279.png HTTP/1.1" gives
        // "/12/2474/1279.png".
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        // Header names may come in any case, so the comparison is in lower case, while the value
        // is cut from the untouched line after the 11 characters of the name and colon.
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                userAgents << QString::fromLatin1(line.mid(11).trimmed());
        // `request` refers into this hash, so the entry may go only after the path and headers
        // have been read from it.
        buffers_.remove(socket);
        requests << path;
        QByteArray response;
        if (refused.contains(path)) {
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else if (huge.contains(path)) {
            // Far more than a tile: nobody should take it into memory.
            response = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                       QByteArray::number(6 << 20) + "\r\n\r\n" + QByteArray(6 << 20, 'x');
        } else {
            const QByteArray png = tilePng(ServerColour, path);
            response = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n"
                       "Connection: close\r\nContent-Length: " +
                       QByteArray::number(png.size()) + "\r\n\r\n" + png;
        }
        // The response is captured by value because a slow answer is sent after this method has
        // returned. disconnectFromHost closes the connection once the written bytes have gone out.
        const auto send = [socket, response] {
            socket->write(response);
            socket->disconnectFromHost();
        };
        // The socket is the timer's context object: if it is destroyed before the time is up, the
        // answer is dropped instead of being written to a dead socket.
        if (slow.contains(path))
            QTimer::singleShot(slowMs, socket, send);
        else
            send();
    }
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// A track from north-west to south-east near Moscow: the map's bottom-left and top-right
// corners stay clear of it.
ArchiveTable diagonalTrack(std::vector<int>& rows) {
    // Fifty points a minute apart, from 55.77 N 37.58 E to about 55.7504 N 37.6192 E. `rows` is
    // filled with 0 to 49, so it selects the whole table in order.
    ArchiveTable table;
    ArchiveRecord r{};
    for (int i = 0; i < 50; ++i) {
        le::put32(r.data(), archivefield::RecordNo, uint32_t(i));
        le::put32(r.data(), archivefield::Time, 1700000000u + uint32_t(i) * 60);
        const float lat = 55.77f - 0.0004f * float(i), lon = 37.58f + 0.0008f * float(i);
        uint32_t bits;
        // put32 takes an integer, so the float's bit pattern is copied into one unchanged; a cast
        // would convert the value instead.
        std::memcpy(&bits, &lat, 4);
        le::put32(r.data(), archivefield::Latitude, bits);
        std::memcpy(&bits, &lon, 4);
        le::put32(r.data(), archivefield::Longitude, bits);
        // The record is reused from pass to pass, so it is sealed anew each time, after its last
        // field is written.
        sealArchiveRecord(r.data());
        table.records.push_back(r);
    }
    rows.resize(table.records.size());
    std::iota(rows.begin(), rows.end(), 0);
    return table;
}

// The standard numbering of Web Mercator tiles (x east from 180° W, y south from 85° N).
QPoint tileOf(double lon, double lat, int z) {
    // There are 2^z tiles each way. At zoom 12, longitude 37.50 gives 217.5 / 360 * 4096 =
    // 2474.67, so x is 2474; latitude 55.82 gives y 1279.
    const double n = 1 << z, phi = lat * M_PI / 180;
    return {int(std::floor((lon + 180) / 360 * n)),
            int(std::floor((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n))};
}

struct TilePlace {
    int z;
    QPoint tile;
};

// The tile drawn at a place of the view, and the tiles the view covers.
TilePlace tileAt(const TrackView& view, QPointF at) {
    // The scale is the width of the whole world in pixels, and a world at zoom 0 is 256 wide:
    // 8388608 / 256 = 32768 = 2^15, zoom 15. Between two zooms the nearer one in log2 is taken.
    // The view's x and y are the map's centre as fractions of the world, so a pixel offset from
    // the centre is divided by the scale before it is added.
    const TrackPicture::View v = view.view();
    const int z = int(std::lround(std::log2(v.scale / 256)));
    const QPointF local = at - view.mapRect().topLeft();
    const double x = v.x + (local.x() - view.mapRect().width() / 2.0) / v.scale;
    const double y = v.y + (local.y() - view.mapRect().height() / 2.0) / v.scale;
    return {z, QPoint(int(std::floor(x * (1 << z))), int(std::floor(y * (1 << z))))};
}

QSet<QString> tilesCovering(const TrackView& view) {
    const QRect r = view.mapRect();
    // QRect's bottomRight is the last pixel inside, hence the added pixel to reach the true edge.
    // Both corners give the same zoom, since it depends on the scale alone.
    const TilePlace a = tileAt(view, r.topLeft()), b = tileAt(view, r.bottomRight() + QPoint(1, 1));
    QSet<QString> paths;
    for (int x = a.tile.x(); x <= b.tile.x(); ++x)
        for (int y = a.tile.y(); y <= b.tile.y(); ++y)
            paths << QStringLiteral("/%1/%2/%3.png").arg(a.z).arg(x).arg(y);
    return paths;
}

QString pathOf(const TilePlace& p) {
    return QStringLiteral("/%1/%2/%3.png").arg(p.z).arg(p.tile.x()).arg(p.tile.y());
}

QImage shot(TrackView& view) {
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    return image;
}

// Sums the differences of the three channels. The two tile colours are 105 apart, and the plain
// ground (251, 251, 248) is 140 from the server's and 155 from the file's, so a limit of 12 cannot
// mix them up.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
}

// Counts text and lines but not the map under them: the tile colours have grey values of 195 and
// 205, well above 110. QRect's bottom and right are inclusive, hence <=.
int darkPixels(const QImage& image, QRect area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 110;
    return dark;
}

// An MBTiles file of tiles 12 to 15 round the track, but for the tile `left out`.
void writeMbtiles(const QString& path, const QString& leftOut = {}) {
    {
        // The handle and the query live in an inner block so that both are gone before
        // removeDatabase, which warns about a connection still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-mbtiles"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE metadata (name TEXT, value TEXT)"));
        QVERIFY(q.exec("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
                       "tile_data BLOB)"));
        // The credit is stored with a link and an entity, while mbtilesFile expects plain "© Test
        // Region", so this also tests that the markup is taken out.
        QVERIFY(q.exec("INSERT INTO metadata VALUES ('attribution', '<a href=\"x\">&copy; Test Region</a>'), "
                       "('format', 'png')"));
        // One transaction for all the tiles, so that SQLite does not commit to disk after every
        // insert.
        db.transaction();
        const QByteArray png = tilePng(FileColour, QStringLiteral("file"));
        for (int z = 12; z <= 15; ++z) {
            // y grows southwards, so `a` is the north-west corner and `b` the south-east one. At
            // zoom 12 they are 2474, 1279 and 2476, 1281: nine tiles.
            const QPoint a = tileOf(37.50, 55.82, z), b = tileOf(37.66, 55.70, z);
            for (int x = a.x(); x <= b.x(); ++x)
                for (int y = a.y(); y <= b.y(); ++y) {
                    if (QStringLiteral("/%1/%2/%3.png").arg(z).arg(x).arg(y) == leftOut) continue;
                    q.prepare("INSERT INTO tiles VALUES (?, ?, ?, ?)");
                    q.addBindValue(z);
                    q.addBindValue(x);
                    // MBTiles counts rows from the south, the paths from the north: at zoom 12, y
                    // 1279 is stored as row 4095 - 1279 = 2816.
                    q.addBindValue((1 << z) - 1 - y);
                    q.addBindValue(png);
                    QVERIFY(q.exec());
                }
        }
        QVERIFY(db.commit());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make-mbtiles"));
}

} // namespace

class TestTrackMap : public QObject {
    Q_OBJECT

    std::vector<int> rows_;
    // Its initialiser fills rows_, so rows_ must stay declared before it; members are initialised
    // in order of declaration.
    ArchiveTable table_ = diagonalTrack(rows_);

    // A view of the track as the archive window shows it, with the map of `source`.
    std::unique_ptr<TrackView> viewWith(const MapTiles::Source& source, const QString& cache) {
        // The fixed size matters: with the track it settles the fitted scale, and so which tiles
        // lie at the sampled places. The attribute must be set before show(), which then makes the
        // widget visible to Qt without a window appearing.
        auto view = std::make_unique<TrackView>(Language::Russian);
        view->resize(900, 700);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->useMap(source, cache);
        view->setRows(table_, rows_);
        return view;
    }
    // Sampling places in the corners the track leaves clear, drawn in from the edges.
    // refusedAndSlowTiles also needs them to lie on different tiles.
    static QPoint bottomLeft(const TrackView& v) { return v.mapRect().bottomLeft() + QPoint(40, -60); }
    static QPoint topRight(const TrackView& v) { return v.mapRect().topRight() + QPoint(-40, 80); }

  private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7")); }

    // Only the tiles on screen are asked for, as Trovik; the second view takes them from the cache.
    void serverTilesOnScreenThenFromTheCache() {
        TileServer server;
        QTemporaryDir cache;
        const MapTiles::Source source{{}, server.urlTemplate(), QStringLiteral("© Test Tiles")};
        {
            auto view = viewWith(source, cache.path());
            const QSet<QString> covering = tilesCovering(*view);
            // Guards the helper before its result is trusted as the expected set. With the zoom
            // rounded, a tile is about 181 to 362 pixels wide, so a map of at most 900 by 700
            // touches no more than 6 columns by 5 rows, which is 30.
            QVERIFY2(covering.size() >= 4 && covering.size() <= 30,
                     qPrintable(QString::number(covering.size())));
            QTRY_VERIFY(near(shot(*view).pixelColor(bottomLeft(*view)), ServerColour));
            QTRY_VERIFY(near(shot(*view).pixelColor(topRight(*view)), ServerColour));
            QTRY_COMPARE(QSet<QString>(server.requests.begin(), server.requests.end()), covering);
            QCOMPARE(server.requests.size(), covering.size()); // each once
            QCOMPARE(server.userAgents.value(0), QStringLiteral("Trovik/9.8.7"));
            QVERIFY(view->mapSays().contains(QStringLiteral("127.0.0.1")));
            const QImage image = shot(*view);
            QVERIFY(darkPixels(image, view->attributionRect().toRect()) > 20);
        }
        // Taken after the first view is gone; the second view shares its cache folder and must
        // leave this count unchanged.
        const qsizetype asked = server.requests.size();
        auto again = viewWith(source, cache.path());
        QTRY_VERIFY(near(shot(*again).pixelColor(bottomLeft(*again)), ServerColour));
        QTRY_VERIFY(near(shot(*again).pixelColor(topRight(*again)), ServerColour));
        QCOMPARE(server.requests.size(), asked);

        // Zoomed in, the new tiles asked for are again those on screen.
        server.requests.clear();
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        // sendEvent returns after the key has been handled, so the next line already works with
        // the new scale.
        QCoreApplication::sendEvent(again.get(), &plus);
        const QSet<QString> zoomed = tilesCovering(*again);
        shot(*again);
        QTRY_COMPARE(QSet<QString>(server.requests.begin(), server.requests.end()), zoomed);
    }

    // A refused tile stays plain ground and is asked for once; a slow one holds up no repaint
    // and is drawn when it comes.
    void refusedAndSlowTiles() {
        TileServer server;
        QTemporaryDir cache;
        auto view = viewWith({{}, server.urlTemplate(), {}}, cache.path());
        const TilePlace refused = tileAt(*view, bottomLeft(*view)), slow = tileAt(*view, topRight(*view));
        QVERIFY(pathOf(refused) != pathOf(slow));
        // Still in time although the view exists: the event loop has not run since, so the server
        // has answered nothing yet.
        server.refused << pathOf(refused);
        server.slow << pathOf(slow);
        server.slowMs = 3000;
        const QColor ground = shot(*view).pixelColor(bottomLeft(*view));
        QVERIFY(!near(ground, ServerColour));
        QTRY_VERIFY(view->mapSays().contains(QStringLiteral("404")));
        QVERIFY(!near(shot(*view).pixelColor(topRight(*view)), ServerColour)); // still coming
        // The answer is held back for 3 seconds, so the wait is longer than the macro's default of
        // 5 to leave room on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(near(shot(*view).pixelColor(topRight(*view)), ServerColour), 10000);
        QVERIFY(!near(shot(*view).pixelColor(bottomLeft(*view)), ServerColour));
        // The view was repainted many times during the waits above, so a count of one means that
        // the refusal is remembered between repaints.
        QCOMPARE(server.requests.count(pathOf(refused)), 1);
    }

    // An answer far larger than a tile is cut off: plain ground, asked for once, and the tab says why.
    void oversizedTileIsCutOff() {
        TileServer server;
        QTemporaryDir cache;
        auto view = viewWith({{}, server.urlTemplate(), {}}, cache.path());
        const TilePlace huge = tileAt(*view, bottomLeft(*view));
        server.huge << pathOf(huge);
        shot(*view);
        // The server offers 6 MiB; the message must name the limit of 4.
        QTRY_VERIFY2_WITH_TIMEOUT(view->mapSays().contains(QStringLiteral("4 МБ")),
                                  qPrintable(view->mapSays()), 10000);
        QVERIFY(!near(shot(*view).pixelColor(bottomLeft(*view)), ServerColour));
        shot(*view);
        QCOMPARE(server.requests.count(pathOf(huge)), 1);
    }

    // From the file, with no network; a tile the file lacks leaves plain ground; the file's credit.
    void mbtilesFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("region.mbtiles");
        std::vector<int> rows;
        // A view without a map has the same size and track and therefore the same fit, so it tells
        // which tile the real view will need at that corner before the file is written.
        auto probe = viewWith({}, dir.path());
        const QString missing = pathOf(tileAt(*probe, topRight(*probe)));
        probe.reset();
        writeMbtiles(file, missing);
        auto view = viewWith({file, {}, {}}, dir.filePath("cache"));
        QVERIFY(view->tiles()->usable());
        QCOMPARE(view->tiles()->attribution(), QStringLiteral("© Test Region"));
        QTRY_VERIFY(near(shot(*view).pixelColor(bottomLeft(*view)), FileColour));
        QVERIFY(!near(shot(*view).pixelColor(topRight(*view)), FileColour));
        QVERIFY(darkPixels(shot(*view), view->attributionRect().toRect()) > 20);
        QVERIFY(view->mapSays().contains(QStringLiteral("region.mbtiles")));

        // The switch takes the layer away and says so.
        view->setMapShown(false);
        // Checked with no wait: the very next paint must already be without tiles.
        QVERIFY(!near(shot(*view).pixelColor(bottomLeft(*view)), FileColour));
        QVERIFY(view->attributionRect().isEmpty());
        QVERIFY(view->mapSays().contains(QStringLiteral("выключена")));
    }

    void plainPlaneSaysWhy_data() {
        QTest::addColumn<QString>("mbtiles");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("says");
        QTest::newRow("none set") << QString() << QString() << QStringLiteral("не задан");
        QTest::newRow("no such file")
            << QStringLiteral("/nonexistent/x.mbtiles") << QString() << QStringLiteral("x.mbtiles");
        QTest::newRow("not an address")
            << QString() << QStringLiteral("ftp://tile/{z}/{x}/{y}") << QStringLiteral("{z}");
    }
    void plainPlaneSaysWhy() {
        QFETCH(QString, mbtiles);
        QFETCH(QString, url);
        QFETCH(QString, says);
        QTemporaryDir cache;
        auto view = viewWith({mbtiles, url, {}}, cache.path());
        // Each unusable source must be recognised as soon as it is set, before any painting or
        // waiting.
        QVERIFY(!view->tiles()->usable());
        QVERIFY2(view->mapSays().contains(says), qPrintable(view->mapSays()));
        QVERIFY(view->attributionRect().isEmpty());
        const QImage image = shot(*view);
        QCOMPARE(image.pixelColor(bottomLeft(*view)), QColor(0xfb, 0xfb, 0xf8));
        QCOMPARE(view->tiles()->requestsSent(), 0);
    }

    // The wheel and keys zoom about a place, a drag moves the map (and chooses no row), 0 fits.
    void zoomPanFit() {
        QTemporaryDir cache;
        auto view = viewWith({}, cache.path());
        const auto& pts = view->points();
        // The distance on screen between the track's ends. Moving the map leaves it unchanged, so
        // its ratio to the fitted value is the zoom factor alone.
        const auto span = [&] {
            return QLineF(view->toScreen(pts.front().lon, pts.front().lat),
                          view->toScreen(pts.back().lon, pts.back().lat))
                .length();
        };
        const double fitted = span();
        const QPointF first = view->toScreen(pts.front().lon, pts.front().lat);
        // 240 is two wheel notches of 120, and together they must double the scale. The place
        // under the pointer, here the first point, has to stay where it was; one press of minus
        // then halves the scale again.
        QWheelEvent wheel(first, view->mapToGlobal(first), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.get(), &wheel);
        QVERIFY(std::abs(span() / fitted - 2) < 0.01);
        QVERIFY(QLineF(view->toScreen(pts.front().lon, pts.front().lat), first).length() < 0.5);
        QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        QCoreApplication::sendEvent(view.get(), &minus);
        QVERIFY(std::abs(span() / fitted - 1) < 0.01);
        QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QCoreApplication::sendEvent(view.get(), &zero);
        QCOMPARE(view->toScreen(pts.front().lon, pts.front().lat), first);

        QSignalSpy clicked(view.get(), &TrackView::rowClicked);
        // Starts on a point of the track, where the click further down does choose a row, so the
        // silence of rowClicked is due to the drag. Rounding to whole pixels is why the positions
        // are compared to within one pixel.
        const QPoint from = view->toScreen(pts[10].lon, pts[10].lat).toPoint();
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.get(), from + QPoint(30, 0));
        QTest::mouseMove(view.get(), from + QPoint(60, 20));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(60, 20));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(QLineF(view->toScreen(pts[10].lon, pts[10].lat), from + QPointF(60, 20)).length() < 1);
        QCoreApplication::sendEvent(view.get(), &zero);
        QVERIFY(QLineF(view->toScreen(pts[10].lon, pts[10].lat), from).length() < 1);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, from);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), pts[10].row);
    }

    // The report's track page: the file's tiles and credit; a server's tiles only from the cache,
    // none fetched.
    void reportUsesStoredTilesOnly() {
        QTemporaryDir dir;
        const QString file = dir.filePath("region.mbtiles");
        writeMbtiles(file);
        const QRectF page(QPointF(), QSizeF(ReportPictures::TrackSize));
        // Returns the page as it stands when paintTrack is done, with no event loop in between, so
        // stored tiles must be loaded during the painting itself.
        const auto paint = [&](ReportPictures& pictures) {
            QImage image(ReportPictures::TrackSize, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            pictures.paintTrack(p, page);
            return image;
        };
        ReportPictures withFile(table_, rows_, Language::English);
        withFile.useMap({file, {}, {}}, dir.filePath("cache"));
        QImage image = paint(withFile);
        QVERIFY(near(image.pixelColor(30, ReportPictures::TrackSize.height() - 60), FileColour));
        // The credit line at the bottom left.
        QVERIFY(darkPixels(image, QRect(0, ReportPictures::TrackSize.height() - 14, 80, 14)) > 20);

        TileServer server;
        ReportPictures withServer(table_, rows_, Language::English);
        withServer.useMap({{}, server.urlTemplate(), QStringLiteral("© Test Tiles")},
                          dir.filePath("empty-cache"));
        image = paint(withServer);
        // Lets the event loop run so that a request, had one been sent, could reach the server;
        // without it the list would be empty in either case.
        QTest::qWait(200);
        QVERIFY(server.requests.isEmpty());
        QVERIFY(!near(image.pixelColor(30, ReportPictures::TrackSize.height() - 60), ServerColour));
        QVERIFY(darkPixels(image, QRect(0, ReportPictures::TrackSize.height() - 14, 80, 14)) > 20);
    }
};

// The views are widgets and need the full QApplication that this macro creates.
QTEST_MAIN(TestTrackMap)
#include "test_trackmap.moc"
