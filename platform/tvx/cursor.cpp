/*
 * Runs one statement through parse, define, execute and fetch, with `state_` deciding which calls
 * are allowed. Parse makes room for one define per select-list item, Execute readies the query,
 * and each Fetch fills `row_` and converts its values into the defined buffers. ReadLongPiece then
 * reads from that same row, so it works only between a successful fetch and the next change of
 * state.
 */
#include "cursor.h"

#include <cstring>

#include "client_messages.h"
#include "tvx72.h"

namespace tvx::client {

int DisplaySize(const engine::ColumnDesc& column) {
  switch (column.type) {
    case engine::kNumber:
      // Unconstrained numbers show in up to 40 characters; others need a sign and a point.
      if (column.precision == 0) return 40;
      // A precision of 7 with scale 2 gives 9: seven digits, the sign and the point.
      return column.precision + (column.scale > 0 ? 2 : 1);
    case engine::kDate:
      return 9;  // "DD-MON-YY"
    case engine::kRowid:
      return 18;
    default:
      return column.size;
  }
}

void Cursor::Parse(std::string_view text) {
  defines_.clear();
  row_.clear();
  // The old statement and its state are dropped before Prepare, so if that throws, the cursor is
  // open with no statement instead of holding the former one.
  statement_.reset();
  state_ = State::kOpen;
  statement_ = session_.Prepare(text);
  state_ = State::kParsed;
  if (statement_->IsQuery()) defines_.resize(statement_->Columns().size());
}

std::vector<std::pair<std::string, engine::Value>> Cursor::Outputs() const {
  if (statement_ == nullptr) return {};
  return statement_->Outputs();
}

bool Cursor::IsQuery() const { return statement_ != nullptr && statement_->IsQuery(); }

size_t Cursor::ItemCount() const { return IsQuery() ? statement_->Columns().size() : 0; }

const engine::ColumnDesc& Cursor::Column(int position) const {
  if (statement_ == nullptr) throw ClientError(TVX72_NO_STATEMENT);
  if (!statement_->IsQuery() || position < 1 ||
      static_cast<size_t>(position) > statement_->Columns().size()) {
    throw ClientError(TVX72_NO_SUCH_ITEM);
  }
  return statement_->Columns()[position - 1];
}

const engine::ColumnDesc& Cursor::Describe(int position) const { return Column(position); }

void Cursor::Define(int position, const struct Define& define) {
  // Called only for its checks: it throws unless `position` is a valid item, which makes the index
  // below valid.
  Column(position);
  if (int code = CheckOutputBuffer(define.buffer); code != 0) throw ClientError(code);
  defines_[position - 1] = define;
}

void Cursor::Execute() {
  if (statement_ == nullptr) throw ClientError(TVX72_NO_STATEMENT);
  row_.clear();
  // Set before the engine call, so that after a failed execute Fetch reports a wrong sequence and
  // does not read on from an earlier run.
  state_ = State::kParsed;
  statement_->Execute();
  state_ = statement_->IsQuery() ? State::kExecuted : State::kDone;
}

uint64_t Cursor::RowsProcessed() const {
  return statement_ == nullptr ? 0 : statement_->RowsProcessed();
}

int Cursor::Fetch(size_t slot) {
  // Fetching again after the last row repeats the "no more rows" code. A finished statement that
  // is no query falls through to the sequence error.
  if (state_ == State::kDone && IsQuery()) return TVX72_NO_MORE_ROWS;
  if (state_ != State::kExecuted && state_ != State::kFetching) {
    throw ClientError(TVX72_FETCH_OUT_OF_SEQUENCE);
  }
  // The row's values are filled in place: their buffers serve the next row too.
  if (!statement_->Fetch(row_)) {
    row_.clear();
    state_ = State::kDone;
    return TVX72_NO_MORE_ROWS;
  }
  state_ = State::kFetching;
  int code = 0;
  for (size_t i = 0; i < defines_.size() && i < row_.size(); ++i) {
    if (!defines_[i]) continue;
    const struct Define& define = *defines_[i];
    OutputBuffer buffer = define.buffer;
    // Rows of an array lie one buffer length apart: with length 10, slot 3 starts at byte 30.
    buffer.data = static_cast<char*>(buffer.data) + slot * static_cast<size_t>(buffer.length);
    ConvertResult result;
    ConvertValueInto(row_[i], buffer, result);
    // This leaves the loop at once, so items before the failing one are already in their buffers
    // while later ones are not filled.
    if (result.code != 0) throw ClientError(result.code);
    if (define.indicator != nullptr) define.indicator[slot] = result.indicator;
    if (define.returned_length != nullptr) define.returned_length[slot] = result.returned_length;
    if (define.column_code != nullptr) define.column_code[slot] = result.column_code;
    // A null only sets the code returned at the end; the remaining items are still converted.
    if (row_[i].is_null()) code = TVX72_NULL_FETCHED;
  }
  return code;
}

unsigned int Cursor::ReadLongPiece(int position, void* buffer, int length, int external_type,
                                   int offset) const {
  if (state_ != State::kFetching) throw ClientError(TVX72_FETCH_OUT_OF_SEQUENCE);
  const engine::ColumnDesc& column = Column(position);
  if (column.type != engine::kLong && column.type != engine::kLongRaw) {
    throw ClientError(TVX72_TYPE_MISMATCH);
  }
  if (external_type != TVX72_EXT_LONG || buffer == nullptr || length < 0 || offset < 0) {
    throw ClientError(TVX72_BAD_ARGUMENT);
  }
  if (static_cast<size_t>(position) > row_.size()) throw ClientError(TVX72_NO_SUCH_ITEM);
  const engine::Value& value = row_[position - 1];
  if (value.is_null()) throw ClientError(TVX72_NULL_FETCHED);
  size_t start = static_cast<size_t>(offset);
  // An offset at the end is no error, which lets a caller read in pieces until 0 comes back: 10
  // bytes in pieces of 4 give 4, 4, 2 and 0.
  if (start >= value.bytes.size()) return 0;
  size_t count = value.bytes.size() - start;
  if (count > static_cast<size_t>(length)) count = static_cast<size_t>(length);
  std::memcpy(buffer, value.bytes.data() + start, count);
  return static_cast<unsigned int>(count);
}

}  // namespace tvx::client
