// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tracker that answers from a recording or a support bundle: the input reports at the pace
// they came, each feature report with the replies the file holds for it, in order. Writes are
// taken and kept here, never applied; a request the file cannot answer fails as a tracker that
// does not answer does (-1).
#include "device/hidtransport.h"
#include "language/uilanguage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <map>
#include <vector>

struct ReplayScript {
    struct Input {
        qint64 ms = 0;  // when it came, from the first one
        int result = 0; // its length, or -1: the tracker was gone at that point
        QByteArray bytes;
    };
    struct Reply {
        int result = 0; // as the tracker answered: a byte count, or -1
        QByteArray bytes;
    };
    std::vector<Input> inputs;
    std::map<uint8_t, std::vector<Reply>> replies; // by report ID, in the order asked
};

class ReplayTransport : public HidTransport {
  public:
    // The one device it shows, named as the file.
    ReplayTransport(ReplayScript script, QString sourceName);

    int init() override { return 0; }
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    bool open(const std::string& path) override;
    LinkProblem openProblem() const override { return problem_; }
    HidrawNodeAccess inspectNode(const std::string& path) override;
    std::string backendName() const override;
    bool isOpen() const override { return open_; }
    int setNonblocking(bool) override { return open_ ? 0 : -1; }
    int read(uint8_t* buffer, size_t length) override;
    int sendFeatureReport(const uint8_t* buffer, size_t length) override;
    int getFeatureReport(uint8_t* buffer, size_t length) override;
    void close() override { open_ = false; }

    // Every feature report the configurator sent, in order (none reaches a tracker).
    const std::vector<QByteArray>& sent() const { return sent_; }
    // The input reports not yet played.
    size_t inputsLeft() const { return script_.inputs.size() - nextInput_; }
    // Opened, and every input report played: nothing more will come.
    bool ended() const { return clock_.isValid() && inputsLeft() == 0; }
    // The file it plays, as the person named it (its file name).
    const QString& source() const { return source_; }

  private:
    const ReplayScript::Reply* replyFor(uint8_t id);

    ReplayScript script_;
    std::string path_;
    QString source_;
    bool open_ = false;
    LinkProblem problem_;
    QElapsedTimer clock_; // from the first open: the inputs' time
    size_t nextInput_ = 0;
    std::map<uint8_t, size_t> cursor_;
    std::vector<QByteArray> sent_;
};

// The replayed tracker behind a door, through a tap that records it; null for a tracker.
const ReplayTransport* replayBehind(const HidTransport& door);

// What the program says of a replayed tracker, wherever it shows the connection: the connection
// caption ("Replay: unit.trovik-bundle", or that the recording has ended) and the lines of the
// window's log and the command-line tool.
QString replayCaption(const ReplayTransport& replay, Language language);
QString replayEndedLine(Language language);
// A write taken by the replay, which applies nothing and reaches no tracker.
QString replaySettingsWriteLine(const ReplayTransport& replay, Language language);
QString replayFirmwareLine(const ReplayTransport& replay, int blocks, Language language);
