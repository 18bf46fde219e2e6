// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window and the command-line tool say when a tracker is there but cannot be used,
// and how to fix it, in the language chosen by UiLanguage.
#include "device/linkproblem.h"

#include <QString>

struct LinkProblemText {
    QString caption; // short, for the connection caption; empty when no tracker is present
    QString hint;    // the cause in full and the commands that fix it
};
LinkProblemText describeLinkProblem(const LinkProblem& problem, bool english);
// One line for a command that finds no usable tracker, "no tracker" included.
QString linkProblemLine(const LinkProblem& problem, bool english);
// "0600 (rw-------)".
QString modeText(unsigned mode);
