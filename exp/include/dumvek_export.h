/* DUMVEK: the records a caller hands to the export.
 *
 * The caller builds an export_objs record and its object_list lists, owns them for the call
 * and frees them afterwards; the library only reads them. Names are the dictionary's
 * upper-case spelling and are matched exactly, with case.
 */
#ifndef DUMVEK_EXPORT_H
#define DUMVEK_EXPORT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Longest entry of a name list: owner (30), ".", name (30). */
#define EXU_OBJNAME_MAX 61

/* One entry of a name list: a bare user or role name, or owner "." name. */
typedef struct object_list {
  char name[EXU_OBJNAME_MAX + 1]; /* NUL-ended; writers bound the copy to 61 characters */
  struct object_list* next;       /* null at the end */
} object_list;

/* What to export and where to. A null list head exports nothing of that kind. */
typedef struct export_objs {
  char efname[256];     /* dump-file path; "DMP" is added when it has no extension */
  char elfname[256];    /* log-file path; "LOG" is added when it has no extension */
  char uname[93];       /* user to log on with */
  char psswd[31];       /* that user's password, used for the log-on only */
  int display_log;      /* not read; callers set 0 */
  int create_log;       /* nonzero: create and write the log named by elfname */
  object_list* users;   /* bare names */
  object_list* roles;   /* bare names */
  object_list* dblinks; /* owner "." name */
  object_list* snapshots;
  object_list* tables;
  object_list* synonyms; /* a public synonym's owner is "PUBLIC" */
  object_list* views;
} export_objs;

/* Export results. */
#define EXU_DONE 0          /* done, nothing reported */
#define EXU_DONE_WARNINGS 1 /* done, with reports in the log */
#define EXU_FAILED_EXPORT 3 /* failed; also when an export is already running */

/* Logs on to the client library's default database as objects->uname, writes the dump
 * objects->efname (created new: an existing file is left as it is and fails the export) with
 * the listed objects, and the log objects->elfname when create_log is set. One export runs at
 * a time in a process. Returns EXU_DONE, EXU_DONE_WARNINGS or EXU_FAILED_EXPORT. */
int Export(export_objs* objects);

#ifdef __cplusplus
}
#endif

#endif
