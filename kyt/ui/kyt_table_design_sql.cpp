// The table designer's statements: CREATE TABLE in create mode, the ALTER TABLE steps in design
// mode. Names enter in their name form; a name the designer gives is kept as the database
// holds it, so a later drop finds it; check conditions, references and defaults other than
// character ones are SQL the user wrote and enter as typed.
#include <algorithm>
#include <string>
#include <vector>

#include "dtbl/dtbl.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"
#include "kyt_sql_table.h"
#include "kyt_table_design_dlg.h"
#include "kyt_table_design_strings.h"

namespace {

// SQL keywords and name prefixes come from the string table by id; the builders below add the
// spaces and punctuation between them.
std::string Word(unsigned id) { return KytLoadString(id).str(); }

// Decides whether DefaultText quotes a default. Only VARCHAR2 and CHAR count, in any letter case;
// for DATE or NUMBER, say, an entry such as SYSDATE must stay an expression.
bool IsCharacterType(const CString& type) {
  return type.CompareNoCase("VARCHAR2") == 0 || type.CompareNoCase("CHAR") == 0;
}

// A name the designer gives: its prefix, then the table's and the column's names as entered.
std::string GivenName(unsigned prefix, const CString& table, const CString& column = "") {
  return Word(prefix) + table.str() + column.str();
}

// The name form of a constraint name kept in a definition (as the database holds it).
std::string HeldName(const CString& name) {
  return KytSqlQuoteName(name.str(), KytNameSource::kDictionary);
}

// The constraint's kept name in its name form; when none is kept, the name given, which is
// then kept as the database will hold it.
std::string NameFor(CString& kept, unsigned prefix, const CString& table, const CString& column) {
  // With a name already in kept, the prefix, table and column are ignored. A caller that wants a
  // newly given name must empty kept first, as ColumnText does.
  if (!kept.IsEmpty()) return HeldName(kept);
  std::string given = GivenName(prefix, table, column);
  // One name in two forms: kept gets the database's spelling, which DropConstraint later passes as
  // a dictionary name, while the statement gets the name form of the text as typed.
  kept = KytSqlHeldName(given).c_str();
  return KytSqlQuoteName(given, KytNameSource::kTyped);
}

// The source follows the column and not the dialog's mode, since design mode mixes columns read
// from the database with columns the user has just entered.
std::string ColumnName(const CKytColumnDef& def) {
  return KytSqlQuoteName(def.m_strName.str(),
                         def.m_bFromDictionary ? KytNameSource::kDictionary : KytNameSource::kTyped);
}

// A default in the statement: a character value quoted, anything else as typed.
std::string DefaultText(const CString& type, const CString& value) {
  // A character default is a value and not an expression: USER entered for a VARCHAR2 column
  // becomes the text 'USER' and does not call the function.
  return IsCharacterType(type) ? KytSqlLiteral(value.str()) : value.str();
}

// The type with its size: (size) for lengths, (size,scale) for NUMBER.
std::string TypeText(const CString& type, int32_t size, int32_t scale, bool bAlways) {
  std::string text = type.str();
  // Without bAlways a size of zero or less counts as not given, so NUMBER stays plain NUMBER.
  if (!bAlways && size <= 0) return text;
  // A type that neither takes a length nor is NUMBER gets no parentheses, whatever size is stored
  // for it.
  if (KytDesignTakesLength(type)) {
    text += "(" + std::to_string(size) + ")";
  } else if (type.CompareNoCase("NUMBER") == 0) {
    // Size 10 and scale 2 give NUMBER(10,2). With scale -1 the result is NUMBER(10) when bAlways
    // is false, as for a new column, but NUMBER(10,-1) when ModifyColumn passes true.
    text += "(" + std::to_string(size) + (scale < 0 && !bAlways ? "" : "," + std::to_string(scale)) + ")";
  }
  return text;
}

}  // namespace

// In create mode the owner is text the user typed; in design mode the table exists and its owner
// must match the dictionary's spelling. TableArg follows the same rule.
KytSqlArg CKytTableDesignDlg::OwnerArg() const {
  return KytSqlArg::Name(m_strOwner.str(),
                         m_bCreate ? KytNameSource::kTyped : KytNameSource::kDictionary);
}

KytSqlArg CKytTableDesignDlg::TableArg() const {
  return KytSqlArg::Name(m_strTable.str(),
                         m_bCreate ? KytNameSource::kTyped : KytNameSource::kDictionary);
}

// Writes one column definition for CREATE TABLE or for ADD: name, type, default, then the inline
// constraints. It also changes def, since the constraint names given here are kept there for a
// later drop.
std::string CKytTableDesignDlg::ColumnText(CKytColumnDef& def) {
  const CString& column = def.m_strName;
  std::string text = ColumnName(def) + " " + TypeText(def.m_strType, def.m_nSize, def.m_nScale, false);
  if (!def.m_strDefault.IsEmpty())
    text += " " + Word(kIdsSqlDefault) + " " + DefaultText(def.m_strType, def.m_strDefault);
  std::string constraint = " " + Word(kIdsSqlConstraint) + " ";
  if (def.m_bNullable == 0) {
    // Emptied so that NameFor gives a new name from the present table and column names. A name
    // kept from an earlier build would otherwise be reused after the column was renamed. The other
    // three constraints do the same.
    def.m_strNotNullName.Empty();
    text += constraint + NameFor(def.m_strNotNullName, kIdsPrefixNotNull, m_strTable, column) + " " +
            Word(kIdsSqlNotNull);
  }
  if (def.m_bUnique == 1) {
    def.m_strUniqueName.Empty();
    text += constraint + NameFor(def.m_strUniqueName, kIdsPrefixUnique, m_strTable, column) + " " +
            Word(kIdsSqlUnique);
  }
  if (!def.m_strForeignKey.IsEmpty()) {
    def.m_strForeignKeyName.Empty();
    // Inside a column definition the reference needs no FOREIGN KEY words and no column list; the
    // ALTER form in AddConstraints needs both.
    text += constraint +
            NameFor(def.m_strForeignKeyName, kIdsPrefixForeignKey, m_strTable, column) + " " +
            Word(kIdsSqlReferences) + " " + def.m_strForeignKey.str();
  }
  if (!def.m_strCheck.IsEmpty()) {
    def.m_strCheckName.Empty();
    // The parentheses are added here, so the stored condition is just its inner text, for example
    // PRICE > 0.
    text += constraint + NameFor(def.m_strCheckName, kIdsPrefixCheck, m_strTable, column) + " " +
            Word(kIdsSqlCheck) + " (" + def.m_strCheck.str() + ")";
  }
  return text;
}

// Gives the table-level key clause, or an empty string when no column has a key position above
// zero. BuildColumnList and AddPrimaryKey both test for the empty string before using it.
std::string CKytTableDesignDlg::PrimaryKeyClause() {
  std::vector<CKytColumnDef*> key;
  for (int row = 0; row < m_columns.GetSize(); ++row)
    if (CKytColumnDef* def = ColumnAt(row); def && def->m_nKeyPosition > 0) key.push_back(def);
  if (key.empty()) return "";
  // The key order comes from the positions and not from the rows: A at position 2 and B at
  // position 1 give (B, A). The stable sort leaves columns with equal positions in row order.
  std::stable_sort(key.begin(), key.end(), [](const CKytColumnDef* a, const CKytColumnDef* b) {
    return a->m_nKeyPosition < b->m_nKeyPosition;
  });
  std::string name = m_strKeyName.IsEmpty()
                         ? KytSqlQuoteName(GivenName(kIdsPrefixKey, m_strTable), KytNameSource::kTyped)
                         : HeldName(m_strKeyName);
  std::string columns;
  for (const CKytColumnDef* def : key) columns += (columns.empty() ? "" : ", ") + ColumnName(*def);
  return Word(kIdsSqlConstraint) + " " + name + " " + Word(kIdsSqlPrimaryKey) + " (" + columns + ")";
}

// Gives the parenthesised list that follows the table name, with a leading space, or nothing when
// no row holds a column. Building it also fills in the constraint names of every definition,
// through ColumnText.
CString CKytTableDesignDlg::BuildColumnList() {
  std::string texts;
  for (int row = 0; row <= m_nLastRow; ++row)
    if (CKytColumnDef* def = ColumnAt(row))
      texts += (texts.empty() ? "" : ", ") + ColumnText(*def);
  if (texts.empty()) return "";
  // The key goes last as a clause of its own because it may span several columns, which an inline
  // constraint cannot.
  std::string key = PrimaryKeyClause();
  if (!key.empty()) texts += ", " + key;
  return (" (" + texts + ")").c_str();
}

// Design mode.

int CKytTableDesignDlg::Alter(const std::string& text) {
  CKytResultSet rs;
  // RunStatement reports success as 0, which becomes 1 here. The steps below read 0 as failure and
  // stop; a missing connection counts as failure too.
  return m_pConnection != nullptr &&
         m_pConnection->RunStatement(rs, SQLID_ALTER_TABLE,
                                     {OwnerArg(), TableArg(), KytSqlArg::Clause(text)}) == 0;
}

int CKytTableDesignDlg::DropConstraint(const CString& name) {
  CKytResultSet rs;
  // The name must be in the spelling the database holds, which is what the kept constraint names
  // contain. As in Alter, 1 means success.
  return m_pConnection != nullptr &&
         m_pConnection->RunStatement(rs, SQLID_DROP_CONSTRAINT,
                                     {OwnerArg(), TableArg(),
                                      KytSqlArg::Name(name.str(), KytNameSource::kDictionary)}) == 0;
}

// Runs the changes as separate statements and stops at the first failure. Oracle commits each
// ALTER TABLE by itself, so earlier steps stay done; they record this in the definitions and flags
// as they go, so that a second run can go on from there.
int CKytTableDesignDlg::AlterTable() {
  for (int row = 0; row <= m_nLastExisting; ++row) {
    CKytColumnDef* def = ColumnAt(row);
    if (def && (m_rowChanged[row] || def->m_bUniqueChanged || def->m_bForeignKeyChanged ||
                def->m_bCheckChanged))
      ReadGridRow(*def, row, 0);
  }
  ReadRows();
  // The old key goes first, while its columns are still unchanged, and the new key comes last, so
  // that it can include columns added in between.
  if (!DropPrimaryKey()) return 0;
  for (int row = 0; row <= m_nLastExisting; ++row) {
    CKytColumnDef* def = ColumnAt(row);
    if (def == nullptr) continue;
    // The order matters for each column: changed constraints are dropped before the column is
    // modified, and their new versions are added against the modified column.
    if (!DropChangedConstraints(*def, row) || !ModifyColumn(*def, row) ||
        !AddConstraints(*def, row))
      return 0;
  }
  // Rows up to m_nLastExisting are columns the table already has, and later ones are new. With
  // m_nLastExisting 4 and m_nLastRow 6, rows 5 and 6 are added.
  if (m_nLastRow > m_nLastExisting && !AddColumns()) return 0;
  return AddPrimaryKey();
}

int CKytTableDesignDlg::DropPrimaryKey() {
  // Without a kept key name there is no key to drop, and that counts as success.
  if (!m_bKeyChanged || m_strKeyName.IsEmpty()) return 1;
  // CASCADE also drops foreign keys that refer to this key; without it Oracle refuses to drop a
  // key that is referred to.
  if (!Alter(Word(kIdsSqlDrop) + " " + Word(kIdsSqlPrimaryKey) + " " + Word(kIdsSqlCascade)))
    return 0;
  m_strKeyName.Empty();
  return 1;
}

int CKytTableDesignDlg::DropChangedConstraints(CKytColumnDef& def, int row) {
  // Handles the change from NOT NULL to nullable, which is done by dropping the named constraint.
  // The opposite change is made in ModifyColumn.
  if (def.m_bNullable == 0 && def.m_bNewNullable != def.m_bNullable &&
      !def.m_strNotNullName.IsEmpty()) {
    if (!DropConstraint(def.m_strNotNullName)) {
      MoveTo(row, kDesignNullable);
      return 0;
    }
    def.m_strNotNullName.Empty();
    // Brings the stored state level with the database at once, so a later failure does not lead to
    // a second drop of the same constraint.
    def.m_bNullable = def.m_bNewNullable;
  }
  struct Drop {
    int32_t changed;
    // A reference, so emptying the name in the loop clears the field in def although the loop
    // works on copies of Drop.
    CString& name;
    int col;
  };
  for (Drop drop : {Drop{def.m_bUniqueChanged, def.m_strUniqueName, kDesignUnique},
                    Drop{def.m_bForeignKeyChanged, def.m_strForeignKeyName, kDesignForeignKey},
                    Drop{def.m_bCheckChanged, def.m_strCheckName, kDesignCheck}}) {
    // An empty name means there was no earlier constraint, so a newly entered one has nothing to
    // drop. The changed flags stay set, because AddConstraints still needs them.
    if (!drop.changed || drop.name.IsEmpty()) continue;
    if (!DropConstraint(drop.name)) {
      MoveTo(row, drop.col);
      return 0;
    }
    drop.name.Empty();
  }
  return 1;
}

int CKytTableDesignDlg::ModifyColumn(CKytColumnDef& def, int row) {
  if (!m_rowChanged[row]) return 1;
  std::string parts;
  const CString& type = def.m_strNewType.IsEmpty() ? def.m_strType : def.m_strNewType;
  // A difference in any of the three rewrites the whole type: a length going from 20 to 40 gives
  // MODIFY NAME VARCHAR2(40).
  if (def.m_strType.CompareNoCase(def.m_strNewType) != 0 || def.m_nNewSize != def.m_nSize ||
      def.m_nNewScale != def.m_nScale) {
    // A new size of 0 means that none was entered, so the old size is written again.
    int32_t size = def.m_nNewSize != 0 ? def.m_nNewSize : def.m_nSize;
    parts += " " + TypeText(type, size, def.m_nNewScale, true);
  }
  // A change of letter case is a change of the value; an emptied default becomes NULL, so the
  // old one does not silently stay.
  if (def.m_strDefault != def.m_strNewDefault) {
    parts += " " + Word(kIdsSqlDefault) + " " +
             (def.m_strNewDefault.IsEmpty() ? std::string("NULL")
                                            : DefaultText(type, def.m_strNewDefault));
  }
  if (def.m_bNullable != def.m_bNewNullable && def.m_bNewNullable == 0) {
    parts += " " + Word(kIdsSqlConstraint) + " " +
             NameFor(def.m_strNotNullName, kIdsPrefixNotNull, m_strTable, def.m_strName) + " " +
             Word(kIdsSqlNotNull);
  }
  // All changes to the column go into one statement, so they succeed or fail together. With no
  // differences found, no statement is run.
  if (!parts.empty() && !Alter(Word(kIdsSqlModify) + " " + ColumnName(def) + parts)) {
    MoveTo(row, kDesignName);
    return 0;
  }
  // Reached after a successful ALTER or when none was needed. After a failure the old values are
  // still in place, so the next run finds the same differences.
  def.m_strType = def.m_strNewType;
  def.m_strDefault = def.m_strNewDefault;
  def.m_bNullable = def.m_bNewNullable;
  def.m_nSize = def.m_nNewSize;
  def.m_nScale = def.m_nNewScale;
  m_rowChanged[row] = 0;
  return 1;
}

int CKytTableDesignDlg::AddConstraints(CKytColumnDef& def, int row) {
  std::string add = Word(kIdsSqlAdd) + " " + Word(kIdsSqlConstraint) + " ";
  std::string column = "(" + ColumnName(def) + ")";
  if (def.m_bUniqueChanged) {
    // A changed flag with the constraint now switched off needs no statement here, as
    // DropChangedConstraints has already removed the old one; the flag is just cleared. The
    // reference and the check below work the same way.
    if (def.m_bUnique == 1 &&
        !Alter(add + NameFor(def.m_strUniqueName, kIdsPrefixUnique, m_strTable, def.m_strName) +
               " " + Word(kIdsSqlUnique) + column)) {
      MoveTo(row, kDesignUnique);
      return 0;
    }
    def.m_bUniqueChanged = 0;
  }
  if (def.m_bForeignKeyChanged) {
    if (!def.m_strForeignKey.IsEmpty() &&
        !Alter(add +
               NameFor(def.m_strForeignKeyName, kIdsPrefixForeignKey, m_strTable, def.m_strName) +
               " " + Word(kIdsSqlForeignKey) + " " + column + " " + Word(kIdsSqlReferences) + " " +
               def.m_strForeignKey.str())) {
      MoveTo(row, kDesignForeignKey);
      return 0;
    }
    def.m_bForeignKeyChanged = 0;
  }
  if (def.m_bCheckChanged) {
    if (!def.m_strCheck.IsEmpty() &&
        !Alter(add + NameFor(def.m_strCheckName, kIdsPrefixCheck, m_strTable, def.m_strName) +
               " " + Word(kIdsSqlCheck) + " (" + def.m_strCheck.str() + ")")) {
      MoveTo(row, kDesignCheck);
      return 0;
    }
    def.m_bCheckChanged = 0;
  }
  return 1;
}

int CKytTableDesignDlg::AddColumns() {
  std::string texts;
  for (int row = m_nLastExisting + 1; row <= m_nLastRow; ++row)
    if (CKytColumnDef* def = ColumnAt(row))
      texts += (texts.empty() ? "" : ", ") + ColumnText(*def);
  // All new columns go into a single ADD, so a failure adds none of them and m_nLastExisting stays
  // as it was.
  if (!texts.empty() && !Alter(Word(kIdsSqlAdd) + " (" + texts + ")")) return 0;
  for (int row = m_nLastExisting + 1; row <= m_nLastRow; ++row) {
    if (CKytColumnDef* def = ColumnAt(row)) {
      // The new values are set equal to the stored ones, so that ModifyColumn sees no difference
      // until the user edits the column again.
      def->m_strNewType = def->m_strType;
      def->m_strNewDefault = def->m_strDefault;
      def->m_bNewNullable = def->m_bNullable;
      def->m_nNewSize = def->m_nSize;
      def->m_nNewScale = def->m_nScale;
    }
  }
  // From here on these rows count as existing columns, and the next run modifies them where it
  // would otherwise add them again.
  m_nLastExisting = m_nLastRow;
  return 1;
}

int CKytTableDesignDlg::AddPrimaryKey() {
  if (!m_bKeyChanged) return 1;
  std::string clause = PrimaryKeyClause();
  // An empty clause means the user took every column out of the key; the drop has then done all
  // the work.
  if (!clause.empty() && !Alter(Word(kIdsSqlAdd) + " " + clause)) return 0;
  m_bKeyChanged = 0;
  return 1;
}
