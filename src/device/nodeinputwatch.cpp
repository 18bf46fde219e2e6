// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/nodeinputwatch.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

std::unique_ptr<NodeInputWatch> NodeInputWatch::open(const std::string& path,
                                                     std::function<void(bool watching)> listener) {
#ifdef Q_OS_LINUX
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<NodeInputWatch>(new NodeInputWatch(fd, std::move(listener)));
#else
    (void)path;
    (void)listener;
    return nullptr;
#endif
}

NodeInputWatch::NodeInputWatch(int fd, std::function<void(bool watching)> listener)
    : fd_(fd), listener_(std::move(listener)), notifier_(fd, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { readable(); });
}

NodeInputWatch::~NodeInputWatch() {
    notifier_.setEnabled(false);
#ifdef Q_OS_LINUX
    ::close(fd_);
#endif
}

// The copies are dropped before the listener hears of them, so a report that comes after this
// makes the node readable again: none can slip between the cycle's last read and its sleep.
void NodeInputWatch::readable() {
#ifdef Q_OS_LINUX
    char report[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, report, sizeof report);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The node is gone (or at its end): the cycle's next read finds out, and says so; until
        // then it reads on every tick, as it would without a watch.
        notifier_.setEnabled(false);
        break;
    }
#endif
    listener_(notifier_.isEnabled());
}
