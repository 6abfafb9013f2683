// Small operating-system services: swap, a call with a temporary block, sleep, exit, the
// current date and a line to standard output.
#include "slcsvc.h"

#include <pthread.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "sslglobal.h"
#include "sslpage.h"

extern "C" {

void* slcswap(void* a, void* b, size_t n) {
  unsigned char* x = static_cast<unsigned char*>(a);
  unsigned char* y = static_cast<unsigned char*>(b);
  for (size_t i = 0; i < n; ++i) {
    unsigned char t = x[i];
    x[i] = y[i];
    y[i] = t;
  }
  return a;
}

void* smxaacb(smxaacbfn f, uint32_t x, size_t size) {
  size_t count = size;
  void* block = sslpgalloc(nullptr, &count, 0);
  if (block == nullptr) return nullptr;
  f(x, block);
  sslpgfree(nullptr, block, 0);
  return nullptr;
}

void slcexit(int32_t code) {
  if (dwWin32OS == SSL_WIN32S) std::exit(code);
  pthread_exit(reinterpret_cast<void*>(static_cast<intptr_t>(code)));
}

void slcsleep(sloserr* err, uint32_t seconds) {
  if (err != nullptr) err->code = 0;
  timespec left{static_cast<time_t>(seconds), 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void sslsleep(void) {}

void sldxgd(const ldxctx* ctx, ldxdate* date, uint32_t* ms) {
  if (ctx->fixed.year != 0) {
    *date = ctx->fixed;
    *ms = 0;
    return;
  }
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  date->year = static_cast<int16_t>(local.tm_year + 1900);
  date->month = static_cast<int8_t>(local.tm_mon + 1);
  date->day = static_cast<int8_t>(local.tm_mday);
  date->hour = static_cast<int8_t>(local.tm_hour);
  date->minute = static_cast<int8_t>(local.tm_min);
  // A leap second reads as 59, the range the date type allows.
  date->second = static_cast<int8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  *ms = static_cast<uint32_t>(now.tv_usec / 1000);
}

int slemdsp(void*, const char* text) {
  FILE* out = sslstdfile(1);
  if (out == nullptr) return 0;
  if (std::fputs(text, out) == EOF || std::fputc('\n', out) == EOF) {
    std::fflush(out);
    return EOF;
  }
  return std::fflush(out);
}

}  // extern "C"
