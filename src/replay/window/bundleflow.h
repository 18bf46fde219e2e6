// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Save support bundle…" of the main window: the same bundle as `trovik-cli bundle`.
#include "device/devicelink.h"
#include "language/uilanguage.h"

class QWidget;
class TapTransport;

// Asks where to save, gathers the reports for `seconds` while the window goes on showing them,
// then the settings record, the archive and the findings, writes the file and says what it
// holds. `tap` is the door the link talks through. Returns the file written (none: empty).
QString saveSupportBundle(QWidget* owner, DeviceLink& link, TapTransport& tap, Language language,
                          double seconds);
