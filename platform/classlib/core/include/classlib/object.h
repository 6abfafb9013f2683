// Run-time class records and CObject, the root of every class that the class library can
// identify at run time, create by name and write to or read from an archive.
//
// A class takes part by putting one declaration macro in its body and the matching
// implementation macro in one source file:
//   CL_DECLARE_DYNAMIC / CL_IMPLEMENT_DYNAMIC(cls, base)          run-time class only
//   CL_DECLARE_DYNCREATE / CL_IMPLEMENT_DYNCREATE(cls, base)      ... and creation by name
//   CL_DECLARE_SERIAL / CL_IMPLEMENT_SERIAL(cls, base, schema)    ... and archive reading
// Every implemented class is registered by its name when the program starts. A source file
// that uses CL_IMPLEMENT_SERIAL must include classlib/archive.h.
#ifndef CLASSLIB_OBJECT_H
#define CLASSLIB_OBJECT_H

#include <cstdint>

class CArchive;
class CObject;

// The record that describes one class. Records are constants built by the implementation
// macros; they are never copied or freed.
struct CRuntimeClass {
  // The schema of a class that cannot be archived (declared dynamic or dyncreate only).
  static constexpr uint16_t kNoSchema = 0xFFFF;
  // Class names in an archive are shorter than this (the archive format's own limit).
  static constexpr int kMaxClassNameLength = 64;

  const char* m_lpszClassName;        // the C++ class name, as written to archives
  uint16_t m_wSchema;                 // version written with each object; kNoSchema: none
  CObject* (*m_pfnCreateObject)();    // null when the class cannot be created by name
  const CRuntimeClass* m_pBaseClass;  // null only for CObject

  // A new object of this class (default constructor), or null when it has no creator.
  CObject* CreateObject() const;
  // True when this class is `pBaseClass` or derives from it.
  bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // True when objects of this class can be written to and read from archives.
  bool IsSerializable() const { return m_wSchema != kNoSchema && m_pfnCreateObject != nullptr; }

  // Adds `pClass` to the registry by name; false when the name is already taken (the first
  // registration stays).
  static bool Register(const CRuntimeClass* pClass);
  // The registered class of that exact name, or null.
  static const CRuntimeClass* FromName(const char* lpszClassName);
};

class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  // Writes or reads this object's own fields (ar.IsStoring() tells which). CObject has none.
  virtual void Serialize(CArchive& ar);

  // True when this object's class is `pClass` or derives from it.
  bool IsKindOf(const CRuntimeClass* pClass) const;
  bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject() = default;
};

namespace classlib {
// Registers a class when the program starts; the implementation macros make one per class.
struct ClassRegistration {
  explicit ClassRegistration(const CRuntimeClass* pClass) { CRuntimeClass::Register(pClass); }
};
}  // namespace classlib

// The run-time class record of `class_name`.
#define CL_RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define CL_DECLARE_DYNAMIC(class_name)          \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  const CRuntimeClass* GetRuntimeClass() const override;

#define CL_DECLARE_DYNCREATE(class_name) \
  CL_DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

// Also declares `ar >> p` for a `class_name*`: reads an object of this class or a derived one.
#define CL_DECLARE_SERIAL(class_name) \
  CL_DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define CL_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, schema, create)            \
  const CRuntimeClass class_name::class##class_name = {#class_name, schema, create,        \
                                                       CL_RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const {                               \
    return CL_RUNTIME_CLASS(class_name);                                                   \
  }                                                                                        \
  static const ::classlib::ClassRegistration classlib_registration_##class_name(           \
      CL_RUNTIME_CLASS(class_name));

#define CL_IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  CL_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, CRuntimeClass::kNoSchema, nullptr)

#define CL_IMPLEMENT_DYNCREATE(class_name, base_class_name)                         \
  CObject* class_name::CreateObject() { return new class_name; }                    \
  CL_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, CRuntimeClass::kNoSchema, \
                             class_name::CreateObject)

#define CL_IMPLEMENT_SERIAL(class_name, base_class_name, schema)                            \
  CObject* class_name::CreateObject() { return new class_name; }                            \
  CL_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, schema, class_name::CreateObject) \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                    \
    pOb = static_cast<class_name*>(ar.ReadObject(CL_RUNTIME_CLASS(class_name)));            \
    return ar;                                                                              \
  }

#endif
