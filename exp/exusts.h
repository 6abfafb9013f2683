// The statement table: every dictionary query and block the export runs, by number.
//
// Texts are sent exactly as stored, runs of blanks included; ":1", ":2" and the named place
// holders are bound by position. Numbers without a text (79 to 84 always, the others until
// the exporters that run them exist) are null.
#ifndef EXP_EXUSTS_H
#define EXP_EXUSTS_H

// The statement numbers, each named once. A group's variants: the whole database (no
// suffix, ordered by owner), the export user's own objects (OWN), one other owner bound as
// :1 (OF_OWNER), the incremental and cumulative exports and the one a recorded export of
// either kind reads instead (exuinc.h). The numbers index `exusts` and the cursor slots.
enum exusno : int {
  EXU_S_TABLES_OF_OWNER = 0,
  EXU_S_OWN_TABLES = 1,
  EXU_S_GRANTS = 2,  // on an object
  EXU_S_OWN_GRANTS = 3,
  EXU_S_INDEXES = 4,  // of a table
  EXU_S_OWN_INDEXES = 5,
  EXU_S_VIEWS = 6,
  EXU_S_SYNONYMS = 7,
  EXU_S_TABLE_CLUSTER = 8,  // the cluster of a table and the table's key columns
  EXU_S_OWN_TABLE_CLUSTER = 9,
  EXU_S_COLUMNS = 10,  // of a table
  EXU_S_OWN_COLUMNS = 11,
  EXU_S_TABLE_OF_OWNER = 12,  // by name
  EXU_S_USERS = 13,
  EXU_S_CLUSTERS = 14,
  EXU_S_OWN_CLUSTERS = 15,
  EXU_S_STORAGE = 16,  // of a segment
  EXU_S_OWN_STORAGE = 17,
  EXU_S_INDEX_COLUMNS = 18,
  EXU_S_OWN_INDEX_COLUMNS = 19,
  EXU_S_LOGON_USER = 20,
  EXU_S_USER_BY_NAME = 21,
  EXU_S_KEY_INDEX_STORAGE = 23,  // of a key constraint's index
  EXU_S_OWN_VIEWS = 24,
  EXU_S_OWN_SYNONYMS = 25,
  EXU_S_TABLESPACES = 26,
  EXU_S_LINKS = 27,
  EXU_S_OWN_LINKS = 28,
  EXU_S_ROLLBACK_SEGMENTS = 29,
  EXU_S_TABLES_INCREMENTAL = 30,
  EXU_S_TABLES_CUMULATIVE = 31,
  EXU_S_VIEWS_INCREMENTAL = 32,
  EXU_S_VIEWS_CUMULATIVE = 33,
  EXU_S_SYNONYMS_INCREMENTAL = 34,
  EXU_S_SYNONYMS_CUMULATIVE = 35,
  EXU_S_CLUSTERS_INCREMENTAL = 36,
  EXU_S_CLUSTERS_CUMULATIVE = 37,
  EXU_S_TABLESPACE_FILES = 38,
  EXU_S_QUOTAS = 39,
  EXU_S_COLUMN_GRANTS = 40,
  EXU_S_OWN_COLUMN_GRANTS = 41,
  EXU_S_BLOCK_SIZE = 42,
  EXU_S_SEQUENCES = 43,
  EXU_S_OWN_SEQUENCES = 44,
  EXU_S_CONSTRAINTS = 45,  // CHECK, PRIMARY KEY and UNIQUE, of a table
  EXU_S_OWN_CONSTRAINTS = 46,
  EXU_S_REFS = 47,  // referential constraints
  EXU_S_REFS_RECORDED = 48,
  EXU_S_REFS_INCREMENTAL = 49,
  EXU_S_REFS_CUMULATIVE = 50,
  EXU_S_OWN_REFS = 51,
  EXU_S_REFS_OF_OWNER = 52,
  EXU_S_KEY_COLUMNS = 53,  // of a constraint
  EXU_S_OWN_KEY_COLUMNS = 54,
  EXU_S_FULL_DATABASE_ROLE = 55,  // the EXP_FULL_DATABASE role of the log-on user
  EXU_S_ROLES = 56,
  EXU_S_ROLE_GRANTS = 57,
  EXU_S_DEFAULT_ROLES = 58,
  EXU_S_SYSTEM_PRIVILEGES = 59,
  EXU_S_VIEWS_OF_OWNER = 60,
  EXU_S_SYNONYMS_OF_OWNER = 61,
  EXU_S_CLUSTERS_OF_OWNER = 62,
  EXU_S_LINKS_OF_OWNER = 63,
  EXU_S_SEQUENCES_OF_OWNER = 64,
  EXU_S_REF_COLUMNS = 65,       // of a referential constraint, in key order
  EXU_S_FULL_KEY_COLUMNS = 66,  // of a constraint in a whole-database export
  EXU_S_TRIGGERS = 67,
  EXU_S_OWN_TRIGGERS = 68,
  EXU_S_TRIGGERS_OF_OWNER = 69,
  EXU_S_AUDIT_OPTIONS = 71,  // statement auditing by user
  EXU_S_PROFILES = 72,
  EXU_S_PROFILE_LIMITS = 73,
  EXU_S_PROCEDURES = 74,
  EXU_S_OWN_PROCEDURES = 75,
  EXU_S_PROCEDURES_OF_OWNER = 76,
  EXU_S_PROCEDURE_SOURCE = 77,
  EXU_S_OWN_TABLE = 85,  // by name
  EXU_S_READ_ONLY = 86,  // one read-only transaction for a consistent export
  EXU_S_SNAPSHOTS = 87,
  EXU_S_OWN_SNAPSHOTS = 88,
  EXU_S_SNAPSHOTS_OF_OWNER = 89,
  EXU_S_SNAPSHOT_LOGS = 90,
  EXU_S_OWN_SNAPSHOT_LOGS = 91,
  EXU_S_SNAPSHOT_LOGS_OF_OWNER = 92,
  EXU_S_TRIGGERS_INCREMENTAL = 93,
  EXU_S_TRIGGERS_RECORDED = 94,
  EXU_S_TRIGGERS_CUMULATIVE = 95,
  EXU_S_PROCEDURES_INCREMENTAL = 96,
  EXU_S_PROCEDURES_CUMULATIVE = 97,
  EXU_S_SNAPSHOTS_INCREMENTAL = 98,
  EXU_S_SNAPSHOTS_CUMULATIVE = 99,
  EXU_S_SNAPSHOT_LOGS_INCREMENTAL = 100,
  EXU_S_SNAPSHOT_LOGS_CUMULATIVE = 101,
  EXU_S_REFS_TO_TABLE = 102,  // referring to one table
  EXU_S_RESOURCE_COSTS = 103,
  EXU_S_TRIGGERS_OF_TABLE = 104,
  EXU_S_REFS_OF_TABLE = 105,
  EXU_S_ANALYSED = 107,  // whether a table was analysed
  EXU_S_SEGMENT_LENGTH = 108,
  EXU_S_PRE_TABLE = 123,         // the pre-table call of the export extension
  EXU_S_EXTENSION_TABLES = 124,  // tables with extensions (no text yet)
  EXU_S_EXTENSION_TABLES_RECORDED = 125,
  EXU_S_EXTENSION_TABLES_INCREMENTAL = 126,
  EXU_S_EXTENSION_TABLES_CUMULATIVE = 127,
  EXU_S_EXTENSION_FLAG = 133,  // the export-extension flag of the database: the last number
};

inline constexpr int EXU_NSTMTS = EXU_S_EXTENSION_FLAG + 1;

extern const char* exusts[EXU_NSTMTS];

// Fills the table (start-up).
void exuiss();

// Fills the texts of a table's constraints, grants and indexes (exuiss calls it).
void exuist();

#endif
