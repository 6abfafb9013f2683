// The largest block this test program has asked of operator new since the last reset, so a
// test can show that a length read from its input was refused before anything of its size
// was allocated. (The program's operator new and delete are replaced to count.)
#ifndef CLASSLIB_TESTS_LARGEST_ALLOCATION_H
#define CLASSLIB_TESTS_LARGEST_ALLOCATION_H

#include <cstddef>

void ResetLargestAllocation();
size_t LargestAllocation();

#endif
