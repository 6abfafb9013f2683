// The help viewer: WinHelp calls open pages of HTML help books.
//
// A call names a help file ("kyt.hlp", "D\tvx.hlp"); its file name without directory and
// extension, in small letters, is the book (kyt, tvcspt, tvx). A book is a folder of that name
// holding index.html (its contents) and one page "<context id>.html" per topic. Books are
// looked for in the directory the call names, when it has one, then in $KYT_HELPDIR, then in
// share/kyt/help beside the program's own directory. The page found goes to the help viewer,
// which tests replace to record the calls.
#ifndef WINSYS_HELP_H
#define WINSYS_HELP_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace winsys {

// WinHelp's commands, with the values callers pass.
constexpr unsigned kHelpContext = 1;     // the topic of the context id in `data`
constexpr unsigned kHelpQuit = 2;        // closes nothing here: the viewer is the desktop's
constexpr unsigned kHelpContents = 3;    // the book's contents
constexpr unsigned kHelpHelpOnHelp = 4;  // the book's contents, which say how to use help
constexpr unsigned kHelpFinder = 11;     // the book's contents
// Context help on a control: the caller has looked its context id up in the dialog's table
// and passes that id, whose topic opens as with kHelpContext.
constexpr unsigned kHelpContextMenu = 10;
constexpr unsigned kHelpWmHelp = 12;

// The page a WinHelp call opens: the topic page, or the book's index.html when the book has
// no page for that context; empty optional when the command opens nothing or is unknown, the
// file names no valid book (letters, digits, "_" and "-" only), or no book folder is found.
std::optional<std::string> help_page(std::string_view help_file, unsigned command,
                                     unsigned long data);

// WinHelp: shows help_page's page in the viewer. True when there was nothing to open (quit)
// or the viewer took the page; false when no page was found or the viewer failed.
bool win_help(std::string_view help_file, unsigned command, unsigned long data);

// Shows a page (an absolute file path); true when it could be shown.
using HelpViewer = std::function<bool(const std::string& page)>;

// Replaces the viewer and returns the one before; an empty function restores the default
// viewer, which starts the desktop's opener (xdg-open) on the page, without a shell.
HelpViewer set_help_viewer(HelpViewer viewer);

}  // namespace winsys

#endif
