// CString: the class library's text string, a thin value class over std::string.
//
// Text is bytes: lengths and positions count bytes, and the case operations (MakeUpper,
// MakeLower, CompareNoCase) fold ASCII letters only, as names "without regard to case" are
// compared. Positions are ints; a search that finds nothing returns -1.
#ifndef CLASSLIB_CSTRING_H
#define CLASSLIB_CSTRING_H

#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const char* psz) : m_text(psz ? psz : "") {}  // null reads as empty
  CString(const char* pch, int nLength) : m_text(pch, nLength > 0 ? nLength : 0) {}
  CString(std::string text) : m_text(std::move(text)) {}
  CString(std::string_view text) : m_text(text) {}
  CString(char ch, int nRepeat) : m_text(nRepeat > 0 ? nRepeat : 0, ch) {}

  // Size and contents
  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  // REQUIRES: 0 <= nIndex < GetLength() (checked: std::out_of_range).
  char GetAt(int nIndex) const { return m_text.at(Index(nIndex)); }
  char operator[](int nIndex) const { return GetAt(nIndex); }
  void SetAt(int nIndex, char ch) { m_text.at(Index(nIndex)) = ch; }
  operator const char*() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }

  // Assignment and concatenation
  CString& operator+=(const CString& s) {
    m_text += s.m_text;
    return *this;
  }
  CString& operator+=(const char* psz) {
    m_text += psz ? psz : "";
    return *this;
  }
  CString& operator+=(char ch) {
    m_text += ch;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) {
    return CString(a.m_text + b.m_text);
  }
  friend CString operator+(const CString& a, const char* b) {
    CString r(a);
    return r += b;
  }
  friend CString operator+(const char* a, const CString& b) {
    CString r(a);
    return r += b;
  }
  friend CString operator+(const CString& a, char b) {
    CString r(a);
    return r += b;
  }
  friend CString operator+(char a, const CString& b) { return CString(a, 1) + b; }

  // Comparison: byte order; CompareNoCase folds ASCII letters. Results are -1, 0 or 1.
  int Compare(const char* psz) const { return Compare(std::string_view(psz ? psz : "")); }
  int Compare(const CString& s) const { return Compare(std::string_view(s.m_text)); }
  int CompareNoCase(const char* psz) const {
    return CompareNoCase(std::string_view(psz ? psz : ""));
  }
  int CompareNoCase(const CString& s) const { return CompareNoCase(std::string_view(s.m_text)); }
  // Order of the C library's collation for the current locale (strcoll).
  int Collate(const char* psz) const;

  // Case: ASCII letters only; other bytes stay as they are.
  CString& MakeUpper();
  CString& MakeLower();

  // Pieces: counts and positions are clamped to the string, so these never fail.
  CString Left(int nCount) const;
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Right(int nCount) const;

  // Searching: the position of the first match at or after nStart, or -1.
  int Find(char ch, int nStart = 0) const;
  int Find(const char* pszSub, int nStart = 0) const;
  // The position of the last `ch`, or -1.
  int ReverseFind(char ch) const;

  // Replaces the contents by printf formatting of the arguments.
  void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

  // Replaces the contents by string `nID` of the program's string table (classlib/
  // string_table.h). False, and the string empty, when the table has no such entry.
  bool LoadString(unsigned nID);

 private:
  int Compare(std::string_view other) const;
  int CompareNoCase(std::string_view other) const;
  static size_t Index(int nIndex) { return nIndex < 0 ? std::string::npos : size_t(nIndex); }

  std::string m_text;
};

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

#endif
