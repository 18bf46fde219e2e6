#include "settingsflow.h"

void runSettingsCommand(QWidget*, DeviceLink&) {}
