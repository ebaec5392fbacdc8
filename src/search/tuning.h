// The sizes of everything the search keeps, and the thresholds at which it takes one way or
// another. All of it lies in static storage (the program takes nothing from the heap); when a
// cache is full, what it holds is dropped and worked out again when next needed, and every way
// finds the same exercises, so a size or a threshold changes how fast the search is, never what
// it finds. Builds that must stay small choose smaller sizes, and the tests build the search a
// second time with tiny ones, so that every cache runs full and lists are too long to keep.
//
// Each constant is one line with its one comment above it. Those that a build chooses are
// written sized(normal, small, tiny): the program's own value, that of the small build (the web
// page, LOTFUSS_SMALL_CACHES, which asks for 32 MB in all) and that of the tiny build (the tests'
// lotfuss_tiny_cache_tests, LOTFUSS_TINY_CACHES). Those written with one value are the same in
// every build: weights measured once, or limits that follow from the arithmetic. How each was
// counted or weighed, and how to measure it again, is in docs/speed.md.
#pragma once

#include <cstdint>

namespace lotfuss {

// 0: the program's sizes; 1: the small build's; 2: the tiny build's.
#if defined(LOTFUSS_SMALL_CACHES)
constexpr int kBuildSizes = 1;
#elif defined(LOTFUSS_TINY_CACHES)
constexpr int kBuildSizes = 2;
#else
constexpr int kBuildSizes = 0;
#endif

// The value of this build among the three.
constexpr std::int64_t sized(std::int64_t normal, std::int64_t smallBuild, std::int64_t tinyBuild) {
    return kBuildSizes == 0 ? normal : kBuildSizes == 1 ? smallBuild : tinyBuild;
}

// ---------------------------------------------------------------------------------------------
// The table search (table_search/), bounds up to 64 values wide, and 65 to 128 where its rows fit.
//
// One row (w1, w2, *) holds at most this many perpendiculars: each whole n of the bounds' box
// comes in it once, for the one w3 that makes it perpendicular, or for every w3 where n3 = 0.
// Counted so over every such bounds by bench/row_sizes.cpp (narrower bounds lie within some of
// them), the most is 1,840 (at -30..33) and 7,123 (at -67..60): a row always fits once the
// others are dropped, in every build. The small build's room still holds a row of 64^3 entries.

// Perpendiculars of the rows of bounds up to 64 wide (64-bit masks).
constexpr std::uint32_t kTablePerpCapacity = sized(1 << 21, 1 << 18, 2200);
// Where those of each direction begin: every row of 64 fits; tiny: two rows of 64 directions.
constexpr std::uint32_t kTableEndsCapacity = sized(1 << 19, 1 << 17, 160);
// Perpendiculars of the rows of bounds 65 to 128 wide (128-bit masks).
constexpr std::uint32_t kWideTablePerpCapacity = sized(1 << 22, 1 << 17, 7200);
// Where those of each direction begin; tiny: two rows of 128 directions.
constexpr std::uint32_t kWideTableEndsCapacity = sized(1 << 21, 1 << 17, 300);
// Most (-lower) * upper of bounds 65 to 128 wide that take the table search (tiny: the same
// bounds take the same way as in the program). The search needs every row (w1, w2, *) again for
// each A, and rows that do not fit are made anew each time, which makes it slower than the
// interval search. How many entries the rows take grows with how far the bounds reach on both
// sides, about as a power of (-lower) * upper; this is where the two searches were measured to
// break even (with the normal room at about -40..63 and -20..107; -48..63, -32..95 and -60..60
// were slower).
constexpr std::int64_t kWideTableSpread = sized(2560, 320, 2560);

static_assert(kTablePerpCapacity >= 1840 && kWideTablePerpCapacity >= 7123, "a row of the table search must fit");

// ---------------------------------------------------------------------------------------------
// The lists of perpendiculars of the interval search's directions
// (interval_search/perpendicular_cache.cpp).

// Directions whose lists are kept at once.
constexpr std::uint32_t kListSlots = sized(1 << 18, 1 << 16, 16);
// Perpendiculars kept, of all those directions.
constexpr std::uint32_t kCachedPerpCapacity = sized(1 << 20, 1 << 18, 64);
// Places from its home slot at which a list is looked for, or a free slot taken, before the
// home slot is overwritten.
constexpr std::uint32_t kSlotProbes = 8;
// Longest list kept; longer ones are searched anew.
constexpr std::uint32_t kLongestList = sized(1 << 16, 1 << 14, 8);
// Most lattice points walked to make one list.
constexpr std::int64_t kLongestListing = sized(20000000, 5000000, 64);

// ---------------------------------------------------------------------------------------------
// The exercises of one foot (interval_search/foot_exercises.cpp).

// Widest bounds whose feet weigh their lists with value masks (tiny: -5..5 and -1..10 weigh
// with masks, -11..1 with ranges).
constexpr std::int64_t kMaskedUpTo = sized(128, 128, 12);
// Width of n2 from which the box of one k walks its lattice.
constexpr std::int64_t kLatticeFrom = sized(1 << 16, 1 << 16, 4);
// Widest slab of n2 of such a box walked before its points are handed on (tiny: boxes of a few
// n2 walked in slabs).
constexpr std::int64_t kLatticeSlab = sized(1 << 29, 1 << 29, 8);
// Perpendiculars of one k put in order after that walk (a slab with more that serve is walked
// again in halves).
constexpr std::uint32_t kOneKRoom = sized(1 << 16, 1 << 14, 3);
// Lattice points the walk of one k's box (or slab of n2, kLatticeSlab) may pass for each n2 of
// its range (walking the n2 in order costs about as much).
constexpr std::int64_t kPointsPerN2 = 32;
// Lattice points that walk may pass at most. At the full range the box of k = 1 of the
// directions (-2147483645, -2147483644, w3 from -2^31 + 2^15 on) counts some 65,000 rows solved
// at kPellRowCost each, 5.4 * 10^8 in all, though it is walked in a tenth of a second: with at
// most 2^28, the n2 were walked in order instead, 23 s for that box (bench/stretch_bench.cpp).
constexpr std::int64_t kLongestWalk = std::int64_t{1} << 30;

// ---------------------------------------------------------------------------------------------
// The pairs (n2, n3) of whole length for one n1 (interval_search/whole_lengths.cpp).

// n1 whose pairs are kept at once.
constexpr int kLengthSlots = sized(64, 64, 2);
// Such pairs kept, of all those n1.
constexpr std::uint32_t kLengthPairCapacity = sized(1 << 21, 1 << 19, 512);
// Longest n whose pairs are listed by length.
constexpr std::int64_t kLongestReach = sized(1 << 16, 1 << 16, 24);
// The longest r whose pairs are listed at all: r - |n1| and r + |n1| must stay below 2^20 for
// sumsOfTwoSquares.
constexpr std::int64_t kLongestLength = (std::int64_t{1} << 20) - 1;
// The most pairs with one component fixed (pairsWithOne): each u that completes a sum below 2^20
// to a square (at most 120, one for each divisor up to its root: such a sum has at most 240
// divisors), with both signs.
constexpr int kMostPairsWithOne = 240;

// ---------------------------------------------------------------------------------------------
// The directions gathered for one (A, w1) (interval_search/gathered_directions.cpp), weighed in
// pairs (n2, n3) followed onto their lines: the gathering goes on only while it costs less than
// trying every direction would.

// Directions gathered for one (A, w1).
constexpr std::uint32_t kDirectionCapacity = sized(1 << 18, 1 << 16, 64);
// Trying one direction costs about as much as following this many pairs (measured when the
// gathering was first weighed so).
constexpr std::int64_t kDirectionCost = 8;
// Fewer directions than this are tried without weighing anything.
constexpr std::int64_t kFewDirections = 16;
// The most values of n1 whose pairs, listed by length, one gathering follows (the room of its
// lists of n1; a block that needs more has all its directions tried, and a gathering that needs
// more gives up).
constexpr int kMostN1 = 16;
// The most (n1, n2) or (n1, n3) of one block, or values of w2 or w3 of a line through 0, whose
// pairs come from divisors: those are found again for each w1, where pairs listed by length are
// kept for the whole search.
constexpr std::int64_t kShortSideWork = 4096;

// ---------------------------------------------------------------------------------------------
// The directions kept for each w1 (interval_search/kept_directions.cpp).

// Widest bounds whose w1 each keep their directions (tiny: -5..5 keeps directions, -1..12 does not).
constexpr std::uint32_t kKeptSlots = sized(256, 256, 12);
// Directions kept, of all those w1.
constexpr std::uint32_t kKeptDirectionCapacity = sized(1 << 20, 1 << 18, 160);
// Lists kept for each w1, one for each of the latest boxes: a few boxes come back again and
// again for one w1 (A at the ends of the bounds trims them, and A3 runs past those ends once for
// every A2).
constexpr int kBoxesPerW1 = 4;
// Most directions of one w1 tried one by one for a perpendicular where gathering the directions
// of a whole box fails: boxes up to 90 values (tiny: -3..3 tries directions, -5..5 does not). At
// -60..60 most of them have one, and trying them cost more than it saved. The program's interval
// search meets no box that narrow with the normal room: the table search takes every bounds up
// to 102 values wide (tablesServe in table_search/table_search.cpp), and A and w1 trim at most
// four values from a box. The trial serves searchExercisesByIntervals at narrower bounds (at
// -1..63 it tries them) and the small build, whose table search stops at 65 values for bounds
// that reach far to both sides.
constexpr std::int64_t kMostDirectionsTried = sized(1 << 13, 1 << 13, 64);
// Most lattice points walked in that trial for one direction (tiny: some boxes hold too many
// points to tell).
constexpr std::int64_t kDirectionTrialPoints = sized(1 << 12, 1 << 12, 6);

// ---------------------------------------------------------------------------------------------
// The w3 gathered for one (A, w1, w2) (interval_search/gathered_w3.cpp, completion_sieve.cpp).

// w3 gathered for one (A, w1, w2).
constexpr std::int64_t kThirdCapacity = sized(1 << 18, 1 << 16, 32);
// Fewer w3 than this are all tried.
constexpr std::int64_t kGatherThirdsFrom = sized(64, 64, 2);
// Following one (n1, n2) costs as much as trying this many w3 (tiny 0: the w3 are gathered
// wherever n1 and n2 are short enough).
constexpr std::int64_t kThirdPairCost = sized(4, 4, 0);
// n1^2 + n2^2 from which a row of n2 has its factors sieved; below, a table has them (tiny: rows
// of both kinds at -60..2).
constexpr std::int64_t kSievedThirdsFrom = sized(1 << 20, 1 << 20, 50);
// n2 of one n1 from which they are sieved whatever n1^2 + n2^2.
constexpr std::int64_t kSievedStripFrom = sized(64, 64, 40);
// n3 per n1 up to which a block is followed by (n3, n2), not (n1, n2) (tiny: blocks followed
// both ways at -60..2).
constexpr std::int64_t kThirdsRowsPerPair = sized(4, 4, 1);
// Size of the lowest w3 from which the w3 far below 0 are gathered first, alone (tiny: the w3
// split at -13..1 too).
constexpr std::int64_t kFarThirds = sized(1 << 20, 1 << 20, 4);
// a^2 + b^2 of a sieved row must stay below this: the primes sieved, those below 2^12, then
// leave at most one prime of a sum unfound, which is what is left of it.
constexpr std::uint64_t kSievedSumLimit = std::uint64_t{1} << 24;
// The most b of one sieved row: |b| < 2^12 by the limit above.
constexpr std::int64_t kLongestSievedRow = 1 << 13;
// The most u that one sum below kSievedSumLimit has: it has at most 480 divisors (10810800 has
// the most), and each u comes from one divisor up to its root.
constexpr int kMostSievedCompletions = 256;

// ---------------------------------------------------------------------------------------------
// The rows of a lattice of perpendiculars, and the rows of n3 of one n2 (lattice/).
//
// A row is walked point by point unless it is long enough to be worth more: from a length on it
// is sieved by squares, solved from divisors (b1 of whole length) or solved as the equation
// x^2 - D*y^2 = -N (b1 without). Each of these counts against the budget of a lattice walk
// (lattice_walk.h) about what it costs in points walked.

// Length from which a lattice row is walked with a sieve.
constexpr std::int64_t kSievedRowFrom = sized(128, 128, 3);
// Rows of a box from which that holds, else from kFewSievedRowFrom (tiny: boxes of fewer rows at
// -5..5 too).
constexpr std::int64_t kSievedRowsFrom = sized(256, 256, 4);
// Length from which a row is sieved in a box of fewer rows.
constexpr std::int64_t kFewSievedRowFrom = sized(2048, 2048, 6);
// Length from which a lattice row is solved from divisors.
constexpr std::int64_t kSquareRowFrom = sized(1 << 12, 1 << 12, 2);
// Most points taken from one row solved from divisors (of the lattice or of n3), else it is walked.
constexpr int kSquareRowRoom = sized(4096, 4096, 2);
// What a row solved from divisors counts against the budget: its factoring takes about as long
// as walking that many points.
constexpr std::int64_t kSquareRowCost = 2048;
// Length from which a row of b1 without whole length is solved for, where |b1|^2 is below
// kPellRowsBelow (lattice/lattice_walk.h; the solver's sizes are made for that).
constexpr std::int64_t kPellRowFrom = sized(1 << 12, 1 << 12, 2);
// The same where |b1|^2 is kPellRowsBelow or more (it is below 2^32 for every direction of
// 32-bit components, docs/lattice.md).
constexpr std::int64_t kLongPellRowFrom = sized(1 << 15, 1 << 16, 4);
// Square roots of the rows' equations (SolvedRows::crossRoots) up to which a row is solved from
// kLongPellRowFrom points on; with more, from as many times more points as they are times more.
// (Each root costs a continued fraction, about a microsecond at the widest bounds, where the
// sieve passes 64 points in a few operations: in one direction of the full range whose rows
// have some 100 roots each, solving the box of k = 1 took 2.3 s, traced, where sieving such a
// box takes some 0.15 s.)
constexpr std::int64_t kLongPellRowRoots = 16;
// |b1|^2 below which rows are solved from kPellRowFrom points on, and a row solved before is
// looked up however short.
constexpr std::uint64_t kPellRowsBelow = 1 << 24;
// What solving such a row counts against the budget at most: about as long as walking that many
// points through the sieve (1.2 to 1.9 microseconds a row, measured at wide bounds).
constexpr std::int64_t kPellRowCost = 1 << 13;
// Length from which a row of n3 of one n2 is solved for as a lattice row.
constexpr std::int64_t kSolvedRowFrom = sized(1 << 12, 1 << 12, 2);
// Length from which a row of n3 (w3 = 0) has n1^2 + n2^2 factored.
constexpr std::int64_t kFactoredRowFrom = sized(1 << 16, 1 << 16, 64);
// Most points of whole length kept of a row solved as x^2 - D*y^2 = -N, else it is walked (tiny:
// some rows hold more, up to |n| < 2^32).
constexpr int kSolvedRowRoom = sized(4096, 4096, 64);
// Rows solved as that equation kept at once (lattice/pell_rows.cpp; tiny: rows of different
// directions share slots).
constexpr std::uint32_t kSolvedRowSlots = sized(1 << 14, 1 << 12, 4);
// Their points kept, of all those rows (tiny: runs full after a few rows).
constexpr std::uint32_t kSolvedRowCapacity = sized(1 << 18, 1 << 16, 160);
// Rows of the lattice met last noted by |a|, beyond found by hash (tiny: rows 0, 1 and 2 noted,
// the others found by hash).
constexpr std::uint64_t kNotedRows = sized(1 << 15, 1 << 15, 3);
// Rows d whose solutions prime to d are kept, for the lattice met last (tiny: rows 1 and 2 kept,
// the others solved each time); from kPrimitiveRowsWithPoints on only those without any (at the
// full range the boxes of k = 1 have rows up to 65,548, nearly all without a point, and with
// only the first 2^12 kept a row was solved some 2.4 times over its divisors).
constexpr std::uint64_t kPrimitiveRows = sized(1 << 17, 1 << 12, 3);
constexpr std::uint64_t kPrimitiveRowsWithPoints = sized(1 << 12, 1 << 12, 3);
// Those solutions kept, of all those rows (tiny: runs full after a few rows).
constexpr std::uint32_t kPrimitiveCapacity = sized(1 << 15, 1 << 13, 8);

// ---------------------------------------------------------------------------------------------
// The tables of the number theory (number_theory/number_theory.cpp).

// The numbers whose prime factors come from a table of the smallest prime factor of each, below
// which sums of two squares and square completions are found from that table: 2^20 entries of
// 16 bits, 2 MB, sieved in a few milliseconds when first used. That covers every n1^2 + n2^2
// with |n1|, |n2| <= 724, and the r - |n1| and r + |n1| of the lengths r the interval search
// lists; larger numbers are factored by trial division and Pollard's rho (primeFactorsOf).
constexpr std::uint32_t kFactorTableEnd = 1u << 20;
// The numbers below this that are sums of two squares are a table made at compile time (8 kB):
// the squared lengths of the directions of bounds up to 128 values wide (3 * 128^2 < 2^16),
// which the search asks about again and again, are decided exactly by one look-up.
constexpr std::uint32_t kSumsBelow = 1 << 16;

// ---------------------------------------------------------------------------------------------
// The equation x^2 - D*y^2 = -N of a solved row (number_theory/pell_equation.cpp). An equation
// past one of these is given up, and its row walked.

// Square roots of D modulo one m followed at most.
constexpr int kMostRoots = 1 << 12;
// Square roots of D modulo one prime power at most.
constexpr int kMostPrimeRoots = 256;
// Different primes of N (those of a and of a cross product); the lists of a row's prime factors
// in lattice/ hold as many (30).
constexpr int kMostPrimes = 30;
// Steps of one continued fraction: the denominators grow at least as the Fibonacci numbers do,
// so they pass any reach below 2^34 within some 50 steps, and a fraction that runs longer is
// not what it should be.
constexpr int kMostFractionSteps = 200;

// ---------------------------------------------------------------------------------------------
// The pulse (pulse.h).

// Units of work (about one per candidate tried) between two calls of the caller's pulse: so it
// comes every millisecond or so of work, and the caller's clock is read seldom enough to cost
// nothing measurable. (The console's pulse hands on output that has waited 50 ms or more,
// kLongestWait in src/console/output.cpp: a time of the console, not of the search, kept there.)
constexpr std::int64_t kWorkPerPulse = std::int64_t{1} << 16;

}  // namespace lotfuss
