// Helpers shared by the rk units and not part of the C interface: checked sizes, the
// padded-name rule, the two sides of the scene lock, and the release of a primitive's
// arrays.
#ifndef RK_INTERNAL_H
#define RK_INTERNAL_H

#include "rk.h"

#include <cstddef>
#include <cstdint>

namespace rk
{

// a * b, or false when the product does not fit in a size_t (or a factor is negative).
bool mulSize(long long a, long long b, std::size_t& out);
// a * b * c likewise.
bool mulSize(long long a, long long b, long long c, std::size_t& out);

// Bytes that a text of n characters occupies zero-padded: n - n % 4 + 4.
inline long long paddedLength(long long n) { return n - n % 4 + 4; }

// Byte count rounded up to a multiple of four.
inline long long roundUp4(long long n) { return (n + 3) / 4 * 4; }

// The application's side of the lock: nothing while appHold is set; otherwise waits in
// 10 ms steps until serverBusy is 0 and marks appBusy, as one atomic step.
void appLock(rkContext* context);
void appUnlock(rkContext* context);

// Holds the application's side of the lock for a scope.
class AppLock
{
public:
  explicit AppLock(rkContext* context) : context_(context) { appLock(context_); }
  ~AppLock() { appUnlock(context_); }
  AppLock(const AppLock&) = delete;
  AppLock& operator=(const AppLock&) = delete;

private:
  rkContext* context_;
};

// Ends the server's hold and counts the cycle.
void serverRelease(rkContext* context);

// Releases every array of a primitive (stripes included) and its name; the record is
// zeroed.
void releaseGPrim(rkGPrim* gPrim);

// Sets a primitive record to its defaults (the values after rk_addGPrim).
void defaultGPrim(rkGPrim* gPrim, int gType, int attrs);

// True when every one of count entries minus bias lies in 0 ... n - 1.
bool indicesInRange(const int* list, long long count, int bias, long long n);

// True when a line primitive carries arrow-head data in its normals.
inline bool hasArrows(const rkGPrim* g) { return g->gType == RK_LINES && g->normals; }

} // namespace rk

#endif
