// Fuzzes the formatter: the input's first byte is the buffer size, the rest the format text,
// rendered with a list that holds one argument of each class. The output must stay within
// the size, and a result of n bytes below the size must end with a NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lem.h"
#include "lpm.h"
#include "lsf.h"

namespace {

struct Formatter {
  lsfinst* inst;
  lsfarglist* list;
};

Formatter& formatter() {
  static Formatter f = [] {
    static lpmcompdesc table[2] = {};
    table[0].name = "lsf";
    table[0].namelen = 3;
    table[0].entry = lsfmai;
    table[0].flags = LPM_DESC_STATIC;
    table[1].flags = LPM_DESC_END;
    static int host_b;
    sslslairec rec{};
    rec.hosta = table;
    rec.hostb = &host_b;
    if (sslslai(&rec) != 1) std::abort();
    lpmctx* ctx = lpminit();
    if (ctx == nullptr) std::abort();
    auto find = reinterpret_cast<lpmiface* (*)(lpmctx*, const char*)>(ctx->pm->methods[LPM_PFIND]);
    lsfinst* inst = lsfnewinst(find(ctx, "lsf"), nullptr);
    static int32_t minus = -123456, two = 2, five = 5;
    static uint32_t big = 0xFFFFFFFFu;
    static uint8_t byte = 0x80;
    static double addressed = -0.125;  // %f of an address reads the double it points at
    lsfarglist* list = lsfmklst(inst, LSF_INT, 42, LSF_SB4, &minus, LSF_UB4, &big, LSF_SB1, &byte,
                                LSF_CHAR, "q", LSF_TEXT, "ORCHARD", LSF_BYTES, "\x01\xff", &two,
                                LSF_TEXTB, "GLEANER", &five, LSF_TEXTC, "PICKER", &two, LSF_ADDR,
                                &addressed, LSF_ADDRVAL, &five, LSF_DOUBLE, 2.5, 37, &big, 0);
    if (inst == nullptr || list == nullptr) std::abort();
    std::atexit([] {
      Formatter& made = formatter();
      lsffreelst(made.inst, made.list);
      lsffreeinst(made.inst);
      lpmterm();
    });
    return Formatter{inst, list};
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Formatter& f = formatter();
  const int limit = data[0];
  std::string format(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string buf(static_cast<size_t>(limit) + 16, '#');
  int result = lsffmt(f.inst, buf.data(), limit, format.c_str(), f.list);
  if (result > limit) std::abort();
  if (result >= 0 && result < limit && buf[static_cast<size_t>(result)] != '\0') std::abort();
  for (size_t i = static_cast<size_t>(limit); i < buf.size(); ++i) {
    if (buf[i] != '#') std::abort();
  }
  return 0;
}
