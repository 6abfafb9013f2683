// Sequences: their statements (sequences.cpp, through ExecSequence of session_context.h) and
// the values NEXTVAL and CURRVAL give inside any statement.
#ifndef TVX_ENGINE_SEQUENCES_H
#define TVX_ENGINE_SEQUENCES_H

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "translate.h"

namespace tvx::engine {

class Db;
class Rights;

// What one session has drawn: the last NEXTVAL of each sequence by id, for its CURRVAL.
struct SequenceValues {
  std::map<int64_t, std::string> current;
};

// Registers tvx_nextval(id) and tvx_currval(id) on `db` for the session whose values are
// `values` (which must outlive the connection's use). NEXTVAL moves the sequence with the
// statement that draws the number: a statement that fails gives its numbers back.
void RegisterSequenceFunctions(sqlite3* db, SequenceValues* values);

// The SQL of owner.name.NEXTVAL (`next`) or .CURRVAL as a NUMBER, or nullopt when `owner`
// has no sequence of that name. 2289 when `rights` may not select from it.
std::optional<std::string> SequenceValueSql(Db& db, const Rights& rights, const std::string& owner,
                                            const std::string& name, bool next, TypeInfo* type);

}  // namespace tvx::engine

#endif
