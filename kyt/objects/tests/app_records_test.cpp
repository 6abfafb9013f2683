// The application's records with a fake application: the Update operations, removal by path
// and by name, and a remote connection's DeleteSelf.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kyt_app_records.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"

namespace {

// An application holding its records as the real one does, installed for the test's life.
class FakeApp : public CKytAppRecords {
 public:
  // m_pBefore is declared last and so initialised last: the lists and the local record already
  // exist when this object is installed.
  FakeApp() : m_pBefore(KytSetAppRecords(this)) {}
  ~FakeApp() override {
    // The earlier application goes back first, so nothing reaches this one through the installed
    // pointer while its records are being deleted.
    KytSetAppRecords(m_pBefore);
    for (CObList* list : {&m_projectList, &m_connectionList}) {
      // GetNext moves pos on before it returns the object, so deleting that object does not
      // disturb the walk. The list holds plain pointers and would not free the records itself.
      for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) delete list->GetNext(pos);
    }
  }
  CObList& ProjectList() override { return m_projectList; }
  CObList& ConnectionList() override { return m_connectionList; }
  CKytOSessL* LocalConnection() override { return m_pLocal.get(); }
  void NewProject() override {}
  CKytOSessR* NewConnection() override { return nullptr; }
  void OpenProjectFile(const CString&) override {}

  CKytOSessR* AddConnection(const char* name) {
    // The list takes the record over. The returned pointer is borrowed and is good until the
    // record is removed or the FakeApp ends.
    auto* record = new CKytOSessR;
    record->m_strName = name;
    m_connectionList.AddTail(record);
    return record;
  }
  CKytOProj* AddProject(const char* path) {
    auto* record = new CKytOProj;
    record->m_strPath = path;
    m_projectList.AddTail(record);
    return record;
  }
  std::vector<std::string> ConnectionNames() const {
    std::vector<std::string> names;
    for (POSITION pos = m_connectionList.GetHeadPosition(); pos != nullptr;) {
      // The cast holds because AddConnection puts nothing but CKytOSessR objects in this list.
      names.push_back(static_cast<CKytOSessR*>(m_connectionList.GetNext(pos))->m_strName.str());
    }
    return names;
  }

  CObList m_projectList;
  CObList m_connectionList;
  // A test may reset this pointer to play an application that has no local record; LocalConnection
  // then returns null.
  std::unique_ptr<CKytOSessL> m_pLocal = std::make_unique<CKytOSessL>();

 private:
  CKytAppRecords* m_pBefore;
};

TEST(AppRecordsTest, DeletingARemoteCopyRemovesTheFirstRecordOfItsNameInAnyCase) {
  FakeApp app;
  app.AddConnection("Other");
  app.AddConnection("SALES");
  app.AddConnection("sales");

  // The copy is not in the list, so DeleteSelf has to find its record by name. Of "Other", "SALES"
  // and "sales", the name "Sales" first matches "SALES", which leaves "Other" and "sales".
  CKytOSessR copy;
  copy.m_strName = "Sales";
  EXPECT_EQ(copy.DeleteSelf(), 1);
  EXPECT_EQ(app.ConnectionNames(), (std::vector<std::string>{"Other", "sales"}));

  CKytOSessR unknown;
  // "Salesman" merely begins like "sales", so nothing is removed. The result is 1 all the same: it
  // does not tell whether a record was found.
  unknown.m_strName = "Salesman";
  EXPECT_EQ(unknown.DeleteSelf(), 1);
  EXPECT_EQ(app.ConnectionNames(), (std::vector<std::string>{"Other", "sales"}));
}

TEST(AppRecordsTest, ARecordDeletingItselfFromTheListIsSafe) {
  FakeApp app;
  // This is the listed object itself, not a copy, so DeleteSelf frees the object it is running on.
  // The pointer must not be used after the call.
  CKytOSessR* record = app.AddConnection("Sales");
  EXPECT_EQ(record->DeleteSelf(), 1);  // ASan would catch a use of the deleted record
  EXPECT_TRUE(app.ConnectionNames().empty());
}

TEST(AppRecordsTest, UpdateConnectionCopiesTheEditableFieldsIntoEveryRecordOfTheName) {
  FakeApp app;
  CKytOSessR* first = app.AddConnection("SALES");
  CKytOSessR* other = app.AddConnection("Stock");
  CKytOSessR* second = app.AddConnection("sales");

  CKytOSessR edited;
  edited.m_strName = "Sales";
  edited.m_strUser = "grafter";
  edited.m_strPassword = "blossom";
  edited.m_strDatabase = "hq";
  edited.m_strDescription = "Head office";
  edited.m_bViewByOwner = 1;
  edited.m_bShowSys = 1;
  edited.m_bShowSystem = 1;
  // Set to a value the listed records do not have, so that copying it by mistake would show below.
  edited.m_bDba = 1;
  app.UpdateConnection(edited);

  // Both spellings of the name are updated, unlike DeleteSelf, which stops at the first match.
  for (CKytOSessR* record : {first, second}) {
    EXPECT_EQ(record->m_strUser, "grafter");
    EXPECT_EQ(record->m_strPassword, "blossom");
    EXPECT_EQ(record->m_strDatabase, "hq");
    EXPECT_EQ(record->m_strDescription, "Head office");
    EXPECT_EQ(record->m_bViewByOwner, 1);
    EXPECT_EQ(record->m_bShowSys, 1);
    EXPECT_EQ(record->m_bShowSystem, 1);
    EXPECT_EQ(record->m_bDba, 0);  // found at log-on, not edited
  }
  EXPECT_EQ(first->m_strName, "SALES");  // the name is what was matched, not copied
  EXPECT_TRUE(other->m_strUser.IsEmpty());
  EXPECT_EQ(other->m_bViewByOwner, 0);
}

TEST(AppRecordsTest, UpdateLocalConnectionCopiesOnlyTheSettings) {
  FakeApp app;
  app.m_pLocal->m_strUser = "local";
  CKytOSessL edited;
  // The user differs on the two sides, so the check below can tell that it was left alone while
  // the three flags went over.
  edited.m_strUser = "someone";
  edited.m_bViewByOwner = 1;
  edited.m_bShowSys = 1;
  edited.m_bShowSystem = 1;
  app.UpdateLocalConnection(edited);
  EXPECT_EQ(app.m_pLocal->m_strUser, "local");
  EXPECT_EQ(app.m_pLocal->m_bViewByOwner, 1);
  EXPECT_EQ(app.m_pLocal->m_bShowSys, 1);
  EXPECT_EQ(app.m_pLocal->m_bShowSystem, 1);

  app.m_pLocal.reset();
  app.UpdateLocalConnection(edited);  // no local record yet: nothing to update
}

TEST(AppRecordsTest, ProjectsAreFoundByTheirExactPath) {
  FakeApp app;
  // The two paths differ in case alone. A comparison that ignored case, as the one for connection
  // names does, would mix them up.
  CKytOProj* sales = app.AddProject("/work/Sales.zpj");
  CKytOProj* upper = app.AddProject("/work/SALES.zpj");

  CKytOProj edited;
  edited.m_strPath = "/work/Sales.zpj";
  edited.m_strDescription = "Quarterly";
  app.UpdateProject(edited);
  EXPECT_EQ(sales->m_strDescription, "Quarterly");
  EXPECT_TRUE(upper->m_strDescription.IsEmpty());

  // A third spelling matches neither project, and the result is false, so unlike DeleteSelf the
  // caller learns that nothing was removed.
  EXPECT_FALSE(app.RemoveProject("/work/sales.zpj"));
  EXPECT_TRUE(app.RemoveProject("/work/SALES.zpj"));
  ASSERT_EQ(app.m_projectList.GetCount(), 1);
  // Comparing the pointer shows that the project left is the very record added first, not one that
  // merely resembles it.
  EXPECT_EQ(app.m_projectList.GetHead(), sales);
}

}  // namespace
