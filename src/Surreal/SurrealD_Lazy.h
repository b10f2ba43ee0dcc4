// The lazy arithmetic of SurrealD: product nodes over SurrealD numbers, other nodes and
// plain numbers (a plain number has no derivatives, and its product-rule term is still
// formed), and the accumulation into a SurrealD.
#ifndef VARN_SURREAL_SURREALD_LAZY_H
#define VARN_SURREAL_SURREALD_LAZY_H

#include "tools/VARNException.h"
#include "Surreal/SurrealD.h"

namespace VARN
{
namespace SurrealDExp
{

// A plain number as an operand: size 0, derivatives 0.
class Constant
{
public:
  explicit Constant(const double& c) : c_(c) {}
  double value() const { return c_; }
  double deriv(int) const { return 0.0; }
  int size() const { return 0; }
private:
  const double c_;
};

template<class E> struct Hold { typedef const E& type; };
template<> struct Hold<Constant> { typedef const Constant type; };

template<class L, class R>
class OpMul : public SurrealDType<OpMul<L, R>>
{
public:
  typedef SurrealD concrete_type;

  OpMul(const L& l, const R& r) : l_(l), r_(r)
  {
    const int nl = l_.size(), nr = r_.size();
    VARN_ASSERT(nl == 0 || nr == 0 || nl == nr);
  }

  double value() const { return l_.value()*r_.value(); }
  double deriv(int i) const { return l_.deriv(i)*r_.value() + l_.value()*r_.deriv(i); }
  int size() const
  {
    const int nl = l_.size(), nr = r_.size();
    return nl > nr ? nl : nr;
  }

private:
  typename Hold<L>::type l_;
  typename Hold<R>::type r_;
};

} // namespace SurrealDExp

template<class L, class R>
inline SurrealDExp::OpMul<L, R> operator*(const SurrealDType<L>& l, const SurrealDType<R>& r)
{
  return SurrealDExp::OpMul<L, R>(l.cast(), r.cast());
}

template<class L>
inline SurrealDExp::OpMul<L, SurrealDExp::Constant> operator*(const SurrealDType<L>& l, const double& c)
{
  return SurrealDExp::OpMul<L, SurrealDExp::Constant>(l.cast(), SurrealDExp::Constant(c));
}

template<class R>
inline SurrealDExp::OpMul<SurrealDExp::Constant, R> operator*(const double& c, const SurrealDType<R>& r)
{
  return SurrealDExp::OpMul<SurrealDExp::Constant, R>(SurrealDExp::Constant(c), r.cast());
}

// The count check comes before any component changes; the value is updated after the
// derivatives, so an expression that reads this number sees its old value.
template<class Expr>
SurrealD& SurrealD::operator+=(const SurrealDType<Expr>& e)
{
  const Expr& Tree = e.cast();
  const int n = Tree.size();
  if (n > 0)
  {
    if (N_ == 0)
      resize(n);
    else
      VARN_ASSERT((int)N_ == Tree.size());
    for (int i = 0; i < (int)N_; i++)
      d_[i] = d_[i] + Tree.deriv(i);
  }
  v_ = v_ + Tree.value();
  return *this;
}

} // namespace VARN

#endif // VARN_SURREAL_SURREALD_LAZY_H
