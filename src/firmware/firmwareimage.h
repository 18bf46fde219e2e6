// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a firmware image (.rom) before it is sent: a regular, non-empty file of at most
// MaxFirmwareImageBytes, read whole.
#include "io/fileread.h"

// Far beyond any tracker's flash (16384 blocks); only there so that a huge file is refused
// instead of being held in memory.
constexpr qint64 MaxFirmwareImageBytes = 16 * 1024 * 1024;

// The image's bytes, or the reason it cannot be sent.
FileReadResult readFirmwareImage(const QString& path, Language language);
