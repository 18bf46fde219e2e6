// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs trovik-cli as a person or a script runs it, and reads back the files it wrote.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

struct CliOutput {
    int code = -1;
    QByteArray out, err;
};

// Without --lang the tool speaks the locale's language; these tests read its Russian unless
// they ask for English.
inline CliOutput cli(const QStringList& args,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TROVIK_CLI),
            args.contains(QStringLiteral("--lang")) ? args : QStringList{"--lang", "ru"} + args);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
