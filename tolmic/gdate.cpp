// gdate: the export header's date text, from a reentrant local-time conversion into a
// bounded buffer (the standard library's shared static result is never used).
#include "gdate.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::size_t kTextLength = 24;

}  // namespace

extern "C" {

char* gdate_at(time_t t, char* buffer) {
  struct tm tm {};
  // Only a four-digit year fits the fixed form; any other gives no text rather than a
  // cut one.
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 1000 - 1900 || tm.tm_year > 9999 - 1900) {
    buffer[0] = '\0';
    return buffer;
  }
  char text[64];  // room for any field value; the checked fields give exactly 24
  const int len = std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                                kDays[tm.tm_wday % 7], kMonths[tm.tm_mon % 12], tm.tm_mday,
                                tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
  if (len != static_cast<int>(kTextLength)) {
    buffer[0] = '\0';
    return buffer;
  }
  std::memcpy(buffer, text, kTextLength + 1);
  return buffer;
}

char* gdate(char* buffer) { return gdate_at(time(nullptr), buffer); }

}  // extern "C"
