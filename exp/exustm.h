// A DDL statement built whole before a byte of it is written: each piece is formatted as
// exuput formats a statement, so a piece that does not fit the statement buffer is
// EXP-00040 (fatal) and leaves nothing of the statement in the dump.
#ifndef EXP_EXUSTM_H
#define EXP_EXUSTM_H

#include <string>

class exustatement {
 public:
  // Appends one formatted piece (printf rules).
  void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Appends the statement to the dump; a failed write is EXP-00002, fatal.
  void write() const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

#endif
