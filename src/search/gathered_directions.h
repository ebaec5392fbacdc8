// Directions w found from their perpendiculars, for lopsided bounds: where the signs of the
// values leave n1 only a few values, the pairs (w2, w3) that can have a perpendicular of whole
// length are gathered from the few n instead of trying every pair.
#pragma once

#include <cstdint>

#include "ranges.h"

// Gathers, sorted and each once, every (w2, w3) of w2s x w3s for which some n with n1 within
// `all`, n2 and n3 within `box` (not empty) and a whole length is perpendicular to w = (w1, w2,
// w3), and possibly some others. Each is written as (w2 - all.lo) * 2^32 + (w3 - all.lo), so
// that their order is that of (w2, w3); `found` points to them, valid until the next call.
// Returns how many, or -1 if gathering is not worth it or the n are too long to list, or
// kTooManyDirections if there are more than can be held: then every pair must be tried, or
// gathered for fewer w2 at a time.
constexpr std::int64_t kTooManyDirections = -2;
std::int64_t gatherDirections(std::int64_t w1, Range w2s, Range w3s, Range box, Range all,
                              const std::uint64_t*& found);

// The piece of w2s that begins at `from` (within w2s) and in which the size of w2 stays within
// a factor of two: from -8 to -5, from 4 to 9. Where gathering fails for all of w2s at once
// (the n that small w2 allow are too long to list), it is tried piece by piece in this order:
// a large w2 keeps n2 short, and the pairs of few n2 need no listing.
Range pieceOfDirections(Range w2s, std::int64_t from);

// For a w2 with which the gathering of (w2, w3) gave up (gathered_thirds.cpp): gathers, sorted
// and each once, every w3 of w3s for which some n with n1 within `all`, n2 and n3 within `box`,
// n2 other than w3 and a whole length is perpendicular to w = (w1, w2, w3), and possibly some
// others; each is written as w3 - all.lo. Returns how many, or -1 if n1 and n2 are not short
// enough (more than `mostPairs` pairs of them to follow, or too long for the divisors), or
// kTooManyDirections if there are more w3 than can be held: then every w3 must be tried.
// `found` stays valid until the next call.
std::int64_t gatherThirds(std::int64_t w1, std::int64_t w2, Range w3s, Range box, Range all, std::int64_t mostPairs,
                          const std::uint32_t*& found);

// Forgets the n listed for earlier bounds; a search calls it before it starts.
void forgetWholeLengths();

// The directions gatherDirections(w1, box, box, box, all) gives, gathered once and kept, one
// list per w1, for as long as the next call for that w1 asks for the same box (or the store of
// the lists runs full): they hold the directions of every range of w2 and w3 within the box.
// `found` points to them, valid until the next call. Returns how many, or -1 where none are
// kept: the bounds are too wide for a list per w1, or gathering for the whole box failed.
std::int64_t keptDirections(std::int64_t w1, Range box, Range all, const std::uint64_t*& found);

// Forgets the directions kept for earlier bounds; a search calls it before it starts.
void forgetKeptDirections();
