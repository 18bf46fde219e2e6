// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/statusreport.h"

#include "device/bytes.h"
#include "device/cformat.h"
#include "device/devicetime.h"
#include "device/firmwareversions.h"
#include "device/operatortable.h"
#include "language/uilanguage.h"

// Turns a raw status report into what the main window shows, in two steps. parseStatusReport
// copies the numbers out of fixed byte offsets without judging them, so its buffer must reach at
// least byte 60. decodeStatus then scales them, formats them and picks picture numbers and words,
// with small helpers for choices that weigh several flags. It keeps no state, so the same fields
// and language give the same choices.
StatusFields parseStatusReport(const uint8_t* p) {
    StatusFields f;
    f.fwMajor = le::u8(p, 1);
    f.fwMinor = le::u8(p, 2);
    f.temperature = le::s8(p, 3);
    f.batteryMv = le::u16(p, 4);
    // Bytes 6, 7 and 11 are not read. From byte 12 to 60 the fields follow one another without
    // padding, so several wide ones start at odd offsets.
    f.flags0 = p[8];
    f.flags1 = p[9];
    f.flags2 = p[10];
    f.latitude = le::f32(p, 12);
    f.longitude = le::f32(p, 16);
    f.satView = p[20];
    f.hdop = le::u16(p, 21);
    f.speed = le::u16(p, 23);
    f.course = le::u16(p, 25);
    f.altitude = le::s32(p, 27);
    f.csq1 = le::s8(p, 31);
    f.csq2 = le::s8(p, 32);
    f.mcc1 = le::u16(p, 33);
    f.mcc2 = le::u16(p, 35);
    f.mnc1 = p[37];
    f.mnc2 = p[38];
    f.imei = le::s64(p, 39);
    f.deviceTime = le::u32(p, 47);
    f.sessionTime = le::u32(p, 51);
    f.serverId = le::s32(p, 55);
    f.psmCode = p[59];
    f.psmPercent = p[60];
    return f;
}

// Integer division makes the steps: up to 1 gives 0 bars, 2 gives (2 + 4) / 6 = 1, and 31 gives 5.
// The range test matters, as 99 would otherwise give 17. Roaming with no signal is picture 6.
int signalLevelPicture(int csq, bool roaming) {
    const int bars = (csq >= -9 && csq <= 31) ? (csq + 4) / 6 : 0;
    return bars + (roaming ? 6 : 0);
}

namespace {

// Several of these flags may be set at once, so the order of the tests is the priority: a message
// being sent hides the result of an earlier one, and a valid position shows only when nothing else
// does.
int sendingPicture(const StatusFields& f) {
    if (f.sending()) return 4;
    if (f.messageSent()) return 1;
    if (f.sendError()) return 3;
    if (f.positionValid()) return 2;
    return 0;
}

int buttonPicture(const StatusFields& f) {
    // Major and minor compared apart: a minor above 99 must not count as a newer major.
    constexpr int major = firmware::RecordClassFrom / 100, minor = firmware::RecordClassFrom % 100;
    const bool saysIfFitted = f.fwMajor > major || (f.fwMajor == major && f.fwMinor >= minor);
    // On older firmware a clear "fitted" bit proves nothing, so the button is then drawn by its
    // pressed state, not as missing.
    if (f.buttonFitted() || !saysIfFitted) return f.buttonPressed() ? 1 : 0;
    return 2;
}

// Graded by HDOP in both languages: the English words carry the same grades as the Russian.
int precisionRow(const StatusFields& f) {
    if (!f.positionValid()) return 1;
    // HDOP is in tenths: 1.5 arrives as 15 and gives row 3, 4.5 gives 45 / 20 + 3 = 5. The cap
    // keeps large values at row 7; 100 would otherwise give 8.
    return f.hdop > 90 ? 7 : f.hdop / 20 + 3;
}

} // namespace

StatusView decodeStatus(const StatusFields& f, Language language) {
    StatusView v;
    v.deviceVersion = f.deviceVersion();
    // The minor number is not padded: 10 and 5 read "10.5", while deviceVersion is 1005.
    v.firmware = QString::number(f.fwMajor) + QLatin1Char('.') + QString::number(f.fwMinor);
    v.battery = cFormat("%2.2f V", f.batteryMv / 1000.0);
    v.temperature = QString::asprintf("%d", int(f.temperature)) + QStringLiteral(" °C");
    v.deviceTime = FormatDeviceTime(f.deviceTime, language);
    v.sessionTime = FormatDeviceTime(f.sessionTime, language);
    v.serverId = QString::number(f.serverId);
    v.imei = QString::number(f.imei);
    v.latitude = cFormat("%2.6f", double(f.latitude));
    v.longitude = cFormat("%3.6f", double(f.longitude));
    v.altitude = cFormat("%4.3f", f.altitude * 0.001);
    v.speed = cFormat("%4.2f", f.speed * 0.01);
    v.course = cFormat("%3.1f", f.course * 0.1);
    // The low four bits count GPS satellites, the high four GLONASS: 0x59 gives 9 and 5, shown as
    // "14 (5)".
    const int gps = f.satView & 0x0F, glonass = f.satView >> 4;
    v.satellites = QString::asprintf("%d (%d)", gps + glonass, glonass);
    v.operator1 = QString::fromLatin1(OperatorName(int32_t(f.mcc1) * 100 + f.mnc1));
    v.operator2 = QString::fromLatin1(OperatorName(int32_t(f.mcc2) * 100 + f.mnc2));

    v.gsm = f.gsmOn() ? 1 : 0;
    v.gsmWord = words::Gsm[v.gsm].text(language);
    // The word is looked up by the picture's number, so the two cannot disagree; a new picture
    // number needs an entry in the word table too. The hints for motion, button and alarm work the
    // same way.
    v.sending = sendingPicture(f);
    v.sendingWord = words::Sending[v.sending].text(language);
    v.precisionWord = words::Precision[precisionRow(f)].text(language);

    v.usbHint = (isEnglish(language) ? QStringLiteral("Type ") : QStringLiteral("Тип ")) +
                QString::number(v.deviceVersion);
    v.level1Hint = QString::asprintf("CSQ:%d", int(f.csq1));
    v.level2Hint = QString::asprintf("CSQ:%d", int(f.csq2));
    v.mapHint = cFormat("HDOP: %.1f", f.hdop / 10.0);
    v.psmHint = QString::asprintf("PSM %c (%d%%)", f.psmCode >= 20 ? '+' : '-', int(f.psmPercent));

    v.level1 = signalLevelPicture(f.csq1, f.roaming1());
    v.level2 = signalLevelPicture(f.csq2, f.roaming2());
    v.level1Visible = f.level1Shown();
    v.level2Visible = f.level2Shown();
    v.operator1Visible = f.sim1Present();
    v.operator2Visible = f.sim2Present();
    // Both slots test the same flag, so two cards present get the same number: 2 while SIM2 is
    // active, else 1.
    v.sim1 = !f.sim1Present() ? 0 : (f.sim2Active() ? 2 : 1);
    v.sim2 = !f.sim2Present() ? 0 : (f.sim2Active() ? 2 : 1);
    v.gsmImagesInColour = f.gsmOn();
    v.positionValid = f.positionValid();
    v.map = f.positionValid() ? 1 : 0;
    // A motion sensor that is not OK outranks whatever the other two bits say.
    v.motion = !f.motionOk() ? 3 : (f.motionActive() ? 1 : (f.motionMove() ? 2 : 0));
    v.button = buttonPicture(f);
    v.alarm = f.alarmActive() ? 1 : 0;
    v.motionHint = words::Motion[v.motion].text(language);
    v.buttonHint = words::Button[v.button].text(language);
    v.alarmHint = words::Alarm[v.alarm].text(language);
    return v;
}
