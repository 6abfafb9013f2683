// The texts of the statement table that a table's constraints, grants and indexes run
// (exuist, called by exuiss). They read the export views sys.exu7* of the dictionary.
#include "exusts.h"

// Stores the queries that describe one table's grants, indexes, cluster, columns of indexes and
// constraints. Most come in pairs with the same select list over two views, so one set of fetch
// buffers can serve both; change them together. It only assigns, so the table must be cleared
// before it runs, not after.
void exuist() {
  // The highest wgo comes first and sequence settles ties: rows (0,5), (1,9), (1,7) arrive as
  // (1,7), (1,9), (0,5).
  exusts[EXU_S_GRANTS] =
      "SELECT grantor, grantorid, grantee, priv, wgo FROM sys.exu7grs WHERE objid = :1 ORDER BY "
      "wgo DESC, sequence";
  exusts[EXU_S_OWN_GRANTS] =
      "SELECT grantor, grantorid, grantee, priv, wgo FROM sys.exu7grsu WHERE objid = :1 ORDER "
      "BY wgo DESC, sequence";
  exusts[EXU_S_INDEXES] =
      "SELECT iobjid, iname, iowner, iownerid, ispace, fileno, blockno, btname, btowner, "
      "unique$, cluster$, pctfree$, initrans, maxtrans, blevel FROM sys.exu7ind WHERE btobjid = "
      ":1 ORDER BY iname";
  exusts[EXU_S_OWN_INDEXES] =
      "SELECT iobjid, iname, iowner, iownerid, ispace, fileno, blockno, btname, btowner, "
      "unique$, cluster$, pctfree$, initrans, maxtrans, blevel FROM sys.exu7indu WHERE btobjid "
      "= :1 ORDER BY iname";
  // The cluster name repeats on each row; pos gives the key columns their order.
  exusts[EXU_S_TABLE_CLUSTER] =
      "SELECT cname, colname FROM sys.exu7tcl WHERE tobjid = :1 ORDER BY pos";
  exusts[EXU_S_OWN_TABLE_CLUSTER] =
      "SELECT cname, colname FROM sys.exu7tclu WHERE tobjid = :1 ORDER BY pos";
  exusts[EXU_S_INDEX_COLUMNS] =
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7ico WHERE tobjid = :1 ORDER BY colid";
  exusts[EXU_S_OWN_INDEX_COLUMNS] =
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7icou WHERE tobjid = :1 ORDER BY colid";
  // Found by constraint number, where EXU_S_STORAGE needs a file and block.
  exusts[EXU_S_KEY_INDEX_STORAGE] =
      "SELECT iniext, sext, minext, maxext, pctinc, lists, tablespace FROM sys.exu7cis WHERE "
      "cno = :1";
  exusts[EXU_S_COLUMN_GRANTS] =
      "SELECT grantor, grantorid, grantee, priv, name, wgo FROM sys.exu7cgr WHERE objid = :1 "
      "ORDER BY wgo DESC, sequence";
  exusts[EXU_S_OWN_COLUMN_GRANTS] =
      "SELECT grantor, grantorid, grantee, priv, name, wgo FROM sys.exu7cgru WHERE objid = :1 "
      "ORDER BY wgo DESC, sequence";
  // The cno fetched here is what the key column queries bind as :1.
  exusts[EXU_S_CONSTRAINTS] =
      "SELECT cno, cname, type, condition, condlen, enabled FROM sys.exu7con WHERE tobjid = :1 "
      "ORDER BY cno";
  exusts[EXU_S_OWN_CONSTRAINTS] =
      "SELECT cno, cname, type, condition, condlen, enabled FROM sys.exu7conu WHERE tobjid = :1 "
      "ORDER BY cno";
  // The order is part of the key: (A, B) is not (B, A).
  exusts[EXU_S_KEY_COLUMNS] = "SELECT colname FROM sys.exu7ccl WHERE cno = :1 ORDER BY pos";
  exusts[EXU_S_OWN_KEY_COLUMNS] = "SELECT colname FROM sys.exu7cclu WHERE cno = :1 ORDER BY pos";
  // Same text as EXU_S_KEY_COLUMNS, but its own number gives it a cursor slot of its own.
  exusts[EXU_S_FULL_KEY_COLUMNS] = "SELECT colname FROM sys.exu7ccl WHERE cno = :1 ORDER BY pos";
}
