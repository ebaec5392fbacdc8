// The process entry.
#include <csignal>

#include "console.h"

int main() {
    // A reader of the output that has gone away must not end the run: writes then fail quietly.
    std::signal(SIGPIPE, SIG_IGN);
    openInput(0);
    openOutput(1);
    return runProgram();
}
