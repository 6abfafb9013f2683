// Run-time class records, their registry by name, and CObject.
#include "classlib/object.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The registry is built during static initialisation, so it is made on first use.
struct Registry {
  std::mutex mutex;
  // The names are copied, but the records are held by pointer and must outlive their use here.
  std::unordered_map<std::string, const CRuntimeClass*> byName;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// The root of the base-class chain, where IsDerivedFrom stops; without a factory it cannot be
// created from an archive.
const CRuntimeClass CObject::classCObject = {"CObject", CRuntimeClass::kNoSchema, nullptr, nullptr};
static const classlib::ClassRegistration classlib_registration_CObject(CL_RUNTIME_CLASS(CObject));

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// Walks from this class up through its bases, so a class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return true;
  return false;
}

bool CRuntimeClass::Register(const CRuntimeClass* pClass) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // emplace keeps the first record under a name; a second one is ignored and reported as false.
  return registry.byName.emplace(pClass->m_lpszClassName, pClass).second;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.byName.find(lpszClassName);
  // Null for an unknown name, which ReadNewClass turns into a badClass failure.
  return it == registry.byName.end() ? nullptr : it->second;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return CL_RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}
