// Fuzz target for number format models: arbitrary model texts compiled and printed with, and
// arbitrary texts read under them and under arbitrary records (the formatter fills records
// itself). A text that reads must give a valid number; the sanitizers catch any access
// outside the buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lnx.h"
#include "pelin.h"

namespace {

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

void read_back(const unsigned char* text, uint32_t len, const lnxfmt& fmt, const lxhnd* hnd) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  if (lnxfcn(text, len, &fmt, res, &n, hnd) != 0 && !lnxchk(res, n)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Language lang;
  if (size < 1) return 0;
  // First byte: length of the model text; the rest of the input is the text to read.
  const size_t model_len = data[0] % 80 < size - 1 ? data[0] % 80 : size - 1;
  const unsigned char* model = data + 1;
  const unsigned char* text = model + model_len;
  const uint32_t text_len = static_cast<uint32_t>(size - 1 - model_len);

  lnxfmt fmt;
  std::memset(&fmt, 0xA5, sizeof fmt);
  const int rc = lnxpfl(model, static_cast<uint32_t>(model_len), &fmt, lang.hnd);
  if (rc == 0 && (fmt.lnxfmwid > 64 || (fmt.lnxfmflg & LNXF_COMPILED) == 0)) std::abort();
  if (rc != 0 && fmt.lnxfmwid != LNX_FMTERR) std::abort();
  read_back(text, text_len, fmt, lang.hnd);
  if (rc == 0) {
    // The text's first bytes as a number, printed and read back.
    unsigned char num[LNX_MAXLEN];
    const uint32_t num_len = text_len < LNX_MAXLEN ? text_len : LNX_MAXLEN;
    std::memcpy(num, text, num_len);
    if (num_len > 0) {
      unsigned char out[200];
      const uint32_t w = lnxnft(num, num_len, &fmt, out, lang.hnd);
      if (w > fmt.lnxfmwid) std::abort();
      read_back(out, w, fmt, lang.hnd);
      lnxnuc(num, num_len, out, static_cast<int8_t>(data[0]), lang.hnd);
    }
  }
  // A record filled by hand, as the formatter does: the same text under arbitrary fields.
  if (text_len >= sizeof fmt) {
    std::memcpy(&fmt, text, sizeof fmt);
    fmt.lnxfmsep[LNX_MAXSEP] = 0;
    if (fmt.lnxfmwid > 64) fmt.lnxfmwid = 64;
    read_back(text + sizeof fmt, text_len - static_cast<uint32_t>(sizeof fmt), fmt, lang.hnd);
    unsigned char out[200];
    if (lnxnft(text, LNX_MAXLEN, &fmt, out, lang.hnd) > fmt.lnxfmwid) std::abort();
  }
  return 0;
}
