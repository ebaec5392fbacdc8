// Standard output, written in large pieces. A failed write is not noticed and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes to `fd` from now on; what is still buffered goes to the old one first.
void openOutput(int fd);

// One text as it is being built, to be written by one writeText.
struct Text {
    char bytes[256];       // the characters so far
    std::size_t size = 0;  // how many there are
};

void append(Text& text, std::string_view piece);
// A signed decimal integer (printf's "%d").
void appendInteger(Text& text, std::int64_t value);
// A value rounded to a whole number, without decimal point (printf's "%.0f").
void appendWhole(Text& text, double value);

void writeText(std::string_view text);
void writeText(const Text& text);

// Hands everything buffered to the system.
void flushOutput();
