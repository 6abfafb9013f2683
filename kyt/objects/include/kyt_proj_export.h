// The export of a project's members (the project's Export command): the record that DUMVEK's
// Export takes, filled from the members and owning its name lists, and the rules that pick
// what is exported.
//
// Export logs on once, so only the members reached through the first member's connection
// (the same user of the same database) are exported; the others are named to the user as
// skipped. The log-on carries the connect string ("user@connect"). No text is ever cut to
// fit a field of the record: a text that does not fit refuses the export.
#ifndef KYT_PROJ_EXPORT_H
#define KYT_PROJ_EXPORT_H

#include <deque>

#include "classlib/cstring.h"
#include "dumvek_export.h"

class CKytObj;
class CKytOSess;

// True when both records log on as the same user (ASCII case ignored) to the same database
// (connect strings compared exactly). A missing record is the default log-on.
bool KytSameConnection(const CKytOSess* a, const CKytOSess* b);
// What a record logs on as: the user name, with "@" and the connect string when it has one.
CString KytLogOnText(const CKytOSess* record);
// The log file of dump file `dumpPath`: the part up to and including the last "." of the
// file name followed by "log", or, when the name has no extension, the path, "." and "log".
CString KytExportLogPath(const CString& dumpPath);

class CKytExportBlock {
 public:
  // A zeroed record: no paths, no log-on, display_log 0, create_log 1, empty lists.
  CKytExportBlock();
  CKytExportBlock(const CKytExportBlock&) = delete;
  CKytExportBlock& operator=(const CKytExportBlock&) = delete;

  // Each returns false, changing nothing, when a text does not fit its field.
  // The dump file and its log (KytExportLogPath).
  bool SetFiles(const CString& dumpPath);
  // The log-on of `record` (null: the default log-on): KytLogOnText and the password.
  bool SetLogOn(const CKytOSess* record);
  // Puts `member` at the head of the list of its kind (GetImage): tables and indexes, views,
  // synonyms, links and snapshots as owner "." name; users and roles by name. An object of
  // another kind is not added (true).
  bool AddMember(const CKytObj& member);

  export_objs* Block() { return &m_block; }

 private:
  export_objs m_block;
  std::deque<object_list> m_nodes;  // the list entries; a deque keeps their addresses
};

#endif
