// Standard input, taken one line at a time: reads take their characters from the current line
// and fetch the next line only when it is used up. Output is flushed before every read that has
// to wait for a new line.
#pragma once

// Reads from `fd` from now on, with nothing pending. A terminal is read differently: an end of
// input there fails only the read that meets it, while any other input that has ended stays
// ended, and every read returns at once.
void openInput(int fd);

// Reads the next character, a blank or line end included (scanf's "%c"). False, with `c` left
// alone, if input has ended.
bool readCharacter(char& c);

// Reads a whole number as scanf's "%d" does: white space is skipped across lines, then one
// optional sign and the digits that follow. A number beyond 32 bits reads as the nearest 32-bit
// limit. False, with `n` left alone, if no digit came; the character that is not a digit stays
// pending (a sign before it is consumed).
bool readWholeNumber(int& n);

// Throws away what is left of the current line, its line end included. Never waits for another
// line; does nothing when nothing is pending.
void discardPendingInput();
