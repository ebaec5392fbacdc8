// The lattice of the perpendiculars of one direction (lattice.cpp): its reduced basis, the rows
// solved from divisors or found without points by the conic of all rows, and the spans of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lattice/lattice.h"
#include "lattice/lattice_walk.h"
#include "lattice/pell_rows.h"
#include "lattice/perpendiculars.h"
#include "lattice/row_points.h"
#include "number_theory/pell_equation.h"
#include "tuning.h"

#include "perpendicular_lists.h"

namespace lotfuss {

namespace {

using std::int64_t;

TEST(PerpendicularBasis, SpansEveryPerpendicularAndIsReduced) {
    // Two perpendiculars span them all exactly when their cross product is w over the greatest
    // common divisor of its components (the area of the lattice's cell), up to sign.
    const int64_t top = INT_MAX, bottom = INT_MIN;
    std::vector<std::vector<int64_t>> directions = {
        {1, 0, 0},         {-7, 0, 0},          {3, 4, 5},          {6, 10, 15},         {12, 18, 30},
        {1, 1000000, 999999}, {-999997, -999996, -999995}, {top, bottom, 2}, {bottom, top, top - 1},
        {bottom, bottom + 1, bottom + 2}, {top, top - 1, top - 2}, {3, top, bottom}, {1, 0, top}, {bottom, 0, 0}};
    std::uint64_t seed = 12345;
    for (int i = 0; i < 300; ++i) {  // and random ones of every size
        std::vector<int64_t> w;
        for (int j = 0; j < 3; ++j) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            const int bits = 1 + static_cast<int>((seed >> 59) & 31);
            w.push_back(static_cast<int64_t>(static_cast<std::int32_t>(seed >> 20)) >> (32 - bits));
        }
        if (w[0] == 0) w[0] = 1;
        directions.push_back(w);
    }
    for (const std::vector<int64_t>& w : directions) {
        SCOPED_TRACE("w = (" + std::to_string(w[0]) + ", " + std::to_string(w[1]) + ", " + std::to_string(w[2]) + ")");
        const LatticeBasis basis = perpendicularBasis(w[0], w[1], w[2]);
        const int64_t* u = basis.b1;
        const int64_t* v = basis.b2;
        auto dot = [](const int64_t* p, const int64_t* q) { return Int128{p[0]} * q[0] + Int128{p[1]} * q[1] + Int128{p[2]} * q[2]; };
        EXPECT_TRUE(dot(u, w.data()) == 0 && dot(v, w.data()) == 0);
        const int64_t g = greatestCommonDivisor(greatestCommonDivisor(w[0], w[1]), w[2]);
        const Int128 cross[3] = {Int128{u[1]} * v[2] - Int128{u[2]} * v[1], Int128{u[2]} * v[0] - Int128{u[0]} * v[2],
                               Int128{u[0]} * v[1] - Int128{u[1]} * v[0]};
        const int sign = cross[0] * w[0] + cross[1] * w[1] + cross[2] * w[2] < 0 ? -1 : 1;
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(cross[j] == sign * (w[j] / g)) << "component " << j;
        EXPECT_TRUE(dot(u, u) <= dot(v, v));
        const Int128 both = dot(u, v) < 0 ? -dot(u, v) : dot(u, v);
        EXPECT_TRUE(2 * both <= dot(u, u));
        if (HasFailure()) return;
    }
}

TEST(PerpendicularLattice, RowsWhereBothSquaredLengthsShareASquare) {
    // Where p^2 divides both |b1|^2 and |b2 x b1|^2 (a prime of |b1|^2 that is also one of
    // |b2 x b1|^2 is so wherever its square divides |b1|^2), the rows are solved in the conic
    // with both divided by p^2 (Y = p*Y'). Small directions whose two share a square (among
    // them 4 and 9), each row a from 1 to 40 and -7 in a window of 4001 points, solved against
    // walking the window. (The build with tiny sizes gives up the rows of more than 64 points
    // of whole length up to 2^32, which are then walked.)
    int lattices = 0;  // such lattices whose solved rows hold a point of whole length
    for (int64_t w1 = 1; w1 <= 40; ++w1)
        for (int64_t w2 = 0; w2 <= 40; ++w2)
            for (int64_t w3 = -40; w3 <= 40; ++w3) {
                const LatticeBasis basis = perpendicularBasis(w1, w2, w3);
                const int64_t* b1 = basis.b1;
                const int64_t* b2 = basis.b2;
                const uint64_t D = squaredLength(b1[0], b1[1], b1[2]);
                const uint64_t G = squaredLength(b2[1] * b1[2] - b2[2] * b1[1], b2[2] * b1[0] - b2[0] * b1[2],
                                                 b2[0] * b1[1] - b2[1] * b1[0]);
                if (rootIfSquare(D) >= 0) continue;
                uint64_t shared = 1;  // the largest square dividing both
                for (uint64_t q = 2; q * q <= D; ++q)
                    if (D % (q * q) == 0 && G % (q * q) == 0) shared = q * q;
                if (shared == 1) continue;
                SCOPED_TRACE("w = (" + std::to_string(w1) + ", " + std::to_string(w2) + ", " + std::to_string(w3) + ")");
                bool any = false;
                for (int64_t i = 0; i <= 40; ++i) {
                    const int64_t a = i == 0 ? -7 : i;
                    const Range bs{-2000, 2000};
                    const std::vector<int64_t> want = rowWalked(basis, a, bs);
                    const std::optional<std::vector<int64_t>> got = rowSolved(basis, a, bs);
                    if (!got && kSolvedRowRoom < 4096) continue;
                    ASSERT_TRUE(got.has_value()) << "row " << a;
                    ASSERT_EQ(*got, want) << "row " << a;
                    any = any || !want.empty();
                }
                lattices += any;
            }
    EXPECT_GE(lattices, kSolvedRowRoom < 4096 ? 10 : 100);
}

TEST(PerpendicularLattice, LatticesWhoseConicHasNoPointHoldNone) {
    // Where b1 has no whole length, a lattice whose conic Y^2 + |b2 x b1|^2 a^2 = |b1|^2 m^2
    // has no point holds no point of whole length: small directions against the plain list of
    // a box; and the walk of such a lattice, which visits nothing, against the walk in order
    // in a box of many rows.
    int without = 0, with = 0;
    std::vector<std::array<int64_t, 3>> some[2];  // a few of either kind
    for (int64_t w1 = 1; w1 <= 16; ++w1)
        for (int64_t w2 = -16; w2 <= 16; ++w2)
            for (int64_t w3 = -16; w3 <= 16; ++w3) {
                const LatticeBasis basis = perpendicularBasis(w1, w2, w3);
                const int64_t* b1 = basis.b1;
                if (rootIfSquare(squaredLength(b1[0], b1[1], b1[2])) >= 0) continue;
                const bool solvable = rowsOf(basis).solvable;
                SCOPED_TRACE("w = (" + std::to_string(w1) + ", " + std::to_string(w2) + ", " + std::to_string(w3) + ")");
                const std::vector<Perpendicular> list = plainList(w1, w2, w3, {-60, 60}, {-60, 60}, {-60, 60});
                if (!solvable) {
                    EXPECT_TRUE(list.empty());
                }
                without += !solvable;
                with += solvable && !list.empty();
                if ((solvable ? with : without) % 97 == 1) some[solvable].push_back({w1, w2, w3});
            }
    EXPECT_GT(without, 1000);
    EXPECT_GT(with, 1000);
    const Range wide{-3000, 3000};
    for (const auto& kind : some)
        for (const auto& w : kind) {
            SCOPED_TRACE("w = (" + std::to_string(w[0]) + ", " + std::to_string(w[1]) + ", " + std::to_string(w[2]) + ")");
            expectSameList(listedFromLattice(w[0], w[1], w[2], wide, wide, wide), listed(w[0], w[1], w[2], wide, wide, wide));
        }
}

TEST(PerpendicularLattice, RowSpansSkippedAsIfStepped) {
    // Skipping k rows at once must leave the spans where k steps of one row leave them: bases
    // with components of either sign and 0, boxes on either side of 0, skips of 1 to 1000.
    struct Case {
        int64_t w1, w2, w3;
        Range box[3];
    };
    const Case cases[] = {
        {3, 4, 5, {{-9, 9}, {-9, 9}, {-9, 9}}},
        {1000011, 1000012, 1000018, {{-50000, 70000}, {-3, 90000}, {-80000, 1}}},
        {-50000000, -49999999, -49999519, {{-900000000, 50000000}, {-1000, 900000000}, {-70000000, 600000000}}},
        {7, 0, -3, {{-400, 400}, {-1, 1}, {-900, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("w = (" + std::to_string(c.w1) + ", " + std::to_string(c.w2) + ", " + std::to_string(c.w3) + ")");
        const LatticeBasis basis = perpendicularBasis(c.w1, c.w2, c.w3);
        for (const int64_t from : {int64_t{-700}, int64_t{-1}, int64_t{0}, int64_t{5}})
            for (const int64_t rows : {int64_t{1}, int64_t{2}, int64_t{63}, int64_t{1000}}) {
                RowSpans stepped = rowSpansFrom(basis.b1, basis.b2, c.box, from);
                RowSpans skipped = stepped;
                for (int64_t i = 0; i < rows; ++i) nextSpan(stepped);
                skipSpans(skipped, rows);
                EXPECT_EQ(skipped.a, stepped.a);
                EXPECT_EQ(currentSpan(skipped).lo, currentSpan(stepped).lo) << "from " << from << ", " << rows << " rows";
                EXPECT_EQ(currentSpan(skipped).hi, currentSpan(stepped).hi) << "from " << from << ", " << rows << " rows";
                // and from there on alike
                nextSpan(stepped), nextSpan(skipped);
                EXPECT_EQ(currentSpan(skipped).lo, currentSpan(stepped).lo) << "from " << from << ", " << rows << " rows, then one";
                EXPECT_EQ(currentSpan(skipped).hi, currentSpan(stepped).hi) << "from " << from << ", " << rows << " rows, then one";
            }
    }
}

}  // namespace

}  // namespace lotfuss
