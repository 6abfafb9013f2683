// What each kind of schema and security object is, one row a kind: its type name, its folder
// under a connection, that folder's delete question and what it takes on paste or drop, the
// New command that makes one and the dialog it opens, and what a double click on one does.
// The folders, the project, the views, the New commands and the command windows read these
// rows, so a new kind touches this table and its classes only.
#ifndef KYT_KINDS_H
#define KYT_KINDS_H

#include <span>

#include "classlib/object.h"
#include "kyt_obj.h"

struct KytKind {
  KytObjectKind kind;            // also the object's picture in both image lists
  unsigned nTypeName;            // string id of the object's type name
  const CRuntimeClass* pFolder;  // the kind's folder under a connection
  unsigned nFolderTypeName;      // string id of that folder's type name
  unsigned nDeleteQuestion;      // string id of the folder's question before it deletes
  bool bTakesTables;             // the folder takes tables pasted or dropped on it
  bool bInOwnerFolder;           // owner folders hold objects of the kind too
  unsigned nNewCommand;          // the command that makes one
  unsigned nNewText;             // string id of its entry in the New popups
  int iNewPicture;               // its picture in the toolbar strip
  unsigned nNewDialog;           // the dialog New opens; 0: made by drop only
  unsigned nDefaultCommand;      // what a double click on one does
};

// Every kind, in the order of the New popups.
std::span<const KytKind> KytKinds();
// The row of `kind`, or null when it is no schema or security kind.
const KytKind* KytKindOf(int kind);
// The row whose folder `pFolder` is (an object of that very class or one derived from it), or
// null.
const KytKind* KytKindOfFolder(const CObject* pFolder);

#endif
