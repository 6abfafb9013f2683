// The exporters of the caller's seven name lists, run by Export in this order: users, roles
// and database links (as SYSTEM), then snapshots, synonyms, tables and views. Each writes
// the statements that recreate the listed objects it finds in the dictionary and does
// nothing for an empty list; a listed object that is not found is left out.
#ifndef EXP_EXULISTS_H
#define EXP_EXULISTS_H

#include "dumvek_export.h"
#include "exusel.h"

// Users (bare names): CREATE USER (ALTER USER for SYS and SYSTEM) and their role grants.
void ExportUsers(const object_list* list);
// Roles (bare names): CREATE ROLE, and its REVOKE from the importing SYSTEM. A role whose
// password form the session may not read is not exported (EXP-00017).
void ExportRoles(const object_list* list);
// Database links (owner "." name), with the passwords they log on with.
void ExportDBLinks(const object_list* list);
// Snapshots (owner "." name): CREATE SNAPSHOT and the query as a LONG value.
void ExportSnapshots(const object_list* list);
// Synonyms (owner "." name; PUBLIC for public ones).
void ExportSynonyms(const object_list* list);
// Tables (owner "." name, or a bare name of the current CONNECT user). Tables of other
// owners need the EXP_FULL_DATABASE role (EXP-00009); an unknown owner is EXP-00010, an
// unknown table EXP-00011. Each table found is exported whole (exueot): definition, rows,
// comments and audit options.
void ExportTables(const object_list* list);
// Views (owner "." name): CREATE VIEW with the column names, the text as a LONG value and the
// constraint clause; then comments and audit options.
void ExportViews(const object_list* list);

// The same exporters over a selection (exusel.h): the rows of its statement, those of its
// list when it has one. Each takes the select list of its library statement (27, 87, 7, 6).
void exuedl(const exusel& sel);
void exuesn(const exusel& sel);
void exuesy(const exusel& sel);
void exuevw(const exusel& sel);

#endif
