// The solver of x^2 - D*y^2 = -N against a plain loop over y, and at the sizes the widest bounds
// reach: planted solutions, N beyond 2^88 up to 2^100, the squares of large primes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "number_theory/number_theory.h"
#include "number_theory/pell_equation.h"

namespace lotfuss {

namespace {

using std::int64_t;
using std::uint64_t;


// What the solver gives for D and N (factored here), or an empty list with `gaveUp` set.
std::vector<std::pair<int64_t, int64_t>> pellSolutions(uint64_t D, const std::vector<PrimePower>& primes, int64_t yMax,
                                                       bool& gaveUp, uint64_t primeTo = 1) {
    static PellSolution out[8192];
    const int count = negativePellSolutions(D, primes.data(), static_cast<int>(primes.size()), yMax, out, 8192, primeTo);
    gaveUp = count < 0;
    std::vector<std::pair<int64_t, int64_t>> got;
    for (int i = 0; i < count; ++i) got.push_back({out[i].y, out[i].x});
    return got;
}

// The same found by trying every y from 1 to yMax, in the solver's order.
std::vector<std::pair<int64_t, int64_t>> plainPellSolutions(uint64_t D, uint64_t N, int64_t yMax) {
    std::vector<std::pair<int64_t, int64_t>> want;
    for (int64_t y = 1; y <= yMax; ++y) {
        const Int128 square = Int128(D) * y * y - Int128(N);
        if (square < 0) continue;
        const int64_t x = rootIfSquare(static_cast<uint64_t>(square));
        if (x < 0) continue;
        want.push_back({y, -x});
        if (x != 0) want.push_back({y, x});
    }
    return want;
}

std::vector<PrimePower> factorsOf(uint64_t n) {
    PrimePower primes[15];
    return std::vector<PrimePower>(primes, primes + primeFactorsOf(n, primes));
}

// The prime factors of n times those of `more`, each exponent taken `times` times.
std::vector<PrimePower> timesFactors(std::vector<PrimePower> primes, uint64_t more, int times) {
    for (const PrimePower& p : factorsOf(more)) {
        auto same = std::find_if(primes.begin(), primes.end(), [&](const PrimePower& q) { return q.prime == p.prime; });
        if (same != primes.end()) {
            same->exponent += times * p.exponent;
            continue;
        }
        auto place = std::find_if(primes.begin(), primes.end(), [&](const PrimePower& q) { return q.prime > p.prime; });
        primes.insert(place, {p.prime, times * p.exponent});
    }
    return primes;
}

}  // namespace

TEST(NegativePellSolutions, EverySolutionUpToTheLargestYAgainstAPlainLoop) {
    // D of 2 and 3 (where a solution can be a fraction beside a convergent rather than one),
    // with square factors (8, 12, 18, 50: roots modulo powers of their primes are many or
    // none), with a large unit (61, 94); N of 1, powers of 2 and of D's primes, squares (the
    // solutions with a common divisor), primes beyond 64; then random ones.
    std::vector<std::pair<uint64_t, uint64_t>> cases;
    for (uint64_t D : {2, 3, 5, 6, 8, 12, 13, 18, 50, 61, 94})
        for (uint64_t N : std::vector<uint64_t>{1, 2, 4, 1024, 3 * 3 * 3 * 3 * 3, 25 * 49, 36 * 36 * 7, 1000003,
                                                1000003ull * 1000003, 2ull * 3 * 5 * 7 * 11 * 13 * 17 * 19 * 23, 4 * D * D * 17})
            cases.push_back({D, N});
    std::mt19937_64 random(2026);
    while (cases.size() < 500) {
        const uint64_t D = 2 + random() % 300;
        if (rootIfSquare(D) < 0) cases.push_back({D, 1 + random() % (cases.size() % 2 ? 100000 : 4000000000ull)});
    }
    const int64_t yMax = 60000;
    int gaveUp = 0;
    std::size_t solutions = 0;
    for (auto [D, N] : cases) {
        const auto want = plainPellSolutions(D, N, yMax);
        bool gave;
        const auto got = pellSolutions(D, factorsOf(N), yMax, gave);
        if (gave) {
            ++gaveUp;
            continue;
        }
        ASSERT_EQ(got, want) << "D = " << D << ", N = " << N;
        solutions += want.size();
        // The largest y wanted is taken up to itself: at the y of a solution, and one below.
        if (want.empty()) continue;
        for (int64_t last : {want.back().first, want.back().first - 1}) {
            auto upTo = want;
            upTo.erase(std::remove_if(upTo.begin(), upTo.end(), [&](const auto& s) { return s.first > last; }), upTo.end());
            if (last == 0) continue;
            ASSERT_EQ(pellSolutions(D, factorsOf(N), last, gave), upTo) << "D = " << D << ", N = " << N << " up to " << last;
        }
    }
    EXPECT_GT(solutions, 500u);
    EXPECT_LT(gaveUp, 20);
}

TEST(NegativePellSolutions, OnlyThoseWhoseCommonDivisorIsPrimeToAGivenNumber) {
    // The rows of a lattice are solved from the solutions of each divisor d of their a that are
    // prime to d: N with square factors (the solutions with a common divisor), each asked
    // for those prime to one of its primes, to two, to all of them and to a number beside N,
    // against the plain loop's solutions with that condition.
    std::vector<std::pair<uint64_t, uint64_t>> cases;
    for (uint64_t D : {2, 3, 6, 7, 13, 61, 94, 1000003})
        for (uint64_t N : std::vector<uint64_t>{4, 36 * 7, 25 * 49 * 2, 9 * 9 * 9 * 17, 4 * 9 * 25 * 49 * 13, 121 * D, 36 * 36 * 7 * 29})
            cases.push_back({D, N});
    const int64_t yMax = 60000;
    std::size_t withDivisor = 0, kept = 0;
    for (auto [D, N] : cases) {
        const std::vector<PrimePower> primes = factorsOf(N);
        std::vector<uint64_t> primeTos{primes[0].prime, 1009};
        if (primes.size() > 1) primeTos.push_back(primes[0].prime * primes[1].prime);
        uint64_t all = 1;
        for (const PrimePower& p : primes) all *= p.prime;
        primeTos.push_back(all);
        for (uint64_t primeTo : primeTos) {
            auto want = plainPellSolutions(D, N, yMax);
            const std::size_t before = want.size();
            want.erase(std::remove_if(want.begin(), want.end(),
                                      [&](const auto& s) {
                                          const int64_t divisor = greatestCommonDivisor(s.first, s.second);
                                          return greatestCommonDivisor(divisor, static_cast<int64_t>(primeTo)) != 1;
                                      }),
                       want.end());
            withDivisor += before - want.size();
            kept += want.size();
            bool gave;
            const auto got = pellSolutions(D, primes, yMax, gave, primeTo);
            ASSERT_FALSE(gave) << "D = " << D << ", N = " << N;
            ASSERT_EQ(got, want) << "D = " << D << ", N = " << N << ", prime to " << primeTo;
        }
    }
    EXPECT_GT(withDivisor, 50u);
    EXPECT_GT(kept, 50u);
}

TEST(NegativePellSolutions, WhereAPrimeAbove64DividesBothDAndN) {
    // The rows of a lattice whose |b1|^2 holds a prime above 64 hold that prime in N whenever
    // their a does: D with such a prime once, and with its square (then z^2 = D modulo p^2
    // has p roots: solved for 67 and 73, given up for 607, whose roots are more than are
    // followed, but never wrong); N with the prime once, twice, three times and beside others,
    // and N planted.
    const int64_t yMax = 60000;
    std::size_t solutions = 0;
    for (uint64_t p : {67, 73, 607}) {
        for (uint64_t D : {p, 2 * p, 3 * p, uint64_t{2 * 73 * 607}, 5 * p * p}) {
            if (D % p != 0) continue;
            std::vector<uint64_t> Ns{p, p * p, p * p * p, 2 * p, 17 * p, 4 * p * 1000003, D, D * 5, D * p * 9};
            // And N planted from a solution whose x holds p.
            for (int64_t y : {7, 1234, 59999}) {
                const int64_t x = static_cast<int64_t>(std::sqrt(static_cast<double>(D)) * static_cast<double>(y)) / p * p;
                if (x > 0) Ns.push_back(D * y * y - static_cast<uint64_t>(x * x));
            }
            for (uint64_t N : Ns) {
                const auto want = plainPellSolutions(D, N, yMax);
                bool gave;
                const auto got = pellSolutions(D, factorsOf(N), yMax, gave);
                if ((D / p) % p == 0 && p > 256 && gave) continue;
                ASSERT_FALSE(gave) << "D = " << D << ", N = " << N;
                ASSERT_EQ(got, want) << "D = " << D << ", N = " << N;
                solutions += want.size();
            }
        }
    }
    EXPECT_GT(solutions, 150u);
}

TEST(NegativePellSolutions, PlantedSolutionsAtTheSizesOfTheWidestBounds) {
    // y up to 2^31 and N up to 2^88, as the rows of the widest bounds give: a planted (x, y)
    // must come out, with its mirror image, and whatever else comes out must solve the
    // equation. N beyond 2^64 is planted as a^2 times a number below 2^64, so that its root
    // modulo N passes 2^64 too. D small, below 2^24 and below 2^32 (the rows of long b1).
    std::mt19937_64 random(15);
    int tried = 0, gaveUp = 0;
    const uint64_t sizes[3] = {100, (1 << 24) - 2, (uint64_t{1} << 32) - 2};
    while (tried < 600) {
        const uint64_t D = 2 + random() % sizes[tried % 3];
        if (rootIfSquare(D) >= 0) continue;
        const int64_t a = tried % 2 == 0 ? 1 + static_cast<int64_t>(random() % 4000) : 1;
        const int64_t y1 = 1 + static_cast<int64_t>(random() % (uint64_t{1} << 31)) / a;
        const int64_t x1 = static_cast<int64_t>(std::sqrt(static_cast<double>(D)) * static_cast<double>(y1)) -
                           static_cast<int64_t>(random() % 100000);
        const Int128 rest = Int128(D) * y1 * y1 - Int128(x1) * x1;
        if (rest <= 0 || rest >= (Int128{1} << 64)) continue;
        ++tried;
        const std::vector<PrimePower> primes = timesFactors(factorsOf(static_cast<uint64_t>(rest)), static_cast<uint64_t>(a), 2);
        bool gave;
        const auto got = pellSolutions(D, primes, int64_t{1} << 33, gave);
        if (gave) {
            ++gaveUp;  // where a prime of D above 64 divides N
            continue;
        }
        const Int128 N = rest * a * a;
        for (auto [y, x] : got) ASSERT_EQ(Int128(D) * y * y - Int128(x) * x, N) << "D = " << D;
        for (int64_t sign : {-1, 1})
            ASSERT_TRUE(std::find(got.begin(), got.end(), std::pair<int64_t, int64_t>{a * y1, sign * a * x1}) != got.end())
                << "D = " << D << ", x = " << a * x1 << ", y = " << a * y1;
    }
    EXPECT_LT(gaveUp, 20);
}

TEST(NegativePellSolutions, PlantedSolutionsWithNBeyondTwoTo88) {
    // The longest rows of the widest bounds far from 0 have N = a^2 |b2 x b1|^2 up to D * 2^64,
    // past 2^88 where |b1|^2 passes 2^24, and up to 2^96. A solution whose x and y have no
    // common divisor is planted as the product of one of x^2 - D*y^2 = -N1 and one of
    // u^2 - D*v^2 = N2 (N = N1 * N2, each below 2^64 and factored alone): it must come out with
    // its mirror image, and whatever else comes out must solve the equation. In three ranges of
    // N: 2^88 to 2^92, where the first quotient of the fraction was once estimated in floating
    // point (from 1.625 * 2^91 on a double's estimate misses by more than its remainder holds),
    // 2^92 to 2^96, where a convergent's products pass 2^127, and 2^96 to 2^100.
    const struct {
        Uint128 least, most;  // the planted N lie from least up to most (excluded)
        std::uint64_t seed;   // of the random draws
    } ranges[] = {{Uint128{1} << 88, Uint128{1} << 92, 88}, {Uint128{13} << 88, Uint128{1} << 92, 89},
                  {Uint128{1} << 92, Uint128{1} << 96, 92}, {Uint128{1} << 96, Uint128{1} << 100, 96}};
    const int64_t yMax = int64_t{1} << 33;
    for (const auto& range : ranges) {
        std::mt19937_64 random(range.seed);
        int tried = 0, gaveUp = 0, drawn = 0;
        while (tried < 200 && ++drawn < 20000000) {
            const uint64_t D = (uint64_t{1} << 24) + random() % ((uint64_t{1} << 32) - (uint64_t{1} << 24));
            if (rootIfSquare(D) >= 0) continue;
            const double root = std::sqrt(static_cast<double>(D));
            // x1 and u - sqrt(D)*v of magnitudes log-uniform up to 2^40 and 2^20.
            const int64_t y1 = int64_t{1} << (10 + random() % 8), v = 1 + static_cast<int64_t>(random() % 8);
            const int64_t x1 = 1 + static_cast<int64_t>(random() % (uint64_t{1} << (1 + random() % 39)));
            const int64_t u = static_cast<int64_t>(root * static_cast<double>(v)) + 2 +
                              static_cast<int64_t>(random() % (uint64_t{1} << (1 + random() % 19)));
            const Int128 N1 = Int128(D) * y1 * y1 - Int128(x1) * x1, N2 = Int128(u) * u - Int128(D) * v * v;
            if (x1 <= 0 || N1 <= 0 || N2 <= 0 || N1 >= (Int128{1} << 63) || N2 >= (Int128{1} << 63)) continue;
            const Int128 x = Int128(x1) * u + Int128(D) * y1 * v, y = Int128(x1) * v + Int128(y1) * u;
            const Uint128 N = static_cast<Uint128>(N1) * static_cast<Uint128>(N2);
            if (y > yMax || x >= (Int128{1} << 62) || N < range.least || N >= range.most ||
                greatestCommonDivisor(static_cast<int64_t>(x), static_cast<int64_t>(y)) != 1)
                continue;
            ++tried;
            bool gave;
            const auto got =
                pellSolutions(D, timesFactors(factorsOf(static_cast<uint64_t>(N1)), static_cast<uint64_t>(N2), 1), yMax, gave);
            if (gave) {
                ++gaveUp;  // a prime of D above 64 divides N, or the roots are too many to follow
                continue;
            }
            for (auto [gy, gx] : got) ASSERT_EQ(Uint128(Int128(D) * gy * gy - Int128(gx) * gx), N) << "D = " << D;
            for (int64_t sign : {-1, 1})
                ASSERT_TRUE(std::find(got.begin(), got.end(),
                                      std::pair<int64_t, int64_t>{static_cast<int64_t>(y), sign * static_cast<int64_t>(x)}) != got.end())
                    << "D = " << D << ", x = " << static_cast<int64_t>(x) << ", y = " << static_cast<int64_t>(y);
        }
        EXPECT_EQ(tried, 200) << "N from 2^" << static_cast<int>(std::log2(static_cast<double>(range.least)));
        EXPECT_LT(gaveUp, 20);
    }
}

TEST(ExactQBefore, TheQuotientWhereTheSquarePassesTwoTo128) {
    // (D - z^2) / m is known beforehand where D = e^2, z = c*t - e and m = (z - e)*c: z^2 - D
    // = (z - e)(z + e) = m*t. The c and t make m odd, even with few twos and with many, m from
    // 2^64 to 2^100, z of either sign; z = 2^65 and 2^64 make the low half of z^2 0, so that
    // taking D borrows from the high half.
    const struct {
        Uint128 c, t, e;
    } cases[] = {
        {3, (Uint128{1} << 66) + 12345, 1},
        {3, ((Uint128{1} << 65) + 1) / 3, 1},          // z = 2^65
        {6, ((Uint128{1} << 64) + 2) / 6, 2},          // z = 2^64, m with two twos
        {4, (Uint128{1} << 62) + 99, 65535},
        {Uint128{1} << 20, (Uint128{1} << 60) + 7, 3},
        {Uint128{3} << 33, (Uint128{1} << 30) + 5, 40000},
        {Uint128{1} << 48, Uint128{1} << 4, 1},       // m a power of two times an odd number near 2^48
        {12345678901ull, (Uint128{1} << 30) + 321, 65521},
        {(Uint128{1} << 33) - 9, (Uint128{1} << 33) + 17, 12},  // m near 2^99
    };
    for (const auto& [c, t, e] : cases) {
        const Uint128 z = c * t - e, m = (z - e) * c;
        ASSERT_GE(m, Uint128{1} << 64);
        ASSERT_LT(m, Uint128{1} << 101);
        ASSERT_LE(2 * z, m);
        for (int sign : {1, -1})
            EXPECT_TRUE(exactQBefore(sign * static_cast<Int128>(z), e * e, m) == -static_cast<Int128>(t))
                << "c = " << static_cast<double>(c) << ", t = " << static_cast<double>(t) << ", e = " << static_cast<double>(e);
    }
}

TEST(NegativePellSolutions, NoneWhereNPassesDTimesTheSquareOfTheLargestY) {
    // N = D*y^2 - x^2 <= D*yMax^2: at that N the one solution is (0, yMax); beyond it there is
    // none, which is told without giving up, however large N is (up to 2^100).
    for (uint64_t D : {7ull, 1000003ull, 4294967291ull}) {
        for (int64_t yMax : {int64_t{12}, int64_t{1} << 20, int64_t{1} << 33}) {
            const std::vector<PrimePower> at = timesFactors(factorsOf(D), static_cast<uint64_t>(yMax), 2);
            bool gave;
            const auto got = pellSolutions(D, at, yMax, gave);
            if (!gave) {
                EXPECT_EQ(got, (std::vector<std::pair<int64_t, int64_t>>{{yMax, 0}})) << "D = " << D << ", y up to " << yMax;
            }
            // D*yMax^2 + 1 (factored where it fits 64 bits), and 3^60 * 5^5, far beyond.
            const Int128 beyond = Int128(D) * yMax * yMax + 1;
            if (beyond < (Int128{1} << 64)) {
                EXPECT_TRUE(pellSolutions(D, factorsOf(static_cast<uint64_t>(beyond)), yMax, gave).empty());
                EXPECT_FALSE(gave) << "D = " << D << ", y up to " << yMax;
            }
            EXPECT_TRUE(pellSolutions(D, {{3, 60}, {5, 5}}, yMax, gave).empty());
            EXPECT_FALSE(gave) << "D = " << D << ", y up to " << yMax;
        }
    }
}

TEST(NegativePellSolutions, WhereNHoldsTheSquareOfALargePrime) {
    // A solution times (u + v sqrt D)^2, where u^2 - D*v^2 = p is a prime above 64, solves the
    // equation for N times p^2, and usually has no common divisor: its roots modulo p^2 must
    // be lifted from those modulo p.
    std::mt19937_64 random(21);
    int tried = 0, gaveUp = 0;
    while (tried < 300) {
        const int64_t D = 2 + static_cast<int64_t>(random() % 100), u = 1 + static_cast<int64_t>(random() % 30),
                      v = 1 + static_cast<int64_t>(random() % 30);
        const int64_t p = u * u - D * v * v;
        if (rootIfSquare(static_cast<uint64_t>(D)) >= 0 || p <= 64 || factorsOf(static_cast<uint64_t>(p)).size() != 1 ||
            factorsOf(static_cast<uint64_t>(p))[0].exponent != 1)
            continue;
        const int64_t y1 = 1 + static_cast<int64_t>(random() % (1 << 14));
        const int64_t x1 = static_cast<int64_t>(std::sqrt(static_cast<double>(D)) * static_cast<double>(y1)) -
                           static_cast<int64_t>(random() % 100);
        const int64_t rest = D * y1 * y1 - x1 * x1;
        if (rest <= 0) continue;
        ++tried;
        const int64_t s = u * u + D * v * v, t = 2 * u * v;
        const int64_t x = x1 * s + D * y1 * t, y = x1 * t + y1 * s;
        bool gave;
        const auto got = pellSolutions(static_cast<uint64_t>(D), timesFactors(factorsOf(static_cast<uint64_t>(rest)), static_cast<uint64_t>(p), 2),
                                       int64_t{1} << 33, gave);
        if (gave) {
            ++gaveUp;  // where a prime of D above 64 divides N
            continue;
        }
        ASSERT_TRUE(std::find(got.begin(), got.end(), std::pair<int64_t, int64_t>{y, x}) != got.end())
            << "D = " << D << ", x = " << x << ", y = " << y;
    }
    EXPECT_LT(gaveUp, 10);
}

}  // namespace lotfuss
