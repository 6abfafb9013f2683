// Texts of the Tarvex7 error codes that the engine raises.
#include "errors.h"

#include <cstdio>

namespace tvx::engine {
namespace {

// Turns an engine error code into its message text and throws it as an exception. Fail is the way
// out: it has ErrorText look the code up in kMessages, put the argument into the text found, and
// hands the code, finished text and position to EngineError. The table is constant and the
// functions keep no state between calls, so calls need no order. A code raised without an entry in
// the table still gives an error with its number, but its text reads only "unknown error".
struct Message {
  // The search key. The lookup stops at the first entry that matches, so a second entry with the
  // same code would never be reached.
  int code;
  // Points to a string literal, which lasts as long as the program, so nothing has to free it. A
  // text without the marker drops the argument; a text with the marker twice would get the same
  // argument in both places, since there is only one to give.
  const char* text;  // "%s" marks where the argument goes
};

// Each entry pairs a code with its text, and the constants come from errors.h or tvx_engine.h. The
// order of entries matters only if a code were listed twice, so a new entry can go anywhere.
// Whoever adds "%s" to a text must see that the callers of that code pass an argument, or the
// message comes out with a gap, as in "integrity constraint () violated - check constraint" style
// texts. The line and column in the kBlockError text are fixed words, and the position given to
// Fail does not change them.
constexpr Message kMessages[] = {
    {kEngineFailure, "internal error in the engine: %s"},
    {kSynonymLoop, "looping chain of synonyms"},
    {kUniqueViolated, "unique constraint violated"},
    {kParentMissing, "integrity constraint (%s) violated - parent key not found"},
    {kChildFound, "integrity constraint (%s) violated - child record found"},
    {kNotSingleGroup, "not a single-group group function"},
    {kNotGroupBy, "not a GROUP BY expression"},
    {kOuterJoinPlace, "outer join operator (+) not allowed here"},
    {kOuterJoinAll, "two tables cannot be outer-joined to each other"},
    {kValueTooLarge, "inserted value too large for column"},
    {kValueTooPrecise, "value larger than specified precision allows for this column"},
    {kDuplicateKeys, "cannot enable - duplicate keys found"},
    {kOneLong, "a table may contain only one column of type LONG"},
    {kColumnCount, "invalid number of column names specified"},
    {kMandatoryColumn, "table must be empty to add mandatory (NOT NULL) column"},
    {kCheckViolated, "cannot enable - check constraint violated"},
    {kNullsFound, "cannot enable - null values found"},
    {kKeyReferenced, "this unique/primary key is referenced by some foreign keys"},
    {kNoPrimaryKey, "cannot drop nonexistent primary key"},
    {kIndexEnforces, "cannot drop index used for enforcement of unique/primary key"},
    {kPrecisionRange, "numeric precision specifier is out of range (1 to 38)"},
    {kAlreadyNotNull, "column to be modified to NOT NULL is already NOT NULL"},
    {kAlreadyNull, "column to be modified to NULL cannot be modified to NULL"},
    {kInvalidLength, "specified length too long for its datatype"},
    {kCheckFailed, "check constraint (%s) violated"},
    {kNoSuchTablespace, "tablespace '%s' does not exist"},
    {kNoSuchGrantee, "user or role '%s' does not exist"},
    {kNotGrantedByYou, "cannot REVOKE privileges you did not grant"},
    {kSetColumnsDiffer, "query block has incorrect number of result columns"},
    {kBadOrderBy, "ORDER BY item must be the number of a SELECT-list expression"},
    {kWrongArguments, "invalid number of arguments"},
    {kNotEnoughArguments, "not enough arguments for function"},
    {kInvalidStatement, "invalid SQL statement"},
    {kInvalidDatatype, "invalid datatype"},
    {kInvalidAlter, "invalid ALTER command"},
    {kInvalidAlterOption, "invalid ALTER TABLE option"},
    {kInvalidDrop, "invalid DROP option"},
    {kInvalidPrivilege, "missing or invalid privilege"},
    {kInvalidUserName, "missing or invalid username(s)"},
    {kMissingValues, "missing VALUES keyword"},
    {kMissingUserName, "missing user or role name"},
    {kBadDateFormat, "date format not recognized"},
    {kDateLiteralTooLong, "literal in the date format too long"},
    {kDateFormatFull, "date format too long for the internal buffer"},
    {kDateCodeTwice, "format code appears twice"},
    {kDateJulianOrDayOfYear, "the julian day excludes the day of the year"},
    {kDateOneYearCode, "the year may be given only once"},
    {kDateHourCodes, "HH and HH24 exclude each other"},
    {kDateMeridianCodes, "AM and A.M. exclude each other"},
    {kDateEraCodes, "AD and A.D. exclude each other"},
    {kDateOneMonthCode, "the month may be given only once"},
    {kDateOneDayCode, "the day of the week may be given only once"},
    {kDateMeridianHour24, "HH24 excludes the meridian"},
    {kDateSignedYearEra, "a signed year excludes AD and BC"},
    {kDateCodeNotForInput, "format code not allowed for input"},
    {kDateTextLeftOver, "date format ends before the whole input text is read"},
    {kDateJulianYear, "the year conflicts with the julian day"},
    {kDateJulianDayOfYear, "the day of the year conflicts with the julian day"},
    {kDateJulianMonth, "the month conflicts with the julian day"},
    {kDateJulianDay, "the day of the month conflicts with the julian day"},
    {kDateJulianWeekday, "the day of the week conflicts with the julian day"},
    {kDateSecondsHour, "the hour conflicts with the seconds past midnight"},
    {kDateSecondsMinute, "the minute conflicts with the seconds past midnight"},
    {kDateSecondsSecond, "the second conflicts with the seconds past midnight"},
    {kDateTextShort, "input text too short for the date format"},
    {kDateQuarter, "quarter must be between 1 and 4"},
    {kDateMonth, "not a valid month"},
    {kDateWeekOfYear, "week of the year must be between 1 and 53"},
    {kDateWeekOfMonth, "week of the month must be between 1 and 5"},
    {kDateWeekday, "not a valid day of the week"},
    {kDateDayOfMonth, "day of the month must be between 1 and the last day of the month"},
    {kDateDayOfYear, "day of the year must be between 1 and 365 (366 for a leap year)"},
    {kDateHour12, "hour must be between 1 and 12"},
    {kDateHour24, "hour must be between 0 and 23"},
    {kDateMinute, "minutes must be between 0 and 59"},
    {kDateSecond, "seconds must be between 0 and 59"},
    {kDateSecondsOfDay, "seconds past midnight must be between 0 and 86399"},
    {kDateJulian, "julian day must be between 1 and 5373484"},
    {kDateMeridian, "AM, A.M., PM or P.M. required"},
    {kDateEra, "BC, B.C., AD or A.D. required"},
    {kDateNameUnread, "a name in the date text could not be read"},
    {kDateIsoWeek, "ISO week must be between 1 and 53"},
    {kDateLiteralDiffers, "literal does not match the date format"},
    {kDateExactWidth, "the text does not fill the element's width under FX"},
    {kInvalidCreate, "invalid CREATE command"},
    {kInvalidTableName, "invalid table name"},
    {kInvalidColumn, "invalid column name"},
    {kMissingKeyword, "missing keyword"},
    {kMissingLeftParen, "missing left parenthesis"},
    {kMissingRightParen, "missing right parenthesis"},
    {kInvalidCharacter, "invalid character"},
    {kTooManyValues, "too many values"},
    {kMissingComma, "missing comma"},
    {kAmbiguousColumn, "column ambiguously defined"},
    {kUnexpectedEnd, "unexpected end of SQL command"},
    {kMissingOption, "missing or invalid option"},
    {kFromNotFound, "FROM keyword not found where expected"},
    {kNotProperlyEnded, "SQL command not properly ended"},
    {kMissingExpression, "missing expression"},
    {kNoSuchTable, "table or view does not exist"},
    {kNotEnoughValues, "not enough values"},
    {kNameInUse, "name is already used by an existing object"},
    {kDuplicateColumn, "duplicate column name"},
    {kIdentifierTooLong, "identifier is too long"},
    {kMissingPassword, "missing or invalid password(s)"},
    {kLogonDenied, "invalid username/password; logon denied"},
    {kInsufficientPrivileges, "insufficient privileges"},
    {kNoCreateSession, "user %s lacks CREATE SESSION privilege; logon denied"},
    {kDatabaseExists, "database already mounted"},
    {kCannotInsertNull, "cannot insert NULL into (%s)"},
    {kNoSuchIndex, "specified index does not exist"},
    {kReadOnlyTransaction, "a read-only transaction may not change the database"},
    {kColumnExists, "column being added already exists in table"},
    {kNoPublicSynonym, "public synonym to be dropped does not exist"},
    {kNoPrivateSynonym, "private synonym to be dropped does not exist"},
    {kInvalidNumber, "invalid number"},
    {kNoSuchSequence, "sequence does not exist"},
    {kCurrvalUndefined, "sequence %s.CURRVAL is not yet defined in this session"},
    {kSequenceExhausted, "sequence %s.NEXTVAL goes beyond its limit and cannot be instantiated"},
    {kMinNotBelowMax, "MINVALUE must be less than MAXVALUE"},
    {kZeroIncrement, "INCREMENT must be a nonzero integer"},
    {kStartBelowMin, "START WITH cannot be less than MINVALUE"},
    {kMinAboveCurrent, "MINVALUE cannot be made to exceed the current value"},
    {kStartAboveMax, "START WITH cannot be more than MAXVALUE"},
    {kMaxBelowCurrent, "MAXVALUE cannot be made to be less than the current value"},
    {kCacheTooSmall, "the number of values to CACHE must be greater than 1"},
    {kCacheOverCycle, "number to CACHE must be less than one cycle"},
    {kCannotAlterStart, "cannot alter starting sequence number"},
    {kInvalidResource, "invalid or redundant resource"},
    {kInvalidResourceLimit, "invalid resource limit"},
    {kProfileExists, "profile %s already exists"},
    {kNoSuchProfile, "profile %s does not exist"},
    {kDefaultProfile, "cannot drop the DEFAULT profile"},
    {kProfileInUse, "profile %s has users assigned, cannot drop without CASCADE"},
    {kNoSuchObject, "object %s does not exist"},
    {kNoSuchTrigger, "trigger '%s' does not exist"},
    {kWhenNeedsRows, "WHEN clause cannot be used with table level triggers"},
    {kTextTooLong, "%s longer than the dictionary keeps (2000 characters)"},
    {kZeroLengthIdentifier, "illegal zero-length identifier"},
    {kUnterminatedString, "quoted string not properly terminated"},
    {kNoSuchUser, "user '%s' does not exist"},
    {kNoSuchRole, "role '%s' does not exist"},
    {kUserNameConflict, "user name '%s' conflicts with another user or role name"},
    {kRoleNameConflict, "role name '%s' conflicts with another user or role name"},
    {kCascadeNeeded, "CASCADE must be specified to drop '%s'"},
    {kCircularRole, "circular role grant detected"},
    {kRoleNotGranted, "role '%s' not granted or does not exist"},
    {kPrivilegeNotGranted, "system privileges not granted to '%s'"},
    {kLinkExists, "duplicate database link name"},
    {kNoSuchLink, "connection description for remote database not found"},
    {kLinkNotFound, "database link not found"},
    {kOnePrimaryKey, "table can have only one primary key"},
    {kConstraintNameInUse, "name already used by an existing constraint"},
    {kNoMatchingKey, "no matching unique or primary key for this column-list"},
    {kNoSuchConstraint, "cannot drop constraint  - nonexistent constraint"},
    {kReferencedKeys, "unique/primary keys in table referenced by foreign keys"},
    {kBlockError, "line 1, column 7: %s"},
    {kNoSuchSnapshot, "snapshot %s does not exist"},
    {kUnresolvedConnect, "could not resolve the connect string"},
    {kNoLocalDatabase, "No local host is found."},
    {kTooComplex, "statement too complex"},
    {kDivisorZero, "divisor is equal to zero"},
    {kNumericOverflow, "numeric overflow"},
    {kDayOfMonth, "date not valid for month specified"},
    {kYearRange, "(full) year must be between -4712 and +9999, and not be 0"},
    {kBadPrecision, "bad precision specifier"},
    {kViewErrors, "view %s has errors"},
    {kNoGrantOption, "grant option does not exist for '%s'"},
    {kNoSuchCluster, "cluster does not exist"},
    {kClusterNotEmpty, "cluster not empty"},
    {kClusterColumnsDiffer, "column definition incompatible with clustered column definition"},
    {kClusterIndexExists, "a cluster index for this cluster already exists"},
    {kRevokeByColumn, "UPDATE/REFERENCES may only be REVOKEd from the whole table, not by column"},
    {kCannotOpenFile, "cannot identify/lock database file %s"},
    {kCannotCreateFile, "error in creating database file %s"},
    {kNotADatabaseFile, "file %s is not a database file"},
    {kCorruptFile, "data block corrupted in database file %s"},
    {kForeignFile, "file %s is not a database of this server"},
    {kReadOnlyDatabase, "database open for read-only access"},
};

}  // namespace

// Works in two steps: find the text by code, then copy it behind the prefix while replacing the
// marker. For example, code 2291 with the argument EMP_FK gives "TVX-02291: integrity constraint
// (EMP_FK) violated - parent key not found". The argument is only read during the call and ends up
// copied in the result, so the view need not outlive it.
std::string ErrorText(int code, std::string_view arg) {
  // Stays in force when the loop below finds no entry. It has no marker, so the argument is then
  // lost and only the number in the prefix tells which error it was.
  const char* text = "unknown error";
  // A plain search from the top, because the entries are not sorted by code: 600 comes first and 1
  // comes third. A binary search would need the table put in order first.
  for (const Message& m : kMessages) {
    if (m.code == code) {
      text = m.text;
      break;
    }
  }
  // The usual prefix has 11 characters, 4 for "TVX-", 5 digits and 2 for the colon and space, and
  // needs 12 bytes with the terminator. The 16 bytes leave room for codes of up to 9 digits.
  char prefix[16];
  // The code is padded with zeros to five digits, so 1 becomes "TVX-00001: " and 12154 becomes
  // "TVX-12154: ". A longer number is written in full, not cut to five digits. The size argument
  // keeps snprintf within the buffer and makes it end the text with a terminator even if it had to
  // shorten it.
  std::snprintf(prefix, sizeof prefix, "TVX-%05d: ", code);
  std::string out = prefix;
  // The text is copied by hand instead of being used as a printf format. The argument is a
  // string_view, which need not end in a terminator as "%s" of printf requires, and a lone percent
  // sign in a message needs no doubling.
  for (const char* p = text; *p; ++p) {
    // Looking one character ahead stays inside the text: p[0] is not the terminator here, so p[1]
    // is at worst the terminator itself. A percent sign followed by something else goes to the
    // other branch and is copied as it stands.
    if (p[0] == '%' && p[1] == 's') {
      // Appended by its length and not scanned again, so a name that itself contains "%s" appears
      // unchanged in the message. An empty argument, the default in errors.h, adds nothing.
      out += arg;
      // Steps from the percent sign to the "s"; the loop's own step then moves past it. Without
      // this the "s" would be copied after the argument, giving "EMP_FKs".
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Does not return, as its declaration promises, so callers need no return statement after it. The
// position travels only in the exception and is not part of the text; it is -1 unless the caller
// gives an offset.
void Fail(int code, std::string_view arg, int position) {
  // The message is built before the throw, while the caller's argument still exists. Unwinding may
  // then destroy the string that the view points to without harm to the message.
  throw EngineError(code, ErrorText(code, arg), position);
}

}  // namespace tvx::engine
