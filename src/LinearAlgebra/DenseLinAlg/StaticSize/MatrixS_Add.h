// Sums and differences of static-size expressions: the node OpAddS and its operators.
#ifndef VARN_DLA_MATRIXS_ADD_H
#define VARN_DLA_MATRIXS_ADD_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"

namespace VARN
{
namespace DLA
{

// (negL ? -L : L) + (negR ? -R : R)
template<class ExprL, class ExprR, bool negL, bool negR>
class OpAddS : public MatrixSType<OpAddS<ExprL, ExprR, negL, negR>>
{
public:
  static_assert(ExprL::M == ExprR::M && ExprL::N == ExprR::N, "operands of a sum differ in shape");
  static const int M = ExprL::M;
  static const int N = ExprL::N;
  typedef typename ExprL::Ttype Ttype;

  OpAddS(const ExprL& l, const ExprR& r) : l_(l), r_(r) {}

  template<class Scalar, class Tres>
  void value(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    // The left operand overwrites res before the right one is added, so res may be a plain left
    // operand but not a plain right one: the leaf plus asserts against adding a matrix to itself.
    // The signs travel in the scale: with s = 2, L = 3, R = 5 and negR set, res is 6 and then 6 -
    // 10 = -4.
    if constexpr (negL) l_.value(detail::negated(s), res); else l_.value(s, res);
    if constexpr (negR) r_.plus(detail::negated(s), res); else r_.plus(s, res);
  }

  template<class Scalar, class Tres>
  void plus(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    if constexpr (negL) l_.plus(detail::negated(s), res); else l_.plus(s, res);
    if constexpr (negR) r_.plus(detail::negated(s), res); else r_.plus(s, res);
  }

  const ExprL& left() const { return l_; }
  const ExprR& right() const { return r_; }

private:
  // Operands are held by reference, so a node must be evaluated before the temporaries in its full
  // expression are destroyed.
  const ExprL& l_;
  const ExprR& r_;
};

template<class ExprL, class ExprR>
inline OpAddS<ExprL, ExprR, false, false>
operator+(const MatrixSType<ExprL>& l, const MatrixSType<ExprR>& r)
{
  return OpAddS<ExprL, ExprR, false, false>(l.cast(), r.cast());
}

template<class ExprL, class ExprR>
inline OpAddS<ExprL, ExprR, false, true>
operator-(const MatrixSType<ExprL>& l, const MatrixSType<ExprR>& r)
{
  return OpAddS<ExprL, ExprR, false, true>(l.cast(), r.cast());
}

// Negating a sum flips both flags and refers to the original operands directly, so -(L - R)
// becomes -L + R with no extra node. This overload is more specific than the general unary minus,
// which scales by -1.
template<class ExprL, class ExprR, bool negL, bool negR>
inline OpAddS<ExprL, ExprR, !negL, !negR>
operator-(const OpAddS<ExprL, ExprR, negL, negR>& e)
{
  return OpAddS<ExprL, ExprR, !negL, !negR>(e.left(), e.right());
}

template<class Expr>
inline const Expr& operator+(const MatrixSType<Expr>& e) { return e.cast(); }

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_ADD_H
