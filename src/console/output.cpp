// Standard output, written in large pieces.
//
// Texts gather in one buffer that goes to the system when it is full or when flushed; input
// flushes it before it waits for the user.
#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

Output output;

namespace {

SmallNumbers makeSmallNumbers() {
    SmallNumbers made{};
    for (int value = -kLargestSmallNumber; value <= kLargestSmallNumber; ++value) {
        Text text;
        appendInteger(text, value);
        SmallNumber& number = made.of[value + kLargestSmallNumber];
        std::memcpy(number.bytes, text.bytes, text.size);
        number.size = static_cast<std::uint8_t>(text.size);
    }
    return made;
}

}  // namespace

const SmallNumbers smallNumbers = makeSmallNumbers();

void openOutput(int fd) {
    flushOutput();
    output.fd = fd;
    // A pipe as large as the buffer takes each flush in one piece, so the reader and the
    // program trade places far less often. Where that is refused, the pipe stays as it is.
    struct stat about;
    if (fstat(fd, &about) == 0 && S_ISFIFO(about.st_mode)) fcntl(fd, F_SETPIPE_SZ, static_cast<int>(sizeof output.bytes));
}

void appendRounded(Text& text, double value) {
    const std::to_chars_result written = std::to_chars(text.bytes + text.size, text.bytes + sizeof text.bytes, value,
                                                       std::chars_format::fixed, 0);
    // A value too long for the text adds nothing rather than overflow it.
    if (written.ec == std::errc{}) text.size = static_cast<std::size_t>(written.ptr - text.bytes);
}

void flushOutput() {
    const char* from = output.bytes;
    std::size_t left = output.size;
    while (left > 0) {
        const ssize_t put = write(output.fd, from, left);
        if (put < 0 && errno == EINTR) continue;
        // A closed output or a reader that has gone: the text is lost and the run goes on.
        if (put <= 0) break;
        from += put;
        left -= static_cast<std::size_t>(put);
    }
    output.size = 0;
}
