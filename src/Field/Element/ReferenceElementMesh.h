// ReferenceElementMesh: a reference element refined uniformly into straight sub-elements,
// 2^level divisions per edge, for plotting higher-order elements as linear cells.
#ifndef VARN_FIELD_ELEMENT_REFERENCEELEMENTMESH_H
#define VARN_FIELD_ELEMENT_REFERENCEELEMENTMESH_H

#include <array>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Defined for lines, triangles, quadrilaterals, tetrahedra and hexahedra; the pentatope
// refinement raises DeveloperException.
template<class Topology>
class ReferenceElementMesh
{
public:
  static const int D = Topology::TopoDim::D;
  explicit ReferenceElementMesh(int level);

  std::vector<DLA::VectorS<D, double> > nodes;              // reference coordinates
  std::vector<std::array<int, Topology::NNode> > elems;     // indices into nodes
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_REFERENCEELEMENTMESH_H
