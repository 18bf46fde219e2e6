#pragma once
class DeviceLink;
class QWidget;

void runFirmwareUpload(QWidget* owner, DeviceLink& link);
