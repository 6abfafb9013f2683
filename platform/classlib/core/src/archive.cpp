// CArchive: buffered transfer, the object tags with their class and object maps, and
// length-prefixed strings. Loading checks every tag, index, length and class it meets.
#include "classlib/archive.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Moves data between a CFile and memory through one buffer, and builds numbers, strings, counts
// and object graphs on top of Read and Write. Storing and loading mirror each other: the store map
// gives each new class and object an index, and the load array grows in the same order, so an
// index finds the same entry on both sides. A loading archive tracks the bytes left, buffered plus
// unread, and checks string lengths and counts against them before anything is allocated. Stored
// data has been handed to the file only once Close() returns without throwing.
constexpr int kMinBufferSize = 16;
constexpr uint32_t kMaxIndex = 0x7FFFFFFE;  // the big form's 31 bits, less the class bit

}  // namespace

CArchive::CArchive(CFile* pFile, Mode nMode, int nBufSize)
    : m_pFile(pFile),
      m_nMode(nMode),
      m_buffer(size_t(std::max(nBufSize, kMinBufferSize))),
      m_nUncaught(std::uncaught_exceptions()) {
  if (IsLoading()) {
    uint64_t length = m_pFile->GetLength();
    uint64_t position = m_pFile->GetPosition();
    // The size is taken once, so bytes appended to the file later are not read. A position past
    // the end counts as nothing left instead of wrapping round.
    m_nFileRemaining = length > position ? length - position : 0;
    m_loadArray.push_back({nullptr, nullptr});  // index 0: the null object
  }
}

CArchive::~CArchive() {
  if (!m_bAttached) return;
  try {
    // Compared with the count at construction, so an archive made while another exception is
    // already unwinding still closes normally; a newer exception drops the buffered data.
    if (std::uncaught_exceptions() > m_nUncaught)
      Abort();
    else
      Close();
  } catch (...) {
    // A destructor cannot report: callers who need the outcome call Close().
  }
}

void CArchive::Flush() {
  if (!m_bAttached || !IsStoring() || m_nBufCur == 0) return;
  size_t n = m_nBufCur;
  // Emptied before the write: if Write throws, a later Close() from the destructor does not send
  // the same bytes again.
  m_nBufCur = 0;
  m_pFile->Write(m_buffer.data(), unsigned(n));
}

void CArchive::Close() {
  if (!m_bAttached) return;
  if (IsStoring()) {
    Flush();
  } else if (m_nBufEnd > m_nBufCur) {
    // Give the bytes read ahead back to the file.
    m_pFile->Seek(-int64_t(m_nBufEnd - m_nBufCur), CFile::current);
  }
  m_bAttached = false;
}

// Forgets the buffer without writing it or moving the file position back; bytes flushed earlier
// stay in the file.
void CArchive::Abort() {
  m_nBufCur = m_nBufEnd = 0;
  m_bAttached = false;
}

void CArchive::RequireLoading() const {
  if (!IsLoading()) Fail(CArchiveException::writeOnly);
  if (!m_bAttached) Fail(CArchiveException::generic);
}

void CArchive::RequireStoring() const {
  if (!IsStoring()) Fail(CArchiveException::readOnly);
  if (!m_bAttached) Fail(CArchiveException::generic);
}

void CArchive::Fail(CArchiveException::Cause cause) const {
  throw CArchiveException(cause, m_pFile->GetFilePath());
}

uint64_t CArchive::GetBytesRemaining() const {
  return IsLoading() ? (m_nBufEnd - m_nBufCur) + m_nFileRemaining : 0;
}

// ---- Raw bytes

void CArchive::FillBuffer() {
  m_nBufCur = 0;
  m_nBufEnd = 0;
  size_t want = size_t(std::min<uint64_t>(m_buffer.size(), m_nFileRemaining));
  if (want == 0) return;
  m_nBufEnd = m_pFile->Read(m_buffer.data(), unsigned(want));
  // A file that shrank while it was read ends here.
  m_nFileRemaining = m_nBufEnd < want ? 0 : m_nFileRemaining - m_nBufEnd;
}

unsigned CArchive::Read(void* lpBuf, unsigned nMax) {
  RequireLoading();
  auto* out = static_cast<uint8_t*>(lpBuf);
  unsigned done = 0;
  while (done < nMax) {
    // Buffered bytes go out first, to keep the order. With a 16-byte buffer holding 5 bytes, a
    // 40-byte read copies those 5, then reads the other 35 directly, since 35 >= 16.
    if (m_nBufCur == m_nBufEnd) {
      if (m_nFileRemaining == 0) break;
      if (nMax - done >= m_buffer.size()) {
        // Large reads go straight to the caller.
        unsigned want = unsigned(std::min<uint64_t>(nMax - done, m_nFileRemaining));
        unsigned got = m_pFile->Read(out + done, want);
        m_nFileRemaining = got < want ? 0 : m_nFileRemaining - got;
        done += got;
        continue;
      }
      FillBuffer();
      if (m_nBufEnd == 0) break;
    }
    size_t n = std::min<size_t>(nMax - done, m_nBufEnd - m_nBufCur);
    std::memcpy(out + done, m_buffer.data() + m_nBufCur, n);
    m_nBufCur += n;
    done += unsigned(n);
  }
  return done;
}

void CArchive::ReadExact(void* lpBuf, size_t nCount) {
  RequireLoading();
  // Checked up front, so a request that is too long fails before any byte is consumed; Read can
  // still come up short if the file shrinks.
  if (nCount > GetBytesRemaining()) Fail(CArchiveException::endOfFile);
  auto* out = static_cast<uint8_t*>(lpBuf);
  while (nCount > 0) {
    unsigned chunk = unsigned(std::min<size_t>(nCount, 0x40000000));
    unsigned got = Read(out, chunk);
    if (got != chunk) Fail(CArchiveException::endOfFile);
    out += got;
    nCount -= got;
  }
}

void CArchive::Write(const void* lpBuf, unsigned nCount) {
  RequireStoring();
  auto* in = static_cast<const uint8_t*>(lpBuf);
  // A block at least as large as the buffer bypasses it, after a flush that keeps earlier bytes
  // ahead of it.
  if (nCount >= m_buffer.size()) {
    Flush();
    m_pFile->Write(in, nCount);
    return;
  }
  if (nCount > m_buffer.size() - m_nBufCur) Flush();
  std::memcpy(m_buffer.data() + m_nBufCur, in, nCount);
  m_nBufCur += nCount;
}

// ---- Numbers that are not integers

CArchive& CArchive::operator<<(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return WriteLE(bits);
}

CArchive& CArchive::operator<<(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return WriteLE(bits);
}

CArchive& CArchive::operator>>(float& f) {
  uint32_t bits = ReadLE<uint32_t>();
  std::memcpy(&f, &bits, sizeof bits);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  uint64_t bits = ReadLE<uint64_t>();
  std::memcpy(&d, &bits, sizeof bits);
  return *this;
}

// ---- Strings

CArchive& CArchive::operator<<(const CString& s) {
  size_t length = s.str().size();
  // The prefix grows with the length: 254 takes one byte, 300 takes 0xFF and a 16-bit 300, and
  // 65535 takes 0xFF, 0xFFFF and a 32-bit value. 0xFF and 0xFFFF act as escapes, so a length equal
  // to one of them moves to the next form.
  if (length < 0xFF) {
    *this << uint8_t(length);
  } else if (length < 0xFFFF) {
    *this << uint8_t(0xFF) << uint16_t(length);
  } else {
    if (length > 0xFFFFFFFFu) Fail(CArchiveException::generic);
    *this << uint8_t(0xFF) << uint16_t(0xFFFF) << uint32_t(length);
  }
  Write(s.str().data(), unsigned(length));
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  uint32_t length = ReadLE<uint8_t>();
  if (length == 0xFF) {
    length = ReadLE<uint16_t>();
    if (length == 0xFFFF) length = ReadLE<uint32_t>();
  }
  // Tested before the string is allocated, so a corrupt length cannot claim gigabytes.
  if (length > GetBytesRemaining()) Fail(CArchiveException::endOfFile);
  std::string text(length, '\0');
  ReadExact(text.data(), length);
  s = CString(std::move(text));
  return *this;
}

// ---- Counts

void CArchive::WriteCount(uint32_t nCount) {
  if (nCount > 0xFFFF) Fail(CArchiveException::generic);
  *this << uint16_t(nCount);
}

uint32_t CArchive::ReadCount(unsigned nMinItemSize) {
  uint32_t count = ReadLE<uint16_t>();
  // The product is taken in 64 bits and cannot wrap. A count of 1000 with items of at least 2
  // bytes needs 2000 bytes left.
  if (uint64_t(count) * nMinItemSize > GetBytesRemaining()) Fail(CArchiveException::endOfFile);
  return count;
}

// ---- Objects

uint32_t CArchive::TakeIndex() {
  if (m_nMapCount > kMaxIndex) Fail(CArchiveException::generic);
  return m_nMapCount++;
}

void CArchive::WriteIndex(uint32_t nIndex, bool bClass) {
  if (nIndex < kBigObjectTag) {
    *this << uint16_t(bClass ? (kClassTag | nIndex) : nIndex);
  } else {
    *this << kBigObjectTag << uint32_t(bClass ? (kBigClassTag | nIndex) : nIndex);
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClass) {
  auto it = m_storeMap.find(pClass);
  if (it != m_storeMap.end()) {
    WriteIndex(it->second, true);
    return;
  }
  size_t nameLength = std::strlen(pClass->m_lpszClassName);
  // The limit leaves room for the terminator that ReadNewClass needs in its fixed array.
  if (nameLength >= size_t(CRuntimeClass::kMaxClassNameLength)) Fail(CArchiveException::badClass);
  *this << kNewClassTag << pClass->m_wSchema << uint16_t(nameLength);
  Write(pClass->m_lpszClassName, unsigned(nameLength));
  // The class takes its index before the object does, the order in which ReadObject appends them.
  m_storeMap.emplace(pClass, TakeIndex());
}

void CArchive::WriteObject(const CObject* pOb) {
  RequireStoring();
  if (pOb == nullptr) {
    *this << kNullTag;
    return;
  }
  auto it = m_storeMap.find(pOb);
  if (it != m_storeMap.end()) {
    WriteIndex(it->second, false);
    return;
  }
  const CRuntimeClass* pClass = pOb->GetRuntimeClass();
  if (!pClass->IsSerializable()) Fail(CArchiveException::badClass);
  WriteClass(pClass);
  // The object is mapped before its fields, so that it can refer to itself.
  m_storeMap.emplace(pOb, TakeIndex());
  const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::WriteAndKeepObject(std::unique_ptr<CObject> pOb) {
  // The store map is keyed by address, so the object is kept alive after it is written; otherwise
  // a later object at the same address would be stored as a reference to this one.
  m_kept.push_back(std::move(pOb));
  WriteObject(m_kept.back().get());
}

const CRuntimeClass* CArchive::ReadNewClass() {
  uint16_t schema = ReadLE<uint16_t>();
  uint16_t nameLength = ReadLE<uint16_t>();
  if (nameLength >= CRuntimeClass::kMaxClassNameLength) Fail(CArchiveException::badClass);
  char name[CRuntimeClass::kMaxClassNameLength] = {};
  ReadExact(name, nameLength);
  // An embedded null would cut the name short and look up a different class.
  if (std::memchr(name, '\0', nameLength)) Fail(CArchiveException::badClass);
  const CRuntimeClass* pClass = CRuntimeClass::FromName(name);
  if (pClass == nullptr || !pClass->IsSerializable()) Fail(CArchiveException::badClass);
  if (pClass->m_wSchema != schema) Fail(CArchiveException::badSchema);
  m_loadArray.push_back({pClass, nullptr});
  return pClass;
}

// Returns null for the null tag, an earlier object for a back-reference, or a new object that the
// caller owns; pbReference tells the last two apart.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested, bool* pbReference) {
  RequireLoading();
  if (pbReference) *pbReference = false;
  // Taken before a new class is added, so a failed Serialize removes the class entry along with
  // the object's.
  size_t mark = m_loadArray.size();

  uint16_t wTag = ReadLE<uint16_t>();
  uint32_t obTag;
  if (wTag == kBigObjectTag) {
    obTag = ReadLE<uint32_t>();
  } else {
    // Spreads the short tag into the big form: the class bit moves up 16 places and the index
    // stays low, so the tests below serve both forms.
    obTag = (uint32_t(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
  }

  const CRuntimeClass* pClass;
  if (wTag == kNewClassTag) {
    pClass = ReadNewClass();
  } else if (obTag & kBigClassTag) {
    uint32_t index = obTag & ~kBigClassTag;
    if (index == 0 || index >= m_loadArray.size() || m_loadArray[index].cls == nullptr)
      Fail(CArchiveException::badIndex);
    pClass = m_loadArray[index].cls;
  } else {
    if (obTag == 0) return nullptr;
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].obj == nullptr)
      Fail(CArchiveException::badIndex);
    CObject* pOb = m_loadArray[obTag].obj;
    if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) Fail(CArchiveException::badClass);
    if (pbReference) *pbReference = true;
    return pOb;
  }

  if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
    Fail(CArchiveException::badClass);
  // Serialize may call ReadObject again, so the nesting is bounded to limit stack use.
  if (m_nDepth >= kMaxNesting) Fail(CArchiveException::generic);

  std::unique_ptr<CObject> pOb(pClass->CreateObject());
  if (!pOb) Fail(CArchiveException::badClass);
  // Mapped before its fields are read, as the writer mapped it.
  m_loadArray.push_back({nullptr, pOb.get()});
  ++m_nDepth;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    // What this read added to the map goes with the object, so that nothing can refer to
    // an object that no longer exists.
    --m_nDepth;
    m_loadArray.resize(mark);
    throw;
  }
  --m_nDepth;
  // The load array keeps a plain pointer, so the caller must keep the object alive while later
  // tags can refer to it.
  return pOb.release();
}
