// Element<T, TopoDim, Topology>: the element-local values of a field, nDOF() values of T
// in the element's local DOF order, with the element's basis part (ElementBasis) through
// which they are evaluated. This header declares the class template and holds the DOF
// sum and the value output that its forms share; the forms are in ElementNode.h,
// ElementLine.h, ElementArea.h, ElementVolume.h and ElementSpacetime.h.
//
// Contract shared by the forms:
// - An element owns its DOF values and its scratch arrays; the basis and the cached
//   tables are shared process-wide objects it never owns. A copy is a separate element
//   with the same basis, tables, rank, signs and values.
// - Every evaluation sets its result to zero and adds phi_n times DOF n for n = 0, 1, ...
//   in that order; the sum is never reordered.
// - Values of rule points (kind other than 1) are read in place from the cached tables;
//   free points (kind 1) and coordinates are evaluated into the basis-value scratch array,
//   so one element serves one evaluation at a time. Nothing allocates.
// - A size mismatch raises AssertionException "nphi == nDOF_" with the detail
//   "nphi = %d, nDOF_ = %d" and leaves the result untouched.
#ifndef VARN_FIELD_ELEMENT_ELEMENT_H
#define VARN_FIELD_ELEMENT_ELEMENT_H

#include <ostream>
#include <string>

#include "tools/Real.h"

namespace VARN
{

template<class T, class TopoDim, class Topology> class Element;

namespace ElementDetail
{

// q = sum over k of phi[k]*dof[k], from zero, in order of k.
template<class T>
inline void dofSum(const Real* phi, const T* dof, int n, T& q)
{
  q = 0;
  for (int k = 0; k < n; k++)
    q += phi[k]*dof[k];
}

// gradq[d] = sum over k of dphi[k][d]*dof[k], each from zero, in order of k.
template<class Gradient, class Value, class T>
inline void dofGradientSum(const Gradient* dphi, const T* dof, int n, Value& gradq)
{
  gradq = 0;
  for (int d = 0; d < Gradient::M; d++)
    for (int k = 0; k < n; k++)
      gradq[d] += dphi[k][d]*dof[k];
}

inline std::string indent(int size) { return std::string(size > 0 ? size : 0, ' '); }

} // namespace ElementDetail

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENT_H
