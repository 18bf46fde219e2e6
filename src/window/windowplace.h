// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window was last time: its size and place (and whether it was maximized) in the
// program's settings file, put back when it opens again on the screen it lies on now.
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// The program keeps window places from now on (the windows' tests keep none unless they ask).
void keepWindowPlaces(bool keep = true);
bool windowPlacesKept();

// The client rectangle `saved` on the screen whose free area (of `areas`) holds its centre,
// no larger than that area less `frame`, no smaller than `minimum` and moved inside it; an
// empty rectangle when its centre lies on no screen now (a monitor since unplugged).
QRect placeOnScreens(const QRect& saved, QSize minimum, const QList<QRect>& areas, const QMargins& frame);

// Puts `window` where it was saved under `key`. False (the window untouched) when places are
// not kept, none was saved or the saved one lies on no screen now.
bool restoreWindowPlace(QWidget* window, const QString& key);
void saveWindowPlace(const QWidget* window, const QString& key);
