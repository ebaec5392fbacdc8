// The rows of a lattice whose b1 has no whole length, solved as x^2 - D*y^2 = -N (pell_equation.cpp)
// and kept: by hash for the rows met lately, by |a| for the lattice met last (with the rows
// that hold no point of whole length marked), and the solutions of the rows d that serve their
// multiples.
#include "lattice/pell_rows.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "generation.h"
#include "number_theory/pell_equation.h"
#include "trace.h"
#include "tuning.h"

namespace lotfuss {

using std::int64_t;
using std::uint32_t;
using std::uint64_t;

namespace {

// The solutions of the rows solved lately. A direction's rows are met again for every k, t
// and A that reach it, each time with another stretch of b; so each row is solved once for
// every point a vector of 32-bit components can reach, and what it gives is kept. When the room
// runs out, everything kept is dropped at once.
struct SolvedRowSlot {
    int64_t key[7];       // b1, b2 and the row's |a| (the rows a and -a share their Y)
    uint32_t generation;  // the cache's generation when the row was kept; any other: free slot
    uint32_t start;       // its first Y in `ys`
    int count;            // how many Y it has, or -1: the row is to be walked
};

struct SolvedRowCache {
    uint32_t generation = 1;                // slots of this generation are valid
    uint32_t used = 0;                      // entries of ys taken in this generation
    SolvedRowSlot slots[kSolvedRowSlots];   // by hashed key, two places each
    int64_t ys[kSolvedRowCapacity];         // the Y of each row, one row after the other
};

SolvedRowCache rowCache;

bool kept(const SolvedRowSlot& slot, const int64_t key[7]) {
    if (slot.generation != rowCache.generation) return false;
    // Component by component: std::equal calls memcmp, which costs more than the seven.
    for (int i = 0; i < 7; ++i)
        if (slot.key[i] != key[i]) return false;
    return true;
}

// The slot of the row a of `basis`, with its key written to `key`: the one that keeps it, or
// else the one to keep it in. Each row has two places, side by side, so that two rows of one
// lattice that fall on the same place (about 100 of a box's 1400 rows, measured) do not push
// each other out from one box to the next.
SolvedRowSlot& rowSlotOf(const LatticeBasis& basis, int64_t a, int64_t key[7]) {
    // The equation of the row -a is that of the row a (its points are those of a, negated), so
    // the two are one entry.
    const int64_t made[7] = {basis.b1[0], basis.b1[1], basis.b1[2], basis.b2[0], basis.b2[1], basis.b2[2], a < 0 ? -a : a};
    uint64_t hash = 0;
    for (int i = 0; i < 7; ++i) hash = (hash ^ static_cast<uint64_t>(key[i] = made[i])) * 0x9E3779B97F4A7C15u;
    // The rows of one lattice differ only in a, by one from row to row: without the shifts that
    // mix the high bits back into the low ones, the middle bits of those products sent 660 of
    // the 1579 rows of one box to places that others of its rows took.
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9u;
    hash ^= hash >> 29;
    const uint32_t home = static_cast<uint32_t>(hash) & (kSolvedRowSlots - 1);
    SolvedRowSlot& first = rowCache.slots[home];
    SolvedRowSlot& second = rowCache.slots[home ^ 1];
    if (kept(first, key)) return first;
    if (kept(second, key)) return second;
    if (first.generation != rowCache.generation) return first;
    if (second.generation != rowCache.generation) return second;
    return (hash >> 40) & 1 ? second : first;  // both taken: one of them, as the hash falls
}

// Where the rows of the lattice met last are kept, by |a|. Its boxes come one after the other,
// by the hundred for one direction, each asking for the same rows twice (once to count the box,
// once to walk it); found here, a row costs neither the hash nor a miss of the processor's cache
// on its slot. A row's Y stay where they are until the room of every row runs out and the
// cache's generation changes, so what is noted here holds for that generation even if the
// row's slot has since been taken by another.
//
// A note is a plain record, its count a whole number with a mark of its own for a row not kept:
// with a std::optional there, the notes (some 500 KB) were constructed entry by entry at the
// start of every run, which made their pages resident even where no lattice is walked.
struct NotedRow {
    uint32_t generation;  // the notes' generation when the row was noted; any other: not noted
    uint32_t start;       // its first Y in rowCache.ys
    int count;            // how many Y it has, -1: the row is to be walked, kNotKept: not kept
};
constexpr int kNotKept = -2;

// What keptRowCount tells of a noted row.
std::optional<int> keptCountOf(const NotedRow& row) {
    if (row.count == kNotKept) return std::nullopt;
    return row.count;
}

struct RowNotes {
    LatticeBasis basis{};          // the lattice whose rows are noted
    uint32_t cacheGeneration = 0;  // the row cache's generation they were noted in
    uint32_t generation = 1;       // notes of this generation are valid
    NotedRow rows[kNotedRows];     // by |a|
    uint64_t withoutPoints[(kNotedRows + 63) / 64];  // bit |a|: the row is noted and holds no point of whole length
    uint64_t markedWords = 0;      // how many words of withoutPoints, from the first, may hold a bit
};

RowNotes notes;

// The note of the row a of `basis`, noted or not, or null where |a| is beyond the notes.
NotedRow* noteOf(const LatticeBasis& basis, int64_t a) {
    const uint64_t place = static_cast<uint64_t>(a < 0 ? -a : a);
    if (place >= kNotedRows) return nullptr;
    if (notes.cacheGeneration != rowCache.generation || !sameBasis(basis, notes.basis)) {
        LOTFUSS_TRACE_STORE(rowNotes, eviction);
        notes.basis = basis;
        notes.cacheGeneration = rowCache.generation;
        // The words that hold a bit are cleared: the runs of rows without points are found by
        // them. (Only those: some lattices have a few rows, and they come by the ten thousand.)
        std::fill(notes.withoutPoints, notes.withoutPoints + notes.markedWords, uint64_t{0});
        notes.markedWords = 0;
        nextGeneration(notes.generation, [] {
            for (NotedRow& row : notes.rows) row.generation = 0;
        });
    }
    return &notes.rows[place];
}

bool noted(const NotedRow* row) { return row && row->generation == notes.generation; }

// Notes where the row a of `basis` is kept, where |a| is within the notes.
void note(const LatticeBasis& basis, int64_t a, const SolvedRowSlot& slot) {
    NotedRow* row = noteOf(basis, a);
    if (!row) return;
    *row = {notes.generation, slot.start, slot.count};
    const uint64_t place = static_cast<uint64_t>(row - notes.rows);
    if (slot.count == 0) {
        notes.withoutPoints[place / 64] |= uint64_t{1} << (place % 64);
        notes.markedWords = std::max(notes.markedWords, place / 64 + 1);
    }
}

// The solutions of the row d's equation (solvedRow below) whose Y and m have no common divisor
// with d, for the lattice met last, by d below kPrimitiveRows (those with solutions below
// kPrimitiveRowsWithPoints). Every row a takes them from each
// d that divides it, so that each is solved once however many rows are its multiples.
struct PrimitivePart {
    uint32_t generation;  // the parts' generation when it was kept; any other: not kept
    uint32_t start;       // its first solution in `solutions`
    int count;            // how many it has, or -1: its equation was given up
};

struct PrimitiveParts {
    LatticeBasis basis{};                          // the lattice they are of
    uint32_t generation = 1;                       // parts of this generation are valid
    uint32_t used = 0;                             // entries of `solutions` taken in this generation
    PrimitivePart parts[kPrimitiveRows];           // by d
    PellSolution solutions[kPrimitiveCapacity];    // the parts, one after the other
};

PrimitiveParts primitives;

// Drops every kept part at once.
void forgetPrimitiveParts() {
    primitives.used = 0;
    nextGeneration(primitives.generation, [] {
        for (PrimitivePart& part : primitives.parts) part.generation = 0;
    });
}

// The solutions (Y, m) of the row d's equation Y^2 - D*m^2 = -d^2*G (D and G: |b1|^2 and
// |b2 x b1|^2 without the squares they share, SolvedRows) with m up to 2^32 whose common divisor
// of Y and m has none with d (d >= 1, its prime factors `ofD`); sets `count` to how many, or to
// -1 where the equation is given up. Lent until the next call.
Lent<PellSolution> primitivePart(const LatticeBasis& basis, const SolvedRows& rows, uint64_t d, const PrimePower* ofD,
                                 int countD, int& count) {
    static Lender lender;
    nextLoan(lender);
    if (!sameBasis(basis, primitives.basis)) {
        primitives.basis = basis;
        forgetPrimitiveParts();
    }
    PrimitivePart* part = d < kPrimitiveRows ? &primitives.parts[d] : nullptr;
    if (part && part->generation == primitives.generation) {
        LOTFUSS_TRACE_STORE(primitiveParts, hit);
        count = part->count;
        return {primitives.solutions + part->start, lender};
    }
    LOTFUSS_TRACE_STORE(primitiveParts, miss);
    PrimePower primes[30];
    int primeCount;
    {
        LOTFUSS_TRACE_WAY(factoring);
        primeCount = rowFactorsOf(rows, ofD, countD, primes);
    }
    static PellSolution solved[kSolvedRowRoom];
    {
        LOTFUSS_TRACE_WAY(continuedFractions);
        count = negativePellSolutions(rows.pellD, primes, primeCount, int64_t{1} << 32, solved, kSolvedRowRoom, d);
    }
    const uint32_t size = count > 0 ? static_cast<uint32_t>(count) : 0;
    // The rows d from kPrimitiveRowsWithPoints on are kept only where they hold none: kept with
    // their solutions, they pushed out those of the small d, which far more rows take (at
    // -10..1000000 a third of the exercises came in the same time).
    if (!part || size > kPrimitiveCapacity || (size > 0 && d >= kPrimitiveRowsWithPoints)) return {solved, lender};
    if (primitives.used + size > kPrimitiveCapacity) {
        LOTFUSS_TRACE_STORE(primitiveParts, eviction);
        forgetPrimitiveParts();
    }
    *part = {primitives.generation, primitives.used, count};
    for (int i = 0; i < count; ++i) primitives.solutions[primitives.used++] = solved[i];
    return {primitives.solutions + part->start, lender};
}

// The solutions (Y, m) of the row a's equation Y^2 - D*m^2 = -a^2*|b2 x b1|^2 with m up to
// 2^32, into `out` (in no useful order); returns how many, or -1 where they are more than
// `room` or an equation is given up. Each is a/d times one of the row d that is prime to d,
// for exactly one d dividing a (a/d being the common divisor of Y, m and a): the rows d are
// solved once for the lattice, where solving each row alone followed the roots of every d
// again in each of its multiples, over three times the time a row takes at the widest bounds.
// (The rows d solve the equations without the squares that D and G share, whose Y are those of
// the lattice divided by the scale.)
int rowSolutions(const LatticeBasis& basis, const SolvedRows& rows, int64_t a, PellSolution out[], int room) {
    const uint64_t sizeOfA = static_cast<uint64_t>(a < 0 ? -a : a);
    if (!rows.solvable) return 0;
    PrimePower ofA[15];
    int countA;
    {
        LOTFUSS_TRACE_WAY(factoring);
        countA = primeFactorsOf(sizeOfA, ofA);
    }
    int found = 0;
    // Every d dividing a, one prime's exponent after another, with its prime factors (the first
    // countD of ofD), so that none needs factoring again; false where it had to give up.
    PrimePower ofD[15];
    auto forD = [&](auto& self, int i, int countD, uint64_t d) -> bool {
        if (i == countA) {
            int count;
            const Lent<PellSolution> part = primitivePart(basis, rows, d, ofD, countD, count);
            if (count < 0) return false;
            const int64_t times = static_cast<int64_t>(sizeOfA / d), reach = (int64_t{1} << 32) / times;
            for (int j = 0; j < count; ++j) {
                if (part[j].y > reach) continue;
                if (found == room) return false;
                out[found++] = {part[j].x * times * rows.scale, part[j].y * times};
            }
            return true;
        }
        for (int e = 0; e <= ofA[i].exponent; ++e, d *= ofA[i].prime) {
            if (e > 0) ofD[countD] = {ofA[i].prime, e};
            if (!self(self, i + 1, countD + (e > 0 ? 1 : 0), d)) return false;
        }
        return true;
    };
    return forD(forD, 0, 0, 1) ? found : -1;
}

// The Y = n . b1 of the points of whole length on the row a, where b1 has none: with D = |b1|^2,
// D*|n|^2 = Y^2 + a^2*|b2 x b1|^2 makes (Y, |n|) a solution of Y^2 - D*m^2 = -a^2*|b2 x b1|^2.
// Sets `count` to how many, or to -1 where the row must be walked. Lent until the next call.
Lent<int64_t> solvedRow(const LatticeBasis& basis, int64_t a, int& count) {
    static Lender lender;
    nextLoan(lender);
    if (const NotedRow* row = noteOf(basis, a); noted(row) && row->count != kNotKept) {
        LOTFUSS_TRACE_STORE(rowNotes, hit);
        count = row->count;
        return {rowCache.ys + row->start, lender};
    }
    LOTFUSS_TRACE_STORE(rowNotes, miss);
    int64_t key[7];
    SolvedRowSlot& slot = rowSlotOf(basis, a, key);
    if (kept(slot, key)) {
        LOTFUSS_TRACE_STORE(solvedRows, hit);
        note(basis, a, slot);
        count = slot.count;
        return {rowCache.ys + slot.start, lender};
    }
    LOTFUSS_TRACE_STORE(solvedRows, miss);
    if (slot.generation == rowCache.generation) LOTFUSS_TRACE_STORE(solvedRows, eviction);
    // Vectors of 32-bit components are shorter than 2^32.
    static PellSolution solutions[kSolvedRowRoom];
    {
        LOTFUSS_TRACE_WAY(rowsSolved);
        count = rowSolutions(basis, rowsOf(basis), a, solutions, kSolvedRowRoom);
    }
    if (count > 0 && rowCache.used + static_cast<uint32_t>(count) > kSolvedRowCapacity) {
        LOTFUSS_TRACE_STORE(solvedRows, eviction);
        nextGeneration(rowCache.generation, [] {
            for (SolvedRowSlot& s : rowCache.slots) s.generation = 0;
        });
        rowCache.used = 0;
    }
    std::copy(key, key + 7, slot.key);
    slot.generation = rowCache.generation;
    slot.start = rowCache.used;
    slot.count = count;
    for (int i = 0; i < count; ++i) rowCache.ys[rowCache.used++] = solutions[i].x;
    // (Noted after the generation may have changed above: noteOf starts the notes afresh then.)
    note(basis, a, slot);
    return {rowCache.ys + slot.start, lender};
}

}  // namespace

// The b within bs of the row a whose points have a whole length, where b1 has none: Y =
// a*(b2 . b1) + D*b gives b back.
int pellOnRow(const LatticeBasis& basis, int64_t a, Range bs, int64_t out[], int room) {
    LOTFUSS_EXPECT(a != 0);
    int count;
    const Lent<int64_t> ys = solvedRow(basis, a, count);
    if (count < 0) return -1;
    const int64_t* b1 = basis.b1;
    const int64_t* b2 = basis.b2;
    const Int128 D = static_cast<Int128>(squaredLength(b1[0], b1[1], b1[2])), along = Int128{a} * (b2[0] * b1[0] + b2[1] * b1[1] + b2[2] * b1[2]);
    // The b of each Y, in 64 bits wherever Y at b = 0 is below 2^62 (as it is wherever the row
    // reaches vectors of 32-bit components: |Y| <= |n| |b1|), which divide several times
    // quicker than 128; else in 128.
    auto pick = [&](auto d, auto atZero) {
        int taken = 0;
        for (int i = 0; i < count; ++i) {
            const auto rest = ys[i] - atZero;
            if (rest % d != 0 || rest / d < bs.lo || rest / d > bs.hi) continue;
            if (taken == room) return -1;
            out[taken++] = static_cast<int64_t>(rest / d);
        }
        return taken;
    };
    if (along > -(Int128{1} << 62) && along < (Int128{1} << 62)) return pick(static_cast<int64_t>(D), static_cast<int64_t>(along));
    return pick(D, along);
}


std::optional<int> keptRowCount(const LatticeBasis& basis, int64_t a) {
    NotedRow* row = noteOf(basis, a);
    if (noted(row)) {
        LOTFUSS_TRACE_STORE(rowNotes, hit);
        return keptCountOf(*row);
    }
    LOTFUSS_TRACE_STORE(rowNotes, miss);
    int64_t key[7];
    const SolvedRowSlot& slot = rowSlotOf(basis, a, key);
    if (!kept(slot, key)) {
        // Noted as not kept: each box asks twice, and at the widest bounds most rows are met
        // for the first time, by the ten thousand for each direction, each slot a miss of the
        // processor's cache. (Only solving the row keeps it, and that notes it anew.)
        if (row) *row = {notes.generation, 0, kNotKept};
        return std::nullopt;
    }
    note(basis, a, slot);
    return slot.count;
}

int64_t firstUnmarkedRow(const uint64_t marks[], uint64_t places, int64_t a, int64_t last) {
    while (a <= last) {
        const uint64_t place = static_cast<uint64_t>(a < 0 ? -a : a);
        if (place >= places) return a;
        const uint64_t word = marks[place / 64];
        const unsigned bit = place % 64;
        if (a >= 0) {
            // |a| rises with a: the unmarked places from `bit` up, lowest first.
            const int64_t end = static_cast<int64_t>(places);
            if (const uint64_t unmarked = ~word >> bit) return std::min({last + 1, a + std::countr_zero(unmarked), end});
            a = std::min(a + 64 - bit, end);
        } else {
            // |a| falls as a rises: the unmarked places from `bit` down, highest first.
            if (const uint64_t unmarked = ~word << (63 - bit)) return std::min(last + 1, a + std::countl_zero(unmarked));
            a += bit + 1;
        }
    }
    return last + 1;
}

int64_t nextRowWithPoints(const LatticeBasis& basis, int64_t a, int64_t last) {
    // (noteOf turns the notes over to `basis` where they hold another lattice's rows.)
    if (!noteOf(basis, a)) return a;
    return firstUnmarkedRow(notes.withoutPoints, kNotedRows, a, last);
}

}  // namespace lotfuss
