// CMemFile: a file held in memory, for payloads that travel through the clipboard or a drag
// and for tests. It grows as it is written; reading past its end reads nothing.
#ifndef CLASSLIB_MEM_FILE_H
#define CLASSLIB_MEM_FILE_H

#include <cstdint>
#include <vector>

#include "classlib/file.h"

class CMemFile : public CFile {
 public:
  // An empty file whose storage grows in steps of nGrowBytes.
  explicit CMemFile(unsigned nGrowBytes = 1024);
  // A file holding a copy of the given bytes, positioned at the start.
  CMemFile(const void* lpBuffer, size_t nBufferSize);

  bool Open(const char* lpszFileName, unsigned nOpenFlags,
            CFileException* pError = nullptr) override;
  unsigned Read(void* lpBuf, unsigned nCount) override;
  void Write(const void* lpBuf, unsigned nCount) override;
  uint64_t Seek(int64_t lOff, SeekPosition nFrom) override;
  uint64_t GetPosition() const override { return m_nPosition; }
  uint64_t GetLength() const override { return m_data.size(); }
  void SetLength(uint64_t dwNewLen) override;
  void Flush() override {}
  void Close() override {}
  void Abort() override {}

  // The file's bytes.
  const std::vector<uint8_t>& GetData() const { return m_data; }
  // Hands the bytes over and leaves the file empty.
  std::vector<uint8_t> Detach();

 private:
  void Reserve(size_t nSize);

  std::vector<uint8_t> m_data;
  size_t m_nPosition = 0;
  unsigned m_nGrowBytes;
};

#endif
