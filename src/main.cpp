// The process entry.
#include "console.h"

int main() {
    prepareStandardStreams();
    openInput(0);
    openOutput(1);
    return runProgram();
}
