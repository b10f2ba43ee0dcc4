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

template<class Topology>
class ReferenceElementMesh;

#define VARN_REFERENCEELEMENTMESH(Topology, NVertex)                                      \
  template<>                                                                             \
  class ReferenceElementMesh<Topology>                                                   \
  {                                                                                      \
  public:                                                                                \
    static const int D = Topology::TopoDim::D;                                           \
    explicit ReferenceElementMesh(int level);                                            \
    ~ReferenceElementMesh();                                                             \
                                                                                         \
    std::vector<DLA::VectorS<D, double> > nodes; /* reference coordinates */             \
    std::vector<std::array<int, NVertex> > elems; /* indices into nodes */               \
  };

VARN_REFERENCEELEMENTMESH(Line, 2)
VARN_REFERENCEELEMENTMESH(Triangle, 3)
VARN_REFERENCEELEMENTMESH(Quad, 4)
VARN_REFERENCEELEMENTMESH(Tet, 4)
VARN_REFERENCEELEMENTMESH(Hex, 8)
VARN_REFERENCEELEMENTMESH(Pentatope, 5)

#undef VARN_REFERENCEELEMENTMESH

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_REFERENCEELEMENTMESH_H
