// A stand-in for the search when the dialogue is fuzzed: it reports a few fixed exercises, one
// made of the bounds themselves, and values the report must write as printf would (negative
// zero, beyond 2^53, too long for a text), whatever bounds the fuzzed input sets.
#include <cmath>
#include <limits>

#include "search.h"

std::int64_t searchExercises(Bounds bounds, ExerciseSink sink, SearchPulse) {
    const double lower = bounds.lower, upper = bounds.upper;
    const double huge = 1e300, wide = 9007199254740993.0, nan = std::numeric_limits<double>::quiet_NaN();
    const Candidate reported[] = {
        {-5, -4, -3, 3, 4, 5, 1, -2, -1, 2, -2, 0, 2, -2, 2, 2, -2, 6},
        {lower, upper, lower, upper, lower, upper, lower, upper, lower, upper, lower, upper, lower, upper, lower,
         upper, lower, upper},
        {-0.0, 0.5, -1.5, 2.5, wide, -wide, huge, -huge, nan, 1e18, -0.0, 0.49, -999, 999, 1000, -1000, 1e15, -1e15},
    };
    std::int64_t count = 0;
    for (const Candidate& c : reported) {
        ++count;
        sink(c);
    }
    return count;
}
