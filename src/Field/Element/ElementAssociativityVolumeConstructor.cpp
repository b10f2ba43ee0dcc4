// The volume DOF map builders: sizing from a basis, the DOFs of one face and of one edge
// of a face trace, and the element edge under an edge of a face.
#include "Field/Element/ElementAssociativityVolumeConstructor.h"

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

// The tetrahedron's edge under edge e of a triangular face.
int cellEdgeOfFaceEdge(const Tet*, const CanonicalTraceToCell& canonicalface, int e)
{
  return TraceToCellRefCoord<Triangle, TopoD3, Tet>::getCellEdge(canonicalface, e);
}

// The end nodes of the hexahedron's edges, in the order of the hexahedron bases' edge
// DOFs.
const int hexEdgeNodes[12][2] = { {0, 3}, {3, 2}, {2, 1}, {1, 0}, {1, 5}, {5, 4},
                                  {4, 0}, {2, 6}, {6, 5}, {4, 7}, {3, 7}, {7, 6} };

// The hexahedron's edge under edge e of a quadrilateral face: the trace's node j is the
// face's canonical node perm[j] of its orientation, and the trace's edge e joins its
// nodes e and e + 1 (mod 4).
int cellEdgeOfFaceEdge(const Hex*, const CanonicalTraceToCell& canonicalface, int e)
{
  typedef TraceToCellRefCoord<Quad, TopoD3, Hex> QuadInHex;
  // A face or edge number outside the tables would read past them.
  VARN_ASSERT(canonicalface.trace >= 0 && canonicalface.trace < 6);
  VARN_ASSERT(e >= 0 && e < 4);

  const int orientation = canonicalface.orientation;
  const int* perm = nullptr;
  if (orientation >= 1 && orientation <= 4)
    perm = QuadInHex::OrientPos[orientation - 1];
  else if (orientation >= -4 && orientation <= -1)
    perm = QuadInHex::OrientNeg[-orientation - 1];
  else
    VARN_DEVELOPER_EXCEPTION("Cannot find Hex edge for given Quad orientation.\n");

  const int* corners = QuadInHex::TraceNodes[canonicalface.trace];
  const int a = corners[perm[e]];
  const int b = corners[perm[(e + 1) % 4]];
  for (int edge = 0; edge < 12; edge++)
    if ((hexEdgeNodes[edge][0] == a && hexEdgeNodes[edge][1] == b) ||
        (hexEdgeNodes[edge][0] == b && hexEdgeNodes[edge][1] == a))
      return edge;
  VARN_DEVELOPER_EXCEPTION("Hex face %d has no edge joining nodes %d and %d", canonicalface.trace, a, b);
}

} // namespace

template<class Topology>
void
ElementAssociativityConstructor<TopoD3, Topology>::resize(const BasisType* basis)
{
  const int order = basis->order();
  BaseType::resize(order, ElementAssociativityDetail::basisCounts(basis));
}

template<class Topology>
void
ElementAssociativityConstructor<TopoD3, Topology>::setEdgeGlobalMapping(const std::vector<int>& edge,
                                                                        const CanonicalTraceToCell& canonicalface, int e)
{
  const int trace = canonicalface.trace;
  ElementAssociativityDetail::check(trace >= 0 && trace < Topology::NFace, Texts::traceFace, trace);
  const int nsize = static_cast<int>(edge.size());
  ElementAssociativityDetail::check(nsize*Topology::NEdge == this->nEdge(), Texts::traceEdgeSize, nsize, this->nEdge());
  const int cellEdge = cellEdgeOfFaceEdge(static_cast<const Topology*>(nullptr), canonicalface, e);
  this->setPart(Texts::Edge, cellEdge*nsize, edge.data(), nsize);
}

template<class Topology>
void
ElementAssociativityConstructor<TopoD3, Topology>::setFaceGlobalMapping(const int* face, int nsize,
                                                                        const CanonicalTraceToCell& canonicalface)
{
  const int trace = canonicalface.trace;
  ElementAssociativityDetail::check(trace >= 0 && trace < Topology::NFace, Texts::traceFace, trace);
  ElementAssociativityDetail::check(nsize*Topology::NFace == nFace(), Texts::traceFaceSize, nsize, nFace());
  this->setPart(Texts::Face, trace*nsize, face, nsize);
}

template class ElementAssociativityConstructor<TopoD3, Tet>;
template class ElementAssociativityConstructor<TopoD3, Hex>;

} // namespace VARN
