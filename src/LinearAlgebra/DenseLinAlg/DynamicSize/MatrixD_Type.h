// Common ground of the dynamic-size dense types: forward declarations, the base of every
// dynamic-size expression and the entry traits the views rely on.
#ifndef VARN_DLA_MATRIXD_TYPE_H
#define VARN_DLA_MATRIXD_TYPE_H

#include <type_traits>

#include "tools/Real.h"

namespace VARN
{

namespace SLA
{
class SparseVectorSize;
}

namespace DLA
{

template<class T> class MatrixDView;
template<class T> class MatrixD;
template<class T> class VectorD;
template<class ExprL, class ExprR> class OpMulD;
template<class T, class MatrixType> class MatrixDLUSolver;
template<template<class, class> class Solver, class MatrixType> class MatrixInverse;

// Base of every dynamic-size expression. Derived answers m() and n(); the flag tells the
// assignments apart: views of numbers take part with false, product and inverse
// expressions and views of block vectors with true.
template<class Derived, bool useRVO>
struct MatrixDType
{
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
};

// Entries that carry their own checked assignment and subtraction (sparse block vectors).
template<class T> struct isSparseVectorEntry : std::false_type {};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXD_TYPE_H
