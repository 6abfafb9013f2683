// The table designer's strings: grid headings, type names, the SQL words of its statements,
// the prefixes of the constraint names it gives and its caption words.
#ifndef KYT_TABLE_DESIGN_STRINGS_H
#define KYT_TABLE_DESIGN_STRINGS_H

#include "classlib/cstring.h"

inline constexpr unsigned kIdsDesignHeadName = 61500;  // "Column\r\nName"
inline constexpr unsigned kIdsDesignHeadType = 61501;
inline constexpr unsigned kIdsDesignHeadSize = 61502;
inline constexpr unsigned kIdsDesignHeadScale = 61503;
inline constexpr unsigned kIdsDesignHeadDefault = 61504;
inline constexpr unsigned kIdsDesignHeadNullable = 61505;
inline constexpr unsigned kIdsDesignHeadUnique = 61506;
inline constexpr unsigned kIdsDesignHeadKey = 61507;
inline constexpr unsigned kIdsDesignHeadForeignKey = 61508;
inline constexpr unsigned kIdsDesignHeadCheck = 61509;
inline constexpr unsigned kIdsDesignTypeFirst = 61514;  // "CHAR"
inline constexpr unsigned kIdsDesignTypeLast = 61521;   // "VARCHAR2", a new column's type
inline constexpr unsigned kIdsSqlDefault = 61541;
inline constexpr unsigned kIdsSqlConstraint = 61542;
inline constexpr unsigned kIdsSqlNotNull = 61543;
inline constexpr unsigned kIdsSqlPrimaryKey = 61544;
inline constexpr unsigned kIdsSqlReferences = 61545;
inline constexpr unsigned kIdsSqlCheck = 61546;
inline constexpr unsigned kIdsSqlUnique = 61547;
inline constexpr unsigned kIdsPrefixNotNull = 61548;  // "nn_"
inline constexpr unsigned kIdsPrefixKey = 61549;
inline constexpr unsigned kIdsPrefixUnique = 61550;
inline constexpr unsigned kIdsPrefixForeignKey = 61551;
inline constexpr unsigned kIdsPrefixCheck = 61552;
inline constexpr unsigned kIdsSqlModify = 61564;
inline constexpr unsigned kIdsSqlAdd = 61565;
inline constexpr unsigned kIdsSqlDrop = 61566;
inline constexpr unsigned kIdsSqlCascade = 61567;
inline constexpr unsigned kIdsSqlForeignKey = 61568;
inline constexpr unsigned kIdsDesignCreate = 61573;  // caption: "Create" " Table"
inline constexpr unsigned kIdsDesignDesign = 61574;

// Registers the strings above.
void KytRegisterTableDesignStrings();

// VARCHAR2, CHAR and RAW: the types whose size is a length (letter case ignored).
bool KytDesignTakesLength(const CString& type);

#endif
