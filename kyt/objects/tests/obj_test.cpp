// The forty object classes: registered by name and created dynamically, with their kinds,
// type names and bases; the base's delete walk and headings; who owns a connection record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/object.h"
#include "kyt_obj_top.h"
#include "kyt_oproj.h"

namespace {

class ObjTest : public ::testing::Test {
 protected:
  // FromName finds only registered classes, so this has to run before the first test.
  static void SetUpTestSuite() { KytRegisterObjects(); }
};

// Checks, for each row, the registration and the object made from it: the name leads to the class,
// the class to its direct base, and the new object back to the same class.
TEST_F(ObjTest, EveryClassIsCreatedByNameWithItsKindAndTypeName) {
  // The base is the direct one, not just some ancestor. A kind of -1 goes with an empty type name:
  // those rows are classes that only serve others as a base, and the plain connection record.
  struct Case {
    const char* name;
    const char* base;
    int kind;
    const char* type;
  } cases[] = {
      {"CKytObj", "CObject", -1, ""},
      {"CKytORoot", "CKytObj", 9, "Root"},
      {"CKytObjF", "CKytObj", -1, ""},
      {"CKytOFProj", "CKytObjF", 10, "Folder"},
      {"CKytOFSess", "CKytObjF", 10, "Folder"},
      {"CKytObjD", "CKytObj", -1, ""},
      {"CKytObjDF", "CKytObjD", -1, ""},
      {"CKytOFOwner", "CKytObjDF", 18, "Folder"},
      {"CKytObjDFC", "CKytObjDF", -1, ""},
      {"CKytOFTable", "CKytObjDFC", 16, "Folder"},
      {"CKytOFView", "CKytObjDFC", 16, "Folder"},
      {"CKytOFIndex", "CKytObjDFC", 16, "Folder"},
      {"CKytOFDBLink", "CKytObjDFC", 16, "Folder"},
      {"CKytOFSynonym", "CKytObjDFC", 16, "Folder"},
      {"CKytOFSnapshot", "CKytObjDFC", 16, "Folder"},
      {"CKytObjDFS", "CKytObjDF", -1, ""},
      {"CKytOFUser", "CKytObjDFS", 16, "Folder"},
      {"CKytOFRole", "CKytObjDFS", 16, "Folder"},
      {"CKytOProj", "CKytObj", 12, "Project"},
      {"CKytOSess", "CKytObj", -1, ""},
      {"CKytOSessL", "CKytOSess", 13, "Local Database"},
      {"CKytOSessR", "CKytOSess", 14, "Database Connection"},
      {"CKytObjC", "CKytObjD", -1, ""},
      {"CKytOCTable", "CKytObjC", 0, "Table"},
      {"CKytOCView", "CKytObjC", 1, "View"},
      {"CKytOCSynonym", "CKytObjC", 2, "Synonym"},
      {"CKytOCIndex", "CKytObjC", 3, "Index"},
      {"CKytOCDBLink", "CKytObjC", 4, "Database Link"},
      {"CKytOCSnapshot", "CKytObjC", 5, "Snapshot"},
      {"CKytObjS", "CKytObjD", -1, ""},
      {"CKytOSUser", "CKytObjS", 6, "User"},
      {"CKytOSRole", "CKytObjS", 7, "Role"},
      {"CKytOPTable", "CKytOCTable", 0, "Table"},
      {"CKytOPView", "CKytOCView", 1, "View"},
      {"CKytOPSynonym", "CKytOCSynonym", 2, "Synonym"},
      {"CKytOPIndex", "CKytOCIndex", 3, "Index"},
      {"CKytOPDBLink", "CKytOCDBLink", 4, "Database Link"},
      {"CKytOPSnapshot", "CKytOCSnapshot", 5, "Snapshot"},
      {"CKytOPUser", "CKytOSUser", 6, "User"},
      {"CKytOPRole", "CKytOSRole", 7, "Role"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CRuntimeClass* cls = CRuntimeClass::FromName(c.name);
    ASSERT_NE(cls, nullptr);
    // The archive writes this number into the tag of a new class, so changing it changes the
    // files.
    EXPECT_EQ(cls->m_wSchema, 1);
    ASSERT_NE(cls->m_pBaseClass, nullptr);
    // Compares the text of the names, because the class stores its name as a plain character
    // pointer.
    EXPECT_STREQ(cls->m_pBaseClass->m_lpszClassName, c.base);
    CObject* object = cls->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), cls);
    // Must hold before the cast below, since static_cast does not check the type itself.
    ASSERT_TRUE(object->IsKindOf(CL_RUNTIME_CLASS(CKytObj)));
    auto* obj = static_cast<CKytObj*>(object);
    // Called through the base pointer, so the answer comes from the override of the class that was
    // created.
    EXPECT_EQ(obj->GetImage(), c.kind);
    EXPECT_EQ(obj->GetTypeName(), c.type);
    delete object;
  }
}

// Turns the string list into a vector, which the test framework can compare and print in one
// piece. The order is kept, because the order of the headings is part of what is checked.
std::vector<std::string> Headings(const CKytObj& obj) {
  CStringList list;
  obj.GetColumnHeadings(list);
  std::vector<std::string> headings;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    headings.push_back(list.GetNext(pos).str());
  }
  return headings;
}

TEST_F(ObjTest, ColumnHeadingsOfTheBaseAndOfTheFolderFamilies) {
  using H = std::vector<std::string>;
  EXPECT_EQ(Headings(CKytObj()), (H{"Name", "Type"}));
  // Tables belong to an owner and so need a second column; the folder of users below gets along
  // with the name alone.
  EXPECT_EQ(Headings(CKytOFTable()), (H{"Name", "Owner"}));
  EXPECT_EQ(Headings(CKytOFUser()), (H{"Name"}));
  EXPECT_EQ(Headings(CKytOProj()), (H{"Name", "Type", "Owner"}));
}

// An object whose DeleteSelf answers as scripted and counts its calls.
class ScriptedObj : public CKytObj {
 public:
  // A result of 1 lets the walk go on and 0 ends it.
  explicit ScriptedObj(int result) : m_result(result) {}
  int DeleteSelf() override {
    ++m_calls;
    return m_result;
  }
  // Open to the test, which changes it between two walks over the same objects.
  int m_result;
  int m_calls = 0;
};

// With the results 1, 0, 1 the walk asks the first and the second object, returns 0, and leaves
// the third unasked.
TEST_F(ObjTest, DeleteObjectsStopsAtTheFirstFailure) {
  ScriptedObj first(1), second(0), third(1);
  CObList list;
  list.AddTail(&first);
  list.AddTail(&second);
  list.AddTail(&third);
  CKytObj parent;
  EXPECT_EQ(parent.DeleteObjects(list), 0);
  EXPECT_EQ(first.m_calls, 1);
  EXPECT_EQ(second.m_calls, 1);
  EXPECT_EQ(third.m_calls, 0);
  EXPECT_EQ(list.GetCount(), 3);  // the objects stay the caller's

  // With all three answering 1 the walk now reaches the end. It starts again from the head, so the
  // first object is asked a second time.
  second.m_result = 1;
  EXPECT_EQ(parent.DeleteObjects(list), 1);
  CObList empty;
  // Nothing to delete counts as success, not as failure.
  EXPECT_EQ(parent.DeleteObjects(empty), 1);
}

// A copy takes the name, the log-on and the description, but starts without a context and with its
// flags cleared, even when the master had them set.
TEST_F(ObjTest, ACopiedConnectionRecordIsNotConnectedAndHasNoSettings) {
  CKytOSessR master;
  master.m_strName = "Sales";
  master.m_strUser = "grafter";
  master.m_strPassword = "blossom";
  master.m_strDatabase = "salesdb";
  master.m_strDescription = "the sales database";
  // All four are set, so that a flag copied by mistake shows up in the sum below.
  master.m_bDba = master.m_bShowSys = master.m_bShowSystem = master.m_bViewByOwner = 1;

  CKytOSessR copy(master);
  EXPECT_EQ(copy.m_strName, "Sales");
  EXPECT_EQ(copy.m_strUser, "grafter");
  EXPECT_EQ(copy.m_strPassword, "blossom");
  EXPECT_EQ(copy.m_strDatabase, "salesdb");
  EXPECT_EQ(copy.m_strDescription, "the sales database");
  EXPECT_EQ(copy.m_bDba + copy.m_bShowSys + copy.m_bShowSystem + copy.m_bViewByOwner, 0);
  EXPECT_EQ(copy.m_pContext, nullptr);

  // A record of the other derived class can be made from the same master. It takes over the log-on
  // data but keeps its own kind.
  CKytOSessL local(master);
  EXPECT_EQ(local.m_strUser, "grafter");
  EXPECT_EQ(local.GetImage(), KIND_LOCALDB);
}

// Making the member changes its source: the record pointer moves over, and the source is left with
// null. Code that still needs the source's connection must use it before this point.
TEST_F(ObjTest, AProjectMemberTakesOverItsSourcesRecord) {
  // A table read from a payload owns its record; the member made from it takes the record
  // over, so deleting the source leaves it to the member (ASan sees any double free or leak).
  auto* read = new CKytOCTable("SAPLINGS", "GRAFTER", nullptr);
  auto* record = new CKytOSess;
  // The second argument hands the record to the table, which from now on deletes it.
  read->SetConnection(record, true);
  auto* member = new CKytOPTable(*read);
  EXPECT_EQ(read->GetConnection(), nullptr);
  EXPECT_EQ(member->GetConnection(), record);
  EXPECT_TRUE(member->OwnsConnection());
  EXPECT_EQ(member->m_strName, "SAPLINGS");
  EXPECT_EQ(member->m_strOwner, "GRAFTER");
  // The source goes first, while the member still points at the record; a source that had kept its
  // claim would free it under the member.
  delete read;
  delete member;

  // A listed object borrows its folder's record: the member (as in a new project object)
  // takes it over, and the borrowing copy keeps nothing.
  auto* temporary = new CKytOSessL;
  // Borrows the record without a claim to it. After the next line the member owns it, which is why
  // nothing here deletes it; the member is destroyed before this object, whose pointer is null by
  // then.
  CKytOSUser user("ALICE", temporary);
  CKytOPUser userMember(user);
  EXPECT_EQ(userMember.GetConnection(), temporary);
  EXPECT_TRUE(userMember.OwnsConnection());
  EXPECT_EQ(user.GetConnection(), nullptr);
}

TEST_F(ObjTest, TakingAnotherRecordDeletesTheOneOwned) {
  // Declared before the table, so it is still alive when the table that borrows it is destroyed.
  CKytOSess folderRecord;
  CKytOCTable table("SAPLINGS", "GRAFTER", nullptr);
  // This record has no other pointer to it, so if the next call did not delete it, it would be
  // lost.
  table.SetConnection(new CKytOSess, true);
  table.SetConnection(&folderRecord);  // the owned one goes; the folder's is borrowed
  EXPECT_EQ(table.GetConnection(), &folderRecord);
  EXPECT_FALSE(table.OwnsConnection());
}

}  // namespace
