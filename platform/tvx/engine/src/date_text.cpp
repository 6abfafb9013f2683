// Date text through VENNIK's date routines (see date_text.h).
#include "date_text.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>

#include "ldx.h"
#include "pelin.h"

namespace tvx::engine {
namespace {

// A compiled format takes at most 255 bytes, as does the model it is compiled from.
constexpr size_t kFormatRoom = 255;

// The error callback returns: the routine then returns at once and the first error number
// stays in the word its argument points to.
void KeepError(ldxctx* ctx, int32_t error) {
  auto* first = static_cast<int32_t*>(ctx->ldxcbarg);
  if (first != nullptr && *first == 0) *first = error;
}

// One thread's date context over its own language handle (the date routines write the
// handle's date-format flag).
class DateContext {
 public:
  DateContext() {
    lxglo* glo = lxinitc(reinterpret_cast<lxglo*>(glo_block_), lxlinit(nullptr, LXLINIT_BUILTIN));
    lxhnd* hnd = lxhcurrlangid(reinterpret_cast<lxhnd*>(hnd_block_), glo);
    lxlterm(glo);
    ldxini(&ctx_, hnd, KeepError, nullptr);
  }
  DateContext(const DateContext&) = delete;
  DateContext& operator=(const DateContext&) = delete;

  // Runs `call` on the context; 0, or the first error it raised.
  template <typename Call>
  int Run(Call call) {
    int32_t error = 0;
    ctx_.ldxcbarg = &error;
    call(&ctx_);
    ctx_.ldxcbarg = nullptr;
    return error;
  }

 private:
  alignas(8) unsigned char glo_block_[LXGLO_SIZE]{};
  alignas(8) unsigned char hnd_block_[LXHND_SIZE]{};
  ldxctx ctx_{};
};

DateContext& ThisThreadsContext() {
  thread_local DateContext context;
  return context;
}

ldxdate ToLdx(const DateValue& d) {
  ldxdate r{};
  r.ldxyear = static_cast<int16_t>(d.year);
  r.ldxmonth = static_cast<int8_t>(d.month);
  r.ldxday = static_cast<int8_t>(d.day);
  r.ldxhour = static_cast<int8_t>(d.hour);
  r.ldxminute = static_cast<int8_t>(d.minute);
  r.ldxsecond = static_cast<int8_t>(d.second);
  return r;
}

// Compiles `fmt` (empty: none, the default format) as an input or an output format; 0 or the
// error. A model too long for the compiled form is a full format (1801).
int Compile(DateContext& context, const std::string& fmt, bool input, ldxfmt* out,
            const ldxfmt** compiled) {
  *compiled = nullptr;
  if (fmt.empty()) return 0;
  if (fmt.size() > kFormatRoom) return LDXE_FULL;
  const auto* text = reinterpret_cast<const unsigned char*>(fmt.data());
  const auto len = static_cast<uint8_t>(fmt.size());
  const int error = context.Run([&](ldxctx* ctx) {
    if (input) {
      ldxsti(ctx, text, len, out, static_cast<uint8_t>(kFormatRoom));
    } else {
      ldxsto(ctx, text, len, out, static_cast<uint8_t>(kFormatRoom));
    }
  });
  if (error == 0) *compiled = out;
  return error;
}

}  // namespace

int FormatDate(const DateValue& date, const std::string& fmt, std::string& text) {
  DateContext& context = ThisThreadsContext();
  ldxfmt compiled[kFormatRoom];
  const ldxfmt* model = nullptr;
  if (int error = Compile(context, fmt, false, compiled, &model)) return error;
  const ldxdate d = ToLdx(date);
  uint32_t longest = 0;
  if (int error = context.Run([&](ldxctx* ctx) { longest = ldxmxsz(ctx, model); })) return error;
  std::string out(std::min<uint32_t>(longest + 1, UINT16_MAX), '\0');
  uint32_t written = 0;
  const int error = context.Run([&](ldxctx* ctx) {
    written = ldxdts(ctx, out.data(), static_cast<uint16_t>(out.size()), &d, model);
  });
  if (error != 0) return error;
  out.resize(written);
  text = std::move(out);
  return 0;
}

int ParseDate(const std::string& text, const std::string& fmt, DateValue& out) {
  DateContext& context = ThisThreadsContext();
  ldxfmt compiled[kFormatRoom];
  const ldxfmt* model = nullptr;
  if (int error = Compile(context, fmt, true, compiled, &model)) return error;
  const time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  ldxdate deflt{};
  deflt.ldxyear = static_cast<int16_t>(local.tm_year + 1900);
  deflt.ldxmonth = static_cast<int8_t>(local.tm_mon + 1);
  deflt.ldxday = 1;
  ldxdate d{};
  const int error = context.Run([&](ldxctx* ctx) {
    ldxstd(ctx, &d, &deflt, text.data(), static_cast<uint32_t>(text.size()), model);
  });
  if (error != 0) return error;
  out = DateValue{d.ldxyear, d.ldxmonth, d.ldxday, d.ldxhour, d.ldxminute, d.ldxsecond};
  return 0;
}

}  // namespace tvx::engine
