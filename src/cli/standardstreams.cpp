// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standardstreams.h"

#include "cli/terminal.h"
#include "io/filewrite.h"

#include <QLocale>
#include <algorithm>
#include <unistd.h>

namespace {

// Starts in the system locale's language, so a write that fails before main() has settled --lang
// can still give its reason; writeData uses whatever is set at the moment of the write.
Language outputLanguage = localeLanguage(QLocale::system());
// Set by writeData on the first write to a closed pipe and not cleared again.
bool readerGone = false;

class StandardOutput : public QIODevice {
  public:
    // Unbuffered, because the text stream of out() already buffers: flushing that stream is enough
    // to bring the bytes to the descriptor.
    StandardOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (readerGone) return size; // nobody reads it any more: dropped
        const Result<void, StreamFailure> written =
            writeToDescriptor(STDOUT_FILENO, QByteArray::fromRawData(data, qsizetype(size)), outputLanguage);
        if (written) return size;
        if (written.kind() == StreamFailure::ReaderGone) {
            readerGone = true;
            // Claiming the full size keeps the stream's status Ok, so outputError() stays empty
            // and the command's exit code stands.
            return size;
        }
        setErrorString(written.reason());
        return -1;
    }
};

bool drivesATerminal(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        // Unsigned, since where char is signed a UTF-8 byte such as 0xD0 would be -48, pass for
        // less than 0x20, and get Cyrillic text refused.
        const auto b = uint8_t(c);
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7f;
    });
}

} // namespace

bool namesStandardOutput(const QString& path) {
    return path == QLatin1String("-") || path == QLatin1String("/dev/stdout");
}

bool namesStandardInput(const QString& path) {
    return path == QLatin1String("-");
}

void setStandardOutputLanguage(Language language) {
    outputLanguage = language;
}

QIODevice& standardOutput() {
    // Built while out() constructs its stream, so it is destroyed after that stream, whose
    // destructor may still flush into it.
    static StandardOutput device;
    return device;
}

bool outputReaderGone() {
    return readerGone;
}

Result<> writeStandardOutput(const QByteArray& bytes, Language language) {
    // The write below bypasses the buffer of out(); without this flush the bytes would overtake
    // text printed earlier.
    out().flush();
    if (isatty(STDOUT_FILENO) == 1 && drivesATerminal(bytes))
        return fail(BiText{"это терминал, а в данных есть управляющие символы; направьте вывод в файл или "
                           "программу (> FILE, | ...)",
                           "it is a terminal, and the data holds control characters; send it to a file or a "
                           "program (> FILE, | ...)"}
                        .text(language));
    setStandardOutputLanguage(language);
    QIODevice& device = standardOutput();
    // A reader that has gone counts as a full write, so this fails only on real errors.
    if (device.write(bytes) != bytes.size()) return fail(device.errorString());
    return {};
}

FileReadResult readStandardInput(qint64 limit, Language language) {
    static bool read = false;
    if (read)
        return fail(BiText{"стандартный ввод уже прочитан: \"-\" можно указать один раз",
                           "standard input was read already: \"-\" can be given once"}
                        .text(language));
    // Set before the read, so a failed attempt uses up the one "-" too.
    read = true;
    return readStream(STDIN_FILENO, limit, language);
}
