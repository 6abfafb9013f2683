// The statements of the sample schema (see sample_schema.h). Passwords and the link's
// connect string enter as quoted identifiers and literals, never spliced in raw.
#include "sample_schema.h"

#include <string>

#include "tvx_engine.h"

namespace tvx::engine {
namespace {

// Fills a database with a fixed set of users, roles, tables and dependent objects by running
// scripts in two sessions. SYSTEM first makes the accounts and roles, ORCHARD then logs on and
// makes its own objects, and SYSTEM returns for the public synonym and the replication calls. The
// quoting helpers wrap the arguments that enter the script text. The order matters, since later
// statements name objects made by earlier ones.
std::string QuotedName(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Doubling keeps an inner quote part of the value: Cox's becomes 'Cox''s'.
std::string Literal(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace

// The first failing statement throws out of here, and those before it stay committed. A caller
// that needs all or nothing must discard the whole database, as the create command does by running
// this as its fill callback.
void AddSampleSchema(const std::string& connect, const std::string& system_password,
                     const std::string& sample_password, const std::string& link_connect) {
  // Checked before any log-on, so an empty password leaves the database untouched.
  if (sample_password.empty()) throw EngineError(988, "TVX-00988: missing or invalid password(s)");
  // Both password users, the keeper role and the link share this text; a password a"b enters as
  // "a""b".
  const std::string pw = QuotedName(sample_password);
  auto system = LogOn(connect, "SYSTEM", system_password);
  // Both roles are created before one is granted to the other, and ORCHARD needs its grants before
  // the log-on below.
  RunScript(*system, "CREATE USER orchard IDENTIFIED BY " + pw +
                         " DEFAULT TABLESPACE user_data\n"
                         "  TEMPORARY TABLESPACE temporary_data;\n"
                         "GRANT CONNECT, RESOURCE, CREATE SNAPSHOT TO orchard;\n"
                         "CREATE USER picker IDENTIFIED BY " +
                         pw +
                         " DEFAULT TABLESPACE user_data;\n"
                         "GRANT CONNECT TO picker;\n"
                         "CREATE USER gleaner IDENTIFIED EXTERNALLY;\n"
                         "GRANT CONNECT TO gleaner;\n"
                         "CREATE ROLE orchard_reader NOT IDENTIFIED;\n"
                         "CREATE ROLE orchard_keeper IDENTIFIED BY " +
                         pw +
                         ";\n"
                         "GRANT orchard_reader TO orchard_keeper;\n"
                         "GRANT orchard_reader TO picker;\n");
  // The user was created unquoted and so is stored in upper case. The log-on takes the plain
  // password, not the quoted form in pw.
  auto orchard = LogOn(connect, "ORCHARD", sample_password);
  std::string notes(250, ' ');
  // Repeats the alphabet: index 25 gives z, 26 starts again at a, and the last, 249, gives p.
  for (size_t i = 0; i < notes.size(); ++i) notes[i] = static_cast<char>('a' + i % 26);
  // Table trees comes before harvests, whose foreign key names it, and trees 1 and 2 before the
  // harvests that refer to them. The link must precede the snapshot, which reads trees through it
  // and so sees the rows inserted above.
  RunScript(
      *orchard,
      "CREATE TABLE trees (\n"
      "  tree_id NUMBER(6) CONSTRAINT pk_trees PRIMARY KEY,\n"
      "  variety VARCHAR2(30) CONSTRAINT nn_trees_variety NOT NULL,\n"
      "  planted DATE,\n"
      "  height NUMBER(5,2),\n"
      "  grade CHAR(1) DEFAULT 'A' CONSTRAINT ck_trees_grade CHECK (grade IN ('A', 'B', 'C')),\n"
      "  yield NUMBER,\n"
      "  notes LONG,\n"
      "  tag RAW(8));\n"
      "CREATE TABLE harvests (\n"
      "  harvest_id NUMBER(8) CONSTRAINT pk_harvests PRIMARY KEY,\n"
      "  tree_id NUMBER(6) CONSTRAINT fk_harvests_tree REFERENCES trees ON DELETE CASCADE,\n"
      "  picked DATE DEFAULT SYSDATE,\n"
      "  weight NUMBER(8,3),\n"
      "  CONSTRAINT uk_harvests_day UNIQUE (tree_id, picked));\n"
      "CREATE TABLE photos (photo_id NUMBER(6), image LONG RAW, locator ROWID);\n"
      "INSERT INTO trees VALUES (1, 'Bramley', TO_DATE('1987-03-14', 'YYYY-MM-DD'), 6.25, 'A', "
      "120, " +
          Literal(notes) +
          ", NULL);\n"
          "INSERT INTO trees VALUES (2, 'Cox''s Orange', TO_DATE('1991-11-02', 'YYYY-MM-DD'), 4.5, "
          "'B', NULL, NULL, NULL);\n"
          "INSERT INTO trees (tree_id, variety) VALUES (3, 'Conference');\n"
          "INSERT INTO harvests VALUES (10, 1, TO_DATE('1995-09-20', 'YYYY-MM-DD'), 310.5);\n"
          "INSERT INTO harvests VALUES (11, 1, TO_DATE('1996-09-18', 'YYYY-MM-DD'), 287.25);\n"
          "INSERT INTO harvests VALUES (12, 2, TO_DATE('1996-10-01', 'YYYY-MM-DD'), 95);\n"
          "INSERT INTO photos (photo_id) VALUES (1);\n"
          "CREATE VIEW tree_heights (variety, height) AS SELECT variety, height FROM trees;\n"
          "CREATE VIEW harvest_totals AS SELECT tree_id, SUM(weight) total, COUNT(*) picks\n"
          "  FROM harvests GROUP BY tree_id;\n"
          "CREATE INDEX i_trees_variety ON trees (variety);\n"
          "CREATE INDEX i_harvests_picked ON harvests (picked, weight);\n"
          "GRANT SELECT ON trees TO picker;\n"
          "GRANT SELECT ON tree_heights TO PUBLIC;\n"
          "CREATE DATABASE LINK orchard_home CONNECT TO orchard IDENTIFIED BY " +
          pw + " USING " + Literal(connect) +
          ";\n"
          "CREATE SNAPSHOT tree_copy REFRESH FORCE NEXT sysdate + 1 AS SELECT * FROM "
          "trees@orchard_home;\n"
          "COMMENT ON TABLE trees IS 'One row per tree of the orchard';\n");
  // The snapshot was read through the link as the database is now; the link then names
  // where the database will live.
  if (!link_connect.empty() && link_connect != connect)
    RunScript(*orchard,
              "DROP DATABASE LINK orchard_home;\n"
              "CREATE DATABASE LINK orchard_home CONNECT TO orchard IDENTIFIED BY " +
                  pw + " USING " + Literal(link_connect) + ";\n");
  // Waits for ORCHARD's script because these statements refer to its trees table; the schema is
  // registered before the object in it.
  RunScript(*system,
            "CREATE PUBLIC SYNONYM trees FOR orchard.trees;\n"
            "BEGIN DBMS_REPCAT.CREATE_MASTER_REPSCHEMA('ORCHARD'); END;\n"
            "BEGIN DBMS_REPCAT.CREATE_MASTER_REPOBJECT('ORCHARD', 'TREES', 'TABLE'); END;\n");
  // The private synonym comes after the public one, so that an export lists the two in one
  // order whether or not they were made within the same second.
  RunScript(*orchard, "CREATE SYNONYM picks FOR harvests;\n");
}

}  // namespace tvx::engine
