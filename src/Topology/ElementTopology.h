// Element shapes: the run-time topology codes, the compile-time topology classes with
// their entity counts and reference-element centroids, and the code lookups.
#ifndef VARN_TOPOLOGY_ELEMENTTOPOLOGY_H
#define VARN_TOPOLOGY_ELEMENTTOPOLOGY_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/Dimension.h"

namespace VARN
{

// Codes arrive as plain ints (from files and callers); with a fixed underlying type every
// int is a value of the type, so an unknown code reaches the lookups' refusal.
enum TopologyTypes : int
{
  eNode = 0,
  eLine = 1,
  eTriangle = 2,
  eQuad = 3,
  eTet = 4,
  eHex = 5,
  ePentatope = 6
};

// Topological dimension and vertex count of a code; other codes raise DeveloperException.
int topoDim(const TopologyTypes& topo);
int topoNNode(const TopologyTypes& topo);

struct Node
{
  typedef TopoD0 TopoDim;
  static constexpr int NNode = 1;
  static constexpr int NTrace = 1;
  static const DLA::VectorS<1, double> refCentroid;
};

struct Line
{
  typedef TopoD1 TopoDim;
  static constexpr int NNode = 2;
  static constexpr int NTrace = 2;
  static const DLA::VectorS<1, double> refCentroid;
};

struct Triangle
{
  typedef TopoD2 TopoDim;
  static constexpr int NNode = 3;
  static constexpr int NEdge = 3;
  static constexpr int NTrace = 3;
  static const DLA::VectorS<2, double> refCentroid;
};

struct Quad
{
  typedef TopoD2 TopoDim;
  static constexpr int NNode = 4;
  static constexpr int NEdge = 4;
  static constexpr int NTrace = 4;
  static const DLA::VectorS<2, double> refCentroid;
};

struct Tet
{
  typedef TopoD3 TopoDim;
  static constexpr int NNode = 4;
  static constexpr int NEdge = 6;
  static constexpr int NFace = 4;
  static constexpr int NTrace = 4;
  static const DLA::VectorS<3, double> refCentroid;
};

struct Hex
{
  typedef TopoD3 TopoDim;
  static constexpr int NNode = 8;
  static constexpr int NEdge = 12;
  static constexpr int NFace = 6;
  static constexpr int NTrace = 6;
  static const DLA::VectorS<3, double> refCentroid;
};

struct Pentatope
{
  typedef TopoD4 TopoDim;
  static constexpr int NNode = 5;
  static constexpr int NEdge = 10;
  static constexpr int NFace = 5;
  static constexpr int NTrace = 5;
  static const DLA::VectorS<4, double> refCentroid;
};

} // namespace VARN

#endif // VARN_TOPOLOGY_ELEMENTTOPOLOGY_H
