// Bases of the two-dimensional reference elements: the area base class template shared
// by the triangle and the quadrilateral, and the class template of the concrete bases,
// BasisFunctionArea<Topology, Category, Order>, with the per-entity counts of each class.
// The topology headers (BasisFunctionArea_Triangle.h, BasisFunctionArea_Quad.h) hold the
// table of each topology's classes, which drives its factory and static basis pointers.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_H

#include <iostream>
#include <string>
#include <type_traits>

#include "BasisFunction/BasisFunctionArea_Lagrange.h"
#include "BasisFunction/BasisFunctionBase.h"
#include "BasisFunction/BasisFunctionClasses.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// One orientation sign per element edge.
template<class Topology> struct BasisFunctionAreaEdgeSign;
template<> struct BasisFunctionAreaEdgeSign<Triangle> { typedef Int3 type; };
template<> struct BasisFunctionAreaEdgeSign<Quad> { typedef Int4 type; };

template<class Topology> class BasisFunctionAreaBase;

// The static basis pointers of a topology, one per served family and order; each holds
// the getter's instance after load.
template<class Topology> struct BasisFunctionAreaPointers;

template<>
struct BasisFunctionAreaPointers<Triangle>
{
  typedef const BasisFunctionAreaBase<Triangle>* const Pointer;

  static Pointer HierarchicalP1, HierarchicalP2, HierarchicalP3, HierarchicalP4,
                 HierarchicalP5, HierarchicalP6, HierarchicalP7;
  static Pointer LegendreP0, LegendreP1, LegendreP2, LegendreP3,
                 LegendreP4, LegendreP5, LegendreP6, LegendreP7;
  static Pointer LagrangeP1, LagrangeP2, LagrangeP3, LagrangeP4, LagrangeP5;
  static Pointer BernsteinP1, BernsteinP2, BernsteinP3, BernsteinP4;
  static Pointer RBSP1, RBSP2;
};

template<>
struct BasisFunctionAreaPointers<Quad>
{
  typedef const BasisFunctionAreaBase<Quad>* const Pointer;

  static Pointer HierarchicalP1;
  static Pointer LegendreP0, LegendreP1, LegendreP2, LegendreP3, LegendreP4;
  static Pointer LagrangeP1, LagrangeP2, LagrangeP3, LagrangeP4;
  static Pointer BernsteinP1;
  static Pointer RBSP1;
};

template<class Topology>
class BasisFunctionAreaBase : public BasisFunctionBase, public BasisFunctionAreaPointers<Topology>
{
public:
  typedef typename BasisFunctionAreaEdgeSign<Topology>::type IntNedge;

  ~BasisFunctionAreaBase() override {}

  virtual int nBasisNode() const = 0;
  virtual int nBasisEdge() const = 0;
  virtual int nBasisCell() const = 0;

  virtual void evalBasis(const Real& s, const Real& t, const IntNedge& edgeSign,
                         Real* phi, int nphi) const = 0;
  virtual void evalBasisDerivative(const Real& s, const Real& t, const IntNedge& edgeSign,
                                   Real* phis, Real* phit, int nphi) const = 0;
  virtual void evalBasisHessianDerivative(const Real& s, const Real& t, const IntNedge& edgeSign,
                                          Real* phiss, Real* phist, Real* phitt, int nphi) const = 0;

  void dump(int indent, std::ostream& out = std::cout) const;

  static const BasisFunctionAreaBase* getBasisFunction(int order, const BasisFunctionCategory& category);
};

// The factories of the two topologies, in BasisFunctionArea_Triangle.cpp and
// BasisFunctionArea_Quad.cpp: the instance of a class of the topology's table; other
// pairs raise DeveloperException. The base classes are instantiated there too.
template<> const BasisFunctionAreaBase<Triangle>*
BasisFunctionAreaBase<Triangle>::getBasisFunction(int order, const BasisFunctionCategory& category);
template<> const BasisFunctionAreaBase<Quad>*
BasisFunctionAreaBase<Quad>::getBasisFunction(int order, const BasisFunctionCategory& category);

extern template class BasisFunctionAreaBase<Triangle>;
extern template class BasisFunctionAreaBase<Quad>;

template<class Topology>
void BasisFunctionAreaBase<Topology>::dump(int indent, std::ostream& out) const
{
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionArea<...>: order = " << this->order()
      << "  nBasis = " << this->nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

// The classes of a topology, one row per family and order with the texts each reports
// (BasisFunctionArea_Triangle.h, BasisFunctionArea_Quad.h).
template<class Topology> struct BasisFunctionAreaClasses;

// Functions per vertex, edge and interior of each class.
template<class Topology, class Category, int Order> struct BasisFunctionAreaCounts;

template<class Category, int Order>
struct BasisFunctionAreaCounts<Triangle, Category, Order>
{
  static const bool modal = std::is_same<Category, Legendre>::value;
  static const int nBasis = (Order + 1)*(Order + 2)/2;
  static const int nNode = modal ? 0 : 3;
  static const int nEdge = modal ? 0 : 3*(Order - 1);
  static const int nCell = nBasis - nNode - nEdge;
};

template<class Category, int Order>
struct BasisFunctionAreaCounts<Quad, Category, Order>
{
  static const bool modal = std::is_same<Category, Legendre>::value;
  static const int nBasis = (Order + 1)*(Order + 1);
  static const int nNode = modal ? 0 : 4;
  static const int nEdge = modal ? 0 : 4*(Order - 1);
  static const int nCell = nBasis - nNode - nEdge;
};

// The order-1 Bernstein and RBS quadrilaterals carry the single constant function.
template<>
struct BasisFunctionAreaCounts<Quad, Bernstein, 1>
{ static const int nBasis = 1, nNode = 0, nEdge = 0, nCell = 1; };
template<>
struct BasisFunctionAreaCounts<Quad, RBS, 1>
{ static const int nBasis = 1, nNode = 0, nEdge = 0, nCell = 1; };

// The routine of one family on one topology, defined in the family's unit:
// jets<D, P>(s, t, edgeSign, f) forms the functions of order P at (s, t) with their
// derivatives up to D; raise(e) throws e, so that the errors of a class are raised by its
// family's unit.
template<class Topology, class Category> struct BasisFunctionAreaFamily;

// One class per topology, family and order; its single instance is reached through
// singleton(). The evaluations are written once for all classes (BasisFunctionArea_impl.h)
// from the routine of each family's unit, which instantiates the family's classes.
template<class Topology, class Category, int Order>
class BasisFunctionArea : public BasisFunctionAreaBase<Topology>,
                          public BasisFunctionAreaNodes<Topology, Category, Order>
{
public:
  typedef BasisFunctionAreaCounts<Topology, Category, Order> Counts;
  typedef typename BasisFunctionAreaBase<Topology>::IntNedge IntNedge;

  static const BasisFunctionArea* singleton();

  int order() const override { return Order; }
  int nBasis() const override { return Counts::nBasis; }
  BasisFunctionCategory category() const override { return BasisFunctionCategoryOf<Category>::value; }

  int nBasisNode() const override { return Counts::nNode; }
  int nBasisEdge() const override { return Counts::nEdge; }
  int nBasisCell() const override { return Counts::nCell; }

  void evalBasis(const Real& s, const Real& t, const IntNedge& edgeSign,
                 Real* phi, int nphi) const override;
  void evalBasisDerivative(const Real& s, const Real& t, const IntNedge& edgeSign,
                           Real* phis, Real* phit, int nphi) const override;
  void evalBasisHessianDerivative(const Real& s, const Real& t, const IntNedge& edgeSign,
                                  Real* phiss, Real* phist, Real* phitt, int nphi) const override;

private:
  typedef BasisFunctionAreaFamily<Topology, Category> Family;
  typedef BasisFunctionAreaClasses<Topology> Table;

  BasisFunctionArea() {}
  ~BasisFunctionArea() override {}
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_H
