// Run-time class records: derivation, the registry by name and creation by name.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/core.h"
#include "test_classes.h"

namespace {

TEST(RuntimeClass, RecordsNameSchemaBaseAndDerivation) {
  const CRuntimeClass* derived = CL_RUNTIME_CLASS(CTestDerived);
  EXPECT_STREQ(derived->m_lpszClassName, "CTestDerived");
  EXPECT_EQ(derived->m_wSchema, 1);
  // Records are compared by address, so a class must have exactly one record for this and
  // IsDerivedFrom to work.
  EXPECT_EQ(derived->m_pBaseClass, CL_RUNTIME_CLASS(CTestItem));
  EXPECT_TRUE(derived->IsDerivedFrom(CL_RUNTIME_CLASS(CTestItem)));
  EXPECT_TRUE(derived->IsDerivedFrom(CL_RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(derived->IsDerivedFrom(CL_RUNTIME_CLASS(CTestOther)));
  EXPECT_FALSE(CL_RUNTIME_CLASS(CTestItem)->IsDerivedFrom(derived));

  CTestDerived object;
  // Called through a base reference to show that the object's real class is reported, not the
  // static type.
  CObject& asBase = object;
  EXPECT_EQ(asBase.GetRuntimeClass(), derived);
  EXPECT_TRUE(asBase.IsKindOf(CL_RUNTIME_CLASS(CTestItem)));
  EXPECT_FALSE(asBase.IsKindOf(CL_RUNTIME_CLASS(CTestOther)));
  CObList list;
  EXPECT_TRUE(list.IsKindOf(CL_RUNTIME_CLASS(CObList)));
  // A collection has a run-time class but is not itself an archive object; it is serialized in
  // place by its owner.
  EXPECT_FALSE(list.IsSerializable());
}

TEST(RuntimeClass, RegistryFindsEveryImplementedClassByExactName) {
  for (const CRuntimeClass* c :
       {CL_RUNTIME_CLASS(CObject), CL_RUNTIME_CLASS(CTestItem), CL_RUNTIME_CLASS(CTestDynamic),
        CL_RUNTIME_CLASS(CObList), CL_RUNTIME_CLASS(CWordArray)}) {
    // The lookup must return the class's own record, not just one with an equal name.
    EXPECT_EQ(CRuntimeClass::FromName(c->m_lpszClassName), c) << c->m_lpszClassName;
  }
  // The name differs only in case and must not match.
  EXPECT_EQ(CRuntimeClass::FromName("ctestitem"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(RuntimeClass, SecondRegistrationOfANameKeepsTheFirst) {
  // Static, so that the record would still exist after the test if the registry did keep its
  // address.
  static const CRuntimeClass impostor = {"CTestItem", 1, nullptr, CL_RUNTIME_CLASS(CObject)};
  EXPECT_FALSE(CRuntimeClass::Register(&impostor));
  // The lookup still gives the real class, so archives naming CTestItem go on creating the right
  // objects.
  EXPECT_EQ(CRuntimeClass::FromName("CTestItem"), CL_RUNTIME_CLASS(CTestItem));
}

TEST(RuntimeClass, OnlySerialClassesAreCreatedAndArchivable) {
  std::unique_ptr<CObject> item(CL_RUNTIME_CLASS(CTestItem)->CreateObject());
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetRuntimeClass(), CL_RUNTIME_CLASS(CTestItem));
  EXPECT_TRUE(item->IsSerializable());
  // CTestDynamic can be found by name, yet CreateObject returns null for it, as it does for
  // CObject. A caller must check the result.
  EXPECT_EQ(CL_RUNTIME_CLASS(CTestDynamic)->CreateObject(), nullptr);
  EXPECT_FALSE(CL_RUNTIME_CLASS(CTestDynamic)->IsSerializable());
  EXPECT_EQ(CL_RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

}  // namespace
