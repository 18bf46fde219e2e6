// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/trackexport.h"

#include "archive/archiverecord.h"
#include "archive/archivevalues.h"
#include "device/cformat.h"
#include "language/uilanguage.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace {

using Segment = std::vector<const uint8_t*>;

const BiText NotSentName{"Запись %1: не передана", "Record %1: not sent"};
const BiText SegmentName{"Записи %1–%2", "Records %1–%2"};

// As the table writes its numbers (printf's rounding of ties), so a point reads the same everywhere.
QString num(double v, int decimals) {
    return cFixed(v, decimals);
}
// The record's time in UTC as QDateTime writes it in ISO 8601 ("2024-05-01T08:30:00Z"), put
// together here: the track files carry one for every point, and QDateTime's text costs several
// times more. A 32-bit time stays within four-digit years.
QString isoTime(const uint8_t* r) {
    const uint32_t t = recordTime(r);
    const QDate date = QDate(1970, 1, 1).addDays(t / 86400);
    const uint32_t s = t % 86400;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02u:%02u:%02uZ", date.year(), date.month(),
                                date.day(), s / 3600, s / 60 % 60, s % 60);
    return QString::fromLatin1(text, n);
}
QString xmlText(const QString& s) {
    return s.toHtmlEscaped();
}

std::vector<Segment> segments(const ArchiveTable& table, const std::vector<int>& rows, TrackFile& file) {
    Segment fixes;
    for (int row : rows) {
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        const uint8_t* r = table.records[size_t(row)].data();
        if (hasValidFix(r))
            fixes.push_back(r);
        else
            ++file.leftOut;
    }
    std::stable_sort(fixes.begin(), fixes.end(),
                     [](const uint8_t* a, const uint8_t* b) { return recordTime(a) < recordTime(b); });
    file.points = int(fixes.size());
    std::vector<Segment> out;
    for (size_t i = 0; i < fixes.size(); ++i) {
        if (i == 0 || recordTime(fixes[i]) - recordTime(fixes[i - 1]) > TrackGapSeconds) out.emplace_back();
        out.back().push_back(fixes[i]);
    }
    return out;
}

QByteArray gpx(const std::vector<Segment>& segs) {
    QString s;
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<gpx version=\"1.1\" creator=\"Trovik\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                        "xmlns:trovik=\"urn:trovik:archive:1\">\n <trk>\n  <name>Trovik</name>\n");
    for (const Segment& seg : segs) {
        s += QStringLiteral("  <trkseg>\n");
        for (const uint8_t* r : seg) {
            s += QStringLiteral("   <trkpt lat=\"%1\" lon=\"%2\"><ele>%3</ele><time>%4</time><sat>%5</sat>"
                                "<extensions><trovik:speed>%6</trovik:speed><trovik:course>%7</trovik:course>"
                                "<trovik:record>%8</trovik:record></extensions></trkpt>\n")
                     .arg(num(latitude(r), 6), num(longitude(r), 6))
                     .arg(altitude(r))
                     .arg(isoTime(r))
                     .arg(satellitesInView(r))
                     .arg(num(velocity(r), 1), num(course(r), 1))
                     .arg(recordNumber(r));
        }
        s += QStringLiteral("  </trkseg>\n");
    }
    s += QStringLiteral(" </trk>\n</gpx>\n");
    return s.toUtf8();
}

QString kmlCoordinates(const uint8_t* r) {
    return num(longitude(r), 6) + QLatin1Char(',') + num(latitude(r), 6) + QLatin1Char(',') +
           QString::number(altitude(r));
}

QByteArray kml(const std::vector<Segment>& segs, Language language) {
    QString s =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>Trovik</name>\n");
    for (const Segment& seg : segs) {
        const QString name =
            SegmentName.text(language).arg(recordNumber(seg.front())).arg(recordNumber(seg.back()));
        s += QStringLiteral("<Placemark><name>%1</name><TimeSpan><begin>%2</begin><end>%3</end></TimeSpan>")
                 .arg(xmlText(name), isoTime(seg.front()), isoTime(seg.back()));
        if (seg.size() == 1) {
            s += QStringLiteral("<Point><coordinates>%1</coordinates></Point>")
                     .arg(kmlCoordinates(seg.front()));
        } else {
            s += QStringLiteral("<LineString><altitudeMode>absolute</altitudeMode><coordinates>");
            for (const uint8_t* r : seg)
                s += kmlCoordinates(r) + QLatin1Char(' ');
            s.chop(1);
            s += QStringLiteral("</coordinates></LineString>");
        }
        s += QStringLiteral("</Placemark>\n");
    }
    for (const Segment& seg : segs)
        for (const uint8_t* r : seg)
            if (!isSent(r))
                s += QStringLiteral("<Placemark><name>%1</name><TimeStamp><when>%2</when></TimeStamp>"
                                    "<Point><coordinates>%3</coordinates></Point></Placemark>\n")
                         .arg(xmlText(NotSentName.text(language).arg(recordNumber(r))), isoTime(r),
                              kmlCoordinates(r));
    s += QStringLiteral("</Document>\n</kml>\n");
    return s.toUtf8();
}

QJsonArray position(const uint8_t* r) {
    return {longitude(r), latitude(r), altitude(r)};
}

// The feature collection written a feature at a time: one document of a full archive's
// features would be built whole and then grown by the megabyte as it is written out. The
// collection's two keys are in the order QJsonDocument writes an object's keys (sorted).
QByteArray geoJson(const std::vector<Segment>& segs, bool sim2InUse) {
    QByteArray out("{\"features\":[");
    const char* separator = "";
    for (const Segment& seg : segs) {
        QJsonObject geometry;
        QJsonArray records;
        for (const uint8_t* r : seg)
            records.append(recordProperties(r, sim2InUse));
        if (seg.size() == 1) {
            geometry.insert(QLatin1String("type"), QLatin1String("Point"));
            geometry.insert(QLatin1String("coordinates"), position(seg.front()));
        } else {
            QJsonArray line;
            for (const uint8_t* r : seg)
                line.append(position(r));
            geometry.insert(QLatin1String("type"), QLatin1String("LineString"));
            geometry.insert(QLatin1String("coordinates"), line);
        }
        QJsonObject properties;
        properties.insert(QLatin1String("from"), isoTime(seg.front()));
        properties.insert(QLatin1String("to"), isoTime(seg.back()));
        properties.insert(QLatin1String("records"), records);
        out += separator;
        out += QJsonDocument(QJsonObject{{"type", "Feature"}, {"geometry", geometry}, {"properties", properties}})
                   .toJson(QJsonDocument::Compact);
        separator = ",";
    }
    out += "],\"type\":\"FeatureCollection\"}";
    return out;
}

} // namespace

QJsonObject recordProperties(const uint8_t* r, bool sim2InUse) {
    QJsonObject p;
    p.insert(QLatin1String("record"), qint64(recordNumber(r)));
    p.insert(QLatin1String("time"), isoTime(r));
    p.insert(QLatin1String("battery_v"), roundedTo(batteryVolts(r), 3));
    p.insert(QLatin1String("temperature_c"), temperatureCelsius(r));
    p.insert(QLatin1String("session_s"), sessionSeconds(r));
    p.insert(QLatin1String("altitude"), altitude(r));
    p.insert(QLatin1String("velocity"), roundedTo(velocity(r), 1));
    p.insert(QLatin1String("course"), roundedTo(course(r), 1));
    p.insert(QLatin1String("satellites"), satellitesInView(r));
    for (int sim : {1, 2})
        if (const auto csq = signalQuality(r, sim, sim2InUse))
            p.insert(sim == 1 ? QLatin1String("csq1") : QLatin1String("csq2"), *csq);
    p.insert(QLatin1String("flags"), archiveFlagText(r).trimmed());
    p.insert(QLatin1String("reasons"), archiveReasonText(r).trimmed());
    p.insert(QLatin1String("errors"), archiveErrorText(r).trimmed());
    p.insert(QLatin1String("sent"), isSent(r));
    return p;
}

TrackFile trackFile(TrackFormat format, const ArchiveTable& table, const std::vector<int>& rows,
                    Language language) {
    TrackFile file;
    const std::vector<Segment> segs = segments(table, rows, file);
    switch (format) {
    case TrackFormat::Gpx:
        file.bytes = gpx(segs);
        break;
    case TrackFormat::Kml:
        file.bytes = kml(segs, language);
        break;
    case TrackFormat::GeoJson:
        file.bytes = geoJson(segs, table.sim2InUse);
        break;
    }
    return file;
}

const char* trackSuffix(TrackFormat format) {
    switch (format) {
    case TrackFormat::Gpx:
        return "gpx";
    case TrackFormat::Kml:
        return "kml";
    case TrackFormat::GeoJson:
        return "geojson";
    }
    return "";
}
