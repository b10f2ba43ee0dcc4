// The group traits classes: the argument of FieldAssociativity that names what a group
// of a solution field or of a grid is made of: its topology, the value type of its
// DOFs, the basis, element map and builder types of the topology, and the base class of
// the group (NullBase, or the connectivity base of a grid's trace groups).
//
// Solution-field groups: FieldGroupNodeTraits<T> (the traces of line fields),
// FieldGroupLineTraits<T>, FieldGroupAreaTraits<Topology, T>
// (Triangle, Quad), FieldGroupVolumeTraits<Topology, T> (Tet, Hex). Grid groups hold
// node coordinates, DLA::VectorS<PhysDim::D, double>: XFieldGroupNodeTraits,
// XFieldGroupLineTraits, XFieldGroupAreaTraits, XFieldGroupVolumeTraits and
// XFieldGroupSpacetimeTraits over the grid's physical and topological dimensions. A
// grid group whose topology has the grid's dimension is a cell group (NullBase); one
// of a dimension less is a trace group, based on ElementConnectivityBase.
//
// Every traits class is a distinct type, so the group classes of equal topology and
// value type (a grid's triangle cells and a vector field's triangle traces) differ.
#ifndef VARN_FIELD_FIELDGROUPTRAITS_H
#define VARN_FIELD_FIELDGROUPTRAITS_H

#include <type_traits>

#include "Field/FieldAssociativityBase.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class TopoDim, class Topology> class ElementAssociativity;
template<class TopoDim, class Topology> class ElementAssociativityConstructor;
template<class ElementBuilder> class FieldAssociativityConstructor;
// The base of a grid's trace groups, which carries the cells on either side of a trace.
template<class T> class ElementConnectivityBase;

template<class Topology, class T_, class Base>
struct FieldGroupTraitsBase
{
  typedef Topology TopologyType;
  typedef typename Topology::TopoDim TopoDim;
  typedef T_ T;
  typedef Base BaseType;
  typedef ElementAssociativity<TopoDim, Topology> ElementAssociativityType;
  typedef ElementAssociativityConstructor<TopoDim, Topology> ElementAssociativityConstructorType;
  typedef FieldAssociativityConstructor<ElementAssociativityConstructorType> FieldAssociativityConstructorType;
};

template<class T>
struct FieldGroupNodeTraits : FieldGroupTraitsBase<Node, T, NullBase> {};

template<class T>
struct FieldGroupLineTraits : FieldGroupTraitsBase<Line, T, NullBase> {};

template<class Topology, class T>
struct FieldGroupAreaTraits : FieldGroupTraitsBase<Topology, T, NullBase>
{
  static_assert(Topology::TopoDim::D == 2, "an area topology");
};

template<class Topology, class T>
struct FieldGroupVolumeTraits : FieldGroupTraitsBase<Topology, T, NullBase>
{
  static_assert(Topology::TopoDim::D == 3, "a volume topology");
};

// A group of a grid of dimensions PhysDim and TopoDim whose elements are of Topology.
template<class PhysDim_, class GridTopoDim, class Topology>
struct XFieldGroupTraitsBase
  : FieldGroupTraitsBase<Topology, DLA::VectorS<PhysDim_::D, double>,
                         typename std::conditional<Topology::TopoDim::D == GridTopoDim::D, NullBase,
                                                   ElementConnectivityBase<DLA::VectorS<PhysDim_::D, double>>>::type>
{
  static_assert(Topology::TopoDim::D == GridTopoDim::D || Topology::TopoDim::D + 1 == GridTopoDim::D,
                "a grid's groups are its cells and its traces");
  static_assert(GridTopoDim::D <= PhysDim_::D, "a grid lies in a space of at least its dimension");
  typedef PhysDim_ PhysDim;
};

template<class PhysDim, class TopoDim>
struct XFieldGroupNodeTraits : XFieldGroupTraitsBase<PhysDim, TopoDim, Node> {};

template<class PhysDim, class TopoDim>
struct XFieldGroupLineTraits : XFieldGroupTraitsBase<PhysDim, TopoDim, Line> {};

template<class PhysDim, class TopoDim, class Topology>
struct XFieldGroupAreaTraits : XFieldGroupTraitsBase<PhysDim, TopoDim, Topology> {};

template<class PhysDim, class TopoDim, class Topology>
struct XFieldGroupVolumeTraits : XFieldGroupTraitsBase<PhysDim, TopoDim, Topology> {};

template<class PhysDim, class TopoDim, class Topology>
struct XFieldGroupSpacetimeTraits : XFieldGroupTraitsBase<PhysDim, TopoDim, Topology> {};

} // namespace VARN

#endif // VARN_FIELD_FIELDGROUPTRAITS_H
