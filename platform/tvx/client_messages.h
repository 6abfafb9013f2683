// Texts of the client library's return codes, in the engine's form "TVX-%05d: ...", for the
// codes the library gives itself and for codes asked of the error text call with no message
// of their own at hand.
#ifndef TVX_CLIENT_MESSAGES_H
#define TVX_CLIENT_MESSAGES_H

#include <string>

#include "tvx_engine.h"

namespace tvx::client {

// "TVX-%05d: " and the code's general text; codes without one get a text saying so.
std::string GeneralText(int code);

// The error the library raises for `code`, with its general text.
engine::EngineError ClientError(int code);

}  // namespace tvx::client

#endif
