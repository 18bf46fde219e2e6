#pragma once
class DeviceLink;
class QWidget;

void runArchiveDownload(QWidget* owner, DeviceLink& link);
