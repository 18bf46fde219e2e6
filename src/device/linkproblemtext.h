// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window and the command-line tool say when a tracker is there but cannot be used,
// and how to fix it, in the language asked for.
#include "device/linkproblem.h"
#include "language/uilanguage.h"

#include <QString>
#include <cstdint>

#include <QStringList>

struct LinkProblemText {
    QString caption;      // short, for the connection caption; empty when no tracker is present
    QString cause;        // what is wrong, in full
    QString fix;          // what to do
    QStringList commands; // shell commands that do it, one a line
    // Cause, fix and commands as plain text, for a terminal.
    QString plainText() const;
    // The same as a hint: paragraphs, the commands unbroken in a fixed font.
    QString richText() const;
};
LinkProblemText describeLinkProblem(const LinkProblem& problem, Language language);
// The tracker's vendor or product ID as lsusb writes it ("0333").
QString usbIdText(uint16_t id);
// "No tracker found (vendor 0000, product 0333)." with the IDs the program looks for.
QString noTrackerLine(Language language);
// One line for a command that finds no usable tracker, "no tracker" included.
QString linkProblemLine(const LinkProblem& problem, Language language);
// "0600 (rw-------)".
QString modeText(unsigned mode);
