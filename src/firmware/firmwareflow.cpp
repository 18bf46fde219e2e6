#include "firmwareflow.h"

void runFirmwareUpload(QWidget*, DeviceLink&) {}
