// Passwords the engine keeps: user and role passwords only as verifiers (libsodium's
// password hash), database-link passwords, which it must send on, sealed with a key of the
// database kept in a file only its owner may read. No password is ever stored in the clear.
#ifndef TVX_ENGINE_SECRETS_H
#define TVX_ENGINE_SECRETS_H

#include <string>
#include <string_view>

#include "tvx_engine.h"

namespace tvx::engine {

// The cost as the database's catalog records it ("interactive", "minimum"), and back: the
// text of no cost reads as kInteractive.
const char* HashCostText(PasswordHashCost cost);
PasswordHashCost HashCostOfText(std::string_view text);

// Tarvex7 passwords do not depend on letter case: both calls compare the upper-cased text.
std::string MakeVerifier(const std::string& password, PasswordHashCost cost);
bool CheckVerifier(const std::string& verifier, const std::string& password);
// A verifier of `cost` that belongs to no account: checking a password of an unknown user
// against it costs what checking a known user's does.
const std::string& DummyVerifier(PasswordHashCost cost);

// Seals and opens a link password with the key in `directory`/link.key (created, mode 0600,
// by the first Seal). Open throws EngineError when the sealed text does not open.
std::string Seal(const std::string& directory, const std::string& plain);
std::string Open(const std::string& directory, const std::string& sealed);

}  // namespace tvx::engine

#endif
