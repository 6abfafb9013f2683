// The dictionary views of sequences, stored code, triggers and profiles (see dictionary.h).
#include <vector>

#include "dictionary.h"
#include "tvx_engine.h"

namespace tvx::engine {
namespace {

// Holds a table of dictionary views, each a list of columns and a query over the engine's own
// tables, and finds one by name. The columns stand in the order in which the query selects them,
// so a change to one needs the same change to the other. The shared queries end in WHERE and need
// a condition pasted after them: VISIBLE for the ALL_ views, OWN for the USER_ views, which also
// wrap the query to drop the owner. Both conditions call tvx_ functions, so these queries need a
// connection on which RegisterFunctions has run.
constexpr int N = kNumber, V = kVarchar2, L = kLong;

// clang-format off
// Each query names its columns as the views do, so a user_* view selects from it by name.
#define SEQUENCES_SQL                                                                    \
  "SELECT o.owner sequence_owner, o.name sequence_name, q.min_value min_value, "         \
  "q.max_value max_value, q.increment_by increment_by, q.cycle_flag cycle_flag, "        \
  "q.order_flag order_flag, q.cache_size cache_size, q.last_number last_number FROM "    \
  "tvx_objects o JOIN tvx_sequences q ON q.obj_id = o.obj_id WHERE "
// Gives one row per stored line. There is no ORDER BY, so a reader that needs the source in
// sequence has to sort by line.
#define SOURCE_SQL                                                                       \
  "SELECT o.owner owner, o.name name, o.type type, s.line line, s.text text FROM "       \
  "tvx_objects o JOIN tvx_source s ON s.obj_id = o.obj_id WHERE "
// The type is built from two columns: timing BEFORE with each_row 1 reads BEFORE EACH ROW, with 0
// BEFORE STATEMENT. The second join to tvx_objects finds the table's owner and name, and as an
// inner join it leaves out a trigger whose table has no row there. The default REFERENCING text
// replaces only a NULL.
#define TRIGGERS_SQL                                                                     \
  "SELECT o.owner owner, o.name trigger_name, g.timing || CASE g.each_row WHEN 1 THEN "  \
  "' EACH ROW' ELSE ' STATEMENT' END trigger_type, g.events triggering_event, t.owner "  \
  "table_owner, t.name table_name, coalesce(g.referencing, 'REFERENCING NEW AS NEW OLD " \
  "AS OLD') referencing_names, g.when_clause when_clause, g.status status, "             \
  "g.definition description, g.action trigger_body FROM tvx_triggers g JOIN tvx_objects " \
  "o ON o.obj_id = g.obj_id JOIN tvx_objects t ON t.obj_id = g.table_obj_id WHERE "
#define VISIBLE "tvx_sees(o.obj_id, o.owner)"
#define OWN "o.owner = tvx_user()"
// clang-format on

const std::vector<DictColumn> kSequenceColumns = {
    {"SEQUENCE_OWNER", V, 30}, {"SEQUENCE_NAME", V, 30}, {"MIN_VALUE", N, 22},
    {"MAX_VALUE", N, 22},      {"INCREMENT_BY", N, 22},  {"CYCLE_FLAG", V, 1},
    {"ORDER_FLAG", V, 1},      {"CACHE_SIZE", N, 22},    {"LAST_NUMBER", N, 22}};
const std::vector<DictColumn> kSourceColumns = {
    {"OWNER", V, 30}, {"NAME", V, 30}, {"TYPE", V, 12}, {"LINE", N, 22}, {"TEXT", V, 2000}};
// The 16 of TRIGGER_TYPE is the length of BEFORE STATEMENT, and the 26 of TRIGGERING_EVENT that of
// INSERT OR UPDATE OR DELETE.
const std::vector<DictColumn> kTriggerColumns = {
    {"OWNER", V, 30},           {"TRIGGER_NAME", V, 30},      {"TRIGGER_TYPE", V, 16},
    {"TRIGGERING_EVENT", V, 26}, {"TABLE_OWNER", V, 30},      {"TABLE_NAME", V, 30},
    {"REFERENCING_NAMES", V, 87}, {"WHEN_CLAUSE", V, 2000},   {"STATUS", V, 8},
    {"DESCRIPTION", V, 2000},   {"TRIGGER_BODY", L, 0}};

// The user_* views leave out the owner, the first column of the all_* ones.
std::vector<DictColumn> WithoutOwner(const std::vector<DictColumn>& columns) {
  // Needs a list that is not empty and has the owner first; it drops the first entry without
  // looking at its name.
  return std::vector<DictColumn>(columns.begin() + 1, columns.end());
}

const std::vector<DictView>& Views() {
  // Built on the first call and not changed afterwards, so pointers to its entries stay good until
  // the program ends.
  static const std::vector<DictView> views = {
      {"ALL_SEQUENCES", false, kSequenceColumns, SEQUENCES_SQL VISIBLE},
      {"USER_SEQUENCES",
       false,
       WithoutOwner(kSequenceColumns),
       "SELECT sequence_name, min_value, max_value, increment_by, cycle_flag, order_flag, "
       "cache_size, last_number FROM (" SEQUENCES_SQL OWN ")"},
      {"ALL_SOURCE", false, kSourceColumns, SOURCE_SQL VISIBLE},
      {"USER_SOURCE",
       false,
       WithoutOwner(kSourceColumns),
       "SELECT name, type, line, text FROM (" SOURCE_SQL OWN ")"},
      {"ALL_TRIGGERS", false, kTriggerColumns, TRIGGERS_SQL VISIBLE},
      {"USER_TRIGGERS",
       false,
       WithoutOwner(kTriggerColumns),
       "SELECT trigger_name, trigger_type, triggering_event, table_owner, table_name, "
       "referencing_names, when_clause, status, description, trigger_body FROM (" TRIGGERS_SQL
       OWN ")"},
      // A limit reads UNLIMITED, DEFAULT or its count.
      {"DBA_PROFILES",
       true,
       {{"PROFILE", V, 30}, {"RESOURCE_NAME", V, 32}, {"LIMIT", V, 40}},
       "SELECT p.name, l.resource, CASE l.limit_value WHEN 0 THEN 'DEFAULT' WHEN 2147483647 "
       "THEN 'UNLIMITED' ELSE CAST(l.limit_value AS TEXT) END FROM tvx_profiles p JOIN "
       "tvx_profile_limits l ON l.profile_id = p.profile_id"},
  };
  return views;
}

}  // namespace

// The comparison is exact and the names are in upper case, so a name in lower case finds nothing.
// The caller does not own the result.
const DictView* FindObjectDictView(const std::string& name) {
  for (const DictView& v : Views())
    if (name == v.name) return &v;
  return nullptr;
}

}  // namespace tvx::engine
