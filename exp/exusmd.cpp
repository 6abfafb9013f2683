// The statement texts of the whole-database and user modes. Each group has the variant of
// the whole database (ordered by owner), of the export user's own objects (owner = USER) and
// of one other owner (bound as :1). SYS's objects are the dictionary itself and are never
// exported as tables. Sequences and stored code come in the order they were created, so a
// package comes before its body.
#include "exusmd.h"

#include "exusts.h"

namespace {

// Adjacent literals are joined at compile time, so the item macros end in a space and the text
// that follows can start with a view name or a WHERE. Exporters define their items by position:
// reordering a list here means reordering the descriptors that receive it.
#define EXU_TABLE_ITEMS                                                                   \
  "SELECT objid,name,owner,ownerid,tablespace,fileno,blockno,audit$,comment$,        "   \
  "clusterflag, pctfree$, pctused$, initrans, maxtrans, parallel, cache FROM "
// Stops after FROM, as the table items do, because the own-objects variant reads a different view
// from the others.
#define EXU_CLUSTER_ITEMS                                                                 \
  "SELECT objid, owner, ownerid, name, tablespace, fileno, blockno, pctfree$, pctused$, "  \
  "initrans, maxtrans, tsize, hashkeys, function, functxt, funclen FROM "
// The alias v is what the incremental and cumulative conditions use to refer to the outer row; the
// aliases s, r, g, p, n and l below serve the same purpose.
#define EXU_VIEW_ITEMS                                                                    \
  "SELECT vobjid, vname, vlen, vtext, vowner, vownerid, vaudit, vcomment,        vcname " \
  "FROM sys.exu7vew v "
#define EXU_SYNONYM_ITEMS                                                                 \
  "SELECT synnam, syntab, tabown, tabnode, public$, synown, synownid, syntime FROM "     \
  "sys.exu7syn s "
#define EXU_LINK_ITEMS \
  "SELECT ownerid, owner,name,user$,passwd,host,public$ FROM sys.exu7lnk "
#define EXU_SEQUENCE_ITEMS                                                                \
  "SELECT owner, ownerid, name, objid, curval, minval, maxval, incr, cache, cycle, "     \
  "order$, audit$ FROM sys.exu7seq "
// The order matches the descriptors in exuerf: objid first, enabled last.
#define EXU_REF_ITEMS                                                                     \
  "SELECT objid, owner, ownerid, tname, cname, rowner, rtname, rcname, rownerid, "       \
  "action, enabled FROM sys.exu7ref r "
#define EXU_TRIGGER_ITEMS                                                                 \
  "SELECT owner, ownerid, baseobj, btname, btowner, name, definition, whenclause, "      \
  "action FROM sys.exu7tgr g "
#define EXU_PROCEDURE_ITEMS \
  "SELECT owner, ownerid, name, objid, type, type#, timestamp, audit$ FROM sys.exu7prc p "
// Both dates are turned into text by an explicit format, so the result does not depend on the
// session's date format.
#define EXU_SNAPSHOT_ITEMS                                                                \
  "SELECT owner, name, table_name, master_view, master_owner, master, "                  \
  "to_char(last_refresh, 'YYYY-MM-DD:HH24:MI:SS') last_refresh, type, next, "            \
  "to_char(start_with, 'YYYY-MM-DD:HH24:MI:SS') start_with, query, ownerid, updatable, " \
  "update_trig, update_log  FROM sys.exu7snap n "
#define EXU_SNAPSHOT_LOG_ITEMS "SELECT owner, ownerid, master, log, trig FROM sys.exu7snl l "

// The incremental and cumulative variants: an object of code `code` (exuinc.h) whose stamp
// (sys.exu7chg, by `chg`) is `stamp`, owned by `ownerid` and named `name`. Incremental: not
// exported since its last change; cumulative: changed since the last cumulative or complete
// export, or never exported.
#define EXU_STAMP(chg) "(SELECT c.stamp FROM sys.exu7chg c WHERE " chg ")"
// Selects an object unless it has an export record newer than its stamp. With stamp 20, a record
// with expid 21 excludes it, while 19 or 20 leaves it selected. If there is no stamp row the
// comparison is unknown, so the object is selected. `chg` must match at most one row, since the
// stamp is a scalar subquery.
#define EXU_INCREMENTAL(code, ownerid, name, chg)                                          \
  "NOT EXISTS (SELECT 1 FROM sys.incexp e WHERE e.owner# = " ownerid " AND e.name = " name \
  " AND e.type = " code " AND e.expid > " EXU_STAMP(chg) ")"
// The outer parentheses matter: callers put this after AND, and a bare OR would let rows past the
// owner condition. With a last cumulative or complete export numbered 12, stamp 12 is selected and
// 11 is not, unless the object has no record at all. When there is no such export, nvl makes the
// limit 0.
#define EXU_CUMULATIVE(code, ownerid, name, chg)                                            \
  "(NOT EXISTS (SELECT 1 FROM sys.incexp e WHERE e.owner# = " ownerid " AND e.name = "      \
  name " AND e.type = " code ") OR " EXU_STAMP(chg) " >= (SELECT nvl(max(f.expid), 0) FROM " \
  "sys.incfil f WHERE f.exptype IN ('C', 'X')))"
// Exported by this export (recording): the export's number is the last one's plus one.
#define EXU_THIS_EXPORT(code, ownerid, name)                                                \
  "EXISTS (SELECT 1 FROM sys.incexp e WHERE e.owner# = " ownerid " AND e.name = " name     \
  " AND e.type = " code " AND e.expid = (SELECT v.expid + 1 FROM sys.incvid v))"

// `how` is the name of one of the two condition macros. It is passed without parentheses, so it
// expands only once it meets the arguments given here. This keeps type code 2 and the table's keys
// in one place for both variants.
#define EXU_TABLE_CHANGED(how) how("2", "t.ownerid", "t.name", "c.objid = t.objid")
// Applies the table's own test to the constraint's table: a constraint is selected when that table
// counts as changed.
#define EXU_REF_TABLE_CHANGED(how) how("2", "r.ownerid", "r.tname", "c.objid = r.objid")

}  // namespace

// Fills the table entries by statement number, so it has to run before a cursor is requested for
// any of them. Entries with :1 need a bound id, as exu_run_sel supplies for a selection whose
// `bound` is set; the others must run without binds.
void exuiss_modes() {
  // Owner id 0 is SYS, so this returns nothing when 0 is bound.
  exusts[EXU_S_TABLES_OF_OWNER] =
      EXU_TABLE_ITEMS "sys.exu7tab WHERE ownerid = :1 AND ownerid != 0 ORDER BY objid";
  // There is no owner condition here: narrowing the rows to the export user is left to the view.
  exusts[EXU_S_OWN_TABLES] = EXU_TABLE_ITEMS "sys.exu7tabu ORDER BY objid";
  // Lower levels come first, so that a view can follow the views it is built on.
  exusts[EXU_S_OWN_VIEWS] = EXU_VIEW_ITEMS "WHERE vowner = USER ORDER BY vlevel";
  exusts[EXU_S_VIEWS_OF_OWNER] = EXU_VIEW_ITEMS "WHERE vownerid = :1 ORDER BY vlevel";
  exusts[EXU_S_OWN_SYNONYMS] = EXU_SYNONYM_ITEMS "WHERE synown = USER ORDER BY syntime";
  exusts[EXU_S_SYNONYMS_OF_OWNER] = EXU_SYNONYM_ITEMS "WHERE synownid = :1 ORDER BY syntime";
  exusts[EXU_S_TABLESPACES] =
      "SELECT id, name, dflinit, dflincr, dflminext, dflmaxext, dflpctinc FROM sys.exu7tsp "
      "ORDER BY id";
  // Run once for each tablespace, with the id from the statement above as :1.
  exusts[EXU_S_TABLESPACE_FILES] = "SELECT fname, fsize FROM sys.exu7fil WHERE tsid = :1";
  exusts[EXU_S_QUOTAS] = "SELECT uname, tsname, maxblocks FROM sys.exu7tsq ORDER BY uname";
  // Every database already has its SYSTEM rollback segment, so it is not listed.
  exusts[EXU_S_ROLLBACK_SEGMENTS] =
      "SELECT name, space, fileno, blockno, public$ FROM sys.exu7rsg WHERE name != 'SYSTEM'";
  exusts[EXU_S_OWN_LINKS] = EXU_LINK_ITEMS "WHERE owner = USER";
  exusts[EXU_S_LINKS_OF_OWNER] = EXU_LINK_ITEMS "WHERE ownerid = :1";
  exusts[EXU_S_SEQUENCES] = EXU_SEQUENCE_ITEMS "WHERE ownerid != 0 ORDER BY ownerid, objid";
  exusts[EXU_S_OWN_SEQUENCES] = EXU_SEQUENCE_ITEMS "WHERE owner = USER ORDER BY objid";
  exusts[EXU_S_SEQUENCES_OF_OWNER] = EXU_SEQUENCE_ITEMS "WHERE ownerid = :1 ORDER BY objid";
  exusts[EXU_S_REFS] = EXU_REF_ITEMS "ORDER BY ownerid";
  exusts[EXU_S_OWN_REFS] = EXU_REF_ITEMS "WHERE owner = USER";
  exusts[EXU_S_REFS_OF_OWNER] = EXU_REF_ITEMS "WHERE ownerid = :1";
  // Here :1 is a table's id, not an owner's; it finds the constraints that the table itself holds.
  exusts[EXU_S_REFS_OF_TABLE] = EXU_REF_ITEMS "WHERE objid = :1";
  // Takes two binds, owner id then constraint name. The order by position is essential: exuerf
  // reads the foreign key's columns and the referenced key's columns with separate runs, and they
  // correspond only by their place in the list.
  exusts[EXU_S_REF_COLUMNS] =
      "SELECT colname FROM sys.exu7coe WHERE ownerid = :1 AND cname = :2 ORDER BY position";
  exusts[EXU_S_DEFAULT_ROLES] = "SELECT name, role FROM sys.exu7dfr ORDER BY name";
  exusts[EXU_S_SYSTEM_PRIVILEGES] = "SELECT grantee, priv, wgo FROM sys.exu7spv ORDER BY sequence";
  exusts[EXU_S_TRIGGERS] = EXU_TRIGGER_ITEMS "ORDER BY ownerid";
  exusts[EXU_S_OWN_TRIGGERS] = EXU_TRIGGER_ITEMS "WHERE owner = USER";
  exusts[EXU_S_TRIGGERS_OF_OWNER] = EXU_TRIGGER_ITEMS "WHERE ownerid = :1";
  exusts[EXU_S_TRIGGERS_OF_TABLE] = EXU_TRIGGER_ITEMS "WHERE baseobj = :1";
  exusts[EXU_S_AUDIT_OPTIONS] = "SELECT userid, name, action, success, failure FROM sys.exu7aud";
  // Profile 0 is left out, in step with exugcu, which writes no PROFILE clause for it.
  exusts[EXU_S_PROFILES] = "SELECT profile#, name FROM sys.exu7prf WHERE profile# != 0";
  exusts[EXU_S_PROFILE_LIMITS] = "SELECT resname, limit FROM sys.exu7prr WHERE profile# = :1";
  exusts[EXU_S_PROCEDURES] = EXU_PROCEDURE_ITEMS "ORDER BY ownerid, objid";
  exusts[EXU_S_OWN_PROCEDURES] = EXU_PROCEDURE_ITEMS "WHERE owner = USER ORDER BY objid";
  exusts[EXU_S_PROCEDURES_OF_OWNER] = EXU_PROCEDURE_ITEMS "WHERE ownerid = :1 ORDER BY objid";
  // Source comes back one row at a time, so the order by line is what keeps the text in sequence.
  exusts[EXU_S_PROCEDURE_SOURCE] = "SELECT source FROM sys.exu7spr WHERE obj# = :1 ORDER BY line";
  exusts[EXU_S_OWN_SNAPSHOTS] = EXU_SNAPSHOT_ITEMS "WHERE owner = USER";
  exusts[EXU_S_SNAPSHOTS_OF_OWNER] = EXU_SNAPSHOT_ITEMS "WHERE ownerid = :1";
  exusts[EXU_S_SNAPSHOT_LOGS] = EXU_SNAPSHOT_LOG_ITEMS "ORDER BY ownerid";
  exusts[EXU_S_OWN_SNAPSHOT_LOGS] = EXU_SNAPSHOT_LOG_ITEMS "WHERE owner = USER";
  exusts[EXU_S_SNAPSHOT_LOGS_OF_OWNER] = EXU_SNAPSHOT_LOG_ITEMS "WHERE ownerid = :1";
  exusts[EXU_S_RESOURCE_COSTS] = "SELECT resource, unit_cost FROM sys.exu7rsc";
  exusts[EXU_S_CLUSTERS] =
      EXU_CLUSTER_ITEMS "sys.exu7clu WHERE ownerid != 0 ORDER BY ownerid, objid";
  exusts[EXU_S_OWN_CLUSTERS] = EXU_CLUSTER_ITEMS "sys.exu7cluu ORDER BY objid";
  exusts[EXU_S_CLUSTERS_OF_OWNER] =
      EXU_CLUSTER_ITEMS "sys.exu7clu WHERE ownerid = :1 ORDER BY objid";

  // Incremental (even numbers from 30, 49, 93 ...) and cumulative variants.
  exusts[EXU_S_TABLES_INCREMENTAL] =
      EXU_TABLE_ITEMS "sys.exu7tab t WHERE ownerid = :1 AND ownerid != 0 AND " EXU_TABLE_CHANGED(
          EXU_INCREMENTAL) " ORDER BY objid";
  // The table variants still take an owner id as :1, while the other object kinds below cover all
  // owners in one run without a bind.
  exusts[EXU_S_TABLES_CUMULATIVE] =
      EXU_TABLE_ITEMS "sys.exu7tab t WHERE ownerid = :1 AND ownerid != 0 AND " EXU_TABLE_CHANGED(
          EXU_CUMULATIVE) " ORDER BY objid";
  // The literal "3" is the type code under which clusters are recorded in sys.incexp. Each kind
  // has its own code, and the incremental and cumulative variants of a kind must use the same one.
  exusts[EXU_S_CLUSTERS_INCREMENTAL] =
      EXU_CLUSTER_ITEMS "sys.exu7clu k WHERE ownerid != 0 AND " EXU_INCREMENTAL(
          "3", "k.ownerid", "k.name", "c.objid = k.objid") " ORDER BY ownerid, objid";
  exusts[EXU_S_CLUSTERS_CUMULATIVE] =
      EXU_CLUSTER_ITEMS "sys.exu7clu k WHERE ownerid != 0 AND " EXU_CUMULATIVE(
          "3", "k.ownerid", "k.name", "c.objid = k.objid") " ORDER BY ownerid, objid";
  // Level comes before owner in the sort, because a view may depend on another owner's view;
  // sorting by owner first would break that order.
  exusts[EXU_S_VIEWS_INCREMENTAL] = EXU_VIEW_ITEMS "WHERE vownerid != 0 AND " EXU_INCREMENTAL(
      "4", "v.vownerid", "v.vname", "c.objid = v.vobjid") " ORDER BY vlevel, vowner";
  exusts[EXU_S_VIEWS_CUMULATIVE] = EXU_VIEW_ITEMS "WHERE vownerid != 0 AND " EXU_CUMULATIVE(
      "4", "v.vownerid", "v.vname", "c.objid = v.vobjid") " ORDER BY vlevel, vowner";
  // Synonyms are matched to their stamp by owner and name, as their item list carries no object
  // id. Snapshots and snapshot logs below do the same.
  exusts[EXU_S_SYNONYMS_INCREMENTAL] = EXU_SYNONYM_ITEMS "WHERE synownid != 0 AND " EXU_INCREMENTAL(
      "5", "s.synownid", "s.synnam",
      "c.ownerid = s.synownid AND c.name = s.synnam") " ORDER BY syntime, synownid";
  exusts[EXU_S_SYNONYMS_CUMULATIVE] = EXU_SYNONYM_ITEMS "WHERE synownid != 0 AND " EXU_CUMULATIVE(
      "5", "s.synownid", "s.synnam",
      "c.ownerid = s.synownid AND c.name = s.synnam") " ORDER BY syntime, synownid";
  // Selects constraints whose table this export has already recorded: if sys.incvid holds 41, the
  // record must carry 42. It therefore finds rows only after the tables' records are written and
  // before that number is advanced.
  exusts[EXU_S_REFS_RECORDED] =
      EXU_REF_ITEMS "WHERE " EXU_THIS_EXPORT("2", "r.ownerid", "r.tname") " ORDER BY ownerid";
  exusts[EXU_S_REFS_INCREMENTAL] =
      EXU_REF_ITEMS "WHERE " EXU_REF_TABLE_CHANGED(EXU_INCREMENTAL) " ORDER BY ownerid";
  exusts[EXU_S_REFS_CUMULATIVE] =
      EXU_REF_ITEMS "WHERE " EXU_REF_TABLE_CHANGED(EXU_CUMULATIVE) " ORDER BY ownerid";
  // The opposite direction to the statement for one table's own constraints: :1 is the referenced
  // table, and the rows are the constraints that point to it.
  exusts[EXU_S_REFS_TO_TABLE] = EXU_REF_ITEMS "WHERE robjid = :1";
  // Two objects are involved: the export record is looked up under the trigger's own name and code
  // 12, but the stamp is that of its base table.
  exusts[EXU_S_TRIGGERS_INCREMENTAL] = EXU_TRIGGER_ITEMS "WHERE " EXU_INCREMENTAL(
      "12", "g.ownerid", "g.name", "c.objid = g.baseobj") " ORDER BY ownerid";
  exusts[EXU_S_TRIGGERS_RECORDED] =
      EXU_TRIGGER_ITEMS "WHERE " EXU_THIS_EXPORT("2", "g.ownerid", "g.btname") " ORDER BY ownerid";
  exusts[EXU_S_TRIGGERS_CUMULATIVE] = EXU_TRIGGER_ITEMS "WHERE " EXU_CUMULATIVE(
      "12", "g.ownerid", "g.name", "c.objid = g.baseobj") " ORDER BY ownerid";
  // Sorting by objid within each owner keeps creation order, so a package still precedes its body
  // in a partial export.
  exusts[EXU_S_PROCEDURES_INCREMENTAL] = EXU_PROCEDURE_ITEMS
      "WHERE " EXU_INCREMENTAL("7", "p.ownerid", "p.name", "c.objid = p.objid") " ORDER BY ownerid, objid";
  exusts[EXU_S_PROCEDURES_CUMULATIVE] = EXU_PROCEDURE_ITEMS
      "WHERE " EXU_CUMULATIVE("7", "p.ownerid", "p.name", "c.objid = p.objid") " ORDER BY ownerid, objid";
  exusts[EXU_S_SNAPSHOTS_INCREMENTAL] = EXU_SNAPSHOT_ITEMS "WHERE " EXU_INCREMENTAL(
      "13", "n.ownerid", "n.name", "c.ownerid = n.ownerid AND c.name = n.name") " ORDER BY ownerid";
  exusts[EXU_S_SNAPSHOTS_CUMULATIVE] = EXU_SNAPSHOT_ITEMS "WHERE " EXU_CUMULATIVE(
      "13", "n.ownerid", "n.name", "c.ownerid = n.ownerid AND c.name = n.name") " ORDER BY ownerid";
  // A log is recorded under the name of its master table, not under its own log name, and the
  // stamp is looked up by that same name.
  exusts[EXU_S_SNAPSHOT_LOGS_INCREMENTAL] = EXU_SNAPSHOT_LOG_ITEMS
      "WHERE " EXU_INCREMENTAL("14", "l.ownerid", "l.master",
                               "c.ownerid = l.ownerid AND c.name = l.master") " ORDER BY ownerid";
  exusts[EXU_S_SNAPSHOT_LOGS_CUMULATIVE] = EXU_SNAPSHOT_LOG_ITEMS
      "WHERE " EXU_CUMULATIVE("14", "l.ownerid", "l.master",
                              "c.ownerid = l.ownerid AND c.name = l.master") " ORDER BY ownerid";
}
