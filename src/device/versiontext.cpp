// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/versiontext.h"

#include <QRegularExpression>

std::optional<VersionText> parseVersionText(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const VersionText v{m.captured(1).toInt(), m.captured(2).toInt()};
    if (v.major > 255 || v.minor > 255) return std::nullopt;
    return v;
}
