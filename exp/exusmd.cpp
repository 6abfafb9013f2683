// The statement texts of the whole-database and user modes. Each group has the variant of
// the whole database (ordered by owner), of the export user's own objects (owner = USER) and
// of one other owner (bound as :1). SYS's objects are the dictionary itself and are never
// exported as tables. Sequences and stored code come in the order they were created, so a
// package comes before its body.
#include "exusmd.h"

#include "exusts.h"

namespace {

#define EXU_TABLE_ITEMS                                                                   \
  "SELECT objid,name,owner,ownerid,tablespace,fileno,blockno,audit$,comment$,        "   \
  "clusterflag, pctfree$, pctused$, initrans, maxtrans, parallel, cache FROM "
#define EXU_CLUSTER_ITEMS                                                                 \
  "SELECT objid, owner, ownerid, name, tablespace, fileno, blockno, pctfree$, pctused$, "  \
  "initrans, maxtrans, tsize, hashkeys, function, functxt, funclen FROM "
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
#define EXU_REF_ITEMS                                                                     \
  "SELECT objid, owner, ownerid, tname, cname, rowner, rtname, rcname, rownerid, "       \
  "action, enabled FROM sys.exu7ref r "
#define EXU_TRIGGER_ITEMS                                                                 \
  "SELECT owner, ownerid, baseobj, btname, btowner, name, definition, whenclause, "      \
  "action FROM sys.exu7tgr g "
#define EXU_PROCEDURE_ITEMS \
  "SELECT owner, ownerid, name, objid, type, type#, timestamp, audit$ FROM sys.exu7prc p "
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
#define EXU_INCREMENTAL(code, ownerid, name, chg)                                          \
  "NOT EXISTS (SELECT 1 FROM sys.incexp e WHERE e.owner# = " ownerid " AND e.name = " name \
  " AND e.type = " code " AND e.expid > " EXU_STAMP(chg) ")"
#define EXU_CUMULATIVE(code, ownerid, name, chg)                                            \
  "(NOT EXISTS (SELECT 1 FROM sys.incexp e WHERE e.owner# = " ownerid " AND e.name = "      \
  name " AND e.type = " code ") OR " EXU_STAMP(chg) " >= (SELECT nvl(max(f.expid), 0) FROM " \
  "sys.incfil f WHERE f.exptype IN ('C', 'X')))"
// Exported by this export (recording): the export's number is the last one's plus one.
#define EXU_THIS_EXPORT(code, ownerid, name)                                                \
  "EXISTS (SELECT 1 FROM sys.incexp e WHERE e.owner# = " ownerid " AND e.name = " name     \
  " AND e.type = " code " AND e.expid = (SELECT v.expid + 1 FROM sys.incvid v))"

#define EXU_TABLE_CHANGED(how) how("2", "t.ownerid", "t.name", "c.objid = t.objid")
#define EXU_REF_TABLE_CHANGED(how) how("2", "r.ownerid", "r.tname", "c.objid = r.objid")

}  // namespace

void exuiss_modes() {
  exusts[0] = EXU_TABLE_ITEMS "sys.exu7tab WHERE ownerid = :1 AND ownerid != 0 ORDER BY objid";
  exusts[1] = EXU_TABLE_ITEMS "sys.exu7tabu ORDER BY objid";
  exusts[24] = EXU_VIEW_ITEMS "WHERE vowner = USER ORDER BY vlevel";
  exusts[60] = EXU_VIEW_ITEMS "WHERE vownerid = :1 ORDER BY vlevel";
  exusts[25] = EXU_SYNONYM_ITEMS "WHERE synown = USER ORDER BY syntime";
  exusts[61] = EXU_SYNONYM_ITEMS "WHERE synownid = :1 ORDER BY syntime";
  exusts[26] =  // tablespaces
      "SELECT id, name, dflinit, dflincr, dflminext, dflmaxext, dflpctinc FROM sys.exu7tsp "
      "ORDER BY id";
  exusts[38] = "SELECT fname, fsize FROM sys.exu7fil WHERE tsid = :1";  // files of a tablespace
  exusts[39] = "SELECT uname, tsname, maxblocks FROM sys.exu7tsq ORDER BY uname";  // quotas
  exusts[29] =  // rollback segments
      "SELECT name, space, fileno, blockno, public$ FROM sys.exu7rsg WHERE name != 'SYSTEM'";
  exusts[28] = EXU_LINK_ITEMS "WHERE owner = USER";
  exusts[63] = EXU_LINK_ITEMS "WHERE ownerid = :1";
  exusts[43] = EXU_SEQUENCE_ITEMS "WHERE ownerid != 0 ORDER BY ownerid, objid";
  exusts[44] = EXU_SEQUENCE_ITEMS "WHERE owner = USER ORDER BY objid";
  exusts[64] = EXU_SEQUENCE_ITEMS "WHERE ownerid = :1 ORDER BY objid";
  exusts[47] = EXU_REF_ITEMS "ORDER BY ownerid";
  exusts[51] = EXU_REF_ITEMS "WHERE owner = USER";
  exusts[52] = EXU_REF_ITEMS "WHERE ownerid = :1";
  exusts[105] = EXU_REF_ITEMS "WHERE objid = :1";  // of one table
  exusts[65] =  // the columns of a constraint, in key order
      "SELECT colname FROM sys.exu7coe WHERE ownerid = :1 AND cname = :2 ORDER BY position";
  exusts[58] = "SELECT name, role FROM sys.exu7dfr ORDER BY name";  // default roles
  exusts[59] = "SELECT grantee, priv, wgo FROM sys.exu7spv ORDER BY sequence";
  exusts[67] = EXU_TRIGGER_ITEMS "ORDER BY ownerid";
  exusts[68] = EXU_TRIGGER_ITEMS "WHERE owner = USER";
  exusts[69] = EXU_TRIGGER_ITEMS "WHERE ownerid = :1";
  exusts[104] = EXU_TRIGGER_ITEMS "WHERE baseobj = :1";  // of one table
  exusts[71] =  // statement auditing by user
      "SELECT userid, name, action, success, failure FROM sys.exu7aud";
  exusts[72] = "SELECT profile#, name FROM sys.exu7prf WHERE profile# != 0";
  exusts[73] = "SELECT resname, limit FROM sys.exu7prr WHERE profile# = :1";
  exusts[74] = EXU_PROCEDURE_ITEMS "ORDER BY ownerid, objid";
  exusts[75] = EXU_PROCEDURE_ITEMS "WHERE owner = USER ORDER BY objid";
  exusts[76] = EXU_PROCEDURE_ITEMS "WHERE ownerid = :1 ORDER BY objid";
  exusts[77] = "SELECT source FROM sys.exu7spr WHERE obj# = :1 ORDER BY line";
  exusts[88] = EXU_SNAPSHOT_ITEMS "WHERE owner = USER";
  exusts[89] = EXU_SNAPSHOT_ITEMS "WHERE ownerid = :1";
  exusts[90] = EXU_SNAPSHOT_LOG_ITEMS "ORDER BY ownerid";
  exusts[91] = EXU_SNAPSHOT_LOG_ITEMS "WHERE owner = USER";
  exusts[92] = EXU_SNAPSHOT_LOG_ITEMS "WHERE ownerid = :1";
  exusts[103] = "SELECT resource, unit_cost FROM sys.exu7rsc";  // resource costs
  exusts[14] = EXU_CLUSTER_ITEMS "sys.exu7clu WHERE ownerid != 0 ORDER BY ownerid, objid";
  exusts[15] = EXU_CLUSTER_ITEMS "sys.exu7cluu ORDER BY objid";
  exusts[62] = EXU_CLUSTER_ITEMS "sys.exu7clu WHERE ownerid = :1 ORDER BY objid";

  // Incremental (even numbers from 30, 49, 93 ...) and cumulative variants.
  exusts[30] = EXU_TABLE_ITEMS "sys.exu7tab t WHERE ownerid = :1 AND ownerid != 0 AND "
      EXU_TABLE_CHANGED(EXU_INCREMENTAL) " ORDER BY objid";
  exusts[31] = EXU_TABLE_ITEMS "sys.exu7tab t WHERE ownerid = :1 AND ownerid != 0 AND "
      EXU_TABLE_CHANGED(EXU_CUMULATIVE) " ORDER BY objid";
  exusts[36] = EXU_CLUSTER_ITEMS "sys.exu7clu k WHERE ownerid != 0 AND "
      EXU_INCREMENTAL("3", "k.ownerid", "k.name", "c.objid = k.objid") " ORDER BY ownerid, objid";
  exusts[37] = EXU_CLUSTER_ITEMS "sys.exu7clu k WHERE ownerid != 0 AND "
      EXU_CUMULATIVE("3", "k.ownerid", "k.name", "c.objid = k.objid") " ORDER BY ownerid, objid";
  exusts[32] = EXU_VIEW_ITEMS "WHERE vownerid != 0 AND "
      EXU_INCREMENTAL("4", "v.vownerid", "v.vname", "c.objid = v.vobjid") " ORDER BY vlevel, vowner";
  exusts[33] = EXU_VIEW_ITEMS "WHERE vownerid != 0 AND "
      EXU_CUMULATIVE("4", "v.vownerid", "v.vname", "c.objid = v.vobjid") " ORDER BY vlevel, vowner";
  exusts[34] = EXU_SYNONYM_ITEMS "WHERE synownid != 0 AND "
      EXU_INCREMENTAL("5", "s.synownid", "s.synnam", "c.ownerid = s.synownid AND c.name = s.synnam")
      " ORDER BY syntime, synownid";
  exusts[35] = EXU_SYNONYM_ITEMS "WHERE synownid != 0 AND "
      EXU_CUMULATIVE("5", "s.synownid", "s.synnam", "c.ownerid = s.synownid AND c.name = s.synnam")
      " ORDER BY syntime, synownid";
  exusts[48] = EXU_REF_ITEMS "WHERE " EXU_THIS_EXPORT("2", "r.ownerid", "r.tname") " ORDER BY ownerid";
  exusts[49] = EXU_REF_ITEMS "WHERE " EXU_REF_TABLE_CHANGED(EXU_INCREMENTAL) " ORDER BY ownerid";
  exusts[50] = EXU_REF_ITEMS "WHERE " EXU_REF_TABLE_CHANGED(EXU_CUMULATIVE) " ORDER BY ownerid";
  exusts[102] = EXU_REF_ITEMS "WHERE robjid = :1";  // referring to one table
  exusts[93] = EXU_TRIGGER_ITEMS "WHERE "
      EXU_INCREMENTAL("12", "g.ownerid", "g.name", "c.objid = g.baseobj") " ORDER BY ownerid";
  exusts[94] = EXU_TRIGGER_ITEMS "WHERE " EXU_THIS_EXPORT("2", "g.ownerid", "g.btname")
      " ORDER BY ownerid";
  exusts[95] = EXU_TRIGGER_ITEMS "WHERE "
      EXU_CUMULATIVE("12", "g.ownerid", "g.name", "c.objid = g.baseobj") " ORDER BY ownerid";
  exusts[96] = EXU_PROCEDURE_ITEMS "WHERE "
      EXU_INCREMENTAL("7", "p.ownerid", "p.name", "c.objid = p.objid") " ORDER BY ownerid, objid";
  exusts[97] = EXU_PROCEDURE_ITEMS "WHERE "
      EXU_CUMULATIVE("7", "p.ownerid", "p.name", "c.objid = p.objid") " ORDER BY ownerid, objid";
  exusts[98] = EXU_SNAPSHOT_ITEMS "WHERE "
      EXU_INCREMENTAL("13", "n.ownerid", "n.name", "c.ownerid = n.ownerid AND c.name = n.name")
      " ORDER BY ownerid";
  exusts[99] = EXU_SNAPSHOT_ITEMS "WHERE "
      EXU_CUMULATIVE("13", "n.ownerid", "n.name", "c.ownerid = n.ownerid AND c.name = n.name")
      " ORDER BY ownerid";
  exusts[100] = EXU_SNAPSHOT_LOG_ITEMS "WHERE "
      EXU_INCREMENTAL("14", "l.ownerid", "l.master", "c.ownerid = l.ownerid AND c.name = l.master")
      " ORDER BY ownerid";
  exusts[101] = EXU_SNAPSHOT_LOG_ITEMS "WHERE "
      EXU_CUMULATIVE("14", "l.ownerid", "l.master", "c.ownerid = l.ownerid AND c.name = l.master")
      " ORDER BY ownerid";
}
