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
// Returns how many, or -1 if gathering is not worth it or does not fit: then every pair must be
// tried.
std::int64_t gatherDirections(std::int64_t w1, Range w2s, Range w3s, Range box, Range all,
                              const std::uint64_t*& found);

// Forgets the n listed for earlier bounds; a search calls it before it starts.
void forgetWholeLengths();
