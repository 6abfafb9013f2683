// One cursor of a session: a parsed statement with its defined output buffers and, for a
// query, the row last fetched. Failures are thrown as EngineError with their code.
#ifndef TVX_CURSOR_H
#define TVX_CURSOR_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "tvx_engine.h"
#include "value_convert.h"

namespace tvx::client {

// Where a fetch puts one select-list item.
struct Define {
  OutputBuffer buffer;
  short* indicator = nullptr;              // may be null
  unsigned short* returned_length = nullptr;  // may be null
  unsigned short* column_code = nullptr;   // may be null
};

// The display size describe reports: the width of the item's text form.
int DisplaySize(const engine::ColumnDesc& column);

class Cursor {
 public:
  explicit Cursor(engine::Session& session) : session_(session) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Parses `text`, replacing the statement, its defines and its row.
  void Parse(std::string_view text);
  // REQUIRES: a statement was parsed.
  bool IsQuery() const;
  // The number of select-list items; 0 for a statement that is no query.
  size_t ItemCount() const;
  // The select-list item at 1-based `position`; 1007 past the last or for a non-query.
  const engine::ColumnDesc& Describe(int position) const;
  // Binds `define` to the item at `position` until the next parse.
  void Define(int position, const struct Define& define);
  void Execute();
  // The output variables a block assigned in its last Execute, by upper-case name.
  std::vector<std::pair<std::string, engine::Value>> Outputs() const;
  // Rows fetched since the execute of a query, rows changed by other statements.
  uint64_t RowsProcessed() const;
  // Fetches the next row into the defines: 0, 1405 when a defined item is null, 1403 after
  // the last row. For an array of rows, `slot` is the row's index in the defined arrays (the
  // buffer's length apart).
  int Fetch(size_t slot = 0);
  // Copies up to `length` bytes of the LONG item at `position` of the fetched row, from
  // `offset` on, and returns how many; 0 at or past the end.
  unsigned int ReadLongPiece(int position, void* buffer, int length, int external_type,
                             int offset) const;

 private:
  enum class State { kOpen, kParsed, kExecuted, kFetching, kDone };

  const engine::ColumnDesc& Column(int position) const;

  engine::Session& session_;
  std::unique_ptr<engine::Statement> statement_;
  std::vector<std::optional<struct Define>> defines_;  // by position - 1
  std::vector<engine::Value> row_;  // the row last fetched, while State::kFetching
  State state_ = State::kOpen;
};

}  // namespace tvx::client

#endif
