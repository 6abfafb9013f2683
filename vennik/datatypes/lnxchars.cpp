// The 46 characters that numbers are read and printed with, in the three exported tables and
// chosen per language; lnx.h gives the index of each role.
#include "lnx.h"
#include "lnxchars.h"

#include "pelin.h"

extern "C" {

const unsigned char lnxqasc_chars[LNX_NCHARS] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', ' ', '.', ',', '$',
    '<', '>', '(', ')', '#', '~', 'b', 'c', 'd', 'e', 'f', 'g', 'i', 'l', 'm', 'p',
    'r', 's', 't', 'v', 'B', 'C', 'E', 'I', 'L', 'M', 'P', 'R', 'S', 'T'};

const unsigned char lnxqebc_chars[LNX_NCHARS] = {
    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0x4e, 0x60, 0x40, 0x4b, 0x6b, 0x5b,
    0x4c, 0x6e, 0x4d, 0x5d, 0x7b, 0xa1, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x89, 0x93, 0x94, 0x97,
    0x99, 0xa2, 0xa3, 0xa5, 0xc2, 0xc3, 0xc5, 0xc9, 0xd3, 0xd4, 0xd7, 0xd9, 0xe2, 0xe3};

const unsigned char lnxqcom_chars[LNX_NCHARS] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', ' ', '.', ',', '$',
    '<', '>', '(', ')', '#', '~', 'b', 'c', 'd', 'e', 'f', 'g', 'i', 'l', 'm', 'p',
    'r', 's', 't', 'v', 'B', 'C', 'E', 'I', 'L', 'M', 'P', 'R', 'S', 'T'};

}  // extern "C"

namespace lnx {

namespace {

// The run-time has no question "is this set ASCII-based?"; the handle's class table answers
// it: a set is ASCII-based when the bytes of the ASCII digits are its digits.
bool ascii_based(const lxhnd* hnd) {
  if (hnd->lxhndcls == nullptr) return false;
  for (unsigned c = '0'; c <= '9'; ++c)
    if ((hnd->lxhndcls[c] & LXC_DIGIT) == 0) return false;
  return true;
}

}  // namespace

bool lang_chars(const void* lang, LangChars* out) {
  if (lang == nullptr) {
    *out = {lnxqcom_chars, '.'};
    return true;
  }
  const auto* hnd = static_cast<const lxhnd*>(lang);
  alignas(lxglo) unsigned char block[LXGLO_SIZE];
  lxglo* glo = lxinitc(reinterpret_cast<lxglo*>(block), lxlinit(nullptr, LXLINIT_BUILTIN));
  if (glo == nullptr) return false;
  char decimal[25];
  lxhlinfo(hnd, LXI_DECIMAL, decimal, sizeof decimal, glo);
  *out = {ascii_based(hnd) ? lnxqasc_chars : lnxqebc_chars,
          static_cast<unsigned char>(decimal[0])};
  lxlterm(glo);
  return true;
}

}  // namespace lnx
