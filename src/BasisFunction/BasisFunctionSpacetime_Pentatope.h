// Bases of the reference pentatope: vertex 0 at the origin and vertex k at the k-th unit
// point of (s, t, u, v). The base class with its factory and static basis pointers; the
// Lagrange classes, the only family, are declared in BasisFunctionSpacetime_Pentatope_Lagrange.h.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_H

#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionBase.h"
#include "BasisFunction/BasisFunctionSpacetime.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class BasisFunctionSpacetimeBase<Pentatope> : public BasisFunctionBase
{
public:
  ~BasisFunctionSpacetimeBase() override {}

  // Functions attached, in total, to the vertices, edges, triangular areas, tetrahedral
  // faces and the interior.
  virtual int nBasisNode() const = 0;
  virtual int nBasisEdge() const = 0;
  virtual int nBasisArea() const = 0;
  virtual int nBasisFace() const = 0;
  virtual int nBasisCell() const = 0;

  // faceSign holds one sign per tetrahedral face; no pentatope basis depends on it.
  virtual void evalBasis(const Real& s, const Real& t, const Real& u, const Real& v,
                         const Int5& faceSign, Real* phi, int nphi) const = 0;
  virtual void evalBasisDerivative(const Real& s, const Real& t, const Real& u, const Real& v,
                                   const Int5& faceSign,
                                   Real* phis, Real* phit, Real* phiu, Real* phiv, int nphi) const = 0;
  // Ten arrays of nBasis entries each, in the order ss, st, tt, su, tu, uu, sv, tv, uv, vv.
  virtual void evalBasisHessianDerivative(const Real& s, const Real& t, const Real& u, const Real& v,
                                          const Int5& faceSign,
                                          Real* phiss, Real* phist, Real* phitt,
                                          Real* phisu, Real* phitu, Real* phiuu,
                                          Real* phisv, Real* phitv, Real* phiuv, Real* phivv) const = 0;

  // Replaces the content of the four vectors with the node coordinates, in function order.
  virtual void coordinates(std::vector<double>& s, std::vector<double>& t,
                           std::vector<double>& u, std::vector<double>& v) const = 0;

  void dump(int indentSize, std::ostream& out = std::cout) const;

  // Lagrange 1 to 4.
  static const BasisFunctionSpacetimeBase* getBasisFunction(int order, const BasisFunctionCategory& category);

  static const BasisFunctionSpacetimeBase* const LagrangeP1;
  static const BasisFunctionSpacetimeBase* const LagrangeP2;
  static const BasisFunctionSpacetimeBase* const LagrangeP3;
  static const BasisFunctionSpacetimeBase* const LagrangeP4;

protected:
  BasisFunctionSpacetimeBase() {}
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_H
