// The project's export; see kyt_proj_export.h.
#include "kyt_proj_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "classlib/ui_seam.h"
#include "kyt_obj_strings.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"

namespace {

// Copies `text` with its NUL into a field of `size` bytes; false (the field untouched) when
// it does not fit.
bool CopyInto(char* field, size_t size, const CString& text) {
  if (size_t(text.GetLength()) + 1 > size) return false;
  std::memcpy(field, static_cast<const char*>(text), size_t(text.GetLength()) + 1);
  return true;
}

// Only the first %1 is replaced, and the inserted value is not searched again, so a path or user
// name that itself contains %1 comes out unchanged.
CString Replace1(CString text, const CString& value) {
  int at = text.Find("%1");
  return at < 0 ? text : text.Left(at) + value + text.Mid(at + 2);
}

void Refuse(const CString& text) { classlib::AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

// The cast gives null for a null member or one that is not a CKytObjD; KytSameConnection then
// treats that null as an empty record.
const CKytOSess* RecordOf(const CObject* member) {
  auto* bound = dynamic_cast<const CKytObjD*>(member);
  return bound ? bound->GetConnection() : nullptr;
}

// An object with an owner is written as owner, point and name, such as SCOTT.EMP; others go by
// their bare name.
CString EntryOf(const CKytObj& member) {
  auto* schema = dynamic_cast<const CKytObjC*>(&member);
  return schema ? schema->m_strOwner + "." + member.m_strName : member.m_strName;
}

}  // namespace

// A null record counts as a default-constructed one, so two nulls match. User names compare
// without regard to case, while the database must match exactly.
bool KytSameConnection(const CKytOSess* a, const CKytOSess* b) {
  const CKytOSess none;
  const CKytOSess& x = a ? *a : none;
  const CKytOSess& y = b ? *b : none;
  return x.m_strUser.CompareNoCase(y.m_strUser) == 0 && x.m_strDatabase == y.m_strDatabase;
}

CString KytLogOnText(const CKytOSess* record) {
  if (record == nullptr) return CString();
  if (record->m_strDatabase.IsEmpty()) return record->m_strUser;
  return record->m_strUser + "@" + record->m_strDatabase;
}

CString KytExportLogPath(const CString& dumpPath) {
  const CString log = KytLoadString(kIdsLogExtension);
  int slash = dumpPath.ReverseFind('/');
  int dot = dumpPath.ReverseFind('.');
  // A point before the last slash belongs to a folder: in /tmp/a.b/dump the slash is at 8 and the
  // point at 6, so the extension is appended rather than replacing part of the path.
  if (dot <= slash) return dumpPath + "." + log;
  return dumpPath.Left(dot + 1) + log;
}

// Zero-filling leaves each list head null, so the first node AddMember links ends its list.
CKytExportBlock::CKytExportBlock() {
  std::memset(&m_block, 0, sizeof m_block);
  m_block.display_log = 0;
  m_block.create_log = 1;
}

bool CKytExportBlock::SetFiles(const CString& dumpPath) {
  const CString logPath = KytExportLogPath(dumpPath);
  // Both lengths are checked before either copy, so a refusal never leaves a new dump path beside
  // an old log path. The >= keeps a byte for the NUL.
  if (size_t(dumpPath.GetLength()) >= sizeof m_block.efname ||
      size_t(logPath.GetLength()) >= sizeof m_block.elfname)
    return false;
  CopyInto(m_block.efname, sizeof m_block.efname, dumpPath);
  CopyInto(m_block.elfname, sizeof m_block.elfname, logPath);
  return true;
}

bool CKytExportBlock::SetLogOn(const CKytOSess* record) {
  const CString user = KytLogOnText(record);
  const CString password = record ? record->m_strPassword : CString();
  if (size_t(user.GetLength()) >= sizeof m_block.uname ||
      size_t(password.GetLength()) >= sizeof m_block.psswd)
    return false;
  CopyInto(m_block.uname, sizeof m_block.uname, user);
  CopyInto(m_block.psswd, sizeof m_block.psswd, password);
  return true;
}

// Each entry is put in front of the list for its kind: adding A then B gives B, A. Nodes are
// linked by address, so m_nodes must keep its elements in place while it grows. Tables and indexes
// share one list.
bool CKytExportBlock::AddMember(const CKytObj& member) {
  object_list** head = nullptr;
  switch (member.GetImage()) {
    case KIND_TABLE: case KIND_INDEX: head = &m_block.tables; break;
    case KIND_VIEW: head = &m_block.views; break;
    case KIND_SYNONYM: head = &m_block.synonyms; break;
    case KIND_DBLINK: head = &m_block.dblinks; break;
    case KIND_SNAPSHOT: head = &m_block.snapshots; break;
    case KIND_USER: head = &m_block.users; break;
    case KIND_ROLE: head = &m_block.roles; break;
    // Kinds that have no list are passed over and still count as success, so they do not stop the
    // export.
    default: return true;
  }
  object_list node{};
  if (!CopyInto(node.name, sizeof node.name, EntryOf(member))) return false;
  node.next = *head;
  m_nodes.push_back(node);
  *head = &m_nodes.back();
  return true;
}

void CKytOProj::ExportObjects() {
  CObList members;
  struct Owned {
    CObList& list;
    // Being declared after members, this guard is destroyed before the list and frees the objects
    // on every return, including after a read that failed halfway.
    ~Owned() {
      for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
    }
  } owned{members};
  try {
    ReadProjectFile(members);
  } catch (const CException& e) {
    Refuse(e.GetErrorMessage());
    return;
  }
  if (members.IsEmpty()) return;

  // The first member's connection decides the log-on for the whole export; members with a
  // different one are skipped below.
  const CKytOSess* first = RecordOf(members.GetHead());
  CKytExportBlock block;
  if (!block.SetLogOn(first)) {
    Refuse(Replace1("The export cannot log on as %1: the user name with its database may hold "
                    "at most 92 characters and the password at most 30. Nothing was exported.",
                    KytLogOnText(first)));
    return;
  }
  CString skipped;
  for (POSITION pos = members.GetHeadPosition(); pos != nullptr;) {
    auto* member = static_cast<CKytObj*>(members.GetNext(pos));
    // The connection is compared before the name is added, so an overlong name on a skipped member
    // does not end the export.
    if (!KytSameConnection(RecordOf(member), first)) {
      skipped += "\n" + EntryOf(*member);
    } else if (!block.AddMember(*member)) {
      Refuse(Replace1("The name %1 is longer than the export takes (61 characters). Nothing "
                      "was exported.",
                      EntryOf(*member)));
      return;
    }
  }
  if (!skipped.IsEmpty()) {
    CString text = Replace1(
        "The project holds objects of more than one database connection. Only those of %1 "
        "are exported; these are skipped:",
        KytLogOnText(first));
    // Cancel returns before a file is chosen or an old dump removed.
    if (classlib::AppMessageBox(text + skipped, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  }

  classlib::FilePrompt prompt;
  prompt.bOpen = false;
  prompt.defaultExt = "." + KytLoadString(kIdsDumpExtension);
  prompt.fileName = m_strName;
  std::optional<CString> chosen = classlib::Ui().PromptFile(prompt);
  if (!chosen) return;
  const CString dumpPath = *chosen;
  const CString logPath = KytExportLogPath(dumpPath);
  if (!block.SetFiles(dumpPath)) {
    Refuse(Replace1("The file name is too long for the export (at most 255 characters with its "
                    "log file's): %1",
                    dumpPath));
    return;
  }
  // This must come before the removal below. If the log extension is log, choosing a.log yields
  // a.log again, and both outputs would share one file.
  if (logPath == dumpPath) {
    Refuse(Replace1("The dump file cannot be its own log file: %1", dumpPath));
    return;
  }
  // The user confirmed replacing an existing dump; the export itself only creates new ones.
  if (std::remove(dumpPath) != 0 && errno != ENOENT) {
    // A file that does not exist is no failure; other errors stop here, before the export starts.
    Refuse("The existing file " + dumpPath + " could not be replaced: " + std::strerror(errno));
    return;
  }

  int result;
  {
    // The inner block ends the wait cursor before a message box appears, which is why result is
    // declared outside it.
    CWaitCursor wait;
    result = Export(block.Block());
  }
  if (result == EXU_DONE_WARNINGS) {
    classlib::AppMessageBox(Replace1("The export ended with warnings. See the log file %1.", logPath),
                            MB_OK | MB_ICONEXCLAMATION);
  } else if (result != EXU_DONE) {
    // Any code other than the two named ones is reported as failure; a plain success shows
    // nothing.
    classlib::AppMessageBox(Replace1("The export failed. See the log file %1.", logPath),
                            MB_OK | MB_ICONSTOP);
  }
}
