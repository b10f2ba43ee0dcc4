// SurrealD: a forward-derivative number whose derivative count is fixed at run time by
// its first accumulation of an expression with derivatives; the derivatives live in an
// owned heap array. Its lazy arithmetic is in SurrealD_Lazy.h.
#ifndef VARN_SURREAL_SURREALD_H
#define VARN_SURREAL_SURREALD_H

#include <cstdint>

#include "tools/VARNException.h"

namespace VARN
{

template<class Derived>
struct SurrealDType
{
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
};

class SurrealD : public SurrealDType<SurrealD>
{
public:
  typedef SurrealD concrete_type;

  // No derivatives: every derivative reads as 0.
  SurrealD() : v_(0), d_(nullptr), N_(0) {}
  SurrealD(const double& v) : v_(v), d_(nullptr), N_(0) {}
  SurrealD(const SurrealD& x);
  ~SurrealD();

  SurrealD& operator=(const SurrealD& x);
  // The value becomes c and the derivatives, if any, 0; the count is kept.
  SurrealD& operator=(const double& c);

  // Adds every component of the expression; the first expression with derivatives gives
  // this number its count.
  template<class Expr>
  SurrealD& operator+=(const SurrealDType<Expr>& Tree);
  SurrealD& operator+=(const double& c) { v_ += c; return *this; }

  double& value() { return v_; }
  const double& value() const { return v_; }
  double deriv(int i) const { return i < (int)N_ ? d_[i] : 0.0; }
  // Writable derivative i: the number must have at least i+1 derivatives.
  double& deriv(int i)
  {
    VARN_ASSERT(i >= 0 && i < (int)N_);
    return d_[i];
  }
  int size() const { return (int)N_; }

  // Gives a number without derivatives n derivatives, all 0.
  void resize(int n);

private:
  double v_;
  double* d_;
  std::uint32_t N_;
};

} // namespace VARN

#include "Surreal/SurrealD_Lazy.h"

#endif // VARN_SURREAL_SURREALD_H
