// What the tests of the perpendiculars of one direction share: the plain enumeration of every n
// in a box, the lists that forEachPerpendicular and the lattice walk give, and lattices with a
// planted point of whole length.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "lattice/lattice.h"
#include "lattice/lattice_walk.h"
#include "lattice/perpendiculars.h"
#include "lattice/row_points.h"
#include "ranges.h"
#include "tuning.h"

namespace lotfuss {

// The b within `bs` for which a*b2 + b*b1 of `basis` has a whole length, point by point.
inline std::vector<int64_t> rowWalked(const LatticeBasis& basis, int64_t a, Range bs) {
    const int64_t* b1 = basis.b1;
    const int64_t* b2 = basis.b2;
    std::vector<int64_t> found;
    for (int64_t b = bs.lo; b <= bs.hi; ++b)
        if (rootIfSquare(squaredLength(a * b2[0] + b * b1[0], a * b2[1] + b * b1[1], a * b2[2] + b * b1[2])) >= 0)
            found.push_back(b);
    return found;
}

// The same as the row's solving finds them (wholeOnRow), in order; nothing where the row is to
// be walked instead.
inline std::optional<std::vector<int64_t>> rowSolved(const LatticeBasis& basis, int64_t a, Range bs) {
    int64_t out[kSquareRowRoom];
    const int count = wholeOnRow(basis, a, bs, 64, out, kSquareRowRoom);
    if (count < 0) return std::nullopt;
    std::vector<int64_t> found(out, out + count);
    std::sort(found.begin(), found.end());
    return found;
}

// Every n with n2 and n3 in their ranges, n1 = -(w2*n2 + w3*n3) / w1 whole and in its range,
// n2 != n3, neither of them a component of w, and |n| whole: what forEachPerpendicular must
// visit, in the same order.
inline std::vector<Perpendicular> plainList(std::int64_t w1, int64_t w2, int64_t w3, Range n1s, Range n2s, Range n3s) {
    std::vector<Perpendicular> list;
    for (int64_t n2 = n2s.lo; n2 <= n2s.hi; ++n2)
        for (int64_t n3 = n3s.lo; n3 <= n3s.hi; ++n3) {
            const Int128 sum = Int128{w2} * n2 + Int128{w3} * n3;
            if (sum % w1 != 0) continue;
            const Int128 n1 = -sum / w1;
            if (n1 < n1s.lo || n1 > n1s.hi) continue;
            if (n2 == n3 || n2 == w1 || n2 == w2 || n2 == w3 || n3 == w1 || n3 == w2 || n3 == w3) continue;
            const Int128 squared = n1 * n1 + Int128{n2} * n2 + Int128{n3} * n3;
            // Near the root of the double, then to the exact one.
            auto root = static_cast<Int128>(std::sqrt(static_cast<double>(squared)));
            while (root * root > squared) --root;
            while ((root + 1) * (root + 1) <= squared) ++root;
            if (root * root == squared) list.push_back({static_cast<int64_t>(n1), n2, n3, static_cast<int64_t>(root)});
        }
    return list;
}

inline std::vector<Perpendicular> listed(int64_t w1, int64_t w2, int64_t w3, Range n1s, Range n2s, Range n3s) {
    std::vector<Perpendicular> list;
    forEachPerpendicular(w1, w2, w3, n1s, n2s, n3s, [&](const Perpendicular& n) {
        list.push_back(n);
        return true;
    });
    return list;
}

// What the walk over the lattice visits, put in the order of (n2, n3).
inline std::vector<Perpendicular> listedFromLattice(int64_t w1, int64_t w2, int64_t w3, Range n1s, Range n2s, Range n3s,
                                                    const Range* outer = nullptr) {
    std::vector<Perpendicular> list;
    forEachPerpendicularInLattice(
        w1, w2, w3, n1s, n2s, n3s,
        [&](const Perpendicular& n) {
            list.push_back(n);
            return true;
        },
        nullptr, outer);
    std::sort(list.begin(), list.end(), inSearchOrder<Perpendicular>);
    return list;
}

inline void expectSameList(const std::vector<Perpendicular>& got, const std::vector<Perpendicular>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].n1, want[i].n1) << "entry " << i;
        EXPECT_EQ(got[i].n2, want[i].n2) << "entry " << i;
        EXPECT_EQ(got[i].n3, want[i].n3) << "entry " << i;
        EXPECT_EQ(got[i].root, want[i].root) << "entry " << i;
    }
}

// A lattice of |b1|^2 from 2^24 to 2^32 (b1 of no whole length) around a planted n0 of whole
// length beyond 4096: n0 = (m^2 + n^2 - p^2 - q^2, 2(mq + np), 2(nq - mp)), of length
// m^2 + n^2 + p^2 + q^2, in the lattice of w = n0 x u, with n0 = a0*b2 + b0*b1. Drawn until one
// serves.
struct PlantedLattice {
    int64_t w[3];        // the direction
    int64_t n0[3];       // the planted point
    LatticeBasis basis;  // the lattice's reduced basis
    int64_t a0, b0;      // n0's row and place on it
};

inline PlantedLattice plantedLattice(std::mt19937_64& random) {
    auto draw = [&](int64_t most) { return static_cast<int64_t>(random() % static_cast<uint64_t>(2 * most + 1)) - most; };
    for (;;) {
        const int64_t m = draw(150), n = draw(150), p = draw(150), q = draw(150);
        PlantedLattice planted{};
        int64_t* n0 = planted.n0;
        int64_t* w = planted.w;
        n0[0] = m * m + n * n - p * p - q * q, n0[1] = 2 * (m * q + n * p), n0[2] = 2 * (n * q - m * p);
        const int64_t u[3] = {draw(20000), draw(20000), draw(20000)};
        w[0] = n0[1] * u[2] - n0[2] * u[1], w[1] = n0[2] * u[0] - n0[0] * u[2], w[2] = n0[0] * u[1] - n0[1] * u[0];
        if (m * m + n * n + p * p + q * q < 4096 || w[0] == 0 || std::abs(w[0]) > INT_MAX || std::abs(w[1]) > INT_MAX ||
            std::abs(w[2]) > INT_MAX || n0[1] == n0[2])
            continue;
        planted.basis = perpendicularBasis(w[0], w[1], w[2]);
        const int64_t* b1 = planted.basis.b1;
        const int64_t* b2 = planted.basis.b2;
        const uint64_t D = squaredLength(b1[0], b1[1], b1[2]);
        if (D < kPellRowsBelow || rootIfSquare(D) >= 0) continue;
        // n0 x b1 = a0 * (b2 x b1): one component that is not 0 tells a0.
        const int64_t c[3] = {b2[1] * b1[2] - b2[2] * b1[1], b2[2] * b1[0] - b2[0] * b1[2], b2[0] * b1[1] - b2[1] * b1[0]};
        const int64_t x[3] = {n0[1] * b1[2] - n0[2] * b1[1], n0[2] * b1[0] - n0[0] * b1[2], n0[0] * b1[1] - n0[1] * b1[0]};
        const int i = c[0] != 0 ? 0 : c[1] != 0 ? 1 : 2;
        planted.a0 = x[i] / c[i];
        const int j = b1[0] != 0 ? 0 : b1[1] != 0 ? 1 : 2;
        planted.b0 = (n0[j] - planted.a0 * b2[j]) / b1[j];
        return planted;
    }
}

}  // namespace lotfuss
