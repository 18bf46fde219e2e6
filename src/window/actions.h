// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's small actions: copying the IMEI and opening the position on a web map.
#include <QString>
#include <functional>

class QWidget;

// Calls `attempt` until it succeeds, at most `attempts` times, waiting 50 ms between two calls
// with window messages processed meanwhile. False when no attempt succeeded (or the program is
// closing).
bool retryAnswering(const std::function<bool()>& attempt, int attempts);
// Puts the text on the clipboard, retrying every 50 ms while another program holds it, for up
// to five seconds: a clipboard that never takes the text must not hang the window. False when
// the text did not get there.
bool copyToClipboard(const QString& text);

// The web map service's scheme and host, a user setting ("map/service"). Only http and
// https services are used; anything else falls back to the default.
QString mapService();
void setMapService(const QString& service);
constexpr const char* DefaultMapService = "https://maps.google.com";

// The address that shows the position: service, "/maps?f=q&hl=en&q=", latitude, ",", longitude.
QString webMapAddress(const QString& service, const QString& latitude, const QString& longitude);
// Asks the desktop to open the address; when no browser opens, says so and shows the address
// selectable. Returns whether a browser took it.
bool openWebMap(QWidget* parent, const QString& latitude, const QString& longitude);

// A hint's text as plain text (rich hints lose their markup).
QString plainHint(const QWidget* widget);
// A context menu on the widget that shows its hint's value and copies it, for values that
// live in hints and so could otherwise be read only by hovering.
void offerHintCopy(QWidget* widget);
