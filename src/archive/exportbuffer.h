// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of an export, made a piece at a time in a small text that stays in the cache and
// moved into the file's bytes as it fills. The file's bytes are written once, into memory
// reserved for them (a larger file grows them in place), and handed over without a copy: a
// full archive's export is some 10 to 30 MB, and copying or growing a text of that size cost
// more than making it.
#include <QByteArray>
#include <string>

class ExportBuffer {
  public:
    explicit ExportBuffer(size_t expectedSize) {
        bytes_.reserve(qsizetype(expectedSize));
        text_.reserve(PieceSize + PieceSize / 2);
    }
    // Where the next bytes are written.
    std::string& text() { return text_; }
    // Called between records: moves a full piece into the file's bytes.
    void piece() {
        if (text_.size() >= PieceSize) move();
    }
    QByteArray take() {
        move();
        return std::move(bytes_);
    }

  private:
    static constexpr size_t PieceSize = 64 * 1024;
    void move() {
        bytes_.append(text_.data(), qsizetype(text_.size()));
        text_.clear();
    }
    QByteArray bytes_;
    std::string text_;
};
