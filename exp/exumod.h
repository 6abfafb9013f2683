// The command-line tool's whole-database and user modes: their sequences and the exporters
// of the object kinds only these modes write. Each exporter runs its dictionary query
// (the statement its mode picks, exusel.h) and writes one statement per row; a failing
// query is EXP-00008, fatal.
#ifndef EXP_EXUMOD_H
#define EXP_EXUMOD_H

#include <cstdint>
#include <string>
#include <vector>

#include "exusel.h"

// ---- The sequences ----

// The whole database (mode 0): the system objects between BEGINSYS and ENDSYS, then
// snapshots, clusters and every user's tables, referential constraints, synonyms, views,
// stored procedures and triggers, then the default auditing options.
void exueed();

// One user of the user mode's list.
struct usrlst {
  uint32_t usrid;
  std::string uname;
};

// The user mode (mode 1): for each listed user in order its snapshots, snapshot logs, links,
// sequences, tables, synonyms, views and procedures (exusuo); then for each its referential
// constraints and triggers (exusur). `curuid` returns to the export user.
void exuspu(const std::vector<usrlst>& users);

// After the table mode's list: per exported table, its referential constraints (when
// constraints are on) and its triggers.
void exu_table_tail(const std::vector<uint32_t>& table_ids);

// ---- System objects (written as SYSTEM) ----

void exuets();  // tablespaces with their files and default storage
void exuepr();  // profiles with their resource limits
void exuesp();  // system privileges
void exuedr();  // default roles
void exuetq();  // tablespace quotas
void exuerc();  // resource costs
void exuers();  // rollback segments

// ---- Schema objects ----

void exuesq(const exusel& sel);  // sequences
void exuecl(const exusel& sel);  // clusters with their index
void exuesl(const exusel& sel);  // snapshot logs
void exuepc(const exusel& sel);  // stored procedures, functions and packages with their source
void exuetg(const exusel& sel);  // triggers, then "\nENDTABLE"
void exuerf(const exusel& sel);  // referential constraints
void exugsa();                   // default and statement auditing options

#endif
