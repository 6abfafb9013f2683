// The creation dialogs' strings; see kyt_creation_strings.h.
#include "kyt_creation_strings.h"

#include "classlib/string_table.h"

namespace {

// Pairs the numbers of the grid headings in the creation dialogs with their texts and registers
// them as one string table.
const classlib::StringResource kStrings[] = {
    {kIdsIndexHeadColumn, "Column"},     {kIdsIndexHeadOrder, "Order"},
    {kIdsViewHeadColumn, "Column Name"}, {kIdsViewHeadNewName, "New Name"},
    {kIdsViewHeadSource, "Source"},      {kIdsViewHeadLocation, "Location"},
};

}  // namespace

void KytRegisterCreationStrings() { classlib::RegisterStringTable(kStrings); }
