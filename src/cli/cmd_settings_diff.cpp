// SPDX-License-Identifier: GPL-3.0-or-later
// settings diff: the settings two configuration files hold differently.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/firmwareversions.h"
#include "settings/settingsview.h"
#include "ui/uilanguage.h"

int runSettingsDiff(const CliRun& run) {
    SettingsRecord a, b;
    if (!loadRecord(run.operands[0], &a) || !loadRecord(run.operands[1], &b)) return FileError;
    const auto left = shownSettings(a, firmware::Newest, UiLanguage),
               right = shownSettings(b, firmware::Newest, UiLanguage);
    bool differ = false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i].value == right[i].value) continue;
        differ = true;
        out() << left[i].key << "  " << left[i].pageTitle << " / " << left[i].caption << ": " << left[i].value
              << " -> " << right[i].value << '\n';
    }
    for (int offset : differingReservedBytes(a, b)) {
        differ = true;
        out() << QString::asprintf("reserved byte %d: 0x%02X -> 0x%02X\n", offset, a.u8(offset),
                                   b.u8(offset));
    }
    if (!differ && !(a == b))
        out() << "(the records differ only in bytes the editor derives or does not show)\n";
    return differ ? Different : Ok;
}
