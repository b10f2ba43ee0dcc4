// SurrealD: construction, copying and release of the derivative array.
#include "Surreal/SurrealD.h"

#include <algorithm>

namespace VARN
{

// Manages the derivative array that each number owns alone: d_ is null when N_ is 0 and otherwise
// holds N_ values, a pairing that copying, assignment and resize preserve.
SurrealD::SurrealD(const SurrealD& x) : v_(x.v_), d_(nullptr), N_(x.N_)
{
  if (N_ > 0)
  {
    d_ = new double[N_];
    std::copy(x.d_, x.d_ + N_, d_);
  }
}

SurrealD::~SurrealD()
{
  delete[] d_;
}

SurrealD& SurrealD::operator=(const SurrealD& x)
{
  if (this == &x)
    return *this;
  // With equal counts the existing array is reused and only its contents change.
  if (N_ != x.N_)
  {
    delete[] d_;
    d_ = x.N_ > 0 ? new double[x.N_] : nullptr;
    N_ = x.N_;
  }
  std::copy(x.d_, x.d_ + x.N_, d_);
  v_ = x.v_;
  return *this;
}

SurrealD& SurrealD::operator=(const double& c)
{
  std::fill(d_, d_ + N_, 0.0);
  v_ = c;
  return *this;
}

void SurrealD::resize(int n)
{
  // Starting from zero derivatives means there is no old array to release.
  VARN_ASSERT(N_ == 0 && n >= 0);
  if (n == 0)
    return;
  d_ = new double[n];
  std::fill(d_, d_ + n, 0.0);
  N_ = (std::uint32_t)n;
}

} // namespace VARN
