// Standard input and output in memory for the console tests: input comes from a memory file
// with the given bytes (so it ends, as a pipe does), output goes into another.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "input.h"
#include "output.h"

class MemoryConsole {
public:
    explicit MemoryConsole(const std::string& typed) {
        in_ = memfd_create("input", 0);
        out_ = memfd_create("output", 0);
        if (!typed.empty() && write(in_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) in_ = -1;
        lseek(in_, 0, SEEK_SET);
        openInput(in_);
        openOutput(out_);
    }
    ~MemoryConsole() {
        openOutput(1);
        openInput(0);
        close(in_);
        close(out_);
    }
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;

    // Everything written so far, buffered or not.
    std::string written() {
        flushOutput();
        return shown();
    }
    // What has reached the output so far, without flushing.
    std::string shown() const {
        std::string all(static_cast<std::size_t>(lseek(out_, 0, SEEK_END)), '\0');
        if (pread(out_, all.data(), all.size(), 0) != static_cast<ssize_t>(all.size())) all = "<unreadable>";
        return all;
    }

private:
    int in_;   // the memory file input is read from
    int out_;  // the memory file output goes to
};

// What is left to read, character by character, until input ends.
inline std::string rest() {
    std::string left;
    char c;
    while (readCharacter(c)) left += c;
    return left;
}
