// A reduced basis of the whole vectors perpendicular to w.
#include "lattice.h"

#include <utility>

using std::int64_t;

namespace {

struct Vector {
    Wide x, y, z;
};

Wide dot(const Vector& u, const Vector& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// The nearest whole number to p / q, q > 0, halves rounded down.
Wide nearestQuotient(Wide p, Wide q) {
    const Wide twice = 2 * p + q, below = twice / (2 * q);
    return (twice % (2 * q) != 0 && twice < 0) ? below - 1 : below;
}

}  // namespace

LatticeBasis perpendicularBasis(int64_t w1, int64_t w2, int64_t w3) {
    Vector u, v;
    const int64_t d = greatestCommonDivisor(w2, w3);
    if (d == 0) {
        // w = (w1, 0, 0): n1 = 0 and n2, n3 free.
        u = {0, 1, 0};
        v = {0, 0, 1};
    } else {
        // With n1 = 0 the perpendiculars are the multiples of (0, w3, -w2) / d. Otherwise w1*n1
        // must be a multiple of d, so n1 a multiple of d / e with e = gcd(w1, d), and
        // (d/e, -(w1/e)*x, -(w1/e)*y) with (w2/d)*x + (w3/d)*y = 1 is such a perpendicular:
        // the two span them all. The second has components up to 2^62, and the reduction
        // below works with 128-bit sums.
        const int64_t e = greatestCommonDivisor(w1, d);
        int64_t x, y;
        extendedGcd(w2 / d, w3 / d, x, y);
        u = {0, w3 / d, -(w2 / d)};
        v = {d / e, Wide{-(w1 / e)} * x, Wide{-(w1 / e)} * y};
    }
    // Lagrange's reduction: take from the longer vector the nearest whole multiple of the shorter
    // until that multiple is 0. Each pass shortens the pair, so it ends, and then |u| <= |v| and
    // |u . v| <= |u|^2 / 2.
    for (;;) {
        if (dot(u, u) > dot(v, v)) std::swap(u, v);
        const Wide m = nearestQuotient(dot(u, v), dot(u, u));
        if (m == 0) break;
        v = {v.x - m * u.x, v.y - m * u.y, v.z - m * u.z};
    }
    // |u| |v| is at most 2/sqrt(3) times |w|, so both now fit 64 bits with room to spare.
    return {{static_cast<int64_t>(u.x), static_cast<int64_t>(u.y), static_cast<int64_t>(u.z)},
            {static_cast<int64_t>(v.x), static_cast<int64_t>(v.y), static_cast<int64_t>(v.z)}};
}
