// The sampled point-layout zones of the field writers: one cell group of a field, or one
// boundary-trace group of its grid with the values of the cells on the left, written
// element by element on a refined reference sub-mesh, each sub-node a zone node with its
// coordinates and field values, each sub-element a zone element.
//
// Contract:
// - The refinement level is the larger of the grid and field basis orders minus one
//   (0 at least); every element owns its own sub-nodes, numbered from 1 in element order.
// - A group without elements writes nothing, not even its ZONE line. partitioned only
//   chooses where the element count is read; it never changes the output.
// - The zone writers check nothing themselves; the group, element and trace-map
//   accessors raise their own exceptions, which pass through with the lines written so
//   far left in the open file.
// - Scratch elements and the sub-mesh are built once per zone.
#ifndef VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_ZONE_IMPL_H
#define VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_ZONE_IMPL_H

#include <algorithm>
#include <cstdio>
#include <map>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "Field/Element/Element.h"
#include "Field/Element/ElementXField_Tecplot.h"
#include "Field/Element/ReferenceElementMesh.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Field/output_Tecplot/Tecplot_File.h"

namespace VARN
{

// The number of components a value of T writes and component k of a value.
template<class T> struct TecplotValue;
template<> struct TecplotValue<double>
{
  static const int N = 1;
  static double component(const double& q, int) { return q; }
};
template<int M> struct TecplotValue<DLA::VectorS<M, double>>
{
  static const int N = M;
  static double component(const DLA::VectorS<M, double>& q, int k) { return q[k]; }
};

// The zone element count of a group (its element count) and the identity element map.
template<class Group>
void getZoneElementMap(const Group& group, int& count, std::map<int, int>& elementMap)
{
  count = group.nElem();
  for (int elem = 0; elem < count; elem++)
    elementMap[elem] = elem;
}

namespace TecplotZoneDetail
{

template<class ElementType, class T>
void evalAt(const ElementType& elem, const DLA::VectorS<1, double>& s, T& q) { elem.eval(s[0], q); }
template<class ElementType, class T>
void evalAt(const ElementType& elem, const DLA::VectorS<2, double>& s, T& q) { elem.eval(s[0], s[1], q); }
template<class ElementType, class T>
void evalAt(const ElementType& elem, const DLA::VectorS<3, double>& s, T& q) { elem.eval(s[0], s[1], s[2], q); }

inline int refinementLevel(int orderX, int orderQ)
{
  return std::max(std::max(orderX, orderQ) - 1, 0);
}

template<class VectorX, class T>
void writeNodeLine(FILE* fp, const VectorX& X, const T& q)
{
  for (int d = 0; d < VectorX::M; d++)
    std::fprintf(fp, Tecplot::realFormat, X[d]);
  for (int k = 0; k < TecplotValue<T>::N; k++)
    std::fprintf(fp, Tecplot::realFormat, TecplotValue<T>::component(q, k));
  std::fprintf(fp, "\n");
}

template<class Topology>
void writeConnectivity(FILE* fp, const ReferenceElementMesh<Topology>& mesh, int count)
{
  const int nNodeRef = static_cast<int>(mesh.nodes.size());
  for (int k = 0; k < count; k++)
    for (const auto& subElem : mesh.elems)
    {
      for (int i : subElem)
        std::fprintf(fp, Tecplot::intFormat, k*nNodeRef + i + 1);
      std::fprintf(fp, "\n");
    }
}

} // namespace TecplotZoneDetail

// One cell group: the grid's cell group and the field's cell group of the same index.
template<class XGroup, class QGroup>
void output_Tecplot_CellGroup(bool partitioned, const XGroup& xfldCellGroup, const QGroup& qfldCellGroup, FILE* fp)
{
  typedef typename XGroup::TopologyType Topology;
  typedef typename XGroup::TopoDim TopoDim;
  typedef typename XGroup::T VectorX;
  typedef typename QGroup::T T;

  Element<VectorX, TopoDim, Topology> xfldElem(xfldCellGroup.basis());
  Element<T, TopoDim, Topology> qfldElem(qfldCellGroup.basis());
  const ReferenceElementMesh<Topology> mesh(
    TecplotZoneDetail::refinementLevel(xfldCellGroup.basis()->order(), qfldCellGroup.basis()->order()));
  const int nNodeRef = static_cast<int>(mesh.nodes.size());
  const int nElemRef = static_cast<int>(mesh.elems.size());

  int count = 0;
  std::map<int, int> elementMap;
  getZoneElementMap(xfldCellGroup, count, elementMap);
  if (count == 0)
    return;
  if (partitioned)
    count = xfldCellGroup.nElem();

  std::fprintf(fp, "ZONE T=\"grid\", N=%d, E=%d, F=FEPOINT, ET=%s\n", count*nNodeRef, count*nElemRef,
               TecplotElementType<Topology>::name);
  VectorX X;
  T q;
  for (int elem = 0; elem < xfldCellGroup.nElem(); elem++)
  {
    xfldCellGroup.getElement(xfldElem, elem);
    qfldCellGroup.getElement(qfldElem, elem);
    for (const auto& sRef : mesh.nodes)
    {
      TecplotZoneDetail::evalAt(xfldElem, sRef, X);
      TecplotZoneDetail::evalAt(qfldElem, sRef, q);
      TecplotZoneDetail::writeNodeLine(fp, X, q);
    }
  }
  TecplotZoneDetail::writeConnectivity(fp, mesh, count);
}

// One boundary-trace group of the grid, numbered boundaryGroup among them: coordinates
// from the trace elements, values from the field's cell group of the left cells.
template<class XTraceGroup, class QCellGroup>
void output_Tecplot_BoundaryTraceGroup(int boundaryGroup, bool partitioned, const XTraceGroup& xfldTraceGroup,
                                       const QCellGroup& qfldCellGroupL, FILE* fp)
{
  typedef typename XTraceGroup::TopologyType TraceTopology;
  typedef typename QCellGroup::TopologyType CellTopology;
  typedef typename CellTopology::TopoDim CellTopoDim;
  typedef typename XTraceGroup::T VectorX;
  typedef typename QCellGroup::T T;
  typedef TraceToCellRefCoord<TraceTopology, CellTopoDim, CellTopology> TraceToCell;

  Element<VectorX, typename TraceTopology::TopoDim, TraceTopology> xfldElem(xfldTraceGroup.basis());
  Element<T, CellTopoDim, CellTopology> qfldElem(qfldCellGroupL.basis());
  const ReferenceElementMesh<TraceTopology> mesh(
    TecplotZoneDetail::refinementLevel(xfldTraceGroup.basis()->order(), qfldCellGroupL.basis()->order()));
  const int nNodeRef = static_cast<int>(mesh.nodes.size());
  const int nElemRef = static_cast<int>(mesh.elems.size());

  int count = 0;
  std::map<int, int> elementMap;
  getZoneElementMap(xfldTraceGroup, count, elementMap);
  if (count == 0)
    return;
  if (partitioned)
    count = xfldTraceGroup.nElem();

  std::fprintf(fp, "ZONE T=\"Boundary %d\", N=%d, E=%d, F=FEPOINT, ET=%s\n", boundaryGroup, count*nNodeRef,
               count*nElemRef, TecplotElementType<TraceTopology>::name);
  VectorX X;
  T q;
  DLA::VectorS<CellTopoDim::D, double> sRefCell;
  for (int elem = 0; elem < xfldTraceGroup.nElem(); elem++)
  {
    const int elemL = xfldTraceGroup.getElementLeft(elem);
    const CanonicalTraceToCell canonicalL = xfldTraceGroup.getCanonicalTraceLeft(elem);
    xfldTraceGroup.getElement(xfldElem, elem);
    qfldCellGroupL.getElement(qfldElem, elemL);
    for (const auto& sRefTrace : mesh.nodes)
    {
      TraceToCell::eval(canonicalL, sRefTrace, sRefCell);
      TecplotZoneDetail::evalAt(xfldElem, sRefTrace, X);
      TecplotZoneDetail::evalAt(qfldElem, sRefCell, q);
      TecplotZoneDetail::writeNodeLine(fp, X, q);
    }
  }
  TecplotZoneDetail::writeConnectivity(fp, mesh, count);
}

} // namespace VARN

#endif // VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_ZONE_IMPL_H
