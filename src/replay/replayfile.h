// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a recording or a support bundle as a tracker to replay.
#include "io/result.h"
#include "language/uilanguage.h"
#include "replay/exchange.h"
#include "replay/replaytransport.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// No file made by the program comes near this: a bundle holds the whole archive (about 4 MB),
// a recording about 9 MB for each archive download it saw.
constexpr qint64 MaxReplayFileBytes = 64LL * 1024 * 1024;

// What a replayed tracker answers after these exchanges: the input reports and every reply.
ReplayScript recordingScript(const std::vector<Exchange>& exchanges);
// The script of a file's bytes, recording or bundle, told apart by how they begin.
Result<ReplayScript> replayScriptOf(const QByteArray& bytes, Language language);
// The tracker of a file, read through the program's one reader; the reason names the file.
Result<std::unique_ptr<ReplayTransport>> openReplay(const QString& path, Language language);
