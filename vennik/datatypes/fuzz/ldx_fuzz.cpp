// Fuzz target for format models and text to date: arbitrary bytes as format text and as the
// text read under it. Every buffer is allocated at its exact size, so the sanitizers catch a
// read past the input or a write past an output.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ldx.h"
#include "pelin.h"

namespace {

// Each input supplies a format model and a text. The model is compiled first, and the compiled
// form then feeds every later step that prints or reads a date, so a failed compilation ends the
// run. Library errors arrive through the raise callback, which throws Raised, and attempt turns
// that into a false result. Broken length limits or an invalid date read from text abort the
// process instead.
struct Raised {};
void raise(ldxctx*, int32_t) { throw Raised{}; }

// The handles point into the object's own blocks, so it must not be copied or moved. glo has to be
// set first because hnd is derived from it.
struct Language {
  Language() {
    glo = lxinitc(reinterpret_cast<lxglo*>(glo_block), lxlinit(nullptr, LXLINIT_BUILTIN));
    hnd = lxhcurrlangid(reinterpret_cast<lxhnd*>(hnd_block), glo);
  }
  alignas(8) unsigned char glo_block[LXGLO_SIZE]{};
  alignas(8) unsigned char hnd_block[LXHND_SIZE]{};
  lxglo* glo = nullptr;
  lxhnd* hnd = nullptr;
};

// Only Raised is caught; it abandons the rest of f, including any check after the raising call.
template <typename F>
bool attempt(F f) {
  try {
    f();
    return true;
  } catch (const Raised&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first call and reused by all later inputs.
  static Language language;
  if (size < 3) return 0;
  const uint8_t mode = data[0];
  // The three header bytes leave size - 3 for the format, so the split is capped again below. With
  // size 3 and data[1] = 5, split becomes 1 and then 0, leaving format and text empty.
  const size_t split = data[1] < size - 2 ? data[1] : size - 2;
  const uint8_t room = data[2];
  std::vector<unsigned char> format(data + 3, data + 3 + (split > size - 3 ? size - 3 : split));
  std::vector<char> text(data + 3 + format.size(), data + size);

  ldxctx ctx;
  ldxini(&ctx, (mode & 1) != 0 ? language.hnd : nullptr, raise, nullptr);
  const bool input = (mode & 2) != 0;
  std::unique_ptr<unsigned char[]> compiled(new unsigned char[room]);
  const auto len = static_cast<uint8_t>(format.size() > 255 ? 255 : format.size());
  uint32_t n = 0;
  // After a raise, compiled may not hold a complete model, so nothing below may use it.
  if (!attempt([&] {
        n = input ? ldxsti(&ctx, format.data(), len, compiled.get(), room)
                  : ldxsto(&ctx, format.data(), len, compiled.get(), room);
      })) {
    return 0;
  }
  if (n > room) std::abort();

  std::unique_ptr<char[]> back(new char[room]);
  // Separate attempts let the later calls run even when an earlier one raises.
  attempt([&] { ldxifs(&ctx, compiled.get(), back.get(), room); });
  attempt([&] { ldxmxsz(&ctx, compiled.get()); });
  attempt([&] { ldxgpc(&ctx, format.data(), len); });

  // Valid dates at the calendar's edges, and one whose fields are out of range.
  const ldxdate dates[] = {{1995, 3, 5, 14, 7, 9, 0},     {-4712, 1, 1, 0, 0, 0, 0},
                           {9999, 12, 31, 23, 59, 59, 0}, {1582, 10, 15, 12, 0, 0, 0},
                           {0, 13, 40, 24, 60, 60, 0},    {1996, 2, 29, 0, 0, 0, 0},
                           {-1, 12, 31, 23, 59, 59, 0},   {2000, -3, -1, -1, -1, -1, 0}};
  const ldxdate& d = dates[(mode >> 2) & 7];
  // The top three mode bits add 0 to 112 bytes, so the output can be larger than the compiled
  // model's buffer: room 20 and mode 0x60 give 20 + 3 * 16 = 68.
  const uint16_t outsize = static_cast<uint16_t>(room + (mode >> 5) * 16);
  std::unique_ptr<char[]> out(new char[outsize]);
  attempt([&] {
    if (ldxdts(&ctx, out.get(), outsize, &d, compiled.get()) > outsize) std::abort();
  });

  std::unique_ptr<char[]> exact(new char[text.size()]);
  if (!text.empty()) std::memcpy(exact.get(), text.data(), text.size());
  ldxdate result{};
  attempt([&] {
    // The mask 3 keeps to the first four dates, leaving out the rows with fields out of range.
    ldxstd(&ctx, &result, &dates[(mode >> 2) & 3], exact.get(),
           static_cast<uint32_t>(text.size()), compiled.get());
    // Reached only when ldxstd did not raise. A date in the calendar gap is tolerated; any other
    // complaint aborts.
    if (ldxchk(&ctx, &result, LDX_FORM_DATE) & ~static_cast<uint32_t>(LDXC_GAP)) std::abort();
  });
  attempt([&] { ldxsdd(&ctx, exact.get(), static_cast<uint32_t>(text.size()), compiled.get()); });
  // The context must end with a null ldxenv even when calls were left by an exception.
  if (ctx.ldxenv != nullptr) std::abort();
  return 0;
}
