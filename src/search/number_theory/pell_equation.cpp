// The equation x^2 - D*y^2 = -N (D not a square), for the rows of a lattice whose shortest
// vector has no whole length (pell_rows.h): a few solutions, however long the row.
//
// Each solution is f times one whose x and y have no common divisor, for some f with f^2 | N;
// so let m = N / f^2 and look for those. Such an (x, y) has y prime to m (a prime of both
// would divide x^2 = D*y^2 - m too), and z = x / y modulo m is a square root of D modulo m. Writing x = m*X - P*Y, y = Y (P = -z) turns the equation
// into m*X^2 - 2P*X*Y + ((P^2 - D)/m)*Y^2 = -1: a form whose roots X/Y are (P +- sqrt D) / m.
// The roots lie 2 sqrt(D) / m apart, so the farther one at least sqrt(D) / m from X/Y, and a
// value as small as 1 keeps X/Y within 1/(sqrt(D) Y^2) of the nearer one: for D >= 5 less
// than 1/(2 Y^2), so that X/Y is a convergent of that root's continued fraction (Legendre's
// theorem); for D = 2 and 3 less than 1/Y^2, so that it is a convergent or one of the two
// fractions beside one (Fatou's theorem; both in docs/number_theory.md). The root (P + sqrt D) / m is the one with x/y near
// +sqrt D; the solutions near -sqrt D are the mirror images (-x, y) of those near +sqrt D of
// the root -z. So: for every f and every square root z, follow the continued fraction of
// (P + sqrt D) / m until its denominators pass the largest y, test the convergents (and for
// D < 5 the fractions beside them), and take each solution with its mirror image.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "number_theory/pell_equation.h"
#include "ranges.h"
#include "tuning.h"

namespace lotfuss {

using std::int64_t;
using std::uint64_t;

namespace {

// The inverse of an odd a modulo 2^128: a is its own inverse modulo 8, and each of Newton's
// steps x -> x (2 - a x) doubles the bits that are right (3, 6, 12, ..., 192).
Uint128 inverseModuloTwoTo128(Uint128 a) {
    Uint128 x = a;
    for (int i = 0; i < 6; ++i) x *= 2 - a * x;
    return x;
}

// The inverse of a modulo m, for a prime to m.
Uint128 inverseModulo128(Uint128 a, Uint128 m) {
    Int128 r0 = static_cast<Int128>(m), r1 = static_cast<Int128>(a % m), s0 = 0, s1 = 1;
    while (r1 != 0) {
        const Int128 q = r0 / r1, r2 = r0 - q * r1, s2 = s0 - q * s1;
        r0 = r1, r1 = r2, s0 = s1, s1 = s2;
    }
    return static_cast<Uint128>(s0 < 0 ? s0 + static_cast<Int128>(m) : s0);
}

// A square root of n modulo an odd prime p, for n a square modulo p other than 0
// (Tonelli and Shanks).
Uint128 rootModuloPrime(Uint128 n, Uint128 p) {
    if (p % 4 == 3) return powerModulo(n, (p + 1) / 4, p);
    Uint128 q = p - 1;
    int s = 0;
    for (; q % 2 == 0; q /= 2) ++s;
    Uint128 z = 2;
    while (powerModulo(z, (p - 1) / 2, p) != p - 1) ++z;
    Uint128 c = powerModulo(z, q, p), r = powerModulo(n, (q + 1) / 2, p), t = powerModulo(n, q, p);
    while (t != 1) {
        int i = 0;
        for (Uint128 u = t; u != 1; u = productModulo(u, u, p)) ++i;
        Uint128 b = c;
        for (int j = 0; j < s - i - 1; ++j) b = productModulo(b, b, p);
        r = productModulo(r, b, p), c = productModulo(b, b, p), t = productModulo(t, c, p), s = i;
    }
    return r;
}

// The roots modulo p^k by trying: every root modulo p^j has p candidates modulo p^(j+1), each
// tried. Into `out`; returns how many, or -1 where there are more than kMostPrimeRoots.
int rootsByTrying(uint64_t D, Uint128 p, int k, Uint128 out[kMostPrimeRoots]) {
    int count = 0;
    const uint64_t small = static_cast<uint64_t>(p);
    for (uint64_t z = 0; z < small; ++z)
        if (z * z % small == D % small) out[count++] = z;
    Uint128 modulus = p;
    for (int j = 1; j < k; ++j) {
        const Uint128 next = modulus * p;
        Uint128 lifted[kMostPrimeRoots];
        int liftedCount = 0;
        for (int i = 0; i < count; ++i)
            for (Uint128 z = out[i]; z < next; z += modulus)
                if (productModulo(z, z, next) == D % next) {
                    if (liftedCount == kMostPrimeRoots) return -1;
                    lifted[liftedCount++] = z;
                }
        std::copy(lifted, lifted + liftedCount, out);
        count = liftedCount;
        modulus = next;
    }
    return count;
}

// A root of D modulo the odd prime p (which does not divide D), or 0 where D is no square
// modulo p (Euler's criterion: D^((p-1)/2) is 1 modulo p exactly for the squares). The rows of
// one lattice share D and most of their primes: the root modulo each prime is kept for the D
// at hand.
uint64_t rootModuloPrimeKept(uint64_t D, Uint128 p) {
    static struct {
        uint64_t D = 0;                   // the D the roots are of
        int count = 0;                    // how many primes are kept
        uint64_t primes[kMostPrimes];     // the primes
        uint64_t roots[kMostPrimes];      // a root of D modulo each, or 0 where D is none
    } kept;
    if (kept.D != D) kept.D = D, kept.count = 0;
    const auto* place = std::find(kept.primes, kept.primes + kept.count, static_cast<uint64_t>(p));
    if (place != kept.primes + kept.count) return kept.roots[place - kept.primes];
    const uint64_t root = powerModulo<Uint128>(D, (p - 1) / 2, p) != 1 ? 0 : static_cast<uint64_t>(rootModuloPrime(D % p, p));
    if (kept.count == kMostPrimes) kept.count = 0;
    kept.primes[kept.count] = static_cast<uint64_t>(p);
    kept.roots[kept.count++] = root;
    return root;
}

// Writes every z in 0 .. p^k - 1 with z^2 = D modulo p^k to `out` and returns how many; -1
// where there are more than kMostPrimeRoots.
int rootsModuloPrimePower(uint64_t D, Uint128 p, int k, Uint128 out[kMostPrimeRoots]) {
    // Small primes (2, and those of D, where roots may be many or none lift uniquely), and
    // primes whose square divides D (below 2^16, since D < 2^32) are tried.
    if (p <= 64 || (D % p == 0 && D / p % p == 0)) return rootsByTrying(D, p, k, out);
    if (D % p == 0) {
        // Where p divides D once, the only root modulo p is 0, and modulo p^2 and beyond there
        // is none: z^2 - D then holds p exactly once.
        if (k > 1) return 0;
        out[0] = 0;
        return 1;
    }
    const uint64_t root = rootModuloPrimeKept(D, p);
    if (root == 0) return 0;
    // Newton's step lifts the root modulo p^j to the only one above it modulo p^(j+1): with
    // r^2 = D + e, r - e / (2r) squares to D modulo p^(2j), since p does not divide 2r.
    Uint128 r = root, modulus = p;
    for (int j = 1; j < k; ++j) {
        modulus *= p;
        const Uint128 excess = (productModulo(r, r, modulus) + modulus - D % modulus) % modulus;
        r = (r + modulus - productModulo(excess, inverseModulo128(2 * r % modulus, modulus), modulus)) % modulus;
    }
    out[0] = r;
    out[1] = modulus - r;
    return 2;
}

// Gathers the solutions of one equation.
struct Solving {
    uint64_t D;             // the D of x^2 - D*y^2 = -N
    int64_t root;           // floor(sqrt(D))
    int64_t yMax;           // the largest y wanted
    PellSolution* out;      // where the solutions go
    int room;               // how many fit there
    int found;              // how many are there
    bool gaveUp;            // more than fit
};

void take(Solving& solving, Int128 x, Int128 y) {
    for (Int128 sign : {1, -1}) {
        if (solving.found == solving.room) {
            solving.gaveUp = true;
            return;
        }
        solving.out[solving.found++] = {static_cast<int64_t>(sign * x), static_cast<int64_t>(y)};
    }
}

// One root followed: its continued fraction (P + sqrt D) / m, P = -z, and the solutions of
// x^2 - D*y^2 = -m (times f) it may give.
struct Following {
    Solving& solving;  // where its solutions go
    Int128 D;          // the D of the equation
    Int128 z;          // the root of D modulo m
    Int128 m;          // the modulus
    int64_t f;         // the solutions are f times those of x^2 - D*y^2 = -m
    Int128 reach;      // the largest Y wanted: yMax / f
};

}  // namespace

// z^2 - D in 256 bits (high and low halves), shifted by the twos of m, is the quotient times
// m's odd part, so the quotient is that times the odd part's inverse modulo 2^128; and the
// quotient itself is below m / 4 + 1 (|z| <= m / 2), far below 2^127.
Int128 exactQBefore(Int128 z, Uint128 D, Uint128 m) {
    const Uint128 size = z < 0 ? -static_cast<Uint128>(z) : static_cast<Uint128>(z);
    const Uint128 upper = size >> 64, lower = size & UINT64_MAX, cross = upper * lower;
    // size^2 = upper^2 * 2^128 + cross * 2^65 + lower^2, with cross < 2^100.
    Uint128 low = lower * lower, high = upper * upper + (cross >> 63);
    const Uint128 crossLow = cross << 65;
    low += crossLow;
    if (low < crossLow) ++high;
    if (low < D) --high;
    low -= D;
    int twos = 0;
    for (Uint128 rest = m; (rest & 1) == 0; rest >>= 1) ++twos;
    const Uint128 shifted = twos == 0 ? low : (low >> twos) | (high << (128 - twos));
    return -static_cast<Int128>(shifted * inverseModuloTwoTo128(m >> twos));
}

namespace {

// (D - z^2) / m, the Q before the first of the fraction, whose square may pass 2^127. Below
// 2^88 an estimate in a double and the exact remainder of the product, which wraps around
// 2^128 alike on both sides, so that the estimate's error times m must stay below 2^127: a
// double's 53 bits keep it within 2^36 of the quotient (below m / 4). Beyond, it is had exactly
// (exactQBefore), without the estimate's bound.
Int128 qBefore(Int128 D, Int128 z, Int128 m) {
    if (m >= (Int128{1} << 88)) return exactQBefore(z, static_cast<Uint128>(D), static_cast<Uint128>(m));
    const Int128 estimate = static_cast<Int128>((static_cast<double>(D) - static_cast<double>(z) * static_cast<double>(z)) / static_cast<double>(m));
    const Uint128 rest = static_cast<Uint128>(D) - static_cast<Uint128>(z) * static_cast<Uint128>(z) -
                          static_cast<Uint128>(estimate) * static_cast<Uint128>(m);
    return estimate + static_cast<Int128>(rest) / m;
}

// Takes the fraction X/Y (Y within the reach) where x = m*X + z*Y and Y solve the equation.
void tryFraction(Following& following, Int128 X, Int128 Y) {
    if (Y <= 0 || Y > following.reach) return;
    // Where X/Y solves the equation x is small (x^2 = D*Y^2 - m < 2^100), but m*X may pass
    // 2^127 where m passes 2^92: the sum is taken modulo 2^128, exact wherever x is below 2^127.
    const Int128 x = static_cast<Int128>(static_cast<Uint128>(following.m) * static_cast<Uint128>(X) +
                                         static_cast<Uint128>(following.z) * static_cast<Uint128>(Y));
    if (x > (Int128{1} << 62) || x < -(Int128{1} << 62)) return;  // no solution: |x| < sqrt(D) y
    if (following.D * Y * Y - x * x == following.m) take(following.solving, x * following.f, Y * following.f);
}

// x*y + c, into `out`; false where that passes 64 bits in 64 (in 128 bits the values stay below
// 2^127: stepOn).
template <typename Whole>
bool mulAdd(Whole x, Whole y, Whole c, Whole& out) {
    if constexpr (sizeof(Whole) == sizeof(int64_t)) {
        Whole product;
        return !__builtin_mul_overflow(x, y, &product) && !__builtin_add_overflow(product, c, &out);
    } else {
        out = x * y + c;
        return true;
    }
}

// The state of the fraction (P + sqrt D) / Q: the last two convergents X1/Y1 and X2/Y2 (the
// one before) and Q0, the Q of the step before.
template <typename Whole>
struct Fraction {
    Whole P, Q, X1, X2, Y1, Y2, Q0;
};

// One step of the fraction: the next partial quotient floor((P + sqrt D) / Q) (sqrt D is no
// whole number), convergent X/Y and Q. Returns 1 where it stepped on, 0 once the convergents
// pass the reach, -1 where 64 bits would overflow (then nothing is changed or tried).
//
// In 128 bits P and Q stay below m + 2^25 < 2^101 (|P'| <= |Q| + sqrt D and |Q'| <= |Q| +
// 2 sqrt D + D / |Q| from step to step, for at most kMostFractionSteps steps), so the products
// that make the next P and Q stay below 2^104. The convergents' Y stay within the reach (below
// 2^34), and |X| within |Y| + 1 (the fraction lies between -1 and 1), so a*X1 and a*Y1 stay
// below 2^127 for a up to 2^92; a larger a, which m past 2^92 would allow, could come only after
// the first step (a is then at least 1 and Y1 too), where it makes Y larger than any reach: a
// guard, met in none of the tests. (N <= D * 2^68: for D < 5, whose fractions beside a
// convergent are tried too, a stays below 2^72.)
template <typename Whole>
int stepOn(Following& following, Fraction<Whole>& fraction) {
    auto& [P, Q, X1, X2, Y1, Y2, Q0] = fraction;
    const Solving& solving = following.solving;
    constexpr bool in64 = sizeof(Whole) == sizeof(int64_t);
    // P and Q below 2^62 (always so in 64 bits) divide in 64 bits, far quicker.
    const bool narrow = P < (Whole{1} << 62) && P > -(Whole{1} << 62) && Q < (Whole{1} << 62) && Q > -(Whole{1} << 62);
    const Whole a = narrow ? floorDiv<int64_t>(static_cast<int64_t>(P) + solving.root + (Q < 0 ? 1 : 0), static_cast<int64_t>(Q))
                           : floorDiv<Whole>(P + solving.root + (Q < 0 ? 1 : 0), Q);
    if constexpr (!in64) {
        if (a > (Whole{1} << 92)) return 0;  // the convergent's Y is at least a: past the reach
    }
    Whole X, Y, next, drop, after;
    // after = (D - next^2) / Q, without the square: Q0 + a*(P - next).
    if (!mulAdd(a, X1, X2, X) || !mulAdd(a, Y1, Y2, Y) || !mulAdd(a, Q, -P, next) || !mulAdd(Whole{-1}, next, P, drop) ||
        !mulAdd(a, drop, Q0, after))
        return -1;
    // x^2 - D*y^2 of the convergent X/Y is +-m times the next Q: only where that is +-1
    // can it be a solution.
    if (after == 1 || after == -1) tryFraction(following, X, Y);
    if (following.D < 5) {
        tryFraction(following, Int128{X} + X1, Int128{Y} + Y1);
        tryFraction(following, Int128{X} - X1, Int128{Y} - Y1);
    }
    if (Y > following.reach || solving.gaveUp) return 0;
    X2 = X1, X1 = X, Y2 = Y1, Y1 = Y;
    Q0 = Q, Q = after, P = next;
    return 1;
}

// Whether v fits the 62 bits in which steps are taken in 64.
template <typename Whole>
bool fits(Whole v) {
    return v < (int64_t{1} << 62) && v > -(int64_t{1} << 62);
}

// Follows the continued fraction of (P + sqrt D) / m, with P^2 = D modulo m, and takes every
// solution of x^2 - D*y^2 = -m (times f) that its convergents and the fractions beside them
// give.
void followRoot(Solving& solving, const Int128 z, const Int128 m, int64_t f) {
    Following following{solving, static_cast<Int128>(solving.D), z, m, f, solving.yMax / f};
    // From P = -z and Q = m on: wherever the state fits 62 bits the steps are taken in 64 bits,
    // whose products do not spill to memory in halves as those of 128 bits do (a third of the
    // time of the full bounds went to such steps); a step that would overflow there is taken in
    // 128 bits. (None did in the searches of the widest bounds: the partial quotient times Y
    // stays near sqrt(m / Q) < 2^44. The check is a guard, not a path taken.)
    Fraction<Int128> in128{-z, m, 1, 0, 0, 1, qBefore(following.D, z, m)};
    bool overflowed = false;  // the step at hand overflowed 64 bits: it is taken in 128
    // The denominators Y grow at least as the Fibonacci numbers do, so that they pass any
    // reach below 2^34 within some 50 steps; a fraction that runs longer is not what it
    // should be, and the equation is given up rather than followed for ever.
    for (int step = 0;; ++step) {
        if (step >= kMostFractionSteps) {
            solving.gaveUp = true;
            return;
        }
        auto& [P, Q, X1, X2, Y1, Y2, Q0] = in128;
        if (!overflowed && fits(P) && fits(Q) && fits(Q0) && fits(X1) && fits(X2) && fits(Y1) && fits(Y2)) {
            Fraction<int64_t> in64{static_cast<int64_t>(P),  static_cast<int64_t>(Q),  static_cast<int64_t>(X1),
                                     static_cast<int64_t>(X2), static_cast<int64_t>(Y1), static_cast<int64_t>(Y2),
                                     static_cast<int64_t>(Q0)};
            int stepped = 1;
            // (Q0 is the Q of the step before, so it fits wherever Q did.)
            while (step < kMostFractionSteps && fits(in64.P) && fits(in64.Q) && (stepped = stepOn(following, in64)) == 1) ++step;
            if (stepped == 0) return;
            in128 = {in64.P, in64.Q, in64.X1, in64.X2, in64.Y1, in64.Y2, in64.Q0};
            overflowed = stepped < 0;
            --step;  // the loop's own count follows: the step at hand is not taken yet
            continue;
        }
        overflowed = false;
        if (stepOn(following, in128) == 0) return;
    }
}

// For one f with f^2 | N: the square roots of D modulo m = N / f^2, from those modulo its
// prime powers (Chinese remainders), each followed. `halves` holds how often each prime of N
// divides f. False where the roots are more than it follows, or a prime power's cannot be had.
bool followEveryRoot(Solving& solving, const PrimePower* primes, int count, const int* halves, Uint128 N, int64_t f) {
    const Uint128 m = N / (Uint128(f) * Uint128(f));
    static Uint128 terms[kMostPrimes][kMostPrimeRoots];  // each root times its prime's unit
    int termCount[kMostPrimes], used = 0;
    Uint128 product = 1;
    for (int i = 0; i < count; ++i) {
        const int k = primes[i].exponent - 2 * halves[i];
        if (k == 0) continue;
        Uint128 q = 1, roots[kMostPrimeRoots];
        for (int e = 0; e < k; ++e) q *= primes[i].prime;
        const int n = rootsModuloPrimePower(solving.D, primes[i].prime, k, roots);
        if (n < 0 || (product *= static_cast<unsigned>(n > 0 ? n : 1)) > kMostRoots) return false;
        if (n == 0) return true;
        // Each root times the unit of this prime power (1 modulo q, 0 modulo the rest of m),
        // as (root * u modulo q) * (m / q) with u the inverse of m / q modulo q: below m
        // without a product modulo m.
        const Uint128 others = m / q, inverse = inverseModulo128(others % q, q);
        for (int j = 0; j < n; ++j) terms[used][j] = productModulo(roots[j], inverse, q) * others;
        termCount[used++] = n;
    }
    // The sums of one term per prime power, each a root modulo m.
    auto sum = [&](auto& self, int i, Uint128 z) -> void {
        if (solving.gaveUp) return;
        if (i == used) {
            followRoot(solving, z > m / 2 ? static_cast<Int128>(z) - static_cast<Int128>(m) : static_cast<Int128>(z),
                       static_cast<Int128>(m), f);
            return;
        }
        for (int j = 0; j < termCount[i]; ++j) self(self, i + 1, z + terms[i][j] >= m ? z + terms[i][j] - m : z + terms[i][j]);
    };
    sum(sum, 0, 0);
    return true;
}

}  // namespace

int negativePellSolutions(uint64_t D, const PrimePower* primes, int count, int64_t yMax, PellSolution out[], int room,
                          uint64_t primeTo) {
    if (count > kMostPrimes) return -1;
    // N = D*y^2 - x^2 is at most D*yMax^2 (below 2^100): an N beyond has no solution, which
    // the rows of the widest bounds far from 0 often are.
    const Uint128 most = static_cast<Uint128>(D) * static_cast<Uint128>(yMax) * static_cast<Uint128>(yMax);
    Uint128 N = 1;
    for (int i = 0; i < count; ++i)
        for (int e = 0; e < primes[i].exponent; ++e) {
            if (N > most / primes[i].prime) return 0;
            N *= primes[i].prime;
        }
    Solving solving{D, static_cast<int64_t>(std::sqrt(static_cast<double>(D))), yMax, out, room, 0, false};
    while (static_cast<uint64_t>(solving.root + 1) * static_cast<uint64_t>(solving.root + 1) <= D) ++solving.root;
    while (static_cast<uint64_t>(solving.root) * static_cast<uint64_t>(solving.root) > D) --solving.root;

    // Every f with f^2 | N (and f <= yMax, and prime to `primeTo`), one prime's exponent after
    // another.
    int halves[kMostPrimes] = {};
    bool tooMany = false;
    auto forF = [&](auto& self, int i, int64_t f) -> void {
        if (tooMany || solving.gaveUp) return;
        if (i == count) {
            tooMany = !followEveryRoot(solving, primes, count, halves, N, f);
            return;
        }
        const bool barred = primeTo % primes[i].prime == 0;
        for (halves[i] = 0; 2 * halves[i] <= primes[i].exponent; ++halves[i]) {
            self(self, i + 1, f);
            if (barred || f > yMax / static_cast<int64_t>(std::min<uint64_t>(primes[i].prime, uint64_t{1} << 40))) break;
            f *= static_cast<int64_t>(primes[i].prime);
        }
    };
    forF(forF, 0, 1);
    if (tooMany || solving.gaveUp) return -1;
    // A solution can come from more than one root or convergent: each is taken once.
    std::sort(out, out + solving.found, [](const PellSolution& u, const PellSolution& v) {
        return u.y != v.y ? u.y < v.y : u.x < v.x;
    });
    return static_cast<int>(std::unique(out, out + solving.found, [](const PellSolution& u, const PellSolution& v) {
                                return u.x == v.x && u.y == v.y;
                            }) - out);
}

}  // namespace lotfuss
