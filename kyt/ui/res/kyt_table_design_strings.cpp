// The table designer's strings; see kyt_table_design_strings.h.
#include "kyt_table_design_strings.h"

#include "classlib/string_table.h"

namespace {

// Supplies the table designer's words to the class library's string table and tells which column
// types take a length. The type names fill 61514 to 61521 without a gap, the range that
// kIdsDesignTypeFirst and kIdsDesignTypeLast bound, so a new type must keep the range closed.
const classlib::StringResource kStrings[] = {
    {kIdsDesignHeadName, "Column\r\nName"},
    {kIdsDesignHeadType, "Type"},
    {kIdsDesignHeadSize, "Size"},
    {kIdsDesignHeadScale, "Scale"},
    {kIdsDesignHeadDefault, "Default"},
    {kIdsDesignHeadNullable, "Can be\r\nNull?"},
    {kIdsDesignHeadUnique, "Unique?"},
    {kIdsDesignHeadKey, "Primary\r\nKey"},
    {kIdsDesignHeadForeignKey, "Foreign\r\nKey"},
    {kIdsDesignHeadCheck, "Check\r\nCondition"},
    {61514, "CHAR"},
    {61515, "DATE"},
    {61516, "LONG"},
    {61517, "LONG RAW"},
    {61518, "NUMBER"},
    {61519, "RAW"},
    {61520, "ROWID"},
    {61521, "VARCHAR2"},
    {kIdsSqlDefault, "DEFAULT"},
    {kIdsSqlConstraint, "CONSTRAINT"},
    {kIdsSqlNotNull, "NOT NULL"},
    {kIdsSqlPrimaryKey, "PRIMARY KEY"},
    {kIdsSqlReferences, "REFERENCES"},
    {kIdsSqlCheck, "CHECK"},
    {kIdsSqlUnique, "UNIQUE"},
    {kIdsPrefixNotNull, "nn_"},
    {kIdsPrefixKey, "pk_"},
    {kIdsPrefixUnique, "uk_"},
    {kIdsPrefixForeignKey, "fk_"},
    {kIdsPrefixCheck, "ck_"},
    {kIdsSqlModify, "MODIFY"},
    {kIdsSqlAdd, "ADD"},
    {kIdsSqlDrop, "DROP"},
    {kIdsSqlCascade, "CASCADE"},
    {kIdsSqlForeignKey, "FOREIGN KEY"},
    {kIdsDesignCreate, "Create"},
    {kIdsDesignDesign, "Design"},
};

}  // namespace

void KytRegisterTableDesignStrings() { classlib::RegisterStringTable(kStrings); }

// Compares the whole name, so "varchar2" gives true, but "LONG RAW" and "VARCHAR2(20)" give false.
// NUMBER gives false too, although the grid has size and scale columns.
bool KytDesignTakesLength(const CString& type) {
  return type.CompareNoCase("VARCHAR2") == 0 || type.CompareNoCase("CHAR") == 0 ||
         type.CompareNoCase("RAW") == 0;
}
