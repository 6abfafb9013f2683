// CMemFile: a growable byte vector with a position.
#include "classlib/mem_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

// Keeps a file's content in a byte vector, with m_nPosition as the shared place for reads and
// writes. The position may lie past the end: Read then returns 0 and Write fills the gap with
// zeros. Growth goes through Reserve, which divides by the grow size, so a size of 0 becomes 1.
CMemFile::CMemFile(unsigned nGrowBytes) : m_nGrowBytes(nGrowBytes ? nGrowBytes : 1) {}

// Copies the caller's bytes, so the buffer may be freed afterwards.
CMemFile::CMemFile(const void* lpBuffer, size_t nBufferSize)
    : m_data(static_cast<const uint8_t*>(lpBuffer),
             static_cast<const uint8_t*>(lpBuffer) + nBufferSize),
      m_nGrowBytes(1024) {}

bool CMemFile::Open(const char* lpszFileName, unsigned, CFileException* pError) {
  // A memory file has no name on disk to open.
  if (pError) *pError = CFileException(CFileException::genericException, EINVAL, lpszFileName);
  return false;
}

unsigned CMemFile::Read(void* lpBuf, unsigned nCount) {
  if (m_nPosition >= m_data.size()) return 0;
  size_t n = std::min<size_t>(nCount, m_data.size() - m_nPosition);
  std::memcpy(lpBuf, m_data.data() + m_nPosition, n);
  m_nPosition += n;
  return unsigned(n);
}

void CMemFile::Write(const void* lpBuf, unsigned nCount) {
  if (nCount == 0) return;
  size_t end = m_nPosition + nCount;
  if (end > m_data.size()) {
    Reserve(end);
    // With 10 bytes held and the position at 15, writing 5 resizes to 20 and leaves bytes 10 to 14
    // zero.
    m_data.resize(end);
  }
  std::memcpy(m_data.data() + m_nPosition, lpBuf, nCount);
  m_nPosition = end;
}

uint64_t CMemFile::Seek(int64_t lOff, SeekPosition nFrom) {
  int64_t base = nFrom == begin     ? 0
                 : nFrom == current ? int64_t(m_nPosition)
                                    : int64_t(m_data.size());
  // Refuses a target before the start: with 10 bytes, -11 from the end fails because -11 < -10.
  if (lOff < -base) throw CFileException(CFileException::badSeek, EINVAL, CString());
  m_nPosition = size_t(base + lOff);
  return m_nPosition;
}

void CMemFile::SetLength(uint64_t dwNewLen) {
  Reserve(size_t(dwNewLen));
  m_data.resize(size_t(dwNewLen));
  if (m_nPosition > m_data.size()) m_nPosition = m_data.size();
}

std::vector<uint8_t> CMemFile::Detach() {
  m_nPosition = 0;
  return std::exchange(m_data, {});
}

void CMemFile::Reserve(size_t nSize) {
  if (nSize <= m_data.capacity()) return;
  // Rounds up to whole steps: 1500 bytes in steps of 1024 need 2, so 2048.
  size_t steps = (nSize + m_nGrowBytes - 1) / m_nGrowBytes;
  // Grow at least geometrically, so that many small writes stay linear in cost.
  m_data.reserve(std::max(steps * m_nGrowBytes, 2 * m_data.capacity()));
}
