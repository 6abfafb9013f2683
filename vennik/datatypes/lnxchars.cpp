// The 46 characters that numbers are read and printed with, in the three exported tables and
// chosen per language; lnx.h gives the index of each role.
#include "lnx.h"
#include "lnxchars.h"

#include "pelin.h"

extern "C" {

// An index must mean the same role in all three tables, and the ten digits must stay first and
// consecutive: lnxcpn tests digits as a range and subtracts the zero.
const unsigned char lnxqasc_chars[LNX_NCHARS] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', ' ', '.', ',', '$',
    '<', '>', '(', ')', '#', '~', 'b', 'c', 'd', 'e', 'f', 'g', 'i', 'l', 'm', 'p',
    'r', 's', 't', 'v', 'B', 'C', 'E', 'I', 'L', 'M', 'P', 'R', 'S', 'T'};

// The EBCDIC codes of the same characters in the same order.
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

// Hands out the same block on each call, env_ in a LangArea, so only one request of at most 64
// bytes can be live at a time.
void* area_alloc(void* arg, std::size_t size) {
  return size <= 64 ? arg : nullptr;
}
// The block belongs to the LangArea object and goes away with it.
void area_free(void*, void*) {}

}  // namespace

LangArea::LangArea(const void* lang, bool load_default) {
  const lxldcbk callbacks = {area_alloc, area_free, env_};
  glo_ = lxinitc(reinterpret_cast<lxglo*>(block_), lxlinit(&callbacks, LXLINIT_BUILTIN));
  // On failure the members keep their null defaults, ok() is false and the destructor has nothing
  // to close.
  if (glo_ == nullptr) return;
  hnd_ = static_cast<const lxhnd*>(lang);
  if (hnd_ == nullptr && load_default)
    hnd_ = lxhcurrlangid(reinterpret_cast<lxhnd*>(own_), glo_);
  // Chosen after the default language is loaded, so the common table is used only when no handle
  // results.
  chars_ = hnd_ == nullptr ? lnxqcom_chars : lxhasci(hnd_, glo_) ? lnxqasc_chars : lnxqebc_chars;
}

LangArea::~LangArea() {
  if (glo_ != nullptr) lxlterm(glo_);
}

unsigned char LangArea::decimal() const {
  if (hnd_ == nullptr) return '.';
  char decimal[25];
  lxhlinfo(hnd_, LXI_DECIMAL, decimal, sizeof decimal, glo_);
  // Only the first byte of the item is used.
  return static_cast<unsigned char>(decimal[0]);
}

unsigned char LangArea::group() const {
  return static_cast<unsigned char>(lxhlgrp(hnd_, glo_));
}

bool LangArea::iso_currency(char* buf, std::size_t size) const {
  if (hnd_ == nullptr) {
    if (size > 0) buf[0] = '\0';
    return false;
  }
  lxhlinfo(hnd_, LXI_ISOCURR, buf, size, glo_);
  // The status in the context tells a missing item from a found one, so it is read before another
  // call can change it.
  return glo_->lxglostat != LXS_NOITEM;
}

bool lang_chars(const void* lang, LangChars* out) {
  // Passing false keeps a null handle as "no language", giving the common table and '.'.
  LangArea area(lang, false);
  if (!area.ok()) return false;
  *out = {area.chars(), area.decimal()};
  return true;
}

}  // namespace lnx
