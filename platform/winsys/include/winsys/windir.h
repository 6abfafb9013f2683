// The Windows directory and the files of Windows' own that live in it.
//
// The Windows directory is $KYT_WINDIR, else $XDG_CONFIG_HOME/kyt, else ~/.config/kyt; each
// setting counts only when it is an absolute path. It holds kyt.ini, the Windows ini file,
// the configuration file, the registry file and the password key.
#ifndef WINSYS_WINDIR_H
#define WINSYS_WINDIR_H

#include <string>

namespace winsys {

// The Windows directory's path, without a trailing "/". Empty only when neither a setting nor
// a home directory is known.
std::string windows_directory();

// Creates the Windows directory (and missing parents, mode 0700) when it does not exist.
// False with a message in *error (when given) when it cannot be made.
bool make_windows_directory(std::string* error = nullptr);

// The Windows ini file: win.ini in the Windows directory.
std::string windows_ini_path();

// The configuration file's one fixed place: TARVEX.INI in the Windows directory. Never looked
// for in the current directory or along PATH, where a planted file could redirect lookups.
std::string configuration_file_path();

}  // namespace winsys

#endif
