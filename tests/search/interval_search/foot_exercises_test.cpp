// The exercises of one foot whose direction's list is too long to keep (foot_exercises.cpp):
// the perpendiculars of each k searched anew, at the program's sizes, against the walk of n2 in
// order (forEachPerpendicular, itself checked against the plain enumeration in lattice/), and
// the work between two of them counted in the search's pulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "exercise.h"
#include "interval_search/foot_exercises.h"
#include "interval_search/interval_walk.h"
#include "lattice/perpendiculars.h"
#include "pulse.h"
#include "tuning.h"

namespace lotfuss {

namespace {

using std::int64_t;

struct Watched {
    std::vector<Candidate> exercises;  // as handed on
    std::vector<int64_t> pulseOf;      // the pulses that had come when each was handed on
    int64_t pulses = 0;
};
Watched watched;

void keep(const Candidate& c) {
    watched.exercises.push_back(c);
    watched.pulseOf.push_back(watched.pulses);
}

void countPulse() { ++watched.pulses; }

// At -1545548464..30858509 the direction w = (-1545548461, -1545548460, -1539824207) (with A =
// (-1545548464, -1545548463, -1545548462), some 26.6 million exercises into the search) has the
// shortest perpendicular b1 = (150, 119, -270), of whole length 331: every multiple of it that
// the box of a k holds serves, at t = -1 (F = (-3, -3, -5724255)) 68,242 at k = -5 and 170,606
// at k = 2, more than the room for putting one k's perpendiculars in order (kOneKRoom); the
// box of k = 2 is wider than a slab (kLatticeSlab), and the multiples lie in its second slab.
// Each k must hand on what the walk of n2 in order gives, in that order; and its slabs must be
// narrowed until they fit the room, not the rest of the box walked n2 by n2 (as it was: 0.22 s
// and 0.56 s for these two boxes, measured, with 156 and 392 pulses at most between two
// exercises). With the upper bound at 10^9, the box of k = 2 holds 4.7 million exercises, most
// of them such multiples, in the middle of its 1.27 * 10^9 n2, and the slabs narrowed for them
// must widen again after them (kept narrow, the n2 after the last took 103 pulses); there the
// walk in order takes too long to compare with, and each exercise is checked alone.
struct Case {
    Bounds bounds;
    int64_t k;
    bool againstWalk;  // compared with the walk of n2 in order
};

class SearchingAnew : public testing::TestWithParam<Case> {};

TEST_P(SearchingAnew, BoxesWithMorePerpendicularsThanTheRoomComeInNarrowerSlabs) {
    const Bounds b = GetParam().bounds;
    const int64_t k = GetParam().k;
    IntervalWalk walk(b, keep);
    walk.A1 = -1545548464, walk.A2 = -1545548463, walk.A3 = -1545548462;
    walk.w1 = -1545548461, walk.w2 = -1545548460, walk.w3 = -1539824207;
    walk.t = -1;
    const int64_t F[3] = {walk.A1 + walk.t * walk.w1, walk.A2 + walk.t * walk.w2, walk.A3 + walk.t * walk.w3};
    Candidate& c = walk.c;
    c.A1 = static_cast<std::int32_t>(walk.A1), c.A2 = static_cast<std::int32_t>(walk.A2);
    c.A3 = static_cast<std::int32_t>(walk.A3), c.w1 = static_cast<std::int32_t>(walk.w1);
    c.w2 = static_cast<std::int32_t>(walk.w2), c.w3 = static_cast<std::int32_t>(walk.w3);
    c.t = static_cast<std::int32_t>(walk.t);
    c.F1 = static_cast<std::int32_t>(F[0]), c.F2 = static_cast<std::int32_t>(F[1]), c.F3 = static_cast<std::int32_t>(F[2]);

    watched = Watched{};
    searchPulse = Pulse{countPulse, kWorkPerPulse};
    emitSearchingAnew(walk, F, {k, k});
    searchPulse = Pulse{};
    const std::vector<Candidate>& got = watched.exercises;
    ASSERT_GT(got.size(), kOneKRoom) << "the box should hold more than the room";

    if (GetParam().againstWalk) {
        // What the walk of n2 in order gives: n2 and n3 other than A, w, t and k.
        const Range all{b.lower, b.upper};
        const int64_t taken[7] = {walk.A1, walk.A2, walk.A3, walk.w1, walk.w2, walk.w3, walk.t};
        std::vector<Perpendicular> want;
        forEachPerpendicular(walk.w1, walk.w2, walk.w3, multiplesWithin(F[0], k, all, all),
                             multiplesWithin(F[1], k, all, all), multiplesWithin(F[2], k, all, all),
                             [&](const Perpendicular& n) {
                                 const bool repeats = std::find(taken, taken + 7, n.n2) != taken + 7 ||
                                                      std::find(taken, taken + 7, n.n3) != taken + 7;
                                 if (!repeats && n.n2 != k && n.n3 != k) want.push_back(n);
                                 return true;
                             });
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Perpendicular& n = want[i];
            const Candidate& e = got[i];
            ASSERT_TRUE(e.k == k && e.n1 == n.n1 && e.n2 == n.n2 && e.n3 == n.n3) << "exercise " << i;
            ASSERT_TRUE(e.R1 == F[0] + k * n.n1 && e.R2 == F[1] + k * n.n2 && e.R3 == F[2] + k * n.n3) << "exercise " << i;
            ASSERT_EQ(e.d, (k < 0 ? -k : k) * n.root) << "exercise " << i;
        }
    } else {
        // Each an exercise of this k, as the rules decide it, after the one before in (n2, n3).
        for (std::size_t i = 0; i < got.size(); ++i) {
            Candidate again = got[i];
            ASSERT_TRUE(got[i].k == k && evaluateCandidate(again, b)) << "exercise " << i;
            ASSERT_TRUE(again.R1 == got[i].R1 && again.R2 == got[i].R2 && again.R3 == got[i].R3 && again.d == got[i].d)
                << "exercise " << i;
            if (i > 0) {
                ASSERT_TRUE(inSearchOrder(got[i - 1], got[i])) << "exercise " << i;
            }
        }
    }
    // The work before the first, between two and after the last: a few slabs each (at most 6,
    // 10 and 19 pulses, counted).
    int64_t longest = std::max(watched.pulseOf.front(), watched.pulses - watched.pulseOf.back());
    for (std::size_t i = 1; i < got.size(); ++i) longest = std::max(longest, watched.pulseOf[i] - watched.pulseOf[i - 1]);
    EXPECT_LT(longest, 50) << "pulses without an exercise";
}

INSTANTIATE_TEST_SUITE_P(OneK, SearchingAnew,
                         testing::Values(Case{{-1545548464, 30858509}, -5, true}, Case{{-1545548464, 30858509}, 2, true},
                                         Case{{-1545548464, 1000000000}, 2, false}));

}  // namespace

}  // namespace lotfuss
