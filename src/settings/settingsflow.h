#pragma once
class DeviceLink;
class QWidget;

void runSettingsCommand(QWidget* owner, DeviceLink& link);
