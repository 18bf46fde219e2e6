// SPDX-License-Identifier: GPL-3.0-or-later
// The track reduced to what the pixels show: what it keeps, and the Track tab drawn from it on
// the screen (kept as a picture) and on other devices (drawn as lines).
#include "archive/trackreduce.h"
#include "archive/window/trackview.h"
#include "device/bytes.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// The distance from p to the segment from a to b.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = ap - t * ab;
    return std::hypot(d.x(), d.y());
}

// A drive in pixels: straight runs, turns, stops on one pixel, jitter below a pixel and runs
// back over the same road, in sessions.
std::vector<QPointF> drive(int points, quint32 seed) {
    QRandomGenerator random(seed);
    std::vector<QPointF> out;
    QPointF at(500, 400);
    double heading = 0;
    while (int(out.size()) < points) {
        const int kind = int(random.bounded(4));
        const int length = int(random.bounded(2, 60));
        for (int i = 0; i < length && int(out.size()) < points; ++i) {
            if (kind == 0) { // straight, with jitter well below a pixel
                at += QPointF(std::cos(heading), std::sin(heading)) * 3;
                out.push_back(at + QPointF(random.bounded(0.2) - 0.1, random.bounded(0.2) - 0.1));
            } else if (kind == 1) { // a curve
                heading += 0.15;
                at += QPointF(std::cos(heading), std::sin(heading)) * 2;
                out.push_back(at);
            } else if (kind == 2) { // stopped
                out.push_back(at + QPointF(random.bounded(0.3), random.bounded(0.3)));
            } else { // back along the way
                heading += M_PI;
                at += QPointF(std::cos(heading), std::sin(heading)) * 4;
                out.push_back(at);
                heading -= M_PI;
            }
        }
        heading += random.bounded(2.0) - 1;
    }
    return out;
}

} // namespace

class TestTrackReduce : public QObject {
    Q_OBJECT
  private slots:
    // Each session keeps its first and last point; every point left out lies within a pixel of
    // the segment drawn in its place, so every turn of more than a pixel is kept.
    void keepsEndsAndTurns_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("points");
        QTest::newRow("short") << 1u << 40;
        QTest::newRow("long") << 2u << 20000;
        QTest::newRow("other") << 3u << 5000;
    }
    void keepsEndsAndTurns() {
        QFETCH(quint32, seed);
        QFETCH(int, points);
        const std::vector<QPointF> track = drive(points, seed);
        std::vector<size_t> sessions{0};
        for (size_t i = 97; i < track.size(); i += 97 + i % 13)
            sessions.push_back(i);
        const std::vector<size_t> kept = reduceTrack(track, sessions);
        QVERIFY(std::is_sorted(kept.begin(), kept.end()));
        for (size_t s = 0; s < sessions.size(); ++s) {
            const size_t last = s + 1 < sessions.size() ? sessions[s + 1] - 1 : track.size() - 1;
            QVERIFY(std::binary_search(kept.begin(), kept.end(), sessions[s]));
            QVERIFY(std::binary_search(kept.begin(), kept.end(), last));
        }
        for (size_t k = 0; k + 1 < kept.size(); ++k)
            for (size_t i = kept[k] + 1; i < kept[k + 1]; ++i)
                QVERIFY2(distanceToSegment(track[i], track[kept[k]], track[kept[k + 1]]) <= 1.0,
                         qPrintable(QStringLiteral("point %1").arg(i)));
        if (points > 1000) QVERIFY(kept.size() < track.size() / 2);
    }

    // A turn of two pixels in a straight line is kept; a wobble of a tenth is not.
    void turnsOfMoreThanAPixel() {
        std::vector<QPointF> line;
        for (int x = 0; x <= 100; ++x)
            line.emplace_back(x, x == 50 ? 2.0 : (x % 2) * 0.1);
        const std::vector<size_t> kept = reduceTrack(line, {0});
        QVERIFY(std::find(kept.begin(), kept.end(), size_t(50)) != kept.end());
        QVERIFY(kept.size() <= 5);
    }

    // A segment over the same two pixels as a later one is drawn once, as the later one.
    void segmentsOverTheSamePixelsOnce() {
        const std::vector<QPointF> points{{0, 0}, {10, 0}, {0.2, 0.1}, {10.1, 0}, {20, 5}};
        const std::vector<size_t> kept{0, 1, 2, 3, 4};
        QCOMPARE(distinctSegments(points, kept), (std::vector<size_t>{2, 3}));
    }

    // The screen gets the kept picture, the ring drawn over it; a picture (as a PDF) gets lines.
    void viewDrawsRingOverTrackAndVectorsElsewhere() {
        ArchiveTable table;
        ArchiveRecord r{};
        for (int i = 0; i < 50; ++i) {
            le::put32(r.data(), archivefield::RecordNo, uint32_t(i));
            le::put32(r.data(), archivefield::Time, 1700000000u + uint32_t(i) * 1800);
            const float lat = 55.7f + 0.001f * float(i), lon = 37.6f + 0.002f * float(i % 10);
            uint32_t bits;
            std::memcpy(&bits, &lat, 4);
            le::put32(r.data(), archivefield::Latitude, bits);
            std::memcpy(&bits, &lon, 4);
            le::put32(r.data(), archivefield::Longitude, bits);
            table.records.push_back(r);
        }
        std::vector<int> rows(table.records.size());
        std::iota(rows.begin(), rows.end(), 0);
        TrackView view(Language::English);
        view.resize(400, 300);
        view.setRows(table, rows);
        QCOMPARE(view.points().size(), size_t(50));
        const QPointF ring = view.toScreen(view.points()[20].lon, view.points()[20].lat) + QPointF(7, 0);
        const auto shot = [&view] {
            QImage image(view.size(), QImage::Format_ARGB32);
            view.render(&image);
            return image;
        };
        const QImage before = shot();
        view.setSelectedRow(view.points()[20].row);
        const QImage after = shot();
        QVERIFY(before.pixelColor(ring.toPoint()) != after.pixelColor(ring.toPoint()));
        QVERIFY(qGray(after.pixel(ring.toPoint())) < 100); // the black ring, over the line
        view.setSelectedRow(-1);
        QCOMPARE(shot(), before);

        QPicture picture;
        QPainter painter(&picture);
        view.render(&painter);
        painter.end();
        QImage replayed(view.size(), QImage::Format_ARGB32);
        replayed.fill(Qt::white);
        QPainter onImage(&replayed);
        onImage.drawPicture(0, 0, picture);
        onImage.end();
        // The lines are in the picture as lines: drawn again they cover about the same pixels.
        int differing = 0;
        for (int y = 0; y < replayed.height(); ++y)
            for (int x = 0; x < replayed.width(); ++x)
                differing += std::abs(qGray(replayed.pixel(x, y)) - qGray(before.pixel(x, y))) > 64;
        QVERIFY2(differing < replayed.width() * replayed.height() / 50,
                 qPrintable(QString::number(differing)));
        QVERIFY(picture.size() > 1000);
    }
};

QTEST_MAIN(TestTrackReduce)
#include "test_trackreduce.moc"
