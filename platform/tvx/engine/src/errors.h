// Tarvex7 error codes and their texts. Every failure of the engine leaves through Fail(),
// which builds the "TVX-%05d: ..." text from the code's message and its argument.
// The argument is always a name, never a statement text, so no password can reach it.
#ifndef TVX_ENGINE_ERRORS_H
#define TVX_ENGINE_ERRORS_H

#include <string>
#include <string_view>

#include "tvx_engine.h"

namespace tvx::engine {

// The codes beyond those of tvx_engine.h that the engine raises; values are Tarvex7's own.
enum MoreCodes : int {
  kInvalidStatement = 900,
  kInvalidCreate = 901,
  kInvalidTableName = 903,
  kInvalidColumn = 904,
  kMissingKeyword = 905,
  kMissingLeftParen = 906,
  kMissingRightParen = 907,
  kInvalidCharacter = 911,
  kMissingComma = 917,
  kAmbiguousColumn = 918,
  kUnexpectedEnd = 921,
  kMissingOption = 922,
  kFromNotFound = 923,
  kNotProperlyEnded = 933,
  kMissingExpression = 936,
  kNameInUse = 955,
  kDuplicateColumn = 957,
  kTooManyValues = 913,
  kNotEnoughValues = 947,
  kIdentifierTooLong = 972,
  kMissingPassword = 988,
  kInsufficientPrivileges = 1031,
  kNoCreateSession = 1045,
  kCannotInsertNull = 1400,
  kNoSuchIndex = 1418,
  kColumnExists = 1430,
  kNoPrivateSynonym = 1434,
  kNoPublicSynonym = 1432,
  kInvalidNumber = 1722,
  kUnterminatedString = 1756,
  kZeroLengthIdentifier = 1741,
  kNoSuchUser = 1918,
  kNoSuchRole = 1919,
  kUserNameConflict = 1920,
  kRoleNameConflict = 1921,
  kCascadeNeeded = 1922,
  kRoleNotGranted = 1951,
  kPrivilegeNotGranted = 1952,
  kCircularRole = 1934,
  kNoSuchLink = 2019,
  kLinkExists = 2011,
  kLinkNotFound = 2024,
  kOnePrimaryKey = 2260,
  kConstraintNameInUse = 2264,
  kNoMatchingKey = 2270,
  kNoSuchConstraint = 2443,
  kReferencedKeys = 2449,
  kNoSuchSnapshot = 12003,
  kBlockError = 6550,
  kUnresolvedConnect = 12154,
  kDatabaseExists = 1100,
  kEngineFailure = 600,
  kUniqueViolated = 1,
  kParentMissing = 2291,
  kChildFound = 2292,
  kNotSingleGroup = 937,
  kNotGroupBy = 979,
  kOuterJoinPlace = 1719,
  kOuterJoinAll = 1416,
  kValueTooLarge = 1401,
  kValueTooPrecise = 1438,
  kDuplicateKeys = 2299,
  kSynonymLoop = 1775,
  kOneLong = 1754,
  kColumnCount = 1730,
  kMandatoryColumn = 1758,
  kCheckViolated = 2293,
  kNullsFound = 2296,
  kKeyReferenced = 2273,
  kNoPrimaryKey = 2441,
  kIndexEnforces = 2429,
  kPrecisionRange = 1727,
  kAlreadyNotNull = 1442,
  kAlreadyNull = 1451,
  kInvalidLength = 910,
  kCheckFailed = 2290,
  kNoSuchTablespace = 959,
  kNoSuchGrantee = 1917,
  kNotGrantedByYou = 1927,
  kSetColumnsDiffer = 1789,
  kBadOrderBy = 1785,
  kWrongArguments = 909,
  kNotEnoughArguments = 938,
  kInvalidDatatype = 902,
  kInvalidAlter = 940,
  kInvalidAlterOption = 1735,
  kInvalidDrop = 950,
  kInvalidPrivilege = 990,
  kInvalidUserName = 987,
  kMissingValues = 926,
  kMissingUserName = 1935,
  kBadDateFormat = 1821,
};

// The message text of `code` with `arg` put in for its place holder, prefixed "TVX-%05d: ".
std::string ErrorText(int code, std::string_view arg = {});

// Throws EngineError for `code`; `position` is the offset of a syntax error, or -1.
[[noreturn]] void Fail(int code, std::string_view arg = {}, int position = -1);

}  // namespace tvx::engine

#endif
