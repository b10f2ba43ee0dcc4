// Common ground of the static-size dense types: forward declarations, the base of every
// static-size expression, type traits, and the entry-wise helpers that treat number and
// block entries alike (blocks recurse down to their numbers).
#ifndef VARN_DLA_MATRIXS_TYPE_H
#define VARN_DLA_MATRIXS_TYPE_H

#include <type_traits>
#include <utility>

namespace VARN
{
namespace DLA
{

template<int M_, int N_, class T> class MatrixS;
template<int M_, class T> class VectorS;
template<int M_, class T> class MatrixSymS;

// Base of every static-size expression. Derived publishes the shape M, N and the entry
// type Ttype, and evaluates itself with value(s, res) and plus(s, res).
template<class Derived>
struct MatrixSType
{
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
};

// (No common non-template base: blocks nested in blocks would then repeat an empty base
// at one address and grow.)
namespace detail
{
template<class D> std::true_type isMatrixSExpressionTest(const MatrixSType<D>*);
std::false_type isMatrixSExpressionTest(...);
}
template<class T> struct isMatrixSExpression
  : decltype(detail::isMatrixSExpressionTest(static_cast<const T*>(nullptr))) {};

template<class T> struct isStaticBlock : std::false_type {};
template<int M, int N, class T> struct isStaticBlock<MatrixS<M, N, T>> : std::true_type {};
template<int M, class T> struct isStaticBlock<VectorS<M, T>> : std::true_type {};
template<int M, class T> struct isStaticBlock<MatrixSymS<M, T>> : std::true_type {};

// A number usable as a scale: anything that is neither an expression nor a block.
template<class S> struct isScaleNumber
  : std::integral_constant<bool, !isMatrixSExpression<S>::value && !isStaticBlock<S>::value> {};

// The number a lazy number expression evaluates to (its concrete_type), or the type itself.
template<class T, class = void>
struct ConcreteNumber { typedef T type; };
template<class T>
struct ConcreteNumber<T, std::void_t<typename T::concrete_type> > { typedef typename T::concrete_type type; };

// The number type of a product of two numbers: a derivative number wins over a plain one.
template<class A, class B, bool arith = std::is_arithmetic<A>::value && std::is_arithmetic<B>::value>
struct PromoteNumber { typedef decltype(std::declval<A>() * std::declval<B>()) type; };
template<class A, class B>
struct PromoteNumber<A, B, false>
{
  typedef typename ConcreteNumber<typename std::conditional<std::is_arithmetic<A>::value, B, A>::type>::type type;
};

namespace detail
{

template<class T>
inline void setZero(T& r)
{
  if constexpr (isStaticBlock<T>::value)
  {
    for (int e = 0; e < T::SIZE; e++)
      setZero(r.data()[e]);
  }
  else
    r = 0;
}

// r = x*s
template<class T, class X, class S>
inline void assignScaled(T& r, const X& x, const S& s)
{
  if constexpr (isStaticBlock<T>::value)
  {
    static_assert(T::SIZE == X::SIZE, "blocks of different sizes");
    for (int e = 0; e < T::SIZE; e++)
      assignScaled(r.data()[e], x.data()[e], s);
  }
  else
    r = x * s;
}

// r = s*x + r
template<class T, class X, class S>
inline void addScaled(T& r, const X& x, const S& s)
{
  if constexpr (isStaticBlock<T>::value)
  {
    static_assert(T::SIZE == X::SIZE, "blocks of different sizes");
    for (int e = 0; e < T::SIZE; e++)
      addScaled(r.data()[e], x.data()[e], s);
  }
  else
    r += s * x;
}

// r += a*(b*s) for one term of a row-times-column product; a block on either side is
// walked number by number.
template<class R, class A, class B, class S>
inline void addRowColumnTerm(R& r, const A& a, const B& b, const S& s)
{
  if constexpr (isStaticBlock<B>::value)
  {
    for (int e = 0; e < B::SIZE; e++)
      addRowColumnTerm(r.data()[e], a, b.data()[e], s);
  }
  else if constexpr (isStaticBlock<A>::value)
  {
    for (int e = 0; e < A::SIZE; e++)
      addRowColumnTerm(r.data()[e], a.data()[e], b, s);
  }
  else
    r += a * (b * s);
}

template<class S>
inline S negated(const S& s) { return S(-s); }

} // namespace detail

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_TYPE_H
