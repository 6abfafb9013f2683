// Names and texts inside the DDL of the dump: a name written between double quotes has
// its double quotes doubled and a text between single quotes its single quotes, so no name
// or text can end its quotes and start a statement.
#ifndef EXP_DDLQUOTE_H
#define EXP_DDLQUOTE_H

#include <string>
#include <string_view>

// `name` with every double quote doubled (to go between double quotes).
std::string exu_quote_name(std::string_view name);

// `text` with every single quote doubled (to go between single quotes).
std::string exu_quote_text(std::string_view text);

#endif
