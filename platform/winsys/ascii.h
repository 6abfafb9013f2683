// Trimming shared by the winsys modules; names compare with winsys/ascii.h, by ASCII rules.
#ifndef WINSYS_ASCII_H
#define WINSYS_ASCII_H

#include <string_view>

namespace winsys::detail {

// s without leading and trailing blanks, tabs, CR, LF, VT and FF.
std::string_view trim(std::string_view s);

}  // namespace winsys::detail

#endif
