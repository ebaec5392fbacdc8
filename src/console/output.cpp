// Standard output, written in large pieces.
//
// Texts gather in one buffer that goes to the system when it is full or when flushed; input
// flushes it before it waits for the user.
#include "output.h"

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
    openOutput(fd, kCrLfLines, writeBytes);
    // A pipe as large as the buffer takes each flush in one piece, so the reader and the
    // program trade places far less often.
    enlargePipe(fd, sizeof output.bytes);
}

void openOutput(int fd, bool crLf, WriteBytes write) {
    flushOutput();
    output.fd = fd;
    output.crLf = crLf;
    output.write = write;
}

void writeTextWithCrLf(std::string_view text) {
    // Each piece up to and including an LF goes in with a CR before its LF; a text with more
    // LFs than the buffer has room for still fits, piece by piece.
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t piece = lf == std::string_view::npos ? text.size() : lf;
        const std::size_t needed = piece + (lf == std::string_view::npos ? 0 : 2);
        if (output.size + needed > sizeof output.bytes) flushOutput();
        std::memcpy(output.bytes + output.size, text.data(), piece);
        output.size += piece;
        if (lf == std::string_view::npos) return;
        output.bytes[output.size++] = '\r';
        output.bytes[output.size++] = '\n';
        text.remove_prefix(lf + 1);
    }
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
        const long put = output.write(output.fd, from, left);
        // A closed output or a reader that has gone: the text is lost and the run goes on.
        if (put <= 0) break;
        from += put;
        left -= static_cast<std::size_t>(put);
    }
    output.size = 0;
}
