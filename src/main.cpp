// The process entry: for now it runs the search with the default bounds and prints the count.
#include <cstdio>

#include "search.h"

int main() {
    const long long count = searchExercises(Bounds{}, nullptr);
    std::printf("Es gibt %lld Aufgaben zum Ueben\n", count);
    return 0;
}
