// SPDX-License-Identifier: GPL-3.0-or-later
// The appending writers on Windows: CreateFile, the type of the open file (GetFileType: a pipe,
// a console or a device such as NUL is refused), WriteFile, FlushFileBuffers for a report line,
// and SetEndOfFile to cut a piece written in part back off.
#include "io/filewrite.h"

#include "io/fileread.h"
#include "io/nativefile_win.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <utility>
#include <windows.h>

namespace {

constexpr DWORD WritePiece = DWORD(1) << 20;

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    HANDLE release() { return std::exchange(h, INVALID_HANDLE_VALUE); }
};

// 0, or the error of the write that failed (a write that takes nothing counts as a full disk).
DWORD writeAll(HANDLE file, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, DWORD(std::min<qsizetype>(left, WritePiece)), &written, nullptr))
            return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        data += written;
        left -= written;
    }
    return 0;
}

bool seek(HANDLE file, qint64 at) {
    LARGE_INTEGER to;
    to.QuadPart = at;
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN);
}

bool cutTo(HANDLE file, qint64 size) {
    return seek(file, size) && SetEndOfFile(file);
}

// Opened for appending (created when missing) and refused unless it is a file on a disk.
Result<HANDLE> openRegular(const QString& path, Language language) {
    Handle file;
    file.h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file.
        if (error == ERROR_ACCESS_DENIED &&
            (GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.utf16())) & FILE_ATTRIBUTE_DIRECTORY) &&
            GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.utf16())) != INVALID_FILE_ATTRIBUTES)
            return fail(notRegularReason(language));
        return fail(windowsErrorText(error));
    }
    if (!isDiskFile(file.h)) return fail(notRegularReason(language));
    return file.release();
}

} // namespace

Result<> appendLine(const QString& path, const QByteArray& header, const QByteArray& line,
                    Language language) {
    Result<HANDLE> opened = openRegular(path, language);
    if (!opened) return fail(opened.reason());
    Handle file;
    file.h = *opened;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.h, &size)) return fail(windowsErrorText(GetLastError()));
    const qint64 oldSize = size.QuadPart;
    QByteArray bytes;
    if (!line.isEmpty()) {
        char last = '\n';
        DWORD read = 0;
        if (oldSize > 0 &&
            (!seek(file.h, oldSize - 1) || !ReadFile(file.h, &last, 1, &read, nullptr) || read != 1))
            return fail(windowsErrorText(GetLastError()));
        if (oldSize == 0) bytes = header;
        // A last line left without its end (by hand, or by another program) keeps it to itself.
        else if (last != '\n')
            bytes = line.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
        bytes += line;
    }
    DWORD error = seek(file.h, oldSize) ? writeAll(file.h, bytes) : GetLastError();
    if (!error && !FlushFileBuffers(file.h)) error = GetLastError();
    // A line cut short (a full disk): the file is cut back to where it ended.
    if (error && cutTo(file.h, oldSize)) FlushFileBuffers(file.h);
    if (error) return fail(windowsErrorText(error));
    return {};
}

// The open file is kept as a C runtime descriptor (fd_), which owns its handle. A new file takes
// the ACL of its folder: under the user's profile (where the program keeps its files) that is
// the user's own, so OwnerOnly asks for nothing more here.
Result<> AppendingFile::open(const QString& path, const QByteArray& start, Language language, FileAccess) {
    close();
    Result<HANDLE> opened = openRegular(path, language);
    if (!opened) return fail(opened.reason());
    Handle file;
    file.h = *opened;
    if (!cutTo(file.h, 0)) return fail(windowsErrorText(GetLastError()));
    const int fd = _open_osfhandle(intptr_t(file.h), _O_BINARY);
    if (fd < 0) return fail(windowsErrorText(ERROR_TOO_MANY_OPEN_FILES));
    file.release();
    fd_ = fd;
    size_ = 0;
    language_ = language;
    return append(start);
}

Result<> AppendingFile::append(const QByteArray& piece) {
    if (fd_ < 0) return fail(windowsErrorText(ERROR_INVALID_HANDLE));
    const auto file = HANDLE(_get_osfhandle(fd_));
    DWORD error = seek(file, size_) ? writeAll(file, piece) : GetLastError();
    if (error) {
        // Cut back to the last whole piece, so that what follows starts on a clean line.
        cutTo(file, size_);
        return fail(windowsErrorText(error));
    }
    size_ += piece.size();
    return {};
}

void AppendingFile::close() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

Result<void, StreamFailure> writeToDescriptor(int fd, const QByteArray& bytes, Language) {
    const auto file = HANDLE(_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE)
        return fail(StreamFailure::Failed, windowsErrorText(ERROR_INVALID_HANDLE));
    const DWORD error = writeAll(file, bytes);
    if (!error) return {};
    // The reader of a pipe has closed its end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA)
        return fail(StreamFailure::ReaderGone, windowsErrorText(error));
    return fail(StreamFailure::Failed, windowsErrorText(error));
}
