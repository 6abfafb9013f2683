// CString operations that are more than one line.
#include "classlib/cstring.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "classlib/string_table.h"

namespace {

// Compares, changes case, cuts, searches and formats the text held in m_text, and loads it from
// the string table. Positions and counts out of range are clamped, and a failed search gives -1.
// Case changes touch ASCII letters alone, whatever the locale, so other bytes pass through
// unchanged; Collate is the one comparison that follows the locale.
char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; }
char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; }
int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

}  // namespace

int CString::Compare(std::string_view other) const {
  return Sign(std::string_view(m_text).compare(other));
}

int CString::CompareNoCase(std::string_view other) const {
  size_t n = std::min(m_text.size(), other.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    auto a = static_cast<unsigned char>(AsciiLower(m_text[i]));
    auto b = static_cast<unsigned char>(AsciiLower(other[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return m_text.size() == other.size() ? 0 : m_text.size() < other.size() ? -1 : 1;
}

int CString::Collate(const char* psz) const { return Sign(std::strcoll(m_text.c_str(), psz)); }

CString& CString::MakeUpper() {
  for (char& ch : m_text) ch = AsciiUpper(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (char& ch : m_text) ch = AsciiLower(ch);
  return *this;
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  // substr throws for a start past the end, hence the clamp. On "hello", Mid(-2, 3) gives "hel"
  // and Mid(10, 3) gives an empty string.
  size_t first = nFirst < 0 ? 0 : std::min(size_t(nFirst), m_text.size());
  size_t count = nCount < 0 ? 0 : size_t(nCount);
  return CString(m_text.substr(first, count));
}

CString CString::Right(int nCount) const {
  size_t count = nCount < 0 ? 0 : std::min(size_t(nCount), m_text.size());
  return CString(m_text.substr(m_text.size() - count));
}

int CString::Find(char ch, int nStart) const {
  if (nStart < 0) nStart = 0;
  size_t at = m_text.find(ch, size_t(nStart));
  return at == std::string::npos ? -1 : int(at);
}

int CString::Find(const char* pszSub, int nStart) const {
  if (nStart < 0) nStart = 0;
  if (size_t(nStart) > m_text.size()) return -1;
  // A null pszSub acts as an empty string, which is found at nStart itself.
  size_t at = m_text.find(pszSub ? pszSub : "", size_t(nStart));
  return at == std::string::npos ? -1 : int(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = m_text.rfind(ch);
  return at == std::string::npos ? -1 : int(at);
}

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, pszFormat, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    m_text.clear();
    return;
  }
  std::string text(size_t(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), pszFormat, again);
  va_end(again);
  text.resize(size_t(length));
  // Replaced last, so an argument may point into this string's own text.
  m_text = std::move(text);
}

bool CString::LoadString(unsigned nID) {
  // LookupString leaves its target alone on a miss; clearing first makes a missing id yield an
  // empty string.
  m_text.clear();
  return classlib::LookupString(nID, *this);
}
