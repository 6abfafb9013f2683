// ASCII helpers shared by the winsys modules: names are compared without regard to case by
// ASCII rules, never by the locale.
#ifndef WINSYS_ASCII_H
#define WINSYS_ASCII_H

#include <string_view>

namespace winsys::detail {

// True when a and b are equal apart from the case of ASCII letters.
bool iequals(std::string_view a, std::string_view b);

// s without leading and trailing blanks, tabs, CR, LF, VT and FF.
std::string_view trim(std::string_view s);

}  // namespace winsys::detail

#endif
