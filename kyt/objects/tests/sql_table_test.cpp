// The statement table holds the database's texts byte for byte, and the formatter fills them
// only with arguments of the right number and form, refusing what does not fit the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kyt_sql_format.h"
#include "kyt_sql_table.h"

namespace {

struct Entry {
  int index;
  KytSqlId id;
  const char* text;
  const char* forms;
};

// The statements as the database must receive them.
// clang-format off
const Entry kExpected[] = {
    {0, SQLID_TEXT, "%s", "c"},
    {1, SQLID_DB_MOUNT, "ALTER DATABASE %s MOUNT", "n"},
    {2, SQLID_DB_OPEN, "ALTER DATABASE %s OPEN %s", "nc"},
    {3, SQLID_DB_CLOSE, "ALTER DATABASE %s CLOSE NORMAL", "n"},
    {4, SQLID_DB_DISMOUNT, "ALTER DATABASE %s DISMOUNT", "n"},
    {5, SQLID_LIVE_SESSIONS, "SELECT username,to_char(sid),to_char(serial#),status FROM v$session WHERE username is not NULL and status != 'KILLED'", ""},
    {6, SQLID_KILL_SESSION, "ALTER SYSTEM KILL SESSION '%s,%s'", "vv"},
    {7, SQLID_ALL_USERS, "SELECT username, to_char(user_id), to_char(created) from all_users", ""},
    {8, SQLID_ALL_ROLES, "SELECT role, password_required from sys.dba_roles", ""},
    {9, SQLID_CREATE_USER_TS, "CREATE USER %s IDENTIFIED BY %s DEFAULT TABLESPACE %s TEMPORARY TABLESPACE %s QUOTA UNLIMITED ON %s QUOTA UNLIMITED ON %s", "npnnnn"},
    {10, SQLID_CREATE_USER, "CREATE USER %s IDENTIFIED BY %s", "np"},
    {11, SQLID_DROP_USER, "DROP USER %s CASCADE", "n"},
    {12, SQLID_ALTER_USER_PASSWORD, "ALTER USER %s IDENTIFIED BY %s", "np"},
    {13, SQLID_CREATE_ROLE, "CREATE ROLE %s NOT IDENTIFIED", "n"},
    {14, SQLID_CREATE_ROLE_PASSWORD, "CREATE ROLE %s IDENTIFIED BY %s", "np"},
    {15, SQLID_ALTER_ROLE_NO_PASSWORD, "ALTER ROLE %s NOT IDENTIFIED", "n"},
    {16, SQLID_ALTER_ROLE_PASSWORD, "ALTER ROLE %s IDENTIFIED BY %s", "np"},
    {17, SQLID_DROP_ROLE, "DROP ROLE %s", "n"},
    {18, SQLID_GRANTED_ROLES, "SELECT granted_role FROM sys.dba_role_privs WHERE grantee = '%s'", "v"},
    {19, SQLID_GRANTED_SYS_PRIVS, "SELECT privilege FROM sys.dba_sys_privs WHERE grantee = '%s'", "v"},
    {20, SQLID_GRANT, "GRANT %s TO %s", "cn"},
    {21, SQLID_REVOKE, "REVOKE %s FROM %s", "nn"},
    {22, SQLID_SYS_PRIVILEGES, "SELECT name FROM sys.system_privilege_map", ""},
    {23, SQLID_TABLES, "SELECT owner, table_name FROM all_tables%s", "c"},
    {24, SQLID_INDEXES, "SELECT owner, index_name, table_owner, table_name FROM all_indexes WHERE table_type='TABLE'%s", "c"},
    {25, SQLID_SYNONYMS, "SELECT owner, synonym_name, table_owner, table_name FROM all_synonyms%s", "c"},
    {26, SQLID_USER_ROLES, "SELECT granted_role FROM user_role_privs", ""},
    {27, SQLID_ROLE_ROLES, "SELECT granted_role FROM role_role_privs", ""},
    {28, SQLID_DROP_TABLE, "DROP TABLE %s.%s CASCADE CONSTRAINTS", "nn"},
    {29, SQLID_DROP_INDEX, "DROP INDEX %s.%s", "nn"},
    {30, SQLID_DROP_SYNONYM, "DROP %s SYNONYM %s", "cn"},
    {31, SQLID_TABLE_COLUMNS, "SELECT column_name, data_type, data_length, data_precision, data_scale, nullable, data_default FROM all_tab_columns%s where owner = '%s' and table_name = '%s'", "cvv"},
    {32, SQLID_TABLE_CONSTRAINTS, "SELECT constraint_name, constraint_type, search_condition, r_owner, r_constraint_name, delete_rule FROM all_constraints WHERE owner = '%s' and table_name = '%s'", "vv"},
    {33, SQLID_CONSTRAINT_COLUMNS, "SELECT column_name, position, table_name FROM all_cons_columns WHERE owner = '%s' and constraint_name = '%s'", "vv"},
    {34, SQLID_CREATE_TABLE, "CREATE TABLE %s.%s %s", "nnc"},
    {35, SQLID_ALTER_TABLE, "ALTER TABLE %s.%s %s", "nnc"},
    {36, SQLID_DROP_CONSTRAINT, "ALTER TABLE %s.%s DROP CONSTRAINT %s CASCADE", "nnn"},
    {37, SQLID_INDEX_COLUMNS, "SELECT column_name, TO_CHAR(column_position) FROM all_ind_columns WHERE index_owner='%s' AND index_name='%s'", "vv"},
    {38, SQLID_CREATE_INDEX, "CREATE INDEX %s.%s ON %s (%s)", "nnnc"},
    {39, SQLID_CREATE_SYNONYM, "CREATE %s SYNONYM %s FOR %s", "cnn"},
    {40, SQLID_TABLE_PRIVS, "SELECT table_schema, table_name, privilege FROM all_tab_privs", ""},
    {41, SQLID_TABLE_PRIVS_MADE, "SELECT privilege FROM all_tab_privs_made WHERE grantee='%s' AND owner='%s' AND table_name='%s'", "vvv"},
    {42, SQLID_GRANT_OBJECT, "GRANT %s ON %s.%s TO %s", "cnnn"},
    {43, SQLID_REVOKE_OBJECT, "REVOKE %s ON %s.%s FROM %s CASCADE CONSTRAINTS", "cnnn"},
    {44, SQLID_VIEWS, "SELECT owner, view_name FROM all_views%s", "c"},
    {45, SQLID_DROP_VIEW, "DROP VIEW %s.%s", "nn"},
    {46, SQLID_VIEW_TEXT, "SELECT text FROM all_views WHERE owner='%s' AND view_name='%s'", "vv"},
    {47, SQLID_SESSIONS, "SELECT username,to_char(sid),to_char(serial#),status FROM v$session WHERE username is not NULL", ""},
    {48, SQLID_ALTER_DATABASE, "ALTER DATABASE %s", "c"},
    {49, SQLID_PARAMETERS, "SELECT name, value, isdefault FROM v$parameter", ""},
    {50, SQLID_LOG_MODE, "SELECT log_mode from v$database", ""},
    {51, SQLID_DATA_FILES, "SELECT file_name, tablespace_name FROM sys.dba_data_files", ""},
    {52, SQLID_LOG_FILES, "SELECT group#, member FROM v$logfile", ""},
    {53, SQLID_TABLESPACE_BACKUP, "ALTER TABLESPACE %s %s BACKUP", "nc"},
    {54, SQLID_BACKUP_CONTROLFILE, "ALTER DATABASE %s BACKUP CONTROLFILE TO '%s' REUSE", "nv"},
    {55, SQLID_CREATE_CONTROLFILE, "CREATE CONTROLFILE REUSE DATABASE %s DATAFILE %s LOGFILE %s %s %s", "ncccc"},
    {56, SQLID_CREATE_DATAFILE, "ALTER DATABASE %s CREATE DATAFILE '%s'", "nv"},
    {57, SQLID_RECOVER, "ALTER DATABASE %s RECOVER AUTOMATIC %s", "nc"},
    {58, SQLID_DATABASE_NAME, "SELECT name FROM v$database", ""},
    {59, SQLID_CONTROL_FILES, "SELECT value FROM v$parameter WHERE name='control_files'", ""},
    {60, SQLID_OWNER_TABLES, "SELECT table_name FROM all_tables%s WHERE owner = '%s'", "cv"},
    {61, SQLID_OWNER_VIEWS, "SELECT view_name FROM all_views%s WHERE owner = '%s'", "cv"},
    {62, SQLID_OWNER_INDEXES, "SELECT index_name FROM all_indexes WHERE table_type='TABLE' and owner = '%s'", "v"},
    {63, SQLID_OWNER_SYNONYMS, "SELECT synonym_name FROM all_synonyms WHERE owner = '%s'", "v"},
    {64, SQLID_OWNER_DBLINKS, "SELECT db_link FROM all_db_links WHERE owner = '%s'", "v"},
    {65, SQLID_OWNER_SNAPSHOTS, "SELECT name FROM all_snapshots WHERE owner = '%s'", "v"},
    {66, SQLID_TABLESPACES, "SELECT tablespace_name FROM sys.dba_tablespaces", ""},
    {67, SQLID_TABLESPACE_FREE, "SELECT to_char(SUM(bytes)) FROM sys.dba_free_space WHERE tablespace_name = '%s'", "v"},
    {68, SQLID_TABLESPACE_USED, "SELECT to_char(SUM(bytes)) FROM sys.dba_extents WHERE tablespace_name = '%s'", "v"},
    {69, SQLID_DBLINKS, "SELECT owner, db_link FROM all_db_links", ""},
    {70, SQLID_SNAPSHOTS, "SELECT owner, name FROM all_snapshots%s", "c"},
    {71, SQLID_CREATE_DBLINK, "CREATE %s DATABASE LINK %s CONNECT TO %s IDENTIFIED BY %s USING '%s'", "cnnpv"},
    {72, SQLID_CREATE_SNAPSHOT, "CREATE SNAPSHOT %s.%s %s %s", "nncc"},
    {73, SQLID_CREATE_VIEW, "CREATE VIEW", ""},
    {74, SQLID_TABLE_OWNERS, "SELECT owner FROM all_tables%s GROUP BY owner", "c"},
    {75, SQLID_VIEW_OWNERS, "SELECT owner FROM all_views%s GROUP BY owner", "c"},
    {76, SQLID_DROP_DBLINK, "DROP %s DATABASE LINK %s", "cn"},
    {77, SQLID_REP_SCHEMA, "SELECT sname from all_repcat WHERE sname = '%s' and master = '%s'", "vv"},
    {78, SQLID_REP_OBJECT, "SELECT sname, oname, type from all_repobject WHERE sname = '%s' and oname = '%s' and type = '%s'", "vvv"},
    {79, SQLID_FIND_DBLINK, "SELECT db_link FROM sys.dba_db_links WHERE owner = '%s' and db_link = '%s'", "vv"},
    {80, SQLID_FIND_USER, "SELECT username from all_users WHERE username = '%s'", "v"},
    {81, SQLID_FIND_SNAPSHOT, "SELECT name, updatable FROM all_snapshots WHERE owner = '%s' and name = '%s'", "vv"},
    {82, SQLID_CREATE_REP_SCHEMA, "BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPSCHEMA('%s', '%s'); END;", "vv"},
    {83, SQLID_CREATE_REP_OBJECT, "BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPOBJECT('%s', '%s', 'snapshot'); END;", "vv"},
    {84, SQLID_CREATE_PUBLIC_DBLINK, "CREATE PUBLIC DATABASE LINK %s USING '%s'", "nv"},
    {85, SQLID_CREATE_PRIVATE_DBLINK, "CREATE DATABASE LINK %s CONNECT TO %s IDENTIFIED BY %s", "nnp"},
    {86, SQLID_GLOBAL_NAME, "SELECT * FROM global_name", ""},
    {87, SQLID_USER_DBLINKS, "SELECT db_link FROM sys.dba_db_links WHERE owner = '%s'", "v"},
    {88, SQLID_GRANTED_TABLE_OWNERS, "SELECT owner FROM all_tab_privs_recd WHERE grantee in ('PUBLIC', '%s') and      table_name IN (SELECT table_name from all_tables WHERE all_tab_privs_recd.table_name = all_tables.table_name and all_tab_privs_recd.owner = all_tables.owner)      GROUP BY owner", "v"},
    {89, SQLID_GRANTED_VIEW_OWNERS, "SELECT owner FROM all_tab_privs_recd WHERE grantee in ('PUBLIC', '%s') and      table_name IN (SELECT view_name from all_views WHERE all_tab_privs_recd.table_name = all_views.view_name and all_tab_privs_recd.owner = all_views.owner)      GROUP BY owner", "v"},
    {90, SQLID_DB_DOMAIN, "SELECT VALUE FROM V$PARAMETER WHERE NAME = 'db_domain'", ""},
    {91, SQLID_DBLINK_INFO, "SELECT username, host from all_db_links WHERE owner = '%s' and db_link = '%s'", "vv"},
    {92, SQLID_REFRESH_SNAPSHOT, "BEGIN DBMS_SNAPSHOT.REFRESH('%s'); END;", "v"},
};
// clang-format on

TEST(SqlTable, HoldsEveryStatementByteForByte) {
  ASSERT_EQ(std::size(kExpected), static_cast<size_t>(kKytSqlTableSize));
  for (const Entry& e : kExpected) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(e.id, e.index);
    EXPECT_STREQ(KytSqlTable[e.id], e.text);
    EXPECT_STREQ(KytSqlPlaceholderForms[e.id], e.forms);
  }
}

// One argument of each form the entry expects, each text naming its place.
std::vector<KytSqlArg> ArgsFor(const char* forms) {
  std::vector<KytSqlArg> args;
  for (const char* f = forms; *f != '\0'; ++f) {
    std::string tag = "A" + std::to_string(args.size());
    switch (*f) {
      case 'n':
        args.push_back(KytSqlArg::Name(tag, KytNameSource::kDictionary));
        break;
      case 'p':
        args.push_back(KytSqlArg::Password(tag));
        break;
      case 'v':
        args.push_back(KytSqlArg::Value(tag));
        break;
      default:
        args.push_back(KytSqlArg::Clause(tag));
        break;
    }
  }
  return args;
}

TEST(SqlFormat, EveryEntryTakesExactlyItsPlaceholderCount) {
  char buffer[2048];
  for (const Entry& e : kExpected) {
    SCOPED_TRACE(e.index);
    std::vector<KytSqlArg> args = ArgsFor(e.forms);
    size_t length = 0;
    ASSERT_EQ(KytSqlFormat(e.id, args, buffer, sizeof buffer, &length), KytSqlFormatStatus::kOk);
    std::string expected = e.text;
    for (size_t i = 0; i < args.size(); ++i) {
      expected.replace(expected.find("%s"), 2, args[i].text());
    }
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(length, expected.size());

    std::vector<KytSqlArg> more = args;
    more.push_back(KytSqlArg::Clause("X"));
    EXPECT_EQ(KytSqlFormat(e.id, more, buffer, sizeof buffer),
              KytSqlFormatStatus::kWrongArgumentCount);
    if (!args.empty()) {
      args.pop_back();
      EXPECT_EQ(KytSqlFormat(e.id, args, buffer, sizeof buffer),
                KytSqlFormatStatus::kWrongArgumentCount);
    }
  }
}

TEST(SqlFormat, ArgumentsMustHaveTheFormOfTheirPlace) {
  char buffer[2048];
  const KytSqlArg name = KytSqlArg::Name("ROLE1", KytNameSource::kDictionary);
  const KytSqlArg user = KytSqlArg::Name("GRAFTER", KytNameSource::kDictionary);
  struct Case {
    KytSqlId id;
    std::vector<KytSqlArg> args;
    KytSqlFormatStatus status;
  } cases[] = {
      // A name may stand for a clause made of one name.
      {SQLID_GRANT, {name, user}, KytSqlFormatStatus::kOk},
      {SQLID_DROP_USER, {KytSqlArg::Value("GRAFTER")}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_DROP_USER, {KytSqlArg::Clause("GRAFTER")}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_FIND_USER, {user}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_TABLES, {KytSqlArg::Value("x")}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_ALTER_USER_PASSWORD, {user, user}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_ALTER_USER_PASSWORD,
       {KytSqlArg::Password("x"), user},
       KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_FIND_USER,
       {KytSqlArg::Value(std::string("A\0B", 3))},
       KytSqlFormatStatus::kNulInArgument},
      {static_cast<KytSqlId>(kKytSqlTableSize), {}, KytSqlFormatStatus::kUnknownStatement},
      {static_cast<KytSqlId>(-1), {}, KytSqlFormatStatus::kUnknownStatement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    EXPECT_EQ(KytSqlFormat(c.id, c.args, buffer, sizeof buffer), c.status);
  }
}

TEST(SqlFormat, TextThatDoesNotFitIsRefusedAndTheBufferKept) {
  char buffer[2048];
  struct Case {
    size_t length;
    KytSqlFormatStatus status;
  } cases[] = {
      {2047, KytSqlFormatStatus::kOk},
      {2048, KytSqlFormatStatus::kTextTooLong},
      {2100, KytSqlFormatStatus::kTextTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::strcpy(buffer, "SELECT 1 FROM dual");
    const KytSqlArg text[] = {KytSqlArg::Clause(std::string(c.length, 'x'))};
    EXPECT_EQ(KytSqlFormat(SQLID_TEXT, text, buffer, sizeof buffer), c.status);
    if (c.status == KytSqlFormatStatus::kOk) {
      EXPECT_EQ(std::string(buffer), std::string(c.length, 'x'));
    } else {
      EXPECT_STREQ(buffer, "SELECT 1 FROM dual");
      EXPECT_STRNE(KytSqlFormatStatusText(c.status), "");
    }
  }

  // Doubled quotes count: 1020 quotes become 2040 characters, too many with the format's text.
  const KytSqlArg owner[] = {KytSqlArg::Value(std::string(1020, '\''))};
  EXPECT_EQ(KytSqlFormat(SQLID_FIND_USER, owner, buffer, sizeof buffer),
            KytSqlFormatStatus::kTextTooLong);
}

}  // namespace
