// The field traits: what a field's group tables hold and which concrete group class a
// table hands out for a topology. FieldTraits<TopoDim, T> describes the solution fields
// whose DOFs are values of T; XFieldTraits<PhysDim, TopoDim> describes the grids, whose
// DOFs are node coordinates, DLA::VectorS<PhysDim::D, double>.
//
// Each traits class gives T, the topological dimension, FieldCellGroupBase and
// FieldTraceGroupBase (the abstract types of the cell table and of the three trace
// tables) and the member templates FieldCellGroupType<Topology> and
// FieldTraceGroupType<Topology> (the concrete classes the typed accessors return).
// The grid trace groups are connectivity groups (ElementConnectivity.h); the traits only
// name them, so this header needs no definition of them.
#ifndef VARN_FIELD_FIELDTRAITS_H
#define VARN_FIELD_FIELDTRAITS_H

#include "Field/FieldAssociativityBase.h"
#include "Field/FieldGroupTraits.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class Traits> class FieldAssociativity;
template<class Traits> class ElementConnectivity;

namespace detail
{
// The solution-field group traits of a topology of dimension D.
template<int D> struct FieldGroupTraitsOfDim;
template<> struct FieldGroupTraitsOfDim<0>
{
  template<class Topology, class T> using type = FieldGroupNodeTraits<T>;
};
template<> struct FieldGroupTraitsOfDim<1>
{
  template<class Topology, class T> using type = FieldGroupLineTraits<T>;
};
template<> struct FieldGroupTraitsOfDim<2>
{
  template<class Topology, class T> using type = FieldGroupAreaTraits<Topology, T>;
};
template<> struct FieldGroupTraitsOfDim<3>
{
  template<class Topology, class T> using type = FieldGroupVolumeTraits<Topology, T>;
};

// The grid group traits of a topology of dimension D in a grid of (PhysDim, TopoDim).
template<int D> struct XFieldGroupTraitsOfDim;
template<> struct XFieldGroupTraitsOfDim<0>
{
  template<class PhysDim, class TopoDim, class Topology> using type = XFieldGroupNodeTraits<PhysDim, TopoDim>;
};
template<> struct XFieldGroupTraitsOfDim<1>
{
  template<class PhysDim, class TopoDim, class Topology> using type = XFieldGroupLineTraits<PhysDim, TopoDim>;
};
template<> struct XFieldGroupTraitsOfDim<2>
{
  template<class PhysDim, class TopoDim, class Topology>
  using type = XFieldGroupAreaTraits<PhysDim, TopoDim, Topology>;
};
template<> struct XFieldGroupTraitsOfDim<3>
{
  template<class PhysDim, class TopoDim, class Topology>
  using type = XFieldGroupVolumeTraits<PhysDim, TopoDim, Topology>;
};
template<> struct XFieldGroupTraitsOfDim<4>
{
  template<class PhysDim, class TopoDim, class Topology>
  using type = XFieldGroupSpacetimeTraits<PhysDim, TopoDim, Topology>;
};
} // namespace detail

template<class TopoDim_, class T_>
struct FieldTraits
{
  typedef TopoDim_ TopoDim;
  typedef T_ T;
  typedef FieldAssociativityBase<T, NullBase> FieldCellGroupBase;
  typedef FieldAssociativityBase<T, NullBase> FieldTraceGroupBase;

  template<class Topology>
  using FieldCellGroupType = FieldAssociativity<
    typename detail::FieldGroupTraitsOfDim<TopoDim::D>::template type<Topology, T>>;
  template<class Topology>
  using FieldTraceGroupType = FieldAssociativity<
    typename detail::FieldGroupTraitsOfDim<TopoDim::D - 1>::template type<Topology, T>>;
};

template<class PhysDim_, class TopoDim_>
struct XFieldTraits
{
  typedef PhysDim_ PhysDim;
  typedef TopoDim_ TopoDim;
  typedef DLA::VectorS<PhysDim::D, double> T;
  typedef FieldAssociativityBase<T, NullBase> FieldCellGroupBase;
  typedef ElementConnectivityBase<T> FieldTraceGroupBase;

  template<class Topology>
  using FieldCellGroupType = FieldAssociativity<
    typename detail::XFieldGroupTraitsOfDim<TopoDim::D>::template type<PhysDim, TopoDim, Topology>>;
  // The trace class of the grid's trace dimension; a line grid's node traces whatever
  // Topology names (the accessors' topology check ties the two together).
  template<class Topology>
  using FieldTraceGroupType = ElementConnectivity<
    typename detail::XFieldGroupTraitsOfDim<TopoDim::D - 1>::template type<PhysDim, TopoDim, Topology>>;
};

} // namespace VARN

#endif // VARN_FIELD_FIELDTRAITS_H
