// Standard input, one line at a time.
//
// A terminal in its usual line mode hands over one line per read; a pipe or file may hand over
// many lines at once, or part of one. To behave the same either way, the reader makes one line
// at a time current and serves reads from it; only when it is used up does the next line become
// current, taken from what was fetched already or, failing that, fetched from the system.
// Discarding drops what is left of the current line and never makes another one current.
#include "input.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "output.h"

namespace {

struct Input {
    int fd = 0;               // where input comes from
    bool terminal = false;    // fd is a terminal: an end of input fails only the read meeting it
    bool ended = false;       // input has ended for good: every read fails at once
    char bytes[4096];         // characters fetched from the system and not yet used up
    std::size_t next = 0;     // the first character no read has taken
    std::size_t lineEnd = 0;  // one past the current line's last character in `bytes`
    std::size_t size = 0;     // one past the last character fetched
};

Input input;

// Fetches more characters once all fetched ones are used up. Output is flushed first, since the
// read may wait for the user, who must see the question. False at the end of input.
bool fetch() {
    if (input.ended) return false;
    flushOutput();
    ssize_t got;
    do got = read(input.fd, input.bytes, sizeof input.bytes);
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // Ctrl+D on a terminal ends only this read; anything else that ended stays ended, so
        // the rest of the run neither waits nor asks the system again.
        if (!input.terminal) input.ended = true;
        return false;
    }
    input.next = input.lineEnd = 0;
    input.size = static_cast<std::size_t>(got);
    return true;
}

// Moves the end of the current line to the next line end in what was fetched, or to the end of
// what was fetched if the line goes on beyond it.
void extendLine() {
    const void* end = std::memchr(input.bytes + input.lineEnd, '\n', input.size - input.lineEnd);
    input.lineEnd = end ? static_cast<std::size_t>(static_cast<const char*>(end) - input.bytes) + 1 : input.size;
}

// The current line was fetched only in part: its rest is still to come from a pipe or file. A
// terminal hands over whole lines, so a line without its end there was cut short by Ctrl+D.
bool lineGoesOn() {
    return !input.terminal && input.lineEnd == input.size && input.size > 0 &&
           input.bytes[input.size - 1] != '\n';
}

// The next character without taking it; makes the next line current if need be.
bool peek(char& c) {
    if (input.next == input.lineEnd) {
        if (input.lineEnd == input.size && !fetch()) return false;
        extendLine();
    }
    c = input.bytes[input.next];
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void openInput(int fd) {
    input.fd = fd;
    input.terminal = isatty(fd) == 1;
    input.ended = false;
    input.next = input.lineEnd = input.size = 0;
}

bool readCharacter(char& c) {
    if (!peek(c)) return false;
    ++input.next;
    return true;
}

bool readWholeNumber(int& n) {
    char c;
    for (;;) {
        if (!peek(c)) return false;
        if (!isBlank(c)) break;
        ++input.next;
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        ++input.next;
        if (!peek(c)) return false;
    }
    if (!isDigit(c)) return false;
    // The size of the number, held at 2^31 once it gets there: enough for either limit.
    constexpr std::int64_t most = std::int64_t{INT_MAX} + 1;
    std::int64_t size = 0;
    while (peek(c) && isDigit(c)) {
        size = size * 10 + (c - '0');
        if (size > most) size = most;
        ++input.next;
    }
    if (negative) n = static_cast<int>(-size);
    else n = static_cast<int>(size > INT_MAX ? INT_MAX : size);
    return true;
}

void discardPendingInput() {
    // With nothing left of the current line this drops nothing and fetches nothing.
    for (;;) {
        input.next = input.lineEnd;
        // The rest of a line from a pipe or file is dropped in pieces as it comes.
        if (!lineGoesOn() || !fetch()) return;
        extendLine();
    }
}
