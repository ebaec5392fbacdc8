// Arbitrary bytes as standard input to the whole dialogue: no crash, no hang, no sanitizer
// report. The search is the short fixed one of fixed_search.cpp, so any bounds are answered at
// once.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int nowhere = open("/dev/null", O_WRONLY);
    const int typed = memfd_create("typed", 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = write(typed, data + written, size - written);
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
    }
    lseek(typed, 0, SEEK_SET);
    openInput(typed);
    openOutput(nowhere);
    runProgram();
    flushOutput();
    close(typed);
    return 0;
}
