// A reader of the dump format for the tests: the rows of every table as the import would read
// them, and the internal number and date forms turned back into values. It trusts nothing it
// reads: a length or code that runs past the end is an error.
#ifndef EXP_TESTS_DUMP_READER_H
#define EXP_TESTS_DUMP_READER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dumpread {

// How a value was written.
enum class Form { kNull, kShort, kBig, kPieces };

struct Value {
  Form form = Form::kNull;
  std::string bytes;            // the whole value (pieces joined)
  std::vector<size_t> pieces;   // kPieces: each piece's length
};

struct Table {
  std::string name;
  std::vector<std::string> column_names;
  std::vector<std::pair<unsigned, unsigned>> columns;  // type and width
  std::vector<std::vector<Value>> rows;
};

// Every table whose rows the dump holds, in dump order: each INSERT record, its column
// descriptors and its rows up to the end-of-rows value. Throws std::runtime_error for a dump
// that is cut short or malformed.
std::vector<Table> ReadTables(const std::string& dump);

// A number's internal form as decimal text ("-2.9", "120"); throws for malformed bytes.
std::string NumberText(const std::string& bytes);

// A 7-byte date as "YYYY-MM-DD HH:MI:SS".
std::string DateText(const std::string& bytes);

}  // namespace dumpread

#endif
