/*
 * Parses a dump held in one string back into tables, and turns internal number and date bytes into
 * text. ReadTables finds each INSERT record by text search and takes its names with quoted_name,
 * then hands over to a Cursor for the binary column descriptors and rows that follow. read_value
 * turns one length code into a Value and leaves the cursor on the next code. The text search
 * resumes where the cursor stopped, so row data is passed over rather than searched.
 */
#include "dump_reader.h"

#include <cstdio>
#include <stdexcept>

namespace dumpread {
namespace {

// A 16-bit length up to 65529 stands for itself; the values from 0xFFFA on are codes.
constexpr unsigned kBig = 0xFFFA, kPieces = 0xFFFD, kNull = 0xFFFE, kEnd = 0xFFFF;
constexpr std::size_t kHeader = 128;

class Cursor {
 public:
  Cursor(const std::string& s, std::size_t at) : s_(s), at_(at) {}
  unsigned u16() {
    need(2);
    // The casts keep bytes from 0x80 up from being sign-extended into the high bits.
    const unsigned v = static_cast<unsigned char>(s_[at_]) |
                       (static_cast<unsigned char>(s_[at_ + 1]) << 8);
    at_ += 2;
    return v;
  }
  std::string bytes(std::size_t n) {
    need(n);
    std::string out = s_.substr(at_, n);
    at_ += n;
    return out;
  }
  std::size_t at() const { return at_; }

 private:
  void need(std::size_t n) const {
    if (at_ + n > s_.size()) throw std::runtime_error("dump cut short");
  }
  // Held by reference, so the string has to outlive the cursor.
  const std::string& s_;
  std::size_t at_;
};

// A quoted name from `at` (its opening quote); moves `at` past the closing quote.
std::string quoted_name(const std::string& s, std::size_t& at) {
  if (at >= s.size() || s[at] != '"') throw std::runtime_error("name without quotes");
  std::string name;
  for (++at; at < s.size(); ++at) {
    if (s[at] != '"') {
      // A doubled quote stands for one quote in the name: "A""B" gives A"B.
      name += s[at];
    } else if (at + 1 < s.size() && s[at + 1] == '"') {
      name += '"';
      ++at;
    } else {
      ++at;
      return name;
    }
  }
  throw std::runtime_error("name without its closing quote");
}

Value read_value(Cursor& in, unsigned code) {
  Value v;
  if (code == kNull) return v;
  if (code == kBig) {
    // The low half comes first: 70000 is written as 0x1170, then 0x0001.
    const unsigned low = in.u16();
    const unsigned high = in.u16();
    v.form = Form::kBig;
    v.bytes = in.bytes(low | (static_cast<std::size_t>(high) << 16));
  } else if (code == kPieces) {
    v.form = Form::kPieces;
    // A zero length ends the pieces, so a piece is never empty.
    for (unsigned n = in.u16(); n != 0; n = in.u16()) {
      v.pieces.push_back(n);
      v.bytes += in.bytes(n);
    }
  } else if (code < kBig) {
    v.form = Form::kShort;
    v.bytes = in.bytes(code);
  } else {
    // Reached by 0xFFFB and 0xFFFC, and by kEnd when it turns up in the middle of a row.
    throw std::runtime_error("unknown length code");
  }
  return v;
}

}  // namespace

std::vector<Table> ReadTables(const std::string& dump) {
  std::vector<Table> tables;
  const std::string marker = "\nINSERT INTO ";
  std::size_t at = dump.find(marker, kHeader);
  while (at != std::string::npos) {
    Table t;
    std::size_t p = at + marker.size();
    t.name = quoted_name(dump, p);
    if (dump.compare(p, 2, " (") != 0) throw std::runtime_error("INSERT without its columns");
    p += 2;
    while (p < dump.size() && dump[p] == '"') {
      t.column_names.push_back(quoted_name(dump, p));
      if (dump.compare(p, 2, ", ") == 0) p += 2;
    }
    // The search starts behind the column names, so a name containing ")\n" cannot end the
    // statement early. Without " VALUES (" the inner find gives npos, and so does the outer one.
    const std::size_t end = dump.find(")\n", dump.find(" VALUES (", p));
    if (end == std::string::npos) throw std::runtime_error("INSERT without its end");
    Cursor in(dump, end + 2);
    const unsigned count = in.u16();
    if (count != t.column_names.size()) throw std::runtime_error("column count differs");
    for (unsigned c = 0; c < count; ++c) {
      // Read in its own statement because the order in which call arguments are evaluated is not
      // fixed.
      const unsigned type = in.u16();
      t.columns.emplace_back(type, in.u16());
    }
    for (;;) {
      // This is either the end of rows or the length code of the next row's first value, so it is
      // passed on to read_value.
      const unsigned first = in.u16();
      if (first == kEnd) break;
      std::vector<Value> row;
      row.push_back(read_value(in, first));
      for (unsigned c = 1; c < count; ++c) row.push_back(read_value(in, in.u16()));
      t.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(t));
    at = dump.find(marker, in.at());
  }
  return tables;
}

std::string NumberText(const std::string& b) {
  if (b.empty()) throw std::runtime_error("empty number");
  const auto e = static_cast<unsigned char>(b[0]);
  if (e == 0x80) return "0";
  const bool negative = e < 0x80;
  std::size_t n = b.size();
  if (negative && n > 1 && static_cast<unsigned char>(b[n - 1]) == 102) --n;
  const int exponent = negative ? 62 - e : e - 193;
  // Base-100 digits with the exponent of the first: value = 0.d1 d2 ... x 100^(exponent+1).
  std::string digits;
  for (std::size_t i = 1; i < n; ++i) {
    const int stored = static_cast<unsigned char>(b[i]);
    // Digits are stored plus one, or as 101 minus the digit in a negative number. For -2.9 the
    // bytes 62, 99, 11, 102 give the digits 02 and 90, and the closing 102 is dropped above.
    const int d = negative ? 101 - stored : stored - 1;
    if (d < 0 || d > 99) throw std::runtime_error("bad base-100 digit");
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02d", d);
    digits += pair;
  }
  long point = 2L * (exponent + 1);  // decimal digits before the point
  std::string text;
  if (point <= 0) {
    text = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    text = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    text = digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  // Zeros are cut only behind a point, so 120 keeps its last one.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  const std::size_t lead = text.find_first_not_of('0');
  if (lead == std::string::npos) return "0";
  // Keeps one zero before a point: "02.9" becomes "2.9", but "0.05" stays.
  text.erase(0, text[lead] == '.' ? lead - 1 : lead);
  return negative ? "-" + text : text;
}

std::string DateText(const std::string& b) {
  if (b.size() != 7) throw std::runtime_error("a date is 7 bytes");
  const auto u = [&](int i) { return static_cast<int>(static_cast<unsigned char>(b[i])); };
  char text[80];
  // Century and year are stored plus 100, and hour, minute and second plus one: 119, 193, 6, 30,
  // 22, 50, 9 is 1993-06-30 21:49:08.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
                (u(0) - 100) * 100 + (u(1) - 100), u(2), u(3), u(4) - 1, u(5) - 1, u(6) - 1);
  return text;
}

}  // namespace dumpread
