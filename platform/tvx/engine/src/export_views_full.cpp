// The export views that the whole-database and user exports read beyond a table's own
// (see export_views.h): tablespaces and their files, profiles, privileges, referential
// constraints, sequences, triggers and stored code, and the object kinds the catalog cannot
// hold (quotas, resource costs, rollback segments, snapshot logs, statement auditing), whose
// views answer with no rows.
#include <vector>

#include "export_sql.h"
#include "export_views.h"
#include "tvx_engine.h"

namespace tvx::engine {
namespace {

constexpr int N = kNumber, V = kVarchar2;

// clang-format off
#define EXU_FULL "tvx_holds('EXP_FULL_DATABASE')"
// A view of a kind the catalog cannot hold.
#define EXU_NO_ROWS " WHERE 0"

// A referential constraint with the key it refers to. Its delete rule: 0 none, 1 cascade.
#define EXU_REF_SQL                                                                      \
  "SELECT o.obj_id, o.owner, " EXU_ID_OF("o.owner") ", o.name, k.name, ro.owner, "       \
  "ro.name, rk.name, " EXU_ID_OF("ro.owner") ", CASE k.delete_rule WHEN 'CASCADE' THEN " \
  "1 ELSE 0 END, k.status = 'ENABLED', ro.obj_id FROM tvx_constraints k JOIN "           \
  "tvx_objects o ON o.obj_id = k.obj_id JOIN tvx_constraints rk ON rk.owner = k.r_owner " \
  "AND rk.name = k.r_constraint_name JOIN tvx_objects ro ON ro.obj_id = rk.obj_id "      \
  "WHERE k.type = 'R'"
// clang-format on

const std::vector<DictColumn> kRefColumns = {
    {"OBJID", N, 22},  {"OWNER", V, 30},   {"OWNERID", N, 22}, {"TNAME", V, 30},
    {"CNAME", V, 30},  {"ROWNER", V, 30},  {"RTNAME", V, 30},  {"RCNAME", V, 30},
    {"ROWNERID", N, 22}, {"ACTION", N, 22}, {"ENABLED", N, 22}, {"ROBJID", N, 22}};
const std::vector<DictColumn> kSequenceColumns = {
    {"OWNER", V, 30},  {"OWNERID", N, 22}, {"NAME", V, 30},   {"OBJID", N, 22},
    {"CURVAL", N, 22}, {"MINVAL", N, 22},  {"MAXVAL", N, 22}, {"INCR", N, 22},
    {"CACHE", N, 22},  {"CYCLE", N, 22},   {"ORDER$", N, 22}, {"AUDIT$", V, 32}};
const std::vector<DictColumn> kSnapshotLogColumns = {
    {"OWNER", V, 30}, {"OWNERID", N, 22}, {"MASTER", V, 30}, {"LOG", V, 30}, {"TRIG", V, 30}};
const std::vector<DictColumn> kTriggerColumns = {
    {"OWNER", V, 30},      {"OWNERID", N, 22},    {"BASEOBJ", N, 22}, {"BTNAME", V, 30},
    {"BTOWNER", V, 30},    {"NAME", V, 30},       {"DEFINITION", V, 2000},
    {"WHENCLAUSE", V, 2000}, {"ACTION", kLong, 0}};
const std::vector<DictColumn> kProcedureColumns = {
    {"OWNER", V, 30},     {"OWNERID", N, 22}, {"NAME", V, 30},   {"OBJID", N, 22},
    {"TYPE", V, 12},      {"TYPE#", N, 22},   {"TIMESTAMP", V, 19}, {"AUDIT$", V, 32}};
const std::vector<DictColumn> kSourceColumns = {
    {"OBJ#", N, 22}, {"LINE", N, 22}, {"SOURCE", V, 2000}};

// The queries are laid out by hand, a clause a line.
// clang-format off
const std::vector<DictView>& Views() {
  static const std::vector<DictView> views = {
      // Every tablespace but SYSTEM, which every database has; one file each.
      {"EXU7TSP",
       false,
       {{"ID", N, 22}, {"NAME", V, 30}, {"DFLINIT", N, 22}, {"DFLINCR", N, 22},
        {"DFLMINEXT", N, 22}, {"DFLMAXEXT", N, 22}, {"DFLPCTINC", N, 22}},
       "SELECT t.rowid, t.name, 5, 5, 1, 121, 50 FROM tvx_tablespaces t WHERE t.name <> "
       "'SYSTEM' AND " EXU_FULL},
      {"EXU7FIL",
       false,
       {{"TSID", N, 22}, {"FNAME", V, 257}, {"FSIZE", N, 22}},
       "SELECT t.rowid, lower(t.name) || '.dbf', t.bytes / 2048 FROM tvx_tablespaces t "
       "WHERE " EXU_FULL},
      // Profiles, DEFAULT (0) among them, and every resource limit of each in the
      // dictionary's order: 0 DEFAULT, 2147483647 UNLIMITED.
      {"EXU7PRF",
       false,
       {{"PROFILE#", N, 22}, {"NAME", V, 30}},
       "SELECT profile_id, name FROM tvx_profiles WHERE " EXU_FULL},
      {"EXU7PRR",
       false,
       {{"PROFILE#", N, 22}, {"RESNAME", V, 32}, {"LIMIT", N, 22}},
       "SELECT profile_id, resource, limit_value FROM tvx_profile_limits WHERE " EXU_FULL},
      // System privileges of users and roles; SYS's are the database's own.
      {"EXU7SPV",
       false,
       {{"GRANTEE", V, 30}, {"PRIV", V, 40}, {"WGO", N, 22}, {"SEQUENCE", N, 22}},
       "SELECT grantee, privilege, admin_option = 'YES', rowid FROM tvx_sys_privs WHERE "
       "grantee <> 'SYS' AND " EXU_FULL},
      // Every granted role is a default role: no user has a list of its own.
      {"EXU7DFR", false, {{"NAME", V, 30}, {"ROLE", V, 30}}, "SELECT '', ''" EXU_NO_ROWS},
      {"EXU7TSQ",
       false,
       {{"USERID", N, 22}, {"UNAME", V, 30}, {"TSNAME", V, 30}, {"MAXBLOCKS", N, 22}},
       "SELECT 0, '', '', 0" EXU_NO_ROWS},
      {"EXU7RSC", false, {{"RESOURCE", V, 32}, {"UNIT_COST", N, 22}}, "SELECT '', 0" EXU_NO_ROWS},
      {"EXU7RSG",
       false,
       {{"NAME", V, 30}, {"SPACE", V, 30}, {"FILENO", N, 22}, {"BLOCKNO", N, 22},
        {"PUBLIC$", N, 22}},
       "SELECT '', '', 0, 0, 0" EXU_NO_ROWS},
      // A sequence's current value is the next one it gives.
      {"EXU7SEQ",
       false,
       kSequenceColumns,
       "SELECT o.owner, " EXU_ID_OF("o.owner") ", o.name, o.obj_id, q.last_number, "
       "q.min_value, q.max_value, q.increment_by, q.cache_size, q.cycle_flag = 'Y', "
       "q.order_flag = 'Y', " EXU_NO_AUDIT " FROM tvx_objects o JOIN tvx_sequences q ON "
       "q.obj_id = o.obj_id WHERE " EXU_SEES("o.owner")},
      {"EXU7SNL", false, kSnapshotLogColumns, "SELECT '', 0, '', '', ''" EXU_NO_ROWS},
      {"EXU7REF", false, kRefColumns, EXU_REF_SQL " AND " EXU_SEES("o.owner")},
      // The columns of a named constraint, in key order.
      {"EXU7COE",
       false,
       {{"OWNERID", N, 22}, {"OWNER", V, 30}, {"CNAME", V, 30}, {"COLNAME", V, 30},
        {"POSITION", N, 22}},
       "SELECT " EXU_ID_OF("c.owner") ", c.owner, c.constraint_name, c.column_name, "
       "c.position FROM tvx_cons_columns c WHERE " EXU_SEES("c.owner")},
      {"EXU7TGR",
       false,
       kTriggerColumns,
       "SELECT o.owner, " EXU_ID_OF("o.owner") ", g.table_obj_id, t.name, t.owner, o.name, "
       "g.definition, g.when_clause, g.action FROM tvx_triggers g JOIN tvx_objects o ON "
       "o.obj_id = g.obj_id JOIN tvx_objects t ON t.obj_id = g.table_obj_id WHERE "
       EXU_SEES("o.owner")},
      {"EXU7PRC",
       false,
       kProcedureColumns,
       "SELECT o.owner, " EXU_ID_OF("o.owner") ", o.name, o.obj_id, o.type, c.type_no, "
       "c.stamp, " EXU_NO_AUDIT " FROM tvx_objects o JOIN tvx_stored_code c ON c.obj_id = "
       "o.obj_id WHERE " EXU_SEES("o.owner")},
      {"EXU7SPR",
       false,
       kSourceColumns,
       "SELECT s.obj_id, s.line, s.text FROM tvx_source s JOIN tvx_objects o ON o.obj_id = "
       "s.obj_id WHERE " EXU_SEES("o.owner")},
      // Each object's change stamp (catalog.h), -1 for none; incremental exports compare it
      // with their bookkeeping.
      {"EXU7CHG",
       false,
       {{"OBJID", N, 22}, {"OWNERID", N, 22}, {"NAME", V, 30}, {"STAMP", N, 22}},
       "SELECT o.obj_id, " EXU_ID_OF("o.owner") ", o.name, coalesce(c.stamp, -1) FROM "
       "tvx_objects o LEFT JOIN tvx_changes c ON c.obj_id = o.obj_id WHERE " EXU_FULL},
      // Statement auditing options by user.
      {"EXU7AUD",
       false,
       {{"USERID", N, 22}, {"NAME", V, 30}, {"ACTION", V, 40}, {"SUCCESS", N, 22},
        {"FAILURE", N, 22}},
       "SELECT 0, '', '', 0, 0" EXU_NO_ROWS},
  };
  return views;
}
// clang-format on

}  // namespace

const DictView* FindWholeExportView(const std::string& name) {
  for (const DictView& v : Views())
    if (name == v.name) return &v;
  return nullptr;
}

}  // namespace tvx::engine
