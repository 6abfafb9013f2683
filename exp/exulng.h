// LONG values of dictionary rows (a view's text, a snapshot's query) in the dump: one value
// with a length code and its bytes; what did not fit the fetch buffer is read in pieces.
#ifndef EXP_EXULNG_H
#define EXP_EXULNG_H

// Writes the LONG value of select-list item `position` of the row last fetched on `cursor`:
// its first `length` bytes (at most) are in `buffer`, `indicator` is its fetch indicator
// and `startlen` its total length as known. A null is EXU_NULLCOL; a value of unknown
// length (-2) goes as EXU_PIECES, each piece with its 16-bit length, then 0. A failed piece
// read is EXP-00008 then EXP-00002, fatal.
void exulng(int cursor, int datatype, int position, short indicator, char* buffer, unsigned length,
            unsigned long startlen);

// Reads and writes the further pieces of LONG item `position` of the row last fetched on
// `cursor`, from byte `offset` on, through `buffer` of `length` bytes, each piece with its
// 16-bit length when `prefixed`, while a piece fills the whole buffer. A failed piece read
// is EXP-00008 then EXP-00002, fatal.
void exu_long_pieces(int cursor, int datatype, int position, char* buffer, unsigned length,
                     unsigned long offset, bool prefixed);

#endif
