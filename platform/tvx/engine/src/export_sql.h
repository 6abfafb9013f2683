// Pieces of SQL shared by the export views (export_views.cpp, export_table_views.cpp).
#ifndef TVX_ENGINE_EXPORT_SQL_H
#define TVX_ENGINE_EXPORT_SQL_H

// clang-format off
// The owner id the export sees: SYS 0, PUBLIC 1, every other user its catalog id. `col`
// must be qualified: inside the sub-query a bare name would be the user's own.
#define EXU_ID_OF(col)                                                                   \
  "(CASE " col " WHEN 'SYS' THEN 0 WHEN 'PUBLIC' THEN 1 ELSE (SELECT uu.user_id FROM "   \
  "tvx_users uu WHERE uu.name = " col ") END)"
// The whole-database views: every row for a holder of EXP_FULL_DATABASE, else own rows.
#define EXU_SEES(owner) "(tvx_holds('EXP_FULL_DATABASE') OR " owner " = tvx_user())"
// Type codes of the export: ROWID 69, LONG RAW 24.
#define EXU_TYPE(col)                                                                    \
  "(CASE " col " WHEN 'VARCHAR2' THEN 1 WHEN 'NUMBER' THEN 2 WHEN 'LONG' THEN 8 WHEN "   \
  "'DATE' THEN 12 WHEN 'RAW' THEN 23 WHEN 'LONG RAW' THEN 24 WHEN 'ROWID' THEN 69 WHEN " \
  "'CHAR' THEN 96 ELSE 0 END)"
// No auditing is kept: every option pair reads "--".
#define EXU_NO_AUDIT "'--------------------------------'"
// The catalog's file number of a tablespace, as the administrator's views give it; a
// segment's header block is its object id times 5.
#define EXU_FILENO(ts) "(SELECT t.rowid FROM tvx_tablespaces t WHERE t.name = " ts ")"
// clang-format on

#endif
