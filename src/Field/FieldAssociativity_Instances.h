// The lists of the group and builder classes that the library compiles once: each list
// calls X once per class, with the class's traits (groups) or its element dimension and
// topology (builders). The headers declare every listed class extern; each
// instantiation unit defines one list, so a list is the unit of compilation.
//
// The seven trace-group classes of grids (Node, Line, Area and Volume traits one
// dimension below their grid) are compiled with the connectivity class they derive into
// (VARN_FIELD_GROUPS_TRACE).
#ifndef VARN_FIELD_FIELDASSOCIATIVITY_INSTANCES_H
#define VARN_FIELD_FIELDASSOCIATIVITY_INSTANCES_H

// The builders, one per element topology.
#define VARN_FIELD_BUILDERS(X) \
  X(TopoD0, Node)              \
  X(TopoD1, Line)              \
  X(TopoD2, Triangle)          \
  X(TopoD2, Quad)              \
  X(TopoD3, Tet)               \
  X(TopoD3, Hex)               \
  X(TopoD4, Pentatope)

// The solution value types, each with the traits template and topology given.
#define VARN_FIELD_SOLUTION_TYPES(X, Traits, Topology)   \
  X(Traits<Topology, double>)                            \
  X(Traits<Topology, DLA::VectorS<1, double>>)           \
  X(Traits<Topology, DLA::VectorS<2, double>>)           \
  X(Traits<Topology, DLA::VectorS<3, double>>)           \
  X(Traits<Topology, DLA::VectorS<4, double>>)           \
  X(Traits<Topology, DLA::VectorS<5, double>>)           \
  X(Traits<Topology, DLA::VectorS<6, double>>)           \
  X(Traits<Topology, DLA::VectorS<7, double>>)           \
  X(Traits<Topology, DLA::MatrixSymS<3, double>>)                \
  X(Traits<Topology, DLA::VectorS<3, DLA::VectorS<4, double>>>)

// Triangle and quadrilateral groups: traces of volume solution fields, cells of planar
// and surface grids.
#define VARN_FIELD_GROUPS_AREA(X)                                 \
  VARN_FIELD_SOLUTION_TYPES(X, FieldGroupAreaTraits, Triangle)    \
  VARN_FIELD_SOLUTION_TYPES(X, FieldGroupAreaTraits, Quad)        \
  X(XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle>)              \
  X(XFieldGroupAreaTraits<PhysD2, TopoD2, Quad>)                  \
  X(XFieldGroupAreaTraits<PhysD3, TopoD2, Triangle>)              \
  X(XFieldGroupAreaTraits<PhysD3, TopoD2, Quad>)

// Tetrahedron and hexahedron groups: cells of volume solution fields and grids.
#define VARN_FIELD_GROUPS_VOLUME(X)                               \
  VARN_FIELD_SOLUTION_TYPES(X, FieldGroupVolumeTraits, Tet)       \
  VARN_FIELD_SOLUTION_TYPES(X, FieldGroupVolumeTraits, Hex)       \
  X(XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>)                 \
  X(XFieldGroupVolumeTraits<PhysD3, TopoD3, Hex>)

// Line cells of line grids and pentatope cells of space-time grids.
#define VARN_FIELD_GROUPS_LINE_SPACETIME(X)                       \
  X(XFieldGroupLineTraits<PhysD1, TopoD1>)                        \
  X(XFieldGroupLineTraits<PhysD2, TopoD1>)                        \
  X(XFieldGroupSpacetimeTraits<PhysD4, TopoD4, Pentatope>)

#define VARN_FIELD_GROUPS(X)          \
  VARN_FIELD_GROUPS_AREA(X)           \
  VARN_FIELD_GROUPS_VOLUME(X)         \
  VARN_FIELD_GROUPS_LINE_SPACETIME(X)

// The trace groups of grids, one dimension below their grid, on the connectivity base;
// declared and compiled with the connectivity class (ElementConnectivity.h).
#define VARN_FIELD_GROUPS_TRACE(X)                                \
  X(XFieldGroupNodeTraits<PhysD1, TopoD1>)                        \
  X(XFieldGroupNodeTraits<PhysD2, TopoD1>)                        \
  X(XFieldGroupLineTraits<PhysD2, TopoD2>)                        \
  X(XFieldGroupLineTraits<PhysD3, TopoD2>)                        \
  X(XFieldGroupAreaTraits<PhysD3, TopoD3, Quad>)                  \
  X(XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>)              \
  X(XFieldGroupVolumeTraits<PhysD4, TopoD4, Tet>)

// The builders of grid trace groups, one per trace topology.
#define VARN_FIELD_TRACE_BUILDERS(X) \
  X(TopoD0, Node)                    \
  X(TopoD1, Line)                    \
  X(TopoD2, Triangle)                \
  X(TopoD2, Quad)                    \
  X(TopoD3, Tet)

#endif // VARN_FIELD_FIELDASSOCIATIVITY_INSTANCES_H
