// Handing on the exercises of one line and foot F of the interval search, in order of k and then
// of n2 and n3: from the kept list of the direction, weighed by ranges of k or, for bounds up to
// 128 values wide, by value masks; or, where the list is too long to keep, from the
// perpendiculars of each k searched anew.
#include "interval_search/foot_exercises.h"

#include <algorithm>
#include <bit>

#include "lattice/lattice_walk.h"
#include "trace.h"
#include "tuning.h"
#include "value_masks.h"

namespace lotfuss {

using std::int32_t;
using std::int64_t;
using std::uint32_t;
using std::uint64_t;

namespace {

using Mask = uint64_t;

// Scratch for handing on the exercises of one (A, w, t) in order of k.
struct Sweep {
    uint32_t which[kLongestList];  // list entries that can give an exercise
    int64_t lo[kLongestList];      // the smallest k of each, by place in `which`
    int64_t hi[kLongestList];      // the largest k of each
    uint32_t byLo[kLongestList];   // places in `which` ordered by lo
    uint32_t byHi[kLongestList];   // places in `which` ordered by hi
    Mask active[(kLongestList + 63) / 64];  // the places whose range of k holds the current k
};

Sweep sweep;

// Scratch for the same where the bounds are narrow enough for value masks.
struct MaskedSweep {
    uint32_t which[kLongestList];   // list entries that can give an exercise
    Mask128 ks[kLongestList];     // the k of each, by place in `which`
};

MaskedSweep masked;

// The perpendiculars of one k, for putting them in order, where the list of w is too long to
// keep; at most kOneKRoom of them (the room is larger only so that the tiny build's sort does
// not trip the compiler's bounds check).
Perpendicular found[kOneKRoom < 64 ? 64 : kOneKRoom];

// Hands on one exercise: the current A, w, t and F with k and n.
void emit(IntervalWalk& walk, int64_t k, int64_t n1, int64_t n2, int64_t n3, int64_t root) {
    ++walk.count;
    if (!walk.sink) return;
    // k, n and R lie within the bounds, so within 32 bits.
    Candidate& c = walk.c;
    c.k = static_cast<int32_t>(k);
    c.n1 = static_cast<int32_t>(n1);
    c.n2 = static_cast<int32_t>(n2);
    c.n3 = static_cast<int32_t>(n3);
    c.R1 = static_cast<int32_t>(c.F1 + k * n1);
    c.R2 = static_cast<int32_t>(c.F2 + k * n2);
    c.R3 = static_cast<int32_t>(c.F3 + k * n3);
    c.d = (k < 0 ? -k : k) * root;
    walk.sink(c);
}

// The exercises of the current (A, w, t) with foot F and k within `ks` (all k, or those on one
// side of 0 and beyond some size), from the kept list of w, in order of k and then of the
// list: each entry allows one range of k, and k sweeps over those ranges.
void emitFromList(IntervalWalk& walk, const int64_t F[3], const Lent<CachedPerp>& list, uint32_t size, Range ks) {
    const Taken nTaken = takenBefore(walk, Loop::k);  // n2 and n3 must differ from A, w and t
    uint32_t places = 0;
    for (uint32_t i = 0; i < size; ++i) {
        const CachedPerp& p = list[i];
        if (nTaken.holds(p.n2) || nTaken.holds(p.n3)) continue;
        Range its = multiplesWithin(F[0], p.n1, walk.all, ks);
        its = multiplesWithin(F[1], p.n2, walk.all, its);
        its = multiplesWithin(F[2], p.n3, walk.all, its);
        if (its.lo > its.hi) continue;
        sweep.which[places] = i;
        sweep.lo[places] = its.lo;
        sweep.hi[places] = its.hi;
        ++places;
    }
    if (!places) return;
    for (uint32_t j = 0; j < places; ++j) sweep.byLo[j] = sweep.byHi[j] = j;
    std::sort(sweep.byLo, sweep.byLo + places, [](uint32_t a, uint32_t b) { return sweep.lo[a] < sweep.lo[b]; });
    std::sort(sweep.byHi, sweep.byHi + places, [](uint32_t a, uint32_t b) { return sweep.hi[a] < sweep.hi[b]; });
    const uint32_t words = (places + 63) / 64;
    std::fill(sweep.active, sweep.active + words, Mask{0});

    // Every range of all k holds k = 0 (R = F lies within the bounds), and every range of the
    // k beyond some size on one side holds the k of that size nearest to 0; so together they
    // cover one stretch of k without a gap, which the sweep walks from its lowest k to its
    // highest.
    const Taken kTaken = takenBefore(walk, Loop::k, true);
    uint32_t opened = 0, closed = 0;  // places whose range has begun, has ended
    int64_t k = sweep.lo[sweep.byLo[0]];
    while (closed < places) {
        while (opened < places && sweep.lo[sweep.byLo[opened]] <= k) {
            const uint32_t j = sweep.byLo[opened++];
            sweep.active[j / 64] |= Mask{1} << (j % 64);
        }
        if (!kTaken.holds(k))
            for (uint32_t word = 0; word < words; ++word)
                for (Mask bits = sweep.active[word]; bits; bits &= bits - 1) {
                    const CachedPerp& p = list[sweep.which[word * 64 + std::countr_zero(bits)]];
                    if (p.n2 != k && p.n3 != k) emit(walk, k, p.n1, p.n2, p.n3, p.root);
                }
        beat(1);  // ranges of k can be long
        while (closed < places && sweep.hi[sweep.byHi[closed]] <= k) {
            const uint32_t j = sweep.byHi[closed++];
            sweep.active[j / 64] &= ~(Mask{1} << (j % 64));
        }
        ++k;
    }
}

// The same as emitFromList, for bounds at most kMaskedUpTo values wide: the k of each entry
// (those that keep R inside, within `ks`, other than 0, A, w, t, n2 and n3) are one mask, made
// from the table of multiples, and k runs over their union in order.
void emitFromMasks(IntervalWalk& walk, const int64_t F[3], const Lent<CachedPerp>& list, uint32_t size, Range ks) {
    const int64_t L = walk.all.lo;
    const Taken ofAwt = takenBefore(walk, Loop::k);
    Mask128 taken = 0;  // the values of A, w and t, which n2 and n3 may not take
    for (int i = 0; i < ofAwt.count; ++i) taken |= valueBit(ofAwt.values[i], L);
    const Mask128 kFree = valueBits(ks, L) & ~taken & ~valueBit(0, L);
    const Mask128 *row1 = multiplesRow(F[0]), *row2 = multiplesRow(F[1]), *row3 = multiplesRow(F[2]);
    uint32_t places = 0;
    Mask128 anyK = 0;
    for (uint32_t i = 0; i < size; ++i) {
        const CachedPerp& p = list[i];
        const Mask128 uses = valueBit(p.n2, L) | valueBit(p.n3, L);
        if (uses & taken) continue;
        const Mask128 its = kFree & ~uses & row1[p.n1 - L] & row2[p.n2 - L] & row3[p.n3 - L];
        if (!its) continue;
        masked.which[places] = i;
        masked.ks[places++] = its;
        anyK |= its;
    }
    beat(1);
    for (; anyK; anyK &= anyK - 1) {
        const Mask128 kBit = anyK & -anyK;
        const int64_t k = L + lowestPlace(anyK);
        for (uint32_t j = 0; j < places; ++j) {
            if (!(masked.ks[j] & kBit)) continue;
            const CachedPerp& p = list[masked.which[j]];
            emit(walk, k, p.n1, p.n2, p.n3, p.root);
        }
    }
}

}  // namespace

void emitFromKept(IntervalWalk& walk, const int64_t F[3], const Lent<CachedPerp>& list, uint32_t size, Range ks) {
    if (walk.byMasks) emitFromMasks(walk, F, list, size, ks);
    else emitFromList(walk, F, list, size, ks);
}

void emitSearchingAnew(IntervalWalk& walk, const int64_t F[3], Range ks) {
    const int64_t w1 = walk.w1, w2 = walk.w2, w3 = walk.w3;
    const Taken kTaken = takenBefore(walk, Loop::k, true);
    const Taken nTaken = takenBefore(walk, Loop::k);  // n2 and n3 must differ from A, w, t and k
    // Every box of the loop below lies within the bounds' own: rows long there are solved once
    // and kept for all of them (the box of k = 1 nearly fills it).
    const Range bounds[3] = {walk.all, walk.all, walk.all};
    for (int64_t k = ks.lo; k <= ks.hi; ++k) {
        beat(1);
        if (kTaken.holds(k)) continue;
        LOTFUSS_TRACE_WAY(nearK);
        const Range n1s = multiplesWithin(F[0], k, walk.all, walk.all);
        const Range n2s = multiplesWithin(F[1], k, walk.all, walk.all);
        const Range n3s = multiplesWithin(F[2], k, walk.all, walk.all);
        if (n2s.lo > n2s.hi) continue;
        auto serves = [&](const Perpendicular& n) {
            return !nTaken.holds(n.n2) && !nTaken.holds(n.n3) && n.n2 != k && n.n3 != k;
        };
        // The lattice's points are walked first, for the few that serve, which are then put in
        // order; where the box holds too many points, or too many of them serve, the n2 and the
        // progressions of n3 are walked in order instead. At the widest bounds a box holds
        // some 2^24 values of n2 but only a few thousand points. (Where w3 is 0, the walk of n2
        // finds the n3 of each row from divisors, which is quicker still.)
        // Walking the n2 in order costs some 30 times as much per n2 as the sieved walk of the
        // lattice (lattice_walk.h) per point, so the lattice is walked wherever it holds fewer
        // points than that, even where that is more than a list may take to make; but not
        // beyond a fraction of a second, since the walk in order hands on exercises as it goes.
        // A wide box is walked in slabs of n2 (kLatticeSlab), each slab's points handed on before
        // the next is walked: at the widest bounds the box of k = 1 takes a tenth of a second,
        // and its few exercises then come spread over that time, not all at its end. The
        // slabs share the lattice's rows, which the first solves and keeps for the others.
        // Where more of a slab's points serve than `found` has room for, the slab is halved
        // until they fit, and the slabs widen again, doubling, after each whose points took a
        // quarter of the room at most: where b1 has a whole length, every multiple of it in the box serves
        // (at -1545548464..30858509 the direction (-1545548461, -1545548460, -1539824207) has
        // b1 = (150, 119, -270), of length 331, and 68,000 to 320,000 of them in each box of its
        // near k), and walking the rest of such a box in order took 0.1 to 0.8 s without an
        // exercise after them. One n2 whose points alone overfill the room is walked in order.
        // Where a slab holds too many points for its budget, its n2 and all after it are walked
        // in order.
        Range rest = n2s;  // the n2 whose perpendiculars are still to be handed on
        const bool byLattice = w3 != 0 && n2s.hi - n2s.lo >= kLatticeFrom;
        int64_t width = kLatticeSlab;  // of the next slab
        while (byLattice && rest.lo <= rest.hi) {
            const Range slab{rest.lo, std::min(rest.hi, rest.lo + (width - 1))};
            uint32_t size = 0;
            bool full = false;
            int64_t budget = std::clamp(kPointsPerN2 * (slab.hi - slab.lo + 1), kLongestListing, kLongestWalk);
            const bool walkedToEnd = forEachPerpendicularInLattice(
                w1, w2, w3, n1s, slab, n3s,
                [&](const Perpendicular& n) {
                    if (!serves(n)) return true;
                    if (size == kOneKRoom) {
                        full = true;
                        return false;
                    }
                    found[size++] = n;
                    return true;
                },
                &budget, bounds);
            if (!walkedToEnd && full) {
                if (slab.lo < slab.hi) {
                    width = (slab.hi - slab.lo + 1) / 2;
                    continue;
                }
                // One n2 holds more than the room: that n2 alone is walked in order.
                forEachPerpendicular(w1, w2, w3, n1s, slab, n3s, [&](const Perpendicular& n) {
                    if (serves(n)) emit(walk, k, n.n1, n.n2, n.n3, n.root);
                    return true;
                });
                rest.lo = slab.hi + 1;
                continue;
            }
            if (!walkedToEnd) break;
            std::sort(found, found + size, inSearchOrder<Perpendicular>);
            for (uint32_t i = 0; i < size; ++i) emit(walk, k, found[i].n1, found[i].n2, found[i].n3, found[i].root);
            rest.lo = slab.hi + 1;
            if (size <= kOneKRoom / 4) width = std::min(kLatticeSlab, 2 * width);
        }
        if (rest.lo > rest.hi) continue;
        forEachPerpendicular(w1, w2, w3, n1s, rest, n3s, [&](const Perpendicular& n) {
            if (serves(n)) emit(walk, k, n.n1, n.n2, n.n3, n.root);
            return true;
        });
    }
}

}  // namespace lotfuss
