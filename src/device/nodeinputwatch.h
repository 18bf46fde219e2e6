// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells when a hidraw node has input. The kernel gives every reader of a node its own copy of
// each input report, so a second reader of the tracker's node becomes readable just when
// hidapi's has a report waiting; its own copies are read and dropped. hidapi does not give
// its descriptor away, hence the second one.
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

class NodeInputWatch {
  public:
    // Null when the node cannot be opened for reading (or the system has no such nodes).
    // `listener` is told `watching` false once the node fails (gone, or an error): it is not watched then.
    static std::unique_ptr<NodeInputWatch> open(const std::string& path,
                                                std::function<void(bool watching)> listener);
    ~NodeInputWatch();
    NodeInputWatch(const NodeInputWatch&) = delete;
    NodeInputWatch& operator=(const NodeInputWatch&) = delete;

  private:
    NodeInputWatch(int fd, std::function<void(bool watching)> listener);
    void readable();

    int fd_;
    std::function<void(bool watching)> listener_;
    QSocketNotifier notifier_;
};
