// Connect entries of kyt.ini: user name "/" password "@" database, split at the first "/" and
// the first "@", with the password stored in the protected form of winsys/protect.h.
#ifndef KYT_CONNECT_ENTRY_H
#define KYT_CONNECT_ENTRY_H

#include <optional>

#include "classlib/cstring.h"

class CKytOSess;

// The three parts of an entry as they stand (the password possibly protected). An entry
// without "/" has no password: the user name runs to the first "@". One without "@" has no
// database. An empty entry gives three empty strings.
struct KytConnectEntry {
  CString user;
  CString password;
  CString database;
};
KytConnectEntry KytSplitConnectEntry(const CString& entry);

// What reading an entry into a record found about its password.
enum class KytPasswordForm {
  kNone,        // no password
  kClear,       // stood in clear text (an older or hand-written entry)
  kProtected,   // protected, and opened with this user's key
  kUnreadable,  // protected but not openable here: kept in m_strUnreadablePassword
};

// Sets the record's user name, password and connect string from `entry`.
KytPasswordForm KytReadConnectEntry(const CString& entry, CKytOSess& sess);

// The entry of the record, its password protected (or, when the record holds only a password
// it could not open, that text unchanged). Empty optional, with the reason in *error, when the
// password could not be protected: the caller must not store it in clear.
std::optional<CString> KytMakeConnectEntry(const CKytOSess& sess, CString* error);

#endif
