// Splitting, reading and composing kyt.ini's connect entries.
#include "kyt_connect_entry.h"

#include <string>

#include "kyt_osess.h"
#include "winsys/protect.h"

// Converts between the one-line form "user/password@database" and a session's fields. Reading
// splits the line and then opens the password; composing protects the password before joining the
// parts. A slash counts as a separator only before the first "@", so "scott@a/b" gives user
// "scott", no password and database "a/b".
KytConnectEntry KytSplitConnectEntry(const CString& entry) {
  KytConnectEntry parts;
  int slash = entry.Find('/');
  int at = entry.Find('@');
  if (slash >= 0 && (at < 0 || slash < at)) {
    parts.user = entry.Left(slash);
    parts.password = at < 0 ? entry.Mid(slash + 1) : entry.Mid(slash + 1, at - slash - 1);
  } else {
    // No password: the user name runs to the first "@" (or the end).
    parts.user = at < 0 ? entry : entry.Left(at);
  }
  if (at >= 0) parts.database = entry.Mid(at + 1);
  return parts;
}

KytPasswordForm KytReadConnectEntry(const CString& entry, CKytOSess& sess) {
  KytConnectEntry parts = KytSplitConnectEntry(entry);
  sess.m_strUser = parts.user;
  sess.m_strDatabase = parts.database;
  sess.m_strPassword.Empty();
  sess.m_strUnreadablePassword.Empty();
  if (parts.password.IsEmpty()) return KytPasswordForm::kNone;
  winsys::Unprotected opened = winsys::unprotect(parts.password.str());
  if (opened.status != winsys::UnprotectStatus::kClear) {
    // Kept as stored, so that KytMakeConnectEntry can write it back unchanged.
    sess.m_strUnreadablePassword = parts.password;
    return KytPasswordForm::kUnreadable;
  }
  sess.m_strPassword = opened.clear;
  // Opened and unprotected passwords both arrive with status kClear; the marker in the stored text
  // tells them apart.
  return parts.password.str().starts_with(winsys::kProtectedMarker) ? KytPasswordForm::kProtected
                                                                    : KytPasswordForm::kClear;
}

std::optional<CString> KytMakeConnectEntry(const CKytOSess& sess, CString* error) {
  CString password;
  if (!sess.m_strPassword.IsEmpty()) {
    std::string reason;
    std::optional<std::string> sealed = winsys::protect(sess.m_strPassword.str(), &reason);
    if (!sealed) {
      if (error) *error = reason;
      // Composing stops here rather than put the password into the entry in clear.
      return std::nullopt;
    }
    password = *sealed;
  } else {
    password = sess.m_strUnreadablePassword;  // written back as it was read
  }
  return sess.m_strUser + "/" + password + "@" + sess.m_strDatabase;
}
