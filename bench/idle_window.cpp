// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of bench/idle_cpu.sh: a Qt window of the configurator's size that does nothing,
// so that what the configurator costs idle can be told from what any shown Qt window costs.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("idle"));
    window.resize(940, 730);
    window.show();
    return app.exec();
}
