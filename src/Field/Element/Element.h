// Element<T, TopoDim, Topology>: the element-local values of a field, nDOF() values of T
// in the element's local DOF order, with the element's basis part (ElementBasis) through
// which they are evaluated. This header declares the class template and holds the DOF
// sum, the value output and the dump steps that its forms share; the forms are in ElementNode.h,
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

// The dump of an element, in three steps. The header "<indent><title>:  order_ = <order>
// nDOF_ = <count>" (two blanks before each name), without a line end.
inline void dumpHeader(std::ostream& out, const std::string& indent, const char* title, int order, int nDOF)
{
  out << indent << title << ":" << "  order_ = " << order << "  nDOF_ = " << nDOF;
}

// The signs that end the header: "  <name> =", " <sign>" for each sign, the line end.
template<class Signs>
void dumpSigns(std::ostream& out, const char* name, const Signs& signs)
{
  out << "  " << name << " =";
  for (int sign : signs)
    out << " " << sign;
  out << std::endl;
}

// The line "<prefix>DOF_ = " with each of the n values as <open>value<close>; then, when
// there is a basis, the line "<prefix>basis_:" and the basis's own dump at indentSize + 2.
template<class T, class Basis>
void dumpValues(std::ostream& out, const std::string& prefix, const T* dof, int n, const char* open,
                const char* close, const Basis* basis, int indentSize)
{
  out << prefix << "DOF_ = ";
  for (int k = 0; k < n; k++)
    out << open << dof[k] << close;
  out << std::endl;
  if (basis != nullptr)
  {
    out << prefix << "basis_:" << std::endl;
    basis->dump(indentSize + 2, out);
  }
}

} // namespace ElementDetail

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENT_H
