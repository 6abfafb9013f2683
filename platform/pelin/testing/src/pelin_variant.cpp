// A language variant built on the run-time's own language record.
#include "pelin_variant.h"

#include <stdexcept>
#include <vector>

#include "pelin_lang.h"

// Copies a base language record, its item pointers and its numbers into storage the variant owns,
// and points a copy of the base handle at them. The setters change these copies, so the run-time's
// own record stays as it was. The handle holds the record's address, which is why later changes
// show through it.
struct PelinLanguageVariant::Record {
  lxlang language{};
  std::vector<const char*> items;
  std::vector<int32_t> numbers;
  lxhnd handle{};
};

PelinLanguageVariant::PelinLanguageVariant(const lxhnd* base) : m_record(new Record) {
  Record& r = *m_record;
  r.language = *base->lxhndlng;
  r.items.assign(r.language.items, r.language.items + r.language.item_count);
  r.numbers.assign(r.language.numbers, r.language.numbers + r.language.number_count);
  // The record must point at the copies, or the setters would have no effect on lookups. The
  // vectors are never resized afterwards, so these addresses stay valid.
  r.language.items = r.items.data();
  r.language.numbers = r.numbers.data();
  r.handle = *base;
  r.handle.lxhndlng = &r.language;
}

PelinLanguageVariant::~PelinLanguageVariant() = default;

void PelinLanguageVariant::SetItem(unsigned item, const char* text) {
  // at() throws std::out_of_range for an item beyond the base language's count: a variant can
  // change or blank items but not add them.
  m_record->items.at(item) = text;
}

void PelinLanguageVariant::SetNumber(unsigned item, int32_t value) {
  if (item < m_record->language.number_base) throw std::out_of_range("not a numeric item");
  // Numeric items count from number_base: with a base of 100, item 103 is numbers[3].
  m_record->numbers.at(item - m_record->language.number_base) = value;
}

void PelinLanguageVariant::SetGroup(char group) { m_record->language.group = group; }

void PelinLanguageVariant::SetLanguageFlags(uint32_t flags) {
  // Changes the record; the flags already copied into the variant's handle stay as they are.
  m_record->language.handle_flags = flags;
}

void PelinLanguageVariant::SetCharacterTables(const unsigned char* classes,
                                              const unsigned char* upper,
                                              const unsigned char* lower) {
  // The tables go into the handle, where the case-changing copies and lxhasci look for them.
  if (classes) m_record->handle.lxhndcls = classes;
  if (upper) m_record->handle.lxhndup = upper;
  if (lower) m_record->handle.lxhndlo = lower;
}

lxhnd* PelinLanguageVariant::Handle() { return &m_record->handle; }
