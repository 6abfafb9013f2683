// The export views (sys.exu7*): what the export library reads of the catalog, with the
// columns and type codes its statements expect. In these views ROWID columns report type 69
// and LONG RAW 24, SYS has owner id 0 and PUBLIC 1. Holders of EXP_FULL_DATABASE see every
// row of the whole-database views; other users see their own objects only. The views named
// with a final U always show the log-on user's own objects.
#ifndef TVX_ENGINE_EXPORT_VIEWS_H
#define TVX_ENGINE_EXPORT_VIEWS_H

#include <sqlite3.h>

#include <string>
#include <vector>

#include "dictionary.h"

namespace tvx::engine {

// The export view of that (upper-case) name, or null.
const DictView* FindExportView(const std::string& name);

// The views of a table's export: storage, block size, indexes and their columns,
// constraints and their columns, object grants (export_table_views.cpp).
const std::vector<DictView>& TableExportViews();

// The export views of the whole-database and user exports beyond a table's own
// (export_views_full.cpp), or null.
const DictView* FindWholeExportView(const std::string& name);

// Registers tvx_link_password(sealed), which opens a database-link password with the key of
// the database in `*directory` (the export writes links with their passwords). `directory`
// must outlive the connection's use. Registers the segment functions too (segments.h).
void RegisterExportFunctions(sqlite3* db, const std::string* directory);

}  // namespace tvx::engine

#endif
