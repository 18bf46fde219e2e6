// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/trackexport.h"

#include "archive/archiverecord.h"
#include "archive/archivevalues.h"
#include "archive/exportbuffer.h"
#include "device/cformat.h"
#include "language/uilanguage.h"

#include "archive/isotime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace {

using Segment = std::vector<const uint8_t*>;

// KML placemark names; QString::arg puts record numbers into %1 and %2, so both languages must
// keep the same places.
const BiText NotSentName{"Запись %1: не передана", "Record %1: not sent"};
const BiText SegmentName{"Записи %1–%2", "Records %1–%2"};

// As the table writes its numbers (printf's rounding of ties), so a point reads the same everywhere.
void num(std::string& out, double v, int decimals) {
    // Room for the longest finite double in fixed notation: a sign, 309 digits before the point,
    // the point and the few decimals asked for here (1 or 6). to_chars knows no locale, so the
    // point is a dot whatever the system's settings.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    if (std::isfinite(v) && error == std::errc())
        out.append(text, size_t(end - text));
    else
        out += cFixed(v, decimals).toStdString();
}
void integer(std::string& out, long long v) {
    // The longest value, the lowest 64-bit one, takes 20 characters with its sign, so to_chars
    // cannot run out of room and its error is not looked at.
    char text[24];
    out.append(text, size_t(std::to_chars(text, text + sizeof text, v).ptr - text));
}
// XML text as QString::toHtmlEscaped writes it.
void xmlText(std::string& out, const QString& s) {
    // toStdString gives UTF-8, which is what the XML declaration of both files promises; the
    // Russian names depend on it.
    out += s.toHtmlEscaped().toStdString();
}
size_t pointCount(const std::vector<Segment>& segs) {
    // The start value sets the type std::accumulate adds in: a plain 0 would sum the sizes as int.
    return std::accumulate(segs.begin(), segs.end(), size_t(0),
                           [](size_t n, const Segment& g) { return n + g.size(); });
}

// Turns table rows into runs of positions and fills the counts of `file` on the way. The segments
// hold pointers into `table.records`, not copies, so the table must stay unchanged until the bytes
// are written.
std::vector<Segment> segments(const ArchiveTable& table, const std::vector<int>& rows, TrackFile& file) {
    Segment fixes;
    for (int row : rows) {
        // A row number outside the table is passed over without being counted in leftOut, which
        // stands for records lacking a valid fix.
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        const uint8_t* r = table.records[size_t(row)].data();
        if (hasValidFix(r))
            fixes.push_back(r);
        else
            ++file.leftOut;
    }
    // Rows may come in whatever order the caller shows them, while the gap test below needs rising
    // times. Stable, so records of the same second keep the order of `rows`.
    std::stable_sort(fixes.begin(), fixes.end(),
                     [](const uint8_t* a, const uint8_t* b) { return recordTime(a) < recordTime(b); });
    file.points = int(fixes.size());
    std::vector<Segment> out;
    for (size_t i = 0; i < fixes.size(); ++i) {
        // After the sort the difference is never negative, so it cannot wrap. A silence of exactly
        // 7200 s stays in the segment, 7201 s opens the next. The first point opens one too, so
        // back() below has a segment, and none is ever empty: the writers call front() and back()
        // on that ground.
        if (i == 0 || recordTime(fixes[i]) - recordTime(fixes[i - 1]) > TrackGapSeconds) out.emplace_back();
        out.back().push_back(fixes[i]);
    }
    return out;
}

QByteArray gpx(const std::vector<Segment>& segs) {
    // Sized from the counts: two segments with 1000 points in all ask for 64 + 260000 + 256 =
    // 260320 bytes.
    ExportBuffer buffer(segs.size() * 32 + pointCount(segs) * 260 + 256);
    std::string& s = buffer.text();
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"Trovik\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
         "xmlns:trovik=\"urn:trovik:archive:1\">\n <trk>\n  <name>Trovik</name>\n";
    for (const Segment& seg : segs) {
        s += "  <trkseg>\n";
        for (const uint8_t* r : seg) {
            // GPX 1.1 fixes the order of a point's children: ele, time, sat, then extensions last.
            // It has no speed or course for a track point, so these and the record number go under
            // the trovik namespace declared on the root element.
            s += "   <trkpt lat=\"";
            // Six decimals of a degree are steps of about 0.11 m along a meridian.
            num(s, latitude(r), 6);
            s += "\" lon=\"";
            num(s, longitude(r), 6);
            s += "\"><ele>";
            integer(s, altitude(r));
            s += "</ele><time>";
            appendIsoUtc(s, recordTime(r));
            s += "</time><sat>";
            integer(s, satellitesInView(r));
            s += "</sat><extensions><trovik:speed>";
            num(s, velocity(r), 1);
            s += "</trovik:speed><trovik:course>";
            num(s, course(r), 1);
            s += "</trovik:course><trovik:record>";
            integer(s, recordNumber(r));
            s += "</trovik:record></extensions></trkpt>\n";
            buffer.piece();
        }
        s += "  </trkseg>\n";
    }
    s += " </trk>\n</gpx>\n";
    return buffer.take();
}

// KML wants longitude before latitude, the reverse of how GPX lists them here. No blanks may stand
// around the commas, since a blank parts one position from the next in a LineString.
void kmlCoordinates(std::string& s, const uint8_t* r) {
    num(s, longitude(r), 6);
    s += ',';
    num(s, latitude(r), 6);
    s += ',';
    integer(s, altitude(r));
}

QByteArray kml(const std::vector<Segment>& segs, Language language) {
    ExportBuffer buffer(segs.size() * 200 + pointCount(segs) * 40 + 256);
    std::string& s = buffer.text();
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>Trovik</name>\n";
    for (const Segment& seg : segs) {
        s += "<Placemark><name>";
        xmlText(s, SegmentName.text(language).arg(recordNumber(seg.front())).arg(recordNumber(seg.back())));
        s += "</name><TimeSpan><begin>";
        appendIsoUtc(s, recordTime(seg.front()));
        s += "</begin><end>";
        appendIsoUtc(s, recordTime(seg.back()));
        s += "</end></TimeSpan>";
        // A LineString needs at least two positions, so a segment of one record becomes a Point.
        if (seg.size() == 1) {
            s += "<Point><coordinates>";
            kmlCoordinates(s, seg.front());
            s += "</coordinates></Point>";
        } else {
            // Without this mode KML clamps the line to the ground and ignores the altitudes.
            s += "<LineString><altitudeMode>absolute</altitudeMode><coordinates>";
            for (size_t i = 0; i < seg.size(); ++i) {
                if (i) s += ' ';
                kmlCoordinates(s, seg[i]);
                buffer.piece();
            }
            s += "</coordinates></LineString>";
        }
        s += "</Placemark>\n";
    }
    // A second pass after the lines: an unsent record stays a part of its segment's line and gets
    // a named, timed point of its own as well.
    for (const Segment& seg : segs)
        for (const uint8_t* r : seg)
            if (!isSent(r)) {
                s += "<Placemark><name>";
                xmlText(s, NotSentName.text(language).arg(recordNumber(r)));
                s += "</name><TimeStamp><when>";
                appendIsoUtc(s, recordTime(r));
                s += "</when></TimeStamp><Point><coordinates>";
                kmlCoordinates(s, r);
                s += "</coordinates></Point></Placemark>\n";
                buffer.piece();
            }
    s += "</Document>\n</kml>\n";
    return buffer.take();
}

// GeoJSON also puts longitude first. Coordinates are written in their shortest exact form, not cut
// to six decimals as in GPX and KML.
void position(std::string& s, const uint8_t* r) {
    s += '[';
    json::appendNumber(s, longitude(r));
    s += ',';
    json::appendNumber(s, latitude(r));
    s += ',';
    integer(s, altitude(r));
    s += ']';
}

// The feature collection written a feature at a time, each as QJsonDocument would write it
// (an object's keys sorted: "geometry", "properties", "type").
QByteArray geoJson(const std::vector<Segment>& segs, bool sim2InUse) {
    ExportBuffer buffer(segs.size() * 200 + pointCount(segs) * 300 + 64);
    std::string& s = buffer.text();
    s += "{\"features\":[";
    // One object serves all records, so the members' room and the sorted key order are reused from
    // record to record.
    json::Object properties;
    for (size_t k = 0; k < segs.size(); ++k) {
        const Segment& seg = segs[k];
        if (k) s += ',';
        s += "{\"geometry\":{\"coordinates\":";
        // As in KML, a lone position cannot make a LineString. Its coordinates are then one
        // position rather than an array of them.
        if (seg.size() == 1) {
            position(s, seg.front());
            s += ",\"type\":\"Point\"}";
        } else {
            s += '[';
            for (size_t i = 0; i < seg.size(); ++i) {
                if (i) s += ',';
                position(s, seg[i]);
                buffer.piece();
            }
            s += "],\"type\":\"LineString\"}";
        }
        s += ",\"properties\":{\"from\":\"";
        appendIsoUtc(s, recordTime(seg.front()));
        s += "\",\"records\":[";
        // Runs over the segment in the same order as the coordinates, so records[i] describes
        // position i of the line.
        for (size_t i = 0; i < seg.size(); ++i) {
            if (i) s += ',';
            // Needed for more than speed: csq1 and csq2 are set only when there is a value, and
            // without clearing, an earlier record's signal would show in this one.
            properties.clear();
            recordProperties(properties, seg[i], sim2InUse);
            properties.writeTo(s);
            buffer.piece();
        }
        s += "],\"to\":\"";
        appendIsoUtc(s, recordTime(seg.back()));
        s += "\"},\"type\":\"Feature\"}";
    }
    s += "],\"type\":\"FeatureCollection\"}";
    return buffer.take();
}

} // namespace

void recordProperties(json::Object& p, const uint8_t* r, bool sim2InUse, bool shownTime) {
    // The cast picks the overload: an unsigned 32-bit number would convert equally well to long
    // long, int, double or bool, and the call would not compile.
    p.set("record", static_cast<long long>(recordNumber(r)));
    // The slot takes finished JSON, so the quotes are added by hand. The reference is good only
    // until the next set(), hence the time is completed first.
    std::string& time = p.slotOf("time");
    time += '"';
    (shownTime ? appendShownIso : appendIsoUtc)(time, recordTime(r));
    time += '"';
    // The writer gives the shortest digits that read back as the same double, so rounding first is
    // what keeps long tails out of the file.
    p.set("battery_v", roundedTo(batteryVolts(r), 3));
    p.set("temperature_c", temperatureCelsius(r));
    p.set("session_s", sessionSeconds(r));
    p.set("altitude", altitude(r));
    p.set("velocity", roundedTo(velocity(r), 1));
    p.set("course", roundedTo(course(r), 1));
    p.set("satellites", satellitesInView(r));
    // A SIM without a signal value gets no key at all, rather than null or zero.
    for (int sim : {1, 2})
        if (const auto csq = signalQuality(r, sim, sim2InUse)) p.set(sim == 1 ? "csq1" : "csq2", *csq);
    // The words are ASCII and their cells begin with a blank (flags do not), which goes.
    std::string words;
    appendArchiveFlagText(words, r);
    p.setText("flags", words.c_str());
    words.clear();
    appendArchiveReasonText(words, r);
    // The empty case is tested first because c_str() + 1 of an empty string would point beyond its
    // terminator. A cell " a b" is written as "a b".
    p.setText("reasons", words.empty() ? "" : words.c_str() + 1);
    words.clear();
    appendArchiveErrorText(words, r);
    p.setText("errors", words.empty() ? "" : words.c_str() + 1);
    p.set("sent", isSent(r));
}

TrackFile trackFile(TrackFormat format, const ArchiveTable& table, const std::vector<int>& rows,
                    Language language) {
    TrackFile file;
    // Comes before the writers: it also sets the counts in `file`, which hold for all three
    // formats. With no valid fix the list is empty, and the file is still a complete document
    // without positions.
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
