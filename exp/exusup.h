// The dictionary look-ups of start-up: the log-on user, its export right, the database's
// export-extension flag and block size.
#ifndef EXP_EXUSUP_H
#define EXP_EXUSUP_H

#include <cstdint>

// Looks a user up. `specd` 0: the log-on user itself; else `usrnam` (cut to 30 characters
// and upper-cased in place) by name. The row's name, id and password form go to `usrnam`,
// `uid` and `psswd` (31 bytes each; `psswd` is emptied first, a longer form is cut). Returns
// 0 when found, 1 when not (also for an empty name with `specd` set).
int exugus(int specd, char* usrnam, uint32_t* uid, char* psswd);

// 1 when the log-on user holds the EXP_FULL_DATABASE role, else 0.
char IsDBA();

// The database's export-extension flag; a missing row or the value 2 is EXP-00039, fatal.
uint8_t exucpo();

// The database block size; a missing row is EXP-00027, fatal.
uint32_t exudbz();

#endif
