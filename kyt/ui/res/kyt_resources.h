// The program's own resources: the string table, the menus and the accelerator table of the
// main frame and its windows, by the numbers the rest of the program loads them with.
// KytRegisterResources puts them into the class library's registries; start-up calls it once.
#ifndef KYT_RESOURCES_H
#define KYT_RESOURCES_H

#include "kyt_ids.h"

// Resource ids: menus, the frame's title string and accelerators share 128.
inline constexpr unsigned kIdrMainFrame = 128;    // no child window open
inline constexpr unsigned kIdrProjectType = 129;  // project windows
inline constexpr unsigned kIdrVistrelType = 131;  // the Vistrel window

// Strings.
inline constexpr unsigned kIdsCreateProject = 61441;     // "Create Project"
inline constexpr unsigned kIdsLocalDatabase = 61449;     // "Local Database"
inline constexpr unsigned kIdsConnectionExists = 61499;  // the name of a new connection is used
inline constexpr unsigned kIdsNewProject = 61569;        // "&Project"
inline constexpr unsigned kIdsNewConnection = 61570;     // "Database &Connection"
inline constexpr unsigned kIdsConnected = 61579;         // "Connected"
inline constexpr unsigned kIdsNotConnected = 61580;      // "Not Connected"

// Registers the strings (with the object model's), menus 128, 129 and 131 and accelerators
// 128. Registering again changes nothing.
void KytRegisterResources();

#endif
