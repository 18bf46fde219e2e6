// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs trovik-cli as a person or a script runs it, and reads back the files it wrote.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct CliOutput {
    int code = -1;
    QByteArray out, err;
};

// Where the tool keeps its workshop history unless a test names its own: a folder of this test
// program, never the home of whoever runs the tests.
inline QString testDataHome() {
    static QTemporaryDir home;
    return home.path();
}

// Without --lang the tool speaks the locale's language; these tests read its Russian unless
// they ask for English.
inline CliOutput cli(const QStringList& args,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    QProcessEnvironment used = env;
    if (!used.contains(QStringLiteral("XDG_DATA_HOME")))
        used.insert(QStringLiteral("XDG_DATA_HOME"), testDataHome());
    p.setProcessEnvironment(used);
    p.start(QStringLiteral(TROVIK_CLI),
            args.contains(QStringLiteral("--lang")) ? args : QStringList{"--lang", "ru"} + args);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The same with `input` on the tool's standard input.
inline CliOutput cliFed(const QStringList& args, const QByteArray& input) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("XDG_DATA_HOME")))
        env.insert(QStringLiteral("XDG_DATA_HOME"), testDataHome());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TROVIK_CLI),
            args.contains(QStringLiteral("--lang")) ? args : QStringList{"--lang", "ru"} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
