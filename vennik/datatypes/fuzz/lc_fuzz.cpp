// Fuzz target for the text helpers that take sizes: arbitrary bytes as strings, patterns
// and sizes. Reads and writes outside the buffers are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lcbv.h"
#include "lcm.h"
#include "lcs.h"

// Four header bytes choose the routine, the pattern length, the output room and the replacement
// length; the remaining bytes become pattern and text. One of eight cases then runs on buffers
// built for this input. Cases whose routine returns a length or moves a cursor abort when it
// passes its limit, and the others rely on memory checking alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t op = data[0];
  const uint32_t split = data[1];  // where the pattern ends and the text begins
  const uint32_t room = data[2];
  const uint8_t rlen = data[3] % 8;
  data += 4;
  size -= 4;
  // At most 8 bytes, and always fewer than size when nonzero, so the subtraction for tlen cannot
  // wrap.
  const uint32_t plen = split < size ? split % 9 : 0;
  const unsigned char* pat = data;
  const unsigned char* text = data + plen;
  const uint32_t tlen = static_cast<uint32_t>(size - plen);
  static const unsigned char rep[8] = {'r', 'e', 'p', 'l', 'a', 'c', 'e', '!'};
  // One buffer serves every case: room for the bounded writers, tlen for the tab compressor, and
  // LCM_EXPAND_MAX for the expander, which takes no output size.
  std::vector<unsigned char> out(room + tlen + LCM_EXPAND_MAX + 1);
  switch (op % 8) {
    case 0: {
      uint32_t left = 0;
      const uint32_t n = lcmcpr(out.data(), room, text, tlen, pat, plen, rep, rlen, &left);
      if (n > room || left > tlen) std::abort();
      break;
    }
    case 1: {
      std::vector<unsigned char> buf(text, text + tlen);
      // The text grows in place, so the buffer needs room spare bytes behind it; lcmrep is told
      // the total.
      buf.resize(tlen + room);
      unsigned char* stop = nullptr;
      const uint32_t n = lcmrep(buf.data(), tlen, tlen + room, pat, plen, rep, rlen, &stop);
      if (n > tlen + room) std::abort();
      break;
    }
    case 2:
      if (lcmcps(out.data(), text, tlen) > tlen) std::abort();
      break;
    case 3:
      if (lcmrtb(out.data(), text, tlen) > LCM_EXPAND_MAX) std::abort();
      break;
    case 4:
      lcmcpp(text, tlen, pat, plen);
      // Equality is allowed because an absent pattern is reported as tlen.
      if (lcmsub(text, tlen, pat, plen) > tlen) std::abort();
      break;
    case 5: {
      std::vector<char> s(text, text + tlen);
      // These routines take no source length, so the copy needs a terminator. A zero byte inside
      // the text may end the string sooner.
      s.push_back('\0');
      lcspd_n(reinterpret_cast<char*>(out.data()), room, s.data(), rlen * 4u, '.');
      lcsrj_n(reinterpret_cast<char*>(out.data()), room, s.data(), rlen * 4u, '.');
      lcscp_n(reinterpret_cast<char*>(out.data()), room, s.data());
      lcscpn_n(reinterpret_cast<char*>(out.data()), room, s.data(), s.data(), nullptr);
      break;
    }
    case 6: {
      char* cursor = reinterpret_cast<char*>(out.data());
      std::vector<char> s(text, text + tlen);
      s.push_back('\0');
      lcsap(&cursor, reinterpret_cast<char*>(out.data()) + room, s.data(), s.data(), nullptr);
      if (cursor > reinterpret_cast<char*>(out.data()) + room) std::abort();
      break;
    }
    default: {
      // Bits from an offset: the source holds (n + 7) / 8 + 1 bytes beyond the offset byte.
      const uint32_t n = tlen * 8 / 2;
      const uint32_t o = tlen == 0 ? 0 : room % (tlen * 8 / 2 + 1);
      std::vector<unsigned char> src(text, text + tlen);
      src.resize(o / 8 + (n + 7) / 8 + 1);
      lcbvcp(out.data(), src.data(), o, n);
      lcbvpk(out.data(), src.data(), static_cast<uint32_t>(src.size()), 0x55);
      break;
    }
  }
  return 0;
}
