// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status report (input report 2) and everything the main window shows of it.
#include "language/uilanguage.h"

#include <QString>
#include <cstdint>

struct StatusFields {
    uint8_t fwMajor = 0, fwMinor = 0;
    int8_t temperature = 0;
    uint16_t batteryMv = 0;
    uint8_t flags0 = 0, flags1 = 0, flags2 = 0;
    float latitude = 0, longitude = 0;
    uint8_t satView = 0;
    uint16_t hdop = 0, speed = 0, course = 0;
    int32_t altitude = 0;
    int8_t csq1 = 0, csq2 = 0;
    uint16_t mcc1 = 0, mcc2 = 0;
    uint8_t mnc1 = 0, mnc2 = 0;
    int64_t imei = 0;
    uint32_t deviceTime = 0, sessionTime = 0;
    int32_t serverId = 0;
    uint8_t psmCode = 0, psmPercent = 0;

    uint16_t deviceVersion() const { return uint16_t(fwMajor * 100 + fwMinor); }
    bool buttonPressed() const { return flags0 & 0x01; }
    bool gsmOn() const { return flags0 & 0x02; }
    bool positionValid() const { return flags0 & 0x04; }
    bool level1Shown() const { return flags0 & 0x08; }
    bool level2Shown() const { return flags0 & 0x10; }
    bool roaming1() const { return flags0 & 0x20; }
    bool roaming2() const { return flags0 & 0x40; }
    bool sim1Present() const { return flags0 & 0x80; }
    bool sim2Present() const { return flags1 & 0x01; }
    bool sim2Active() const { return flags1 & 0x02; }
    bool motionActive() const { return flags1 & 0x04; }
    bool motionMove() const { return flags1 & 0x08; }
    bool motionOk() const { return flags1 & 0x10; }
    bool alarmActive() const { return flags1 & 0x20; }
    bool sending() const { return flags1 & 0x40; }
    bool messageSent() const { return flags1 & 0x80; }
    bool sendError() const { return flags2 & 0x01; }
    bool buttonFitted() const { return flags2 & 0x04; }
};

// Reads the fields of a 64-byte report buffer (byte 0 the report ID).
StatusFields parseStatusReport(const uint8_t* report);

// Every text, picture, hint, visibility and colour choice the main window shows.
struct StatusView {
    uint16_t deviceVersion = 0;
    QString firmware, battery, temperature, deviceTime, sessionTime, serverId, imei;
    QString latitude, longitude, altitude, speed, course, satellites;
    QString operator1, operator2, gsmWord, sendingWord, precisionWord;
    QString usbHint, level1Hint, level2Hint, mapHint, motionHint, buttonHint, alarmHint, psmHint;
    // Picture indices: Level1, Level2, SIM1, SIM2, sImage4 (gsm), sImage2 (map), sImage5 (motion),
    // sImage6 (button: 0 released, 1 pressed, 2 none fitted, told from 10.15 on), sImage7 (alarm),
    // sImage10 (sending).
    int level1 = 0, level2 = 0, sim1 = 0, sim2 = 0, gsm = 0, map = 0, motion = 0, button = 0, alarm = 0,
        sending = 0;
    bool level1Visible = false, level2Visible = false, operator1Visible = false, operator2Visible = false;
    bool gsmImagesInColour = false; // SIM1, SIM2 and the modem picture
    bool positionValid = false;     // navigation group lime green, else red
};

StatusView decodeStatus(const StatusFields& f, Language language);

// Picture of a signal level list: 0 to 5 bars, 6 added when roaming. A quality outside
// -9..31 (99 is "not measurable") shows no signal.
int signalLevelPicture(int csq, bool roaming);
