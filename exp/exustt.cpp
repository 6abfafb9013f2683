// The texts of the statement table that a table's constraints, grants and indexes run
// (exuist, called by exuiss). They read the export views sys.exu7* of the dictionary.
#include "exusts.h"

void exuist() {
  exusts[2] =  // grants on an object
      "SELECT grantor, grantorid, grantee, priv, wgo FROM sys.exu7grs WHERE objid = :1 ORDER BY "
      "wgo DESC, sequence";
  exusts[3] =  // grants on an own object
      "SELECT grantor, grantorid, grantee, priv, wgo FROM sys.exu7grsu WHERE objid = :1 ORDER "
      "BY wgo DESC, sequence";
  exusts[4] =  // indexes of a table
      "SELECT iobjid, iname, iowner, iownerid, ispace, fileno, blockno, btname, btowner, "
      "unique$, cluster$, pctfree$, initrans, maxtrans, blevel FROM sys.exu7ind WHERE btobjid = "
      ":1 ORDER BY iname";
  exusts[5] =  // own indexes of a table
      "SELECT iobjid, iname, iowner, iownerid, ispace, fileno, blockno, btname, btowner, "
      "unique$, cluster$, pctfree$, initrans, maxtrans, blevel FROM sys.exu7indu WHERE btobjid "
      "= :1 ORDER BY iname";
  exusts[8] =  // the cluster of a table and the table's key columns
      "SELECT cname, colname FROM sys.exu7tcl WHERE tobjid = :1 ORDER BY pos";
  exusts[9] =  // the cluster of an own table and the table's key columns
      "SELECT cname, colname FROM sys.exu7tclu WHERE tobjid = :1 ORDER BY pos";
  exusts[18] =  // columns of an index
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7ico WHERE tobjid = :1 ORDER BY colid";
  exusts[19] =  // columns of an own index
      "SELECT towner,tname,name,length,precision,scale,type,isnull,conname,colid,        "
      "comment$,default$, dfltlen, enabled FROM sys.exu7icou WHERE tobjid = :1 ORDER BY colid";
  exusts[23] =  // storage of a key constraint's index
      "SELECT iniext, sext, minext, maxext, pctinc, lists, tablespace FROM sys.exu7cis WHERE "
      "cno = :1";
  exusts[40] =  // grants on the columns of a table
      "SELECT grantor, grantorid, grantee, priv, name, wgo FROM sys.exu7cgr WHERE objid = :1 "
      "ORDER BY wgo DESC, sequence";
  exusts[41] =  // grants on the columns of an own table
      "SELECT grantor, grantorid, grantee, priv, name, wgo FROM sys.exu7cgru WHERE objid = :1 "
      "ORDER BY wgo DESC, sequence";
  exusts[45] =  // constraints of a table
      "SELECT cno, cname, type, condition, condlen, enabled FROM sys.exu7con WHERE tobjid = :1 "
      "ORDER BY cno";
  exusts[46] =  // constraints of an own table
      "SELECT cno, cname, type, condition, condlen, enabled FROM sys.exu7conu WHERE tobjid = :1 "
      "ORDER BY cno";
  exusts[53] =  // columns of a constraint
      "SELECT colname FROM sys.exu7ccl WHERE cno = :1 ORDER BY pos";
  exusts[54] =  // columns of an own constraint
      "SELECT colname FROM sys.exu7cclu WHERE cno = :1 ORDER BY pos";
  exusts[66] =  // columns of a constraint in a whole-database export
      "SELECT colname FROM sys.exu7ccl WHERE cno = :1 ORDER BY pos";
}
