// Greatest common divisors, inverses modulo m and the test for sums of two squares; the
// perfect-square test is inline in number_theory.h.
#include "number_theory.h"

#include <bit>
#include <utility>

using std::int64_t;
using std::uint32_t;
using std::uint64_t;

int64_t greatestCommonDivisor(int64_t a, int64_t b) {
    while (b != 0) {
        const int64_t r = a % b;
        a = b;
        b = r;
    }
    return a < 0 ? -a : a;
}

int64_t extendedGcd(int64_t a, int64_t b, int64_t& x, int64_t& y) {
    int64_t r0 = a, r1 = b, x0 = 1, x1 = 0, y0 = 0, y1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        r0 -= q * r1;
        std::swap(r0, r1);
        x0 -= q * x1;
        std::swap(x0, x1);
        y0 -= q * y1;
        std::swap(y0, y1);
    }
    if (r0 < 0) {
        r0 = -r0;
        x0 = -x0;
        y0 = -y0;
    }
    x = x0;
    y = y0;
    return r0;
}

// By the extended Euclidean algorithm, keeping only the coefficient of a.
int64_t inverseModulo(int64_t a, int64_t m) {
    int64_t r0 = m, r1 = ((a % m) + m) % m, x0 = 0, x1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        std::swap(r0, r1);
        r1 -= q * r0;
        std::swap(x0, x1);
        x1 -= q * x0;
    }
    return ((x0 % m) + m) % m;
}


namespace {

// False when no direction n perpendicular to w has a whole length: exactly when |w|^2 is no sum
// of two squares, that is, when a prime 3 (mod 4) divides it an odd number of times. (If n is
// perpendicular to w with |n| = r, then over the rationals x^2 + y^2 + z^2 splits into the form
// on the plane of n, which represents r^2 and so is <1, s>, and the form <s> along w, with
// s = |w|^2; cancelling <1> leaves <1, 1> equivalent to <s, s>, so s is a sum of two rational
// squares, and then of two whole ones.) Only small primes are tried, so true means "maybe".
template <typename Whole>
bool maybeSumOfTwoSquaresOdd(Whole s) {
    // An odd number that is 3 (mod 4) has a prime 3 (mod 4) that divides it an odd number of
    // times: a product of primes 1 (mod 4) and of squares is 1 (mod 4). This decides half the
    // numbers at once.
    if (s % 4 == 3) return false;
    static constexpr Whole primes3Mod4[] = {3, 7, 11, 19, 23, 31, 43, 47, 59, 67, 71, 79, 83, 103, 107, 127, 131};
    for (Whole p : primes3Mod4) {
        if (s % p != 0) continue;
        bool odd = false;
        do {
            s /= p;
            odd = !odd;
        } while (s % p == 0);
        if (odd) return false;
    }
    // What is left is a product of odd primes, as above.
    return s % 4 != 3;
}

}  // namespace

bool maybeSumOfTwoSquares(uint64_t s) {
    if (s == 0) return true;
    s >>= std::countr_zero(s);
    // Most directions have a squared length below 2^32, where divisions are quicker.
    if (s <= 0xFFFFFFFFu) return maybeSumOfTwoSquaresOdd(static_cast<uint32_t>(s));
    return maybeSumOfTwoSquaresOdd(s);
}

