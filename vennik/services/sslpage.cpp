// Page allocation over anonymous mappings. Each block is preceded by one header page that
// records the mapping's size, since unmapping needs it and the caller keeps only the block.
#include "sslpage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "lpmiface.h"

// The memory service's error reporter (memory context, number, flags, typed arguments ended
// by 0). Referenced weakly: page allocation sits below the memory service and reports
// through it only when the library holds one.
extern "C" int lmmerr(void* ctx, int32_t number, uint32_t flags, ...) __attribute__((weak));

namespace {

constexpr uint64_t kMagic = 0x65676170'6c737373ULL;  // marks a header page of ours

struct Header {
  uint64_t magic;
  size_t mapped;  // bytes of the whole mapping, header page included
};

size_t page_size() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

extern "C" {

size_t slmmsysblksz(void) { return page_size(); }

size_t slmmvallocsz(void) { return page_size(); }

void* sslpgalloc(void* inst, size_t* count, uint32_t flags) {
  size_t page = page_size();
  bool fits = *count <= SIZE_MAX - 2 * page;
  if (fits) *count = (*count + page - 1) / page * page;
  void* mapping = fits ? mmap(nullptr, *count + page, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : MAP_FAILED;
  if (mapping == MAP_FAILED || *count == 0) {
    if (mapping != MAP_FAILED) munmap(mapping, page);
    if (inst != nullptr && lmmerr != nullptr) {
      lmmerr(static_cast<lpmiface*>(inst)->owner, SSL_PGERR, flags, 0);
    }
    return nullptr;
  }
  Header* header = static_cast<Header*>(mapping);
  header->magic = kMagic;
  header->mapped = *count + page;
  return static_cast<char*>(mapping) + page;
}

int sslpgfree(void*, void* block, uint32_t) {
  size_t page = page_size();
  if (block == nullptr || reinterpret_cast<uintptr_t>(block) % page != 0) return -1;
  Header* header = reinterpret_cast<Header*>(static_cast<char*>(block) - page);
  if (header->magic != kMagic) return -1;
  header->magic = 0;
  return munmap(header, header->mapped) == 0 ? 0 : -1;
}

}  // extern "C"
