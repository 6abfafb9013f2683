// One call of the C entry points run with its failures caught: what the engine throws keeps
// its code, text and error offset; anything else becomes the library's internal error.
#ifndef TVX_CAUGHT_CALL_H
#define TVX_CAUGHT_CALL_H

#include <exception>
#include <new>
#include <string>

#include "client_messages.h"
#include "tvx72.h"
#include "tvx_engine.h"

namespace tvx::client {

struct CallOutcome {
  int code = 0;
  std::string text;       // whole message of a failure; empty when the call returned
  int error_offset = -1;  // offset into the statement of a syntax error, or -1
};

// Runs `body`, whose result is the call's code, and catches what it throws.
template <typename Body>
CallOutcome CatchFailure(Body&& body) {
  CallOutcome out;
  try {
    out.code = body();
  } catch (const engine::EngineError& error) {
    out.code = error.code();
    out.text = error.what();
    out.error_offset = error.position();
  } catch (const std::bad_alloc&) {
    out.code = TVX72_INTERNAL_ERROR;
    out.text = GeneralText(out.code) + ": out of memory";
  } catch (const std::exception& error) {
    out.code = TVX72_INTERNAL_ERROR;
    out.text = GeneralText(out.code) + ": " + error.what();
  }
  return out;
}

}  // namespace tvx::client

#endif
