// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated tracker's hotplug events: plugging it (or another device) in and out.
#include "device/hotplugwatcher.h"

#include <QObject>

class SimHotplugWatcher : public QObject, public HotplugWatcher {
  public:
    bool works() const override { return works_; }
    // A watcher that does not work stands for a system without udev.
    void setWorks(bool works) { works_ = works; }
    void announce(const HotplugEvent& event) { report(event); }

  private:
    bool works_ = true;
};
