// Security objects: database users and roles, leaves of the Users and Roles folders, named by
// the user or role name and bound to a connection record. They can be deleted and copied.
//
// Their sheets show the roles granted next to the roles not granted; after OK the roles moved
// to Granted are granted (stopping at the first failure), then those moved to Remaining are
// revoked (likewise, whatever the grants did), then the password or authentication change
// is made. A DBA manages the roles of any user and of every role but the predefined ones; an
// ordinary user sees the own roles read-only and may change only the own password.
//
// In an archive: name, connection record.
#ifndef KYT_OBJS_H
#define KYT_OBJS_H

#include "kyt_objd.h"

class CKytObjS : public CKytObjD {
  CL_DECLARE_SERIAL(CKytObjS)
 public:
  CKytObjS() = default;
  using CKytObjD::CKytObjD;
  // Copies the name and borrows the same connection record.
  CKytObjS(const CKytObjS& other) : CKytObjD(other.m_strName, other.GetConnection()) {}

  int CanDelete() const override;
  int CanCopy() const override;
  int IsLeaf() const override;
  KytMenu GetContextMenu() override;  // Delete, separator, Properties
};

// The roles created with the database, which never get the privilege page.
bool KytIsPredefinedRole(const CString& role);

// A database user.
class CKytOSUser : public CKytObjS {
  CL_DECLARE_SERIAL(CKytOSUser)
 public:
  using CKytObjS::CKytObjS;
  CKytOSUser() = default;
  CKytOSUser(const CKytOSUser& other) : CKytObjS(other) {}
  int GetImage() const override;
  // The user sheet: the user page and, where the record's user may see them, the roles.
  void ShowProperties() override;
  int DeleteSelf() override;  // drops the user with its schema
};

// A role.
class CKytOSRole : public CKytObjS {
  CL_DECLARE_SERIAL(CKytOSRole)
 public:
  using CKytObjS::CKytObjS;
  CKytOSRole() = default;
  CKytOSRole(const CKytOSRole& other) : CKytObjS(other) {}
  int GetImage() const override;
  // The role sheet: the role page and, unless the role is predefined, the roles.
  void ShowProperties() override;
  int DeleteSelf() override;
};

#endif
