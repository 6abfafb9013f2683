// The texts of the statement table. They read the export views sys.exu7* of the dictionary.
// A text cut over several lines is one literal: the pieces join without anything between.
#include "exusts.h"

// Holds the SQL that the export looks up by statement number. exuiss clears the table, lets exuist
// add the texts for constraints, grants and indexes, then stores its own, so it has to run before
// a statement is used. Callers bind and fetch by position, so a change to a select list or to the
// order of place holders must be matched in the code that runs it.
const char* exusts[EXU_NSTMTS];

void exuiss() {
  // Has to come before exuist, whose texts it would otherwise wipe. Numbers that nobody fills,
  // such as 22, stay null.
  for (const char*& text : exusts) text = nullptr;
  exuist();
  // User id 0 is SYS, whose own views are left out. vlevel sorts ahead of the owner, so one
  // owner's views need not come together.
  exusts[EXU_S_VIEWS] =
      "SELECT vobjid, vname, vlen, vtext, vowner, vownerid, vaudit, vcomment,        vcname FROM "
      "sys.exu7vew  WHERE vownerid != 0 ORDER BY vlevel, vowner";
  exusts[EXU_S_SYNONYMS] =
      "SELECT synnam, syntab, tabown, tabnode, public$, synown, synownid, syntime FROM "
      "sys.exu7syn WHERE synownid != 0 ORDER BY syntime, synownid";
  exusts[EXU_S_COLUMNS] =
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7col WHERE tobjid = :1 ORDER BY colid";
  // Same select list as EXU_S_COLUMNS over another view; keep the two in step.
  exusts[EXU_S_OWN_COLUMNS] =
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7colu WHERE tobjid = :1 ORDER BY colid";
  exusts[EXU_S_TABLE_OF_OWNER] =
      "SELECT objid,name,owner,ownerid,tablespace,fileno,blockno,audit$,comment$,        "
      "clusterflag, pctfree$, pctused$, initrans, maxtrans, parallel, cache FROM sys.exu7tab "
      "WHERE name = :1 and ownerid = :2";
  exusts[EXU_S_USERS] =
      "SELECT name,userid,passwd,datats,tempts,defrole,profile#,profname FROM sys.exu7usr ORDER "
      "BY userid";
  exusts[EXU_S_STORAGE] =
      "SELECT iniext,sext,minext,maxext,pctinc,blocks,lists,groups,extents FROM sys.exu7sto "
      "WHERE fileno = :1 AND blockno = :2";
  exusts[EXU_S_OWN_STORAGE] =
      "SELECT iniext,sext,minext,maxext,pctinc,blocks,lists,groups,extents FROM sys.exu7stou "
      "WHERE fileno = :1 AND blockno = :2";
  exusts[EXU_S_LOGON_USER] = "SELECT name,userid,passwd FROM sys.exu7usru";
  exusts[EXU_S_USER_BY_NAME] = "SELECT name,userid,passwd FROM sys.exu7usr WHERE name = :1";
  exusts[EXU_S_LINKS] =
      "SELECT ownerid, owner,name,user$,passwd,host,public$ FROM sys.exu7lnk WHERE ownerid != 0 "
      "ORDER BY ownerid";
  exusts[EXU_S_BLOCK_SIZE] = "SELECT blocksize FROM sys.exu7bsz";
  // count(*) returns a row even when nothing matches, so IsDBA sees 0 rather than a missing row.
  exusts[EXU_S_FULL_DATABASE_ROLE] =
      "SELECT count(*) FROM sys.exu7ful WHERE role = 'EXP_FULL_DATABASE'";
  exusts[EXU_S_ROLES] = "SELECT role, password FROM sys.exu7rol";
  exusts[EXU_S_ROLE_GRANTS] = "SELECT grantee, role, admin FROM sys.exu7rlg order by sequence";
  exusts[EXU_S_OWN_TABLE] =
      "SELECT objid,name,owner,ownerid,tablespace,fileno,blockno,audit$,comment$,        "
      "clusterflag, pctfree$, pctused$, initrans, maxtrans, parallel, cache FROM sys.exu7tabu "
      "WHERE name = :1";
  exusts[EXU_S_READ_ONLY] = "SET TRANSACTION READ ONLY";
  // The explicit masks make the dates independent of the session's date format, giving for example
  // 1995-03-01:14:05:09.
  exusts[EXU_S_SNAPSHOTS] =
      "SELECT owner, name, table_name, master_view, master_owner, master, to_char(last_refresh, "
      "'YYYY-MM-DD:HH24:MI:SS') last_refresh, type, next, to_char(start_with, "
      "'YYYY-MM-DD:HH24:MI:SS') start_with, query, ownerid, updatable, update_trig, update_log  "
      "FROM sys.exu7snap ORDER BY ownerid";
  exusts[EXU_S_ANALYSED] = "SELECT id, rowcnt FROM sys.exu7anal where id = :1";
  exusts[EXU_S_SEGMENT_LENGTH] =
      "SELECT length FROM sys.exu7tne where fileno = :1 AND blockno = :2";
  // The first place holder receives the function's result; the other two are inputs.
  exusts[EXU_S_PRE_TABLE] =
      "begin  :exec_str := sys.dbms_export_extension.pre_table(:owner, :tabname); end;";
  exusts[EXU_S_EXTENSION_FLAG] = "SELECT value from sys.exu7cpo";
}
