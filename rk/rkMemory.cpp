// The rk memory wrappers, the text copy and the checked size products that every
// allocation of the library goes through.
#include "rkInternal.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace rk
{

bool mulSize(long long a, long long b, std::size_t& out)
{
  if (a < 0 || b < 0)
    return false;
  const unsigned long long ua = static_cast<unsigned long long>(a);
  const unsigned long long ub = static_cast<unsigned long long>(b);
  // Dividing first finds an overflow without computing a product that would wrap silently. The
  // zero test keeps the division defined, so a zero factor passes with out = 0.
  if (ua != 0 && ub > SIZE_MAX / ua)
    return false;
  out = static_cast<std::size_t>(ua * ub);
  return true;
}

bool mulSize(long long a, long long b, long long c, std::size_t& out)
{
  std::size_t ab = 0;
  // The checked partial product is kept in ab, so out is written only when the whole product fits.
  if (!mulSize(a, b, ab) || c < 0)
    return false;
  const unsigned long long uc = static_cast<unsigned long long>(c);
  if (uc != 0 && ab > SIZE_MAX / uc)
    return false;
  out = ab * static_cast<std::size_t>(uc);
  return true;
}

} // namespace rk

extern "C" {

void* rk_malloc(size_t size)
{
  if (size == 0)
    return nullptr;
  return std::malloc(size);
}

void* rk_calloc(size_t count, size_t size)
{
  if (count == 0 || size == 0 || size > SIZE_MAX / count)
    return nullptr;
  return std::calloc(count, size);
}

void* rk_realloc(void* block, size_t size)
{
  // A zero size leaves block allocated, as a failed std::realloc does. The caller must therefore
  // keep its old pointer until the result is known to be non-null, as appendRecord does.
  if (size == 0)
    return nullptr;
  return std::realloc(block, size);
}

void rk_free(void* block)
{
  std::free(block);
}

char* rk_copyString(const char* text)
{
  if (!text)
    return nullptr;
  // The bounded scan refuses texts of INT_MAX characters or more, so a copied length always fits
  // an int.
  const size_t n = strnlen(text, static_cast<size_t>(INT_MAX));
  if (n >= static_cast<size_t>(INT_MAX))
    return nullptr;
  char* copy = static_cast<char*>(rk_malloc(n + 1));
  if (copy)
    std::memcpy(copy, text, n + 1);
  return copy;
}

} // extern "C"
