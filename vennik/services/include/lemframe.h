// Handler frames of the error stack for C++ callers: a signal reaches the innermost frame as
// an exception, so destructors run on the way, and the frame is popped with its scope.
#ifndef VENNIK_LEMFRAME_H
#define VENNIK_LEMFRAME_H

#include <utility>

#include "lem.h"

// Exported from libvennik, whose other symbols are hidden: a signal thrown inside the
// library is caught by its type outside it.
#pragma GCC visibility push(default)
namespace lem {

// What a signal throws; only the frame it names catches it.
struct Signal {
  const lemframe* frame;
  int32_t value;
};

// Runs `work` under a handler frame of `ctx`: 0 when it returns, the signalled value when a
// signal reaches this frame (entries stay on the stack), -1 without running it when the
// context holds its most frames already.
template <class Work>
int32_t guarded(lemctx* ctx, Work&& work) {
  lemframe frame{};
  if (lempushfr(ctx, &frame) != 0) return -1;
  struct Pop {
    lemctx* ctx;
    lemframe* frame;
    ~Pop() {
      if (frame->active) lempopfr(ctx, frame);
    }
  } pop{ctx, &frame};
  try {
    std::forward<Work>(work)();
  } catch (const Signal& signal) {
    if (signal.frame != &frame) throw;
    return signal.value;
  }
  return 0;
}

}  // namespace lem

#pragma GCC visibility pop

#endif
