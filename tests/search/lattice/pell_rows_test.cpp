// The rows solved as equations and kept (pell_rows.cpp): rows of a long b1 solved as their walk
// finds them, and the rows kept without points passed in one step.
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

TEST(PerpendicularLattice, RowsOfALongB1SolvedAsTheirPlainWalkFindsThem) {
    // Where |b1|^2 is 2^24 or more, the rows of a lattice are solved for only where they are
    // long (a million points at the widest bounds): rows through a planted n0 of whole length
    // and through its multiples, whose a have divisors that other rows share, and rows beside
    // them, 2^17 points each, against walking each point of the row.
    std::mt19937_64 random(2412);
    std::size_t found = 0;
    for (int lattice = 0; lattice < 12; ++lattice) {
        const PlantedLattice planted = plantedLattice(random);
        const int64_t* b1 = planted.basis.b1;
        const int64_t* b2 = planted.basis.b2;
        ASSERT_EQ(planted.a0 * b2[0] + planted.b0 * b1[0], planted.n0[0]);
        ASSERT_EQ(planted.a0 * b2[1] + planted.b0 * b1[1], planted.n0[1]);
        ASSERT_EQ(planted.a0 * b2[2] + planted.b0 * b1[2], planted.n0[2]);
        SCOPED_TRACE("w = (" + std::to_string(planted.w[0]) + ", " + std::to_string(planted.w[1]) + ", " +
                     std::to_string(planted.w[2]) + ")");
        for (auto [times, beside] : {std::pair{1, 0}, {2, 0}, {6, 0}, {-4, 0}, {1, 1}, {2, -1}, {12, 0}}) {
            const int64_t a = times * planted.a0 + beside, middle = times * planted.b0;
            if (a == 0) continue;  // (the row through 0 is never solved for)
            const Range bs{middle - (1 << 16), middle + (1 << 16)};
            const std::vector<int64_t> want = rowWalked(planted.basis, a, bs);
            const std::optional<std::vector<int64_t>> got = rowSolved(planted.basis, a, bs);
            ASSERT_TRUE(got.has_value()) << "row " << a;
            ASSERT_EQ(*got, want) << "row " << a;
            found += want.size();
        }
    }
    EXPECT_GE(found, 12u * 5);
}

TEST(PerpendicularLattice, BoxesOfOneLatticeInTurnPassTheRowsKeptWithoutPoints) {
    // A direction of the bounds -50000000..900000000, whose boxes cross rows of thousands of
    // points, most of which hold no point of whole length: slabs of n2 in turn, overlapping, so
    // that each box after the first passes rows that an earlier one solved, around the few
    // points of whole length (n2 = 12854189 and 52344596); each against the walk in order.
    const int64_t w1 = -49999997, w2 = -49999996, w3 = -49999583, width = 2500000;
    const Range far{-950000000, 950000000};
    std::size_t found = 0;
    for (const int64_t from : {11600000, 12800000, 11000000, 51000000, 50000000}) {
        SCOPED_TRACE("n2 from " + std::to_string(from));
        const Range n2s{from, from + width};
        const std::vector<Perpendicular> want = listed(w1, w2, w3, far, n2s, far);
        expectSameList(listedFromLattice(w1, w2, w3, far, n2s, far), want);
        if (HasFailure()) return;
        found += want.size();
    }
    EXPECT_GE(found, 5u);
}

TEST(PerpendicularLattice, FirstUnmarkedRowOnEitherSideOfZero) {
    // Marks by |a|, 256 places: unmarked 0, 63, 71 to 129 and 192, the others marked, so that
    // runs end at a word's first and last place and run on across words both ways.
    std::uint64_t marks[4] = {~std::uint64_t{0} << 1 >> 2 << 1, 0x7Fu, ~std::uint64_t{3}, ~std::uint64_t{1}};
    struct Case {
        int64_t a, last, first;
    };
    const Case cases[] = {
        {1, 500, 63},       {5, 60, 61},        {63, 500, 63},       {64, 500, 71},       {65, 70, 71},
        {100, 500, 100},    {130, 500, 192},    {193, 500, 256},     {193, 255, 256},     {0, 500, 0},
        {1, 0, 1},          {-62, 500, 0},      {-64, 500, -63},     {-70, 500, -63},     {-1, -1, 0},
        {-130, 500, -129},  {-191, 500, -129},  {-150, -140, -139},  {-255, 500, -192},   {-193, -150, -192},
        {-256, 500, -256},  {-191, -192, -191}, {-300, 500, -300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstUnmarkedRow(marks, 256, c.a, c.last), c.first) << "from " << c.a << " to " << c.last;
    // Places beyond the last count as unmarked, whatever their bits say.
    const std::uint64_t all[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    EXPECT_EQ(firstUnmarkedRow(all, 100, -99, 500), 100);
    EXPECT_EQ(firstUnmarkedRow(all, 100, 70, 500), 100);
    EXPECT_EQ(firstUnmarkedRow(all, 100, -99, 80), 81);
    const std::uint64_t straddling[2] = {~std::uint64_t{0}, (std::uint64_t{1} << 47) - 1};  // 0 to 110 marked
    EXPECT_EQ(firstUnmarkedRow(straddling, 100, 70, 500), 100);
}

TEST(PerpendicularLattice, RowsPassedAreExactlyThoseKeptWithoutPoints) {
    // After each walk, a row of the lattice walked last is passed (nextRowWithPoints goes past
    // it) exactly where it is kept without a point of whole length: not where it is kept with
    // points or to be walked, nor after marks of another lattice. Lattices in turn, each once
    // walked, including rows to be walked in the build with tiny sizes.
    // (The boxes of the directions near -50000000 hold some 7000 rows of millions of points.)
    struct Case {
        int64_t w1, w2, w3;
        Range box;
    };
    // (Lattices whose conic has points: the walk of the others solves no row. The boxes of a few
    // million keep the rows through 0 in the build with tiny sizes, whose room the far ones
    // run through.)
    const Range across{-(1 << 20), 1 << 20}, far{-50000000, 900000000}, near{-3000000, 3000000};
    const Case cases[] = {{1000024, 1000025, 1000029, across}, {-50000000, -49999999, -49999511, far},
                          {1000002, -1000010, 8, across},      {-50000000, -49999999, -49999520, far},
                          {1000011, 1000012, 1000018, across}, {-50000000, -49999999, -49999516, far},
                          {-50000000, -49999999, -49999511, near}, {-50000000, -49999999, -49999516, near}};
    int passed = 0, kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("w = (" + std::to_string(c.w1) + ", " + std::to_string(c.w2) + ", " + std::to_string(c.w3) + ")");
        forEachPerpendicularInLattice(c.w1, c.w2, c.w3, c.box, c.box, c.box, [](const Perpendicular&) { return true; });
        const LatticeBasis basis = perpendicularBasis(c.w1, c.w2, c.w3);
        const int64_t top = static_cast<int64_t>(kNotedRows) - 1;
        for (int64_t a = -top; a <= top; ++a) {
            const std::optional<int> count = keptRowCount(basis, a);
            const bool passes = nextRowWithPoints(basis, a, a) == a + 1;
            EXPECT_EQ(passes, count == 0) << "row " << a << " kept with " << count.value_or(-2);
            passed += passes;
            kept += count.has_value();
        }
    }
    // Thousands of rows, or in the build with tiny sizes, whose notes hold rows 0 to 2 only, a few.
    EXPECT_GT(passed, kNotedRows > 3 ? 1000 : 4);
    EXPECT_GT(kept, passed);
}

TEST(PerpendicularLattice, RowsBeyondTheKeptPartsWithSolutions) {
    // Directions of the full range, whose boxes of k = 1 have rows up to 65,548: a row a from
    // 2^12 on whose point of whole length has no common divisor with a comes from the part of
    // d = a itself, which is not kept (kPrimitiveRowsWithPoints); its neighbours' parts, without
    // solutions, are kept up to 2^17. Each row solved three times, the later from what the
    // earlier kept, against walking 2^17 points around the one found.
    const struct {
        int64_t w[3], n[3];  // a direction and a perpendicular of whole length, found by the search
    } cases[] = {
        {{-2147483645, -2147483644, -2147450844}, {-286068548, -1623517205, 1909614920}},
        {{-2147483645, -2147483644, -2147450830}, {-1854863564, 1812971045, 41893160}},
        {{-2147483645, -2147483644, -2147450754}, {96391506, 83093010, -179487265}},
    };
    int beyond = 0;
    for (const auto& [w, n] : cases) {
        ASSERT_EQ(w[0] * n[0] + w[1] * n[1] + w[2] * n[2], 0);
        ASSERT_GE(rootIfSquare(squaredLength(n[0], n[1], n[2])), 0);
        const LatticeBasis basis = perpendicularBasis(w[0], w[1], w[2]);
        const int64_t* b1 = basis.b1;
        const int64_t* b2 = basis.b2;
        ASSERT_LT(rootIfSquare(squaredLength(b1[0], b1[1], b1[2])), 0);
        const int64_t c[3] = {b2[1] * b1[2] - b2[2] * b1[1], b2[2] * b1[0] - b2[0] * b1[2], b2[0] * b1[1] - b2[1] * b1[0]};
        const Int128 x[3] = {Int128(n[1]) * b1[2] - Int128(n[2]) * b1[1], Int128(n[2]) * b1[0] - Int128(n[0]) * b1[2],
                             Int128(n[0]) * b1[1] - Int128(n[1]) * b1[0]};
        const int i = c[0] != 0 ? 0 : c[1] != 0 ? 1 : 2;
        const int64_t a0 = static_cast<int64_t>(x[i] / c[i]);
        const int j = b1[0] != 0 ? 0 : b1[1] != 0 ? 1 : 2;
        const int64_t b0 = (n[j] - a0 * b2[j]) / b1[j];
        if (a0 >= int64_t{kPrimitiveRowsWithPoints} || a0 <= -int64_t{kPrimitiveRowsWithPoints}) ++beyond;
        for (int round = 0; round < 3; ++round)
            for (int64_t times : {1, 0, -1}) {
                // a0, a0 + 1 and -a0
                const int64_t a = times == 0 ? a0 + 1 : times * a0, middle = times == 0 ? b0 : times * b0;
                const Range bs{middle - (1 << 16), middle + (1 << 16)};
                const std::vector<int64_t> want = rowWalked(basis, a, bs);
                const std::optional<std::vector<int64_t>> got = rowSolved(basis, a, bs);
                ASSERT_TRUE(got.has_value()) << "row " << a;
                ASSERT_EQ(*got, want) << "row " << a << ", round " << round;
                if (times != 0) {
                    ASSERT_FALSE(want.empty()) << "row " << a;
                }
            }
    }
    EXPECT_GE(beyond, 1);
}

TEST(PerpendicularLattice, RowsOfMultiplesBeyondTheKeptParts) {
    // Rows 4099 times the row a0 of a planted n0 of whole length, and beside them, have divisors
    // beyond the 2^12 whose parts are kept with their solutions (kPrimitiveRowsWithPoints);
    // those without any are kept up to 2^17. Each row solved twice, the second time from what
    // the first kept, against walking its 2^17 points around the planted multiple. (After the
    // tests above: the rows kept here change what the build with tiny sizes keeps for them.)
    std::mt19937_64 random(2413);
    std::size_t found = 0;
    for (int lattice = 0; lattice < 24; ++lattice) {
        const PlantedLattice planted = plantedLattice(random);
        SCOPED_TRACE("w = (" + std::to_string(planted.w[0]) + ", " + std::to_string(planted.w[1]) + ", " +
                     std::to_string(planted.w[2]) + ")");
        for (auto [times, beside] : {std::pair{4099, 0}, {8198, 0}, {4099, 1}, {-4099, 2}, {1, 0}, {4099, 0}, {4099, 1},
                                     {-4099, 2}}) {
            const int64_t a = times * planted.a0 + beside, middle = times * planted.b0;
            const Range bs{middle - (1 << 16), middle + (1 << 16)};
            const std::vector<int64_t> want = rowWalked(planted.basis, a, bs);
            const std::optional<std::vector<int64_t>> got = rowSolved(planted.basis, a, bs);
            // (In the build with tiny sizes such a row may hold more solutions than its room: it
            // is then walked, as the caller would.)
            if (!got && kBuildSizes == 2) continue;
            ASSERT_TRUE(got.has_value()) << "row " << a;
            ASSERT_EQ(*got, want) << "row " << a;
            found += want.size();
        }
    }
    EXPECT_GE(found, kBuildSizes == 2 ? 1u : 24u * 6);
}

}  // namespace

}  // namespace lotfuss
