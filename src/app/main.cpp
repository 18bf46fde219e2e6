// SPDX-License-Identifier: GPL-3.0-or-later
// Trovik: the configurator for the Norvel GSM/GNSS tracker.
#include "app/mainunit.h"
#include "app/trovikapp.h"
#include "device/hidapitransport.h"
#include "sim/simoptions.h"
#include "sim/simtracker.h"
#include "ui/language.h"

#include <QCommandLineParser>
#include <QMessageBox>
#include <memory>

int main(int argc, char* argv[]) {
    TrovikApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TROVIK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configurator for the Norvel GSM/GNSS tracker."));
    parser.addHelpOption();
    parser.addVersionOption();
    addSimulatorOptions(parser);
    parser.process(app);

    std::unique_ptr<HidTransport> transport;
    if (parser.isSet(QStringLiteral("simulate"))) {
        QString error;
        auto sim = makeSimulatorFromOptions(parser, &error);
        if (!sim) {
            QMessageBox::critical(nullptr, QStringLiteral("Trovik"), error);
            return 2;
        }
        transport = std::move(sim);
    } else {
        transport = std::make_unique<HidapiTransport>();
    }

    installLanguageSupport();
    TMainForm window(*transport);
    window.setLanguageLoader(&loadLanguage);
    window.show();
    return app.exec();
}
