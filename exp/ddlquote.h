// Names and texts inside the DDL of the dump: a name written between double quotes has
// its double quotes doubled, so no name can end the identifier and start a statement.
#ifndef EXP_DDLQUOTE_H
#define EXP_DDLQUOTE_H

#include <string>
#include <string_view>

// `name` with every double quote doubled (to go between double quotes).
std::string exu_quote_name(std::string_view name);

#endif
