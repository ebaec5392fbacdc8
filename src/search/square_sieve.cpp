// The sieve of squares along a row of perpendiculars.
#include "square_sieve.h"

#include <array>

#include "ranges.h"

using std::int64_t;

RowSieve rowSieveOf(const int64_t first[3], const int64_t along[3]) {
    static constexpr std::uint32_t moduli[kSieveModuli] = {64, 63, 65, 11};
    // The squares modulo each, as bits.
    static constexpr auto squares = [] {
        std::array<std::array<std::uint64_t, 2>, kSieveModuli> bits{};
        for (int i = 0; i < kSieveModuli; ++i)
            for (std::uint32_t x = 0; x < moduli[i]; ++x) {
                const std::uint32_t r = x * x % moduli[i];
                bits[i][r / 64] |= std::uint64_t{1} << (r % 64);
            }
        return bits;
    }();
    RowSieve sieve{};
    for (int i = 0; i < kSieveModuli; ++i) {
        const std::int64_t m = moduli[i];
        auto reduced = [m](Wide x) { return static_cast<std::uint32_t>((x % m + m) % m); };
        // |first + b*b1|^2 modulo m, and what it grows by from b to b + 1, which itself grows by
        // 2 |along|^2.
        std::uint32_t q = reduced(Wide{first[0]} * first[0] + Wide{first[1]} * first[1] + Wide{first[2]} * first[2]);
        const std::uint32_t alongSquared = reduced(Wide{along[0]} * along[0] + Wide{along[1]} * along[1] + Wide{along[2]} * along[2]);
        std::uint32_t grow = reduced(2 * (Wide{first[0]} * along[0] + Wide{first[1]} * along[1] + Wide{first[2]} * along[2]) + alongSquared);
        const std::uint32_t growGrows = 2 * alongSquared % m;
        // The pattern repeats with period m; it is written on for 64 b beyond m, for the windows
        // that reach past m. (Sums of two residues are reduced by one subtraction: no division.)
        std::uint64_t* bits = sieve.mayBe[i];
        const std::uint32_t mu = static_cast<std::uint32_t>(m);
        for (std::uint32_t b = 0; b < mu + 64; ++b) {
            bits[b / 64] |= ((squares[i][q / 64] >> (q % 64)) & 1) << (b % 64);
            q += grow;
            q -= q >= mu ? mu : 0;
            grow += growGrows;
            grow -= grow >= mu ? mu : 0;
        }
        sieve.modulus[i] = moduli[i];
        sieve.offset[i] = 0;
    }
    return sieve;
}
