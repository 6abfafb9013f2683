// The strings of the Create Index and Create View dialogs: their grids' headings.
#ifndef KYT_CREATION_STRINGS_H
#define KYT_CREATION_STRINGS_H

inline constexpr unsigned kIdsIndexHeadColumn = 61510;  // "Column"
inline constexpr unsigned kIdsIndexHeadOrder = 61522;   // "Order"
inline constexpr unsigned kIdsViewHeadColumn = 61526;   // "Column Name"
inline constexpr unsigned kIdsViewHeadNewName = 61527;  // "New Name"
inline constexpr unsigned kIdsViewHeadSource = 61571;   // "Source"
inline constexpr unsigned kIdsViewHeadLocation = 61523; // "Location"

// Registers the strings above.
void KytRegisterCreationStrings();

#endif
