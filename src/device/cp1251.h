// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1251, the 8-bit code page of the tracker's text fields, its event stream and the
// files the configurator writes. A fixed table keeps it independent of the platform's codecs.
#include <QByteArray>
#include <QString>

QChar cp1251ToChar(uint8_t byte);
QString fromCp1251(const char* data, qsizetype size);
inline QString fromCp1251(const QByteArray& bytes) {
    return fromCp1251(bytes.constData(), bytes.size());
}
// Characters the code page cannot hold become '?', the code page's default character.
QByteArray toCp1251(const QString& text);
// Appends the encoded text to `out` (the same rules as toCp1251).
void appendCp1251(QByteArray& out, QStringView text);
