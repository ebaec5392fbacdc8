// Standard output, written in large pieces.
//
// Texts gather in one buffer that goes to the system when it is full or when flushed; input
// flushes it before it waits for the user.
#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

struct Output {
    int fd = 1;                // where output goes
    char bytes[1 << 17];       // texts not yet handed to the system
    std::size_t size = 0;      // how many bytes are waiting
};

Output output;

}  // namespace

void openOutput(int fd) {
    flushOutput();
    output.fd = fd;
}

void append(Text& text, std::string_view piece) {
    std::memcpy(text.bytes + text.size, piece.data(), piece.size());
    text.size += piece.size();
}

namespace {

// Moves the end of `text` past what to_chars wrote; a number that did not fit adds nothing.
void advance(Text& text, std::to_chars_result written) {
    if (written.ec == std::errc{}) text.size = static_cast<std::size_t>(written.ptr - text.bytes);
}

}  // namespace

void appendInteger(Text& text, std::int64_t value) {
    advance(text, std::to_chars(text.bytes + text.size, text.bytes + sizeof text.bytes, value));
}

void appendWhole(Text& text, double value) {
    // Whole values within 2^53 are written as the integers they are; anything else (-0 among
    // them, which prints its sign) goes the general way.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0 && !(value == 0 && std::signbit(value))) {
        appendInteger(text, static_cast<std::int64_t>(value));
        return;
    }
    advance(text, std::to_chars(text.bytes + text.size, text.bytes + sizeof text.bytes, value, std::chars_format::fixed, 0));
}

void writeText(std::string_view text) {
    if (output.size + text.size() > sizeof output.bytes) flushOutput();
    std::memcpy(output.bytes + output.size, text.data(), text.size());
    output.size += text.size();
}

void writeText(const Text& text) { writeText(std::string_view(text.bytes, text.size)); }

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
