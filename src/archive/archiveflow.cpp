#include "archiveflow.h"

void runArchiveDownload(QWidget*, DeviceLink&) {}
