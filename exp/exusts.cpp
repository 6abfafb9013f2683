// The texts of the statement table. They read the export views sys.exu7* of the dictionary.
// A text cut over several lines is one literal: the pieces join without anything between.
#include "exusts.h"

const char* exusts[EXU_NSTMTS];

void exuiss() {
  for (const char*& text : exusts) text = nullptr;
  exuist();
  exusts[6] =  // views
      "SELECT vobjid, vname, vlen, vtext, vowner, vownerid, vaudit, vcomment,        vcname FROM "
      "sys.exu7vew  WHERE vownerid != 0 ORDER BY vlevel, vowner";
  exusts[7] =  // synonyms
      "SELECT synnam, syntab, tabown, tabnode, public$, synown, synownid, syntime FROM "
      "sys.exu7syn WHERE synownid != 0 ORDER BY syntime, synownid";
  exusts[10] =  // columns of a table
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7col WHERE tobjid = :1 ORDER BY colid";
  exusts[11] =  // columns of an own table
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7colu WHERE tobjid = :1 ORDER BY colid";
  exusts[12] =  // a table of an owner
      "SELECT objid,name,owner,ownerid,tablespace,fileno,blockno,audit$,comment$,        "
      "clusterflag, pctfree$, pctused$, initrans, maxtrans, parallel, cache FROM sys.exu7tab "
      "WHERE name = :1 and ownerid = :2";
  exusts[13] =  // users
      "SELECT name,userid,passwd,datats,tempts,defrole,profile#,profname FROM sys.exu7usr ORDER "
      "BY userid";
  exusts[16] =  // storage of a segment
      "SELECT iniext,sext,minext,maxext,pctinc,blocks,lists,groups,extents FROM sys.exu7sto "
      "WHERE fileno = :1 AND blockno = :2";
  exusts[17] =  // storage of an own segment
      "SELECT iniext,sext,minext,maxext,pctinc,blocks,lists,groups,extents FROM sys.exu7stou "
      "WHERE fileno = :1 AND blockno = :2";
  exusts[20] =  // the log-on user
      "SELECT name,userid,passwd FROM sys.exu7usru";
  exusts[21] =  // a user by name
      "SELECT name,userid,passwd FROM sys.exu7usr WHERE name = :1";
  exusts[27] =  // database links
      "SELECT ownerid, owner,name,user$,passwd,host,public$ FROM sys.exu7lnk WHERE ownerid != 0 "
      "ORDER BY ownerid";
  exusts[42] =  // the database block size
      "SELECT blocksize FROM sys.exu7bsz";
  exusts[55] =  // the EXP_FULL_DATABASE role of the log-on user
      "SELECT count(*) FROM sys.exu7ful WHERE role = 'EXP_FULL_DATABASE'";
  exusts[56] =  // roles
      "SELECT role, password FROM sys.exu7rol";
  exusts[57] =  // role grants
      "SELECT grantee, role, admin FROM sys.exu7rlg order by sequence";
  exusts[85] =  // an own table
      "SELECT objid,name,owner,ownerid,tablespace,fileno,blockno,audit$,comment$,        "
      "clusterflag, pctfree$, pctused$, initrans, maxtrans, parallel, cache FROM sys.exu7tabu "
      "WHERE name = :1";
  exusts[86] =  // one read-only transaction for a consistent export
      "SET TRANSACTION READ ONLY";
  exusts[87] =  // snapshots
      "SELECT owner, name, table_name, master_view, master_owner, master, to_char(last_refresh, "
      "'YYYY-MM-DD:HH24:MI:SS') last_refresh, type, next, to_char(start_with, "
      "'YYYY-MM-DD:HH24:MI:SS') start_with, query, ownerid, updatable, update_trig, update_log  "
      "FROM sys.exu7snap ORDER BY ownerid";
  exusts[107] =  // whether a table was analysed
      "SELECT id, rowcnt FROM sys.exu7anal where id = :1";
  exusts[108] =  // the length of a segment
      "SELECT length FROM sys.exu7tne where fileno = :1 AND blockno = :2";
  exusts[123] =  // the pre-table call of the export extension
      "begin  :exec_str := sys.dbms_export_extension.pre_table(:owner, :tabname); end;";
  exusts[133] =  // the export-extension flag
      "SELECT value from sys.exu7cpo";
}
