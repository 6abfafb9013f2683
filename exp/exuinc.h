// The bookkeeping of incremental exports. A complete, cumulative or incremental export (the
// tool's "inctype") records in SYS's tables incexp, incvid and incfil which objects each
// export wrote; cumulative and incremental exports read only the objects changed since,
// write a DROP before each CREATE so that an import replaces the object, and drop at the end
// the objects deleted meanwhile. The bookkeeping runs its statements on a cursor of its own;
// each failure is EXP-00008, fatal, except a BACKUP of a table that is gone.
#ifndef EXP_EXUINC_H
#define EXP_EXUINC_H

#include <cstdint>

// Object codes of the bookkeeping (incexp.type).
inline constexpr int EXU_CODE_TABLE = 2;
inline constexpr int EXU_CODE_CLUSTER = 3;
inline constexpr int EXU_CODE_VIEW = 4;
inline constexpr int EXU_CODE_SYNONYM = 5;
inline constexpr int EXU_CODE_PROCEDURE = 7;
inline constexpr int EXU_CODE_PUBLIC_LINK = 11;  // never recorded, dropped as SYSTEM
inline constexpr int EXU_CODE_TRIGGER = 12;
inline constexpr int EXU_CODE_SNAPSHOT = 13;
inline constexpr int EXU_CODE_SNAPSHOT_LOG = 14;
inline constexpr int EXU_CODE_LINK = 15;

// Starts an incremental-family export: `incmode` 1 complete ('X'), 2 cumulative ('C'), 3
// incremental ('I'); `record` keeps its bookkeeping. A recorded complete export empties the
// bookkeeping first; a recorded export takes the next export number.
void exu_inc_start(uint8_t incmode, bool record);

// The statement number `sno` stands for in a cumulative or incremental export: its variant
// that reads only the objects changed since; any other number, and every number in other
// exports, unchanged.
int exuins(int sno);

// Before the CREATE of an object (`objtype` its DDL word, "TABLE", "SNAPSHOT LOG", ...;
// `objcode` its code): records it when recording, and in a cumulative or incremental export
// writes its DROP.
void exuinb(uint32_t ownerid, const char* owner, const char* objname, const char* objtype,
            int objcode);

// The DROP records of the objects deleted since they were exported (message 221 first).
void exuind();

// The referential constraints of other tables that refer to table `robjid`.
void exuirf(uint32_t robjid);

// After the EXIT record of a recorded export: numbers the export done, records it with the
// dump file and the user, commits and closes the cursor.
void exuinf();

#endif
