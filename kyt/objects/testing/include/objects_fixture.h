// The fixture of the folder, schema-object and security-object tests: one sample database
// for the suite, a local record logged on as SYSTEM (a DBA), the scripted UI seam and the
// text of every statement the records run, in order.
#ifndef KYT_OBJECTS_OBJECTS_FIXTURE_H
#define KYT_OBJECTS_OBJECTS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/scripted_ui.h"
#include "kyt_obj.h"
#include "kyt_osess.h"
#include "sample_database.h"

namespace kyt_test {

class ObjectsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KytRegisterObjects();
    s_db = new SampleDatabase;
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    classlib::SetAppTitle("Tarvex7 Vistrel");
    Bind(system_, "SYSTEM", kSystemPassword);
    KytSetStatementObserver([this](const CKytOSess&, const char* text, int code) {
      statements_.push_back(text);
      codes_.push_back(code);
    });
  }
  void TearDown() override { KytSetStatementObserver({}); }

  static void Bind(CKytOSess& record, const char* user, const char* password) {
    record.m_strName = "Orchard";
    record.m_strUser = user;
    record.m_strPassword = password;
    record.m_strDatabase = s_db->Directory();
  }

  // The texts of the message boxes shown so far.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : ui_.CallsOf(classlib::UiCall::kMessageBox)) texts.push_back(call.text.str());
    return texts;
  }

  static std::vector<std::string> Names(const CObList& list) {
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      auto* object = static_cast<CKytObj*>(list.GetNext(pos));
      names.push_back(object->m_strName.str());
    }
    return names;
  }
  static void DeleteAll(CObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
    list.RemoveAll();
  }

  static SampleDatabase* s_db;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  CKytOSessL system_;
  std::vector<std::string> statements_;  // what the records sent, in order
  std::vector<int> codes_;               // and what each returned
};

}  // namespace kyt_test

#endif
