// The space-time DOF map builder: sizing from a basis, the edge setter that takes a face
// trace, and the setters and getters that are not available.
#include "Field/Element/ElementAssociativitySpacetimeConstructor.h"

#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "tools/VARNException.h"

namespace VARN
{

// Sizes the pentatope builder from a basis and screens edge numbers that arrive by way of a face
// trace. Sizing has to come first, because the edge setter compares its list with the edge count
// taken from the basis. The other methods here raise an exception before touching the record.
void
ElementAssociativityConstructor<TopoD4, Pentatope>::resize(const BasisType* basis)
{
  const int order = basis->order();
  BaseType::resize(order, ElementAssociativityDetail::basisCounts(basis));
}

void
ElementAssociativityConstructor<TopoD4, Pentatope>::setEdgeGlobalMapping(const std::vector<int>& edge,
                                                                         const CanonicalTraceToCell& canonicalface, int e)
{
  const int trace = canonicalface.trace;
  ElementAssociativityDetail::check(trace >= 0 && trace < Topology::NFace, Texts::traceFace, trace);
  const int nsize = static_cast<int>(edge.size());
  // The list covers one edge, so its size times the number of pentatope edges must give all edge
  // DOFs: with 10 edges and 20 edge DOFs, it must hold 2. An empty list passes when the basis has
  // no edge DOFs.
  ElementAssociativityDetail::check(nsize*Topology::NEdge == nEdge(), Texts::traceEdgeSize, nsize, nEdge());
  // The lookup runs before setPart, so its exception leaves the stored numbers alone.
  const int cellEdge = TraceToCellRefCoord<Tet, TopoD4, Pentatope>::getCellEdge(canonicalface, e);
  // The offset counts blocks of nsize per pentatope edge: cellEdge 3 with nsize 2 gives 6.
  setPart(Texts::Edge, cellEdge*nsize, edge.data(), nsize);
}

void
ElementAssociativityConstructor<TopoD4, Pentatope>::setAreaGlobalMapping(const std::vector<int>&,
                                                                         const CanonicalTraceToCell&, int)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

// Face numbers enter through setGlobalMapping, as part of the whole element's list.
void
ElementAssociativityConstructor<TopoD4, Pentatope>::setFaceGlobalMapping(const int*, int)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementAssociativityConstructor<TopoD4, Pentatope>::setFaceGlobalMapping(const int*, int, const CanonicalTraceToCell&)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementAssociativityConstructor<TopoD4, Pentatope>::setFaceGlobalMapping(const std::vector<int>&)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

// Cell numbers likewise enter only with the whole list.
void
ElementAssociativityConstructor<TopoD4, Pentatope>::setCellGlobalMapping(const int*, int)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementAssociativityConstructor<TopoD4, Pentatope>::setCellGlobalMapping(const std::vector<int>&)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

// Face numbers can be read singly through faceGlobal.
void
ElementAssociativityConstructor<TopoD4, Pentatope>::getFaceGlobalMapping(int*, int) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

// cellGlobal is the matching single read for cell numbers.
void
ElementAssociativityConstructor<TopoD4, Pentatope>::getCellGlobalMapping(int*, int) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

} // namespace VARN
