// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hotplug events of hidraw nodes from udev's monitor, read when its socket has data.
#include "device/hotplugwatcher.h"

#include <QObject>
#include <QString>

struct udev;
struct udev_monitor;
class QSocketNotifier;

class UdevHotplugWatcher : public QObject, public HotplugWatcher {
  public:
    // `udevRunFolder` is where a running udev daemon keeps its control socket.
    explicit UdevHotplugWatcher(const QString& udevRunFolder = QStringLiteral("/run/udev"));
    ~UdevHotplugWatcher() override;
    bool works() const override { return notifier_ != nullptr; }

  private:
    void receive();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};
