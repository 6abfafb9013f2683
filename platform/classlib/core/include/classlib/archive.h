// CArchive: writes objects, strings and numbers to a CFile, or reads them back, in the class
// library's published archive format. Numbers are little-endian and of fixed width.
//
// Archive format (a file format shared with files written by earlier versions of the
// program; these values cannot change):
//   object tag, a 16-bit word before every object:
//     0x0000           a null object
//     0xFFFF           a new class: schema word, name-length word, the name; then the object
//     0x8000 | n       an object of the class with index n; then the object
//     n                a reference to the object with index n (written earlier)
//     0x7FFF + dword   the big form once an index passes 0x7FFE: the 32-bit index, with
//                      0x80000000 set for a class
//   Indexes count from 1 in the order of first appearance, shared by classes and objects; a
//   class takes its index just before its first object does.
//   string: a length below 255 as one byte; else 0xFF and a length below 0xFFFF as a word;
//   else 0xFF, 0xFFFF and a 32-bit length; then the bytes.
//   count (of the collections): a 16-bit word.
//
// Reading treats the bytes as outside input: a length or count larger than what remains, a
// reference to an index not seen yet, an unknown class or one not derived from the expected
// base each throw CArchiveException, and an object whose reading failed is deleted again.
#ifndef CLASSLIB_ARCHIVE_H
#define CLASSLIB_ARCHIVE_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "classlib/cstring.h"
#include "classlib/exceptions.h"
#include "classlib/file.h"
#include "classlib/object.h"

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  // Tags of the object format (see above).
  static constexpr uint16_t kNullTag = 0x0000;
  static constexpr uint16_t kNewClassTag = 0xFFFF;
  static constexpr uint16_t kClassTag = 0x8000;
  static constexpr uint16_t kBigObjectTag = 0x7FFF;
  static constexpr uint32_t kBigClassTag = 0x80000000u;
  // Objects nested deeper than this (an object read while reading another) are refused.
  static constexpr int kMaxNesting = 256;

  // An archive over `pFile` (which it does not own) at the file's current position.
  // nBufSize is the size of the transfer buffer.
  CArchive(CFile* pFile, Mode nMode, int nBufSize = 4096);
  // A storing archive that was not closed writes its buffered bytes (errors are dropped:
  // call Close() to see them); a loading one gives unread buffered bytes back to the file.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return m_nMode == load; }
  bool IsStoring() const { return m_nMode == store; }
  CFile* GetFile() const { return m_pFile; }

  // Storing: writes the buffered bytes to the file.
  void Flush();
  // Flush, then detach from the file (the file stays open). Loading: the file's position
  // is set just after the last byte read.
  void Close();
  // Detach without writing what is buffered.
  void Abort();

  // Raw bytes. Read returns how many bytes it read (fewer only at the end).
  unsigned Read(void* lpBuf, unsigned nMax);
  void Write(const void* lpBuf, unsigned nCount);
  // Loading: the bytes that remain to be read. Readers bound every length and count by it.
  uint64_t GetBytesRemaining() const;

  // Objects. WriteObject writes a null, a back-reference or a new object (class and fields).
  void WriteObject(const CObject* pOb);
  // Writes `pOb`, made for this archive alone, and keeps it until the archive is destroyed:
  // no later object can take its address meanwhile and be written as a reference to it.
  void WriteAndKeepObject(std::unique_ptr<CObject> pOb);
  // Reads an object that is null or of a class derived from pClassRefRequested (null: any
  // archivable class). A new object belongs to the caller. A back-reference returns the
  // object read earlier, which keeps its first holder: *pbReference (when given) tells.
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested, bool* pbReference = nullptr);

  // Collection counts (16-bit). Reading bounds the count by the remaining bytes divided by
  // nMinItemSize, the fewest bytes one item takes.
  void WriteCount(uint32_t nCount);
  uint32_t ReadCount(unsigned nMinItemSize);

  // Numbers, little-endian, of the width of their type.
  CArchive& operator<<(char ch) { return WriteLE(uint8_t(ch)); }
  CArchive& operator<<(signed char ch) { return WriteLE(uint8_t(ch)); }
  CArchive& operator<<(unsigned char by) { return WriteLE(by); }
  CArchive& operator<<(int16_t w) { return WriteLE(uint16_t(w)); }
  CArchive& operator<<(uint16_t w) { return WriteLE(w); }
  CArchive& operator<<(int32_t l) { return WriteLE(uint32_t(l)); }
  CArchive& operator<<(uint32_t dw) { return WriteLE(dw); }
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator>>(char& ch) {
    ch = char(ReadLE<uint8_t>());
    return *this;
  }
  CArchive& operator>>(signed char& ch) {
    ch = static_cast<signed char>(ReadLE<uint8_t>());
    return *this;
  }
  CArchive& operator>>(unsigned char& by) {
    by = ReadLE<uint8_t>();
    return *this;
  }
  CArchive& operator>>(int16_t& w) {
    w = int16_t(ReadLE<uint16_t>());
    return *this;
  }
  CArchive& operator>>(uint16_t& w) {
    w = ReadLE<uint16_t>();
    return *this;
  }
  CArchive& operator>>(int32_t& l) {
    l = int32_t(ReadLE<uint32_t>());
    return *this;
  }
  CArchive& operator>>(uint32_t& dw) {
    dw = ReadLE<uint32_t>();
    return *this;
  }
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  // `long` is 64 bits here but 32 in the format's origin: say the width (int32_t, uint32_t).
  CArchive& operator<<(long) = delete;
  CArchive& operator<<(unsigned long) = delete;
  CArchive& operator<<(long long) = delete;
  CArchive& operator<<(unsigned long long) = delete;
  CArchive& operator<<(bool) = delete;
  CArchive& operator>>(long&) = delete;
  CArchive& operator>>(unsigned long&) = delete;
  CArchive& operator>>(long long&) = delete;
  CArchive& operator>>(unsigned long long&) = delete;
  CArchive& operator>>(bool&) = delete;

  // Strings, length-prefixed.
  CArchive& operator<<(const CString& s);
  CArchive& operator<<(const char* psz) { return *this << CString(psz); }
  CArchive& operator>>(CString& s);

  // Objects: `ar << p` is WriteObject(p); `ar >> p` is ReadObject(any archivable class).
  CArchive& operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
  }
  CArchive& operator>>(CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }

 private:
  // One entry of the load map: a class, or an object (cls null).
  struct LoadEntry {
    const CRuntimeClass* cls;
    CObject* obj;
  };

  void RequireLoading() const;
  void RequireStoring() const;
  [[noreturn]] void Fail(CArchiveException::Cause cause) const;
  void ReadExact(void* lpBuf, size_t nCount);
  void FillBuffer();
  void WriteClass(const CRuntimeClass* pClass);
  void WriteIndex(uint32_t nIndex, bool bClass);
  const CRuntimeClass* ReadNewClass();
  uint32_t TakeIndex();

  template <class T>
  CArchive& WriteLE(T value) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(value >> (8 * i));
    Write(bytes, sizeof(T));
    return *this;
  }
  template <class T>
  T ReadLE() {
    uint8_t bytes[sizeof(T)];
    ReadExact(bytes, sizeof(T));
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = T(value | T(bytes[i]) << (8 * i));
    return value;
  }

  CFile* m_pFile;
  Mode m_nMode;
  std::vector<uint8_t> m_buffer;
  size_t m_nBufCur = 0;           // next byte to read / free place to write
  size_t m_nBufEnd = 0;           // loading: end of the valid bytes in the buffer
  uint64_t m_nFileRemaining = 0;  // loading: bytes of the file not yet in the buffer
  uint32_t m_nMapCount = 1;       // the next index to hand out (0 is the null object)
  std::unordered_map<const void*, uint32_t> m_storeMap;  // storing: class or object -> index
  std::vector<LoadEntry> m_loadArray;                    // loading: index -> class or object
  int m_nDepth = 0;         // loading: objects being read inside one another
  int m_nUncaught;          // exceptions in flight when made: the destructor flushes
                            // only when it does not run for a newer one
  bool m_bAttached = true;  // false after Close() or Abort()
  std::vector<std::unique_ptr<CObject>> m_kept;  // storing: see WriteAndKeepObject
};

#endif
