// Bases of the three-dimensional reference elements: the volume base class template
// shared by the tetrahedron and the hexahedron, the static basis pointers of each
// topology, and the class template of the concrete bases,
// BasisFunctionVolume<Topology, Category, Order>, with the per-entity counts of each
// class. The topology headers (BasisFunctionVolume_Tetrahedron.h,
// BasisFunctionVolume_Hexahedron.h) hold the table of each topology's classes, which
// drives its factory and static basis pointers.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_H

#include <iostream>
#include <string>
#include <type_traits>

#include "BasisFunction/BasisFunctionBase.h"
#include "BasisFunction/BasisFunctionClasses.h"
#include "BasisFunction/BasisFunctionVolume_Lagrange.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// One orientation sign per element face.
template<class Topology> struct BasisFunctionVolumeFaceSign;
template<> struct BasisFunctionVolumeFaceSign<Tet> { typedef Int4 type; };
template<> struct BasisFunctionVolumeFaceSign<Hex> { typedef Int6 type; };

template<class Topology> class BasisFunctionVolumeBase;

// The static basis pointers of a topology, one per served family and order; each holds
// the getter's instance after load.
template<class Topology> struct BasisFunctionVolumePointers;

template<>
struct BasisFunctionVolumePointers<Tet>
{
  typedef const BasisFunctionVolumeBase<Tet>* const Pointer;

  static Pointer HierarchicalP1, HierarchicalP2;
  static Pointer LegendreP0, LegendreP1, LegendreP2, LegendreP3, LegendreP4;
  static Pointer LagrangeP1, LagrangeP2, LagrangeP3, LagrangeP4;
  static Pointer BernsteinP1, BernsteinP2, BernsteinP3, BernsteinP4;
  static Pointer RBSP0;
};

template<>
struct BasisFunctionVolumePointers<Hex>
{
  typedef const BasisFunctionVolumeBase<Hex>* const Pointer;

  static Pointer HierarchicalP1;
  static Pointer LegendreP0, LegendreP1, LegendreP2, LegendreP3;
  static Pointer LagrangeP1, LagrangeP2, LagrangeP3, LagrangeP4;
  static Pointer BernsteinP1, BernsteinP2, BernsteinP3, BernsteinP4;
  static Pointer RBSP0;
};

template<class Topology>
class BasisFunctionVolumeBase : public BasisFunctionBase, public BasisFunctionVolumePointers<Topology>
{
public:
  typedef typename BasisFunctionVolumeFaceSign<Topology>::type IntNface;

  ~BasisFunctionVolumeBase() override {}

  virtual int nBasisNode() const = 0;
  virtual int nBasisEdge() const = 0;
  virtual int nBasisFace() const = 0;
  virtual int nBasisCell() const = 0;

  virtual void evalBasis(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                         Real* phi, int nphi) const = 0;
  virtual void evalBasisDerivative(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                                   Real* phis, Real* phit, Real* phiu, int nphi) const = 0;
  virtual void evalBasisHessianDerivative(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                                          Real* phiss, Real* phist, Real* phitt,
                                          Real* phisu, Real* phitu, Real* phiuu, int nphi) const = 0;

  void dump(int indent, std::ostream& out = std::cout) const;

  static const BasisFunctionVolumeBase* getBasisFunction(int order, const BasisFunctionCategory& category);
};

// The factories of the two topologies, in BasisFunctionVolume_Tetrahedron.cpp and
// BasisFunctionVolume_Hexahedron.cpp: the instance of a class of the topology's table;
// other pairs raise DeveloperException. The base classes are instantiated there too.
template<> const BasisFunctionVolumeBase<Tet>*
BasisFunctionVolumeBase<Tet>::getBasisFunction(int order, const BasisFunctionCategory& category);
template<> const BasisFunctionVolumeBase<Hex>*
BasisFunctionVolumeBase<Hex>::getBasisFunction(int order, const BasisFunctionCategory& category);

extern template class BasisFunctionVolumeBase<Tet>;
extern template class BasisFunctionVolumeBase<Hex>;

template<class Topology>
void BasisFunctionVolumeBase<Topology>::dump(int indent, std::ostream& out) const
{
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionVolume<...>: order = " << this->order()
      << "  nBasis = " << this->nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

// The classes of a topology, one row per family and order with the texts each reports
// (BasisFunctionVolume_Tetrahedron.h, BasisFunctionVolume_Hexahedron.h).
template<class Topology> struct BasisFunctionVolumeClasses;

// Functions per vertex, edge, face and interior of each class.
template<class Topology, class Category, int Order> struct BasisFunctionVolumeCounts;

template<class Category, int Order>
struct BasisFunctionVolumeCounts<Tet, Category, Order>
{
  static const bool modal = std::is_same<Category, Legendre>::value || Order == 0;
  static const int nBasis = (Order + 1)*(Order + 2)*(Order + 3)/6;
  static const int nNode = modal ? 0 : 4;
  static const int nEdge = modal ? 0 : 6*(Order - 1);
  static const int nFace = modal ? 0 : 2*(Order - 1)*(Order - 2);
  static const int nCell = nBasis - nNode - nEdge - nFace;
};

template<class Category, int Order>
struct BasisFunctionVolumeCounts<Hex, Category, Order>
{
  static const bool modal = std::is_same<Category, Legendre>::value || Order == 0;
  static const int nBasis = (Order + 1)*(Order + 1)*(Order + 1);
  static const int nNode = modal ? 0 : 8;
  static const int nEdge = modal ? 0 : 12*(Order - 1);
  static const int nFace = modal ? 0 : 6*(Order - 1)*(Order - 1);
  static const int nCell = nBasis - nNode - nEdge - nFace;
};

// The hexahedron Bernstein classes of every order carry the single constant function.
template<int Order>
struct BasisFunctionVolumeCounts<Hex, Bernstein, Order>
{
  static const int nBasis = 1, nNode = 0, nEdge = 0, nFace = 0, nCell = 1;
};

// The order a class reports: the hexahedron Bernstein classes report 0.
template<class Topology, class Category, int Order>
struct BasisFunctionVolumeOrder { static const int value = Order; };
template<int Order>
struct BasisFunctionVolumeOrder<Hex, Bernstein, Order> { static const int value = 0; };

// The routine of one family on one topology, defined in the family's unit:
// jets<D, P>(s, t, u, f) forms the functions of order P at (s, t, u) with their
// derivatives up to D; raise(e) throws e, so that the errors of a class are raised by its
// family's unit. No volume family reads the face signs.
template<class Topology, class Category> struct BasisFunctionVolumeFamily;

// One class per topology, family and order; its single instance is reached through
// singleton(). The evaluations are written once for all classes
// (BasisFunctionVolume_impl.h) from the routine of each family's unit, which instantiates
// the family's classes.
template<class Topology, class Category, int Order>
class BasisFunctionVolume : public BasisFunctionVolumeBase<Topology>,
                            public BasisFunctionVolumeNodes<Topology, Category, Order>
{
public:
  typedef BasisFunctionVolumeCounts<Topology, Category, Order> Counts;
  typedef typename BasisFunctionVolumeBase<Topology>::IntNface IntNface;

  static const BasisFunctionVolume* singleton();

  int order() const override { return BasisFunctionVolumeOrder<Topology, Category, Order>::value; }
  int nBasis() const override { return Counts::nBasis; }
  BasisFunctionCategory category() const override { return BasisFunctionCategoryOf<Category>::value; }

  int nBasisNode() const override { return Counts::nNode; }
  int nBasisEdge() const override { return Counts::nEdge; }
  int nBasisFace() const override { return Counts::nFace; }
  int nBasisCell() const override { return Counts::nCell; }

  void evalBasis(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                 Real* phi, int nphi) const override;
  void evalBasisDerivative(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                           Real* phis, Real* phit, Real* phiu, int nphi) const override;
  void evalBasisHessianDerivative(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                                  Real* phiss, Real* phist, Real* phitt,
                                  Real* phisu, Real* phitu, Real* phiuu, int nphi) const override;

private:
  typedef BasisFunctionVolumeFamily<Topology, Category> Family;
  typedef BasisFunctionVolumeClasses<Topology> Table;

  BasisFunctionVolume() {}
  ~BasisFunctionVolume() override {}
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_H
