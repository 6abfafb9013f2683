// Test support for PELIN's callers: a variant of a handle's language, whose items, numeric
// items, group separator, flags and character tables a test changes, without seeing how the
// run-time keeps its language records.
#ifndef PELIN_TESTING_VARIANT_H
#define PELIN_TESTING_VARIANT_H

#include <cstdint>
#include <memory>

#include "pelin.h"

class PelinLanguageVariant {
 public:
  // A copy of `base`'s language, the same until changed.
  explicit PelinLanguageVariant(const lxhnd* base);
  ~PelinLanguageVariant();
  PelinLanguageVariant(const PelinLanguageVariant&) = delete;
  PelinLanguageVariant& operator=(const PelinLanguageVariant&) = delete;

  // Text item `item` (LXI_...); null: the language has no text for it. The text must outlive
  // the variant's use.
  void SetItem(unsigned item, const char* text);
  // Numeric item `item` (LXI_...).
  void SetNumber(unsigned item, int32_t value);
  void SetGroup(char group);
  // The flags the language gives its handles (LXHF_...).
  void SetLanguageFlags(uint32_t flags);
  // The character set's 256-byte class table and case maps (null keeps the base's); they must
  // outlive the variant's use.
  void SetCharacterTables(const unsigned char* classes, const unsigned char* upper,
                          const unsigned char* lower);

  // The variant's handle, which the routines under test may change as they change any
  // handle; changes made to the variant later show through it.
  lxhnd* Handle();

 private:
  struct Record;
  std::unique_ptr<Record> m_record;
};

#endif
