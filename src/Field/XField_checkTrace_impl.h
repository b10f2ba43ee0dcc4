// The element checks that checkGrid drives (XField_checkGrid_impl.h includes this file):
// the Jacobian check of a cell group with its report, and the three trace-group checks
// (plain boundary, interior, connected boundary) with their mismatch reports. A trace's
// vertices must be its left cell's canonical trace vertices in order, and its right
// cell's in the order the right orientation gives; the cells' edge or face signs must
// say the same.
#ifndef VARN_FIELD_XFIELD_CHECKTRACE_IMPL_H
#define VARN_FIELD_XFIELD_CHECKTRACE_IMPL_H

#include <iomanip>

#include "Field/XField_checkGrid_impl.h"

namespace VARN
{
namespace XField_
{

// The vertex lists and canonical data of one side of a trace, for the reports.
struct SideNodes
{
  CanonicalTraceToCell canonical;
  int cell;
  int order;
  const int* nodes;
  int nNodes;
  const int* traceNodes; // the canonical trace's local vertices
  const int* permutation;
  int nTraceNodes;
};

inline void writeCanonicalNodes(std::ostream& out, const SideNodes& side)
{
  std::vector<int> nodes(side.nTraceNodes);
  for (int n = 0; n < side.nTraceNodes; n++)
    nodes[n] = side.nodes[side.traceNodes[side.permutation[n]]];
  out << "Canonical Trace nodes = ";
  writeNodes(out, nodes.data(), side.nTraceNodes);
  out << "\n";
}

inline void writeCell(std::ostream& out, const char* title, const SideNodes& side, bool orientation, bool order)
{
  out << "\n" << title << "\n";
  out << "Canonical Trace = " << side.canonical.trace << "\n";
  if (orientation)
    out << "Canonical Orientation = " << side.canonical.orientation << "\n";
  if (order)
    out << "Order = " << side.order << "\n";
  writeCanonicalNodes(out, side);
  out << "Element number = " << side.cell << "\n";
  out << "Nodes = ";
  writeNodes(out, side.nodes, side.nNodes);
  out << "\n";
}

// Jacobian determinant of a linear cell at its reference centroid.
template<class Topology, class ElementType>
Real centroidJacobian(const ElementType& elem)
{
  if constexpr (std::is_same<Topology, Line>::value)
    return elem.jacobianDeterminant(Line::refCentroid[0]);
  else
    return elem.jacobianDeterminant();
}

// The one-point rule's point where it is the reference centroid itself: the element then
// reads the basis derivatives there from its cache instead of evaluating them, the same
// values at the same point. Otherwise a point of kind 1 (no such point).
template<class Topology>
QuadraturePoint<typename Topology::TopoDim> cachedCentroid()
{
  QuadraturePoint<typename Topology::TopoDim> none;
  if constexpr (std::is_same<Topology, Line>::value)
    return none;
  else
  {
    const typename QuadratureOf<Topology>::type rule(1);
    if (rule.nQuadrature() != 1)
      return none;
    const QuadraturePoint<typename Topology::TopoDim> point = rule.quadraturePoint(0);
    for (int d = 0; d < Topology::TopoDim::D; d++)
      if (point.ref[d] != Topology::refCentroid[d])
        return none;
    return point;
  }
}

// How many cells, or traces, ahead the cell data are asked for.
constexpr int prefetchDistance = 16;

// The cell's Tecplot zone, which pentatope elements cannot write.
template<class Topology, class ElementType>
void dumpTecplotOf(const ElementType& elem, std::ostream& out)
{
  if constexpr (!std::is_same<Topology, Pentatope>::value)
    elem.dumpTecplot(out);
}

} // namespace XField_

template<class PhysDim, class TopoDim>
template<class Topology>
void
XField<PhysDim, TopoDim>::checkPositiveJacobianDeterminant(const FieldCellGroupType<Topology>& cellGroup) const
{
  ElementXField<PhysDim, TopoDim, Topology> elem(cellGroup.basis());
  std::ostringstream report;
  if (cellGroup.basis()->order() != 1)
  {
    const typename XField_::QuadratureOf<Topology>::type quadrature(-1);
    for (int e = 0; e < cellGroup.nElem(); e++)
    {
      cellGroup.getElement(elem, e);
      for (int n = 0; n < quadrature.nQuadrature(); n++)
      {
        const auto point = quadrature.quadraturePoint(n);
        const Real dJ = elem.jacobianDeterminant(point);
        if (!(dJ < 0))
          continue;
        VectorX X;
        elem.coordinates(point, X);
        report << "Negative XField Jacobian = " << dJ << " in cell = " << e << "\n";
        report << std::setprecision(16) << std::scientific << "sRef = " << point.ref << "\n";
        report << std::setprecision(16) << std::scientific << "X = " << X << "\n";
        report << "Element dump:\n\n";
        elem.dump(3, report);
        XField_::dumpTecplotOf<Topology>(elem, report);
        VARN_THROW(XFieldException(report.str()));
      }
    }
    return;
  }
  const QuadraturePoint<typename Topology::TopoDim> centroid = XField_::cachedCentroid<Topology>();
  for (int e = 0; e < cellGroup.nElem(); e++)
  {
    // The coordinates of a cell a few ahead are fetched while this one is checked.
    cellGroup.prefetchElement(e + XField_::prefetchDistance);
    cellGroup.getElement(elem, e);
    const Real dJ = centroid.kind != 1 ? elem.jacobianDeterminant(centroid) : XField_::centroidJacobian<Topology>(elem);
    if (!(dJ < 0))
      continue;
    report << "Negative XField Jacobian = " << dJ << " in cell = " << e << "\n";
    report << "Element dump:\n\n";
    elem.dump(3, report);
    XField_::dumpTecplotOf<Topology>(elem, report);
    VARN_THROW(XFieldException(report.str()));
  }
}

namespace XField_
{

// What the three trace checks share for one trace element: the validated cell and
// canonical data of each side, the filled elements and the vertex lists.
template<class PhysDim, class TopoDim, class TopologyTrace, class TopologyL, class TopologyR>
struct TraceSides
{
  typedef XField<PhysDim, TopoDim> XFieldType;
  typedef CheckRules<TopoDim> Rules;
  typedef typename XFieldType::template FieldTraceGroupType<TopologyTrace> TraceGroupType;
  typedef typename XFieldType::template FieldCellGroupType<TopologyL> CellGroupL;
  typedef typename XFieldType::template FieldCellGroupType<TopologyR> CellGroupR;

  // The left cell index, checked against its group.
  static int leftCell(const TraceGroupType& traceGroup, const CellGroupL& cellGroupL, int elem)
  {
    const int cellL = traceGroup.getElementLeft(elem);
    if (!(cellL >= 0 && cellL < cellGroupL.nElem()))
      VARN_THROW(XFieldException("cellL >= 0 && cellL < cellGroupL.nElem()", "cellL = %d, cellGroupL.nElem() = %d",
                                 cellL, cellGroupL.nElem()));
    return cellL;
  }

  static void leftCanonical(const CanonicalTraceToCell& canonicalL)
  {
    if (!(canonicalL.trace >= 0 && canonicalL.trace < TopologyL::NTrace))
      VARN_THROW(XFieldException("canonicalL.trace >= 0 && canonicalL.trace < TopologyL::NTrace",
                                 "canonicalL.trace = %d, TopologyL::NTrace = %d", canonicalL.trace, TopologyL::NTrace));
  }

  static void leftOrientation(const CanonicalTraceToCell& canonicalL)
  {
    if (canonicalL.orientation != Rules::leftOrientation)
      VARN_THROW(XFieldException(Rules::leftOrientationText, "canonicalL.orientation = %d", canonicalL.orientation));
  }

  // What a two-sided trace holds of its cells, read once.
  struct Both
  {
    int cellL, cellR;
    CanonicalTraceToCell canonicalL, canonicalR;
  };

  // Both cell indices, then both counts, canonical traces and orientations; the trace's
  // cells and canonical data as checked.
  static Both twoSided(const TraceGroupType& traceGroup, const CellGroupL& cellGroupL, const CellGroupR& cellGroupR,
                       int elem, std::vector<int>& countL, std::vector<int>& countR, bool interior)
  {
    const int cellL = leftCell(traceGroup, cellGroupL, elem);
    const int cellR = traceGroup.getElementRight(elem);
    if (!(cellR >= 0 && cellR < cellGroupR.nElem()))
      VARN_THROW(XFieldException("cellR >= 0 && cellR < cellGroupR.nElem()", "cellR = %d, cellGroupR.nElem() = %d",
                                 cellR, cellGroupR.nElem()));
    countL[cellL]++;
    countR[cellR]++;
    const CanonicalTraceToCell& canonicalL = traceGroup.getCanonicalTraceLeft(elem);
    const CanonicalTraceToCell& canonicalR = traceGroup.getCanonicalTraceRight(elem);
    leftCanonical(canonicalL);
    if (!(canonicalR.trace >= 0 && canonicalR.trace < TopologyR::NTrace))
      VARN_THROW(XFieldException("canonicalR.trace >= 0 && canonicalR.trace < TopologyR::NTrace",
                                 "canonicalR.trace = %d, TopologyR::NTrace = %d", canonicalR.trace, TopologyR::NTrace));
    leftOrientation(canonicalL);
    if (!Rules::rightOrientationValid(canonicalR.orientation, TopologyTrace::NTrace))
      VARN_THROW(XFieldException(Rules::rightOrientationText(interior), "canonicalR.orientation = %d",
                                 canonicalR.orientation));
    return {cellL, cellR, canonicalL, canonicalR};
  }

  // The first trace vertex that differs from the side's canonical vertex, or -1.
  static bool differs(const int* traceNodes, const SideNodes& side, int n)
  {
    return traceNodes[n] != side.nodes[side.traceNodes[side.permutation[n]]];
  }
};

// The left cell's edge or face sign (+1); the right cell's (-1, or the right
// orientation). Cell is the cell's DOF map or its element: both hold the signs.
template<class TopoDim>
struct SignCheck
{
  template<class Cell, class... Args>
  static void left(const Cell&, Args...) {}
  template<class Cell, class... Args>
  static void right(const Cell&, Args...) {}
};

// kind: 0 plain boundary, 1 interior, 2 connected boundary.
template<>
struct SignCheck<TopoD2>
{
  template<class Cell>
  static void left(const Cell& cellL, int kind, int /*groupL*/, int cL, int /*groupR*/, int /*cR*/, int traceL,
                   int /*traceR*/ = 0)
  {
    const int sign = cellL.edgeSign()[traceL];
    if (sign == +1)
      return;
    if (kind == 1)
      VARN_THROW(XFieldException("elemCellL.edgeSign()[canonicalL.trace] == +1", "elemCellL(%d).edgeSign()[%d] = %d",
                                 cL, traceL, sign));
    VARN_THROW(XFieldException("elemCellL.edgeSign()[canonicalL.trace] == +1", "elemCellL.edgeSign()[%d] = %d",
                               traceL, sign));
  }
  template<class Cell>
  static void right(const Cell& cellR, int kind, int /*groupL*/, int /*cL*/, int /*groupR*/, int cR, int /*traceL*/,
                    int traceR, int /*orientationR*/)
  {
    const int sign = cellR.edgeSign()[traceR];
    if (sign == -1)
      return;
    if (kind == 1)
      VARN_THROW(XFieldException("elemCellR.edgeSign()[canonicalR.trace] == -1", "elemCellR(%d).edgeSign()[%d] = %d",
                                 cR, traceR, sign));
    VARN_THROW(XFieldException("elemCellR.edgeSign()[canonicalR.trace] == -1", "elemCellR.edgeSign()[%d] = %d",
                               traceR, sign));
  }
};

struct FaceSignCheck
{
  template<class Cell>
  static void left(const Cell& cellL, int kind, int groupL, int cL, int groupR, int cR, int traceL, int traceR)
  {
    const int sign = cellL.faceSign()[traceL];
    if (sign == +1)
      return;
    const char* check = "elemCellL.faceSign()[canonicalL.trace] == +1";
    if (kind == 0)
      VARN_THROW(XFieldException(check, "elemCellL.faceSign()[%d] = %d", traceL, sign));
    if (kind == 1)
      VARN_THROW(XFieldException(check,
                                 "groupL = %d, cellL = %d, groupR = %d, cellR = %d, canonicalR.trace = %d, "
                                 "elemCellL.faceSign()[%d] = %d",
                                 groupL, cL, groupR, cR, traceR, traceL, sign));
    VARN_THROW(XFieldException(check, "cellL = %d, cellR = %d, canonicalR = %d, elemCellL.faceSign()[%d-1] = %d", cL,
                               cR, traceR, traceL, sign));
  }
  template<class Cell>
  static void right(const Cell& cellR, int kind, int groupL, int cL, int groupR, int cR, int traceL, int traceR,
                    int orientationR)
  {
    const int sign = cellR.faceSign()[traceR];
    if (sign == orientationR)
      return;
    const char* check = "elemCellR.faceSign()[canonicalR.trace] == canonicalR.orientation";
    if (kind == 1)
      VARN_THROW(XFieldException(check,
                                 "groupL = %d, cellL = %d, groupR = %d, cellR = %d, canonicalL.trace = %d, "
                                 "elemCellR.faceSign()[%d] = %d, canonicalR.orientation = %d",
                                 groupL, cL, groupR, cR, traceL, traceR, sign, orientationR));
    VARN_THROW(XFieldException(check,
                               "cellL = %d, cellR = %d, canonicalL = %d, elemCellR.faceSign()[%d-1] = %d, "
                               "canonicalR.orientation = %d",
                               cL, cR, traceL, traceR, sign, orientationR));
  }
};
template<> struct SignCheck<TopoD3> : FaceSignCheck {};
template<> struct SignCheck<TopoD4> : FaceSignCheck {};

// Whether a grid's trace checks read element geometry: only the trace-normal checks of
// planar line grids and surface grids do. Elsewhere no element is filled per trace: the
// trace's element serves the normal checks only, the sign checks read the cells' signs
// from their DOF maps (the values getElement hands the elements), and every cell's
// getElement has already run without failure in the Jacobian check of its group.
template<class PhysDim, class TopoDim>
constexpr bool checksNormals()
{
  return (std::is_same<PhysDim, PhysD3>::value && std::is_same<TopoDim, TopoD2>::value) ||
         (std::is_same<PhysDim, PhysD2>::value && std::is_same<TopoDim, TopoD1>::value);
}

// Asks the cache for the DOF maps of both cells of trace elem (a map spans more than one
// cache line: its first and its last byte are asked for) and for their counters: the
// trace order visits the cells in no order of their own, and a check issued a few traces
// ahead finds them loaded. Called once the trace before it has both sides (so the right
// elements exist), it raises nothing: an element past the group or a cell out of range is
// skipped.
template<class TraceGroup, class CellGroupL, class CellGroupR>
void prefetchCells(const TraceGroup& traceGroup, const CellGroupL& cellGroupL, const CellGroupR& cellGroupR, int elem,
                   std::vector<std::vector<int>>& cellCount)
{
#if defined(__GNUC__)
  if (elem >= traceGroup.nElem())
    return;
  const int cellL = traceGroup.getElementLeft(elem), cellR = traceGroup.getElementRight(elem);
  const int groupL = traceGroup.getGroupLeft(), groupR = traceGroup.getGroupRight();
  const auto ask = [&cellCount](const auto& cellGroup, int group, int cell) {
    if (!(cell >= 0 && cell < cellGroup.nElem()))
      return;
    const auto& map = cellGroup.associativity(cell);
    __builtin_prefetch(&map);
    __builtin_prefetch(reinterpret_cast<const char*>(&map) + sizeof(map) - 1);
    if (group >= 0 && group < (int)cellCount.size() && cell < (int)cellCount[group].size())
      __builtin_prefetch(cellCount[group].data() + cell, 1);
  };
  ask(cellGroupL, groupL, cellL);
  ask(cellGroupR, groupR, cellR);
#else
  (void)traceGroup, (void)cellGroupL, (void)cellGroupR, (void)elem, (void)cellCount;
#endif
}

// The trace-normal checks of planar line grids and surface grids; none elsewhere. A
// right check runs only where there is a right cell.
template<class TopologyTrace, class TopologyL, class TopologyR, class PhysDim, class TopoDim, class TraceGroup,
         class ElemTrace, class ElemL, class ElemR>
void checkNormals(const XField<PhysDim, TopoDim>& xfld, const TraceGroup& traceGroup, int elem, ElemTrace& elemTrace,
                  const ElemL& elemCellL, const ElemR* elemCellR)
{
  if constexpr (std::is_same<PhysDim, PhysD3>::value && std::is_same<TopoDim, TopoD2>::value)
    xfld.template checkTraceNormal<TopologyTrace, TopologyL>(traceGroup, elem, elemTrace, elemCellL);
  else if constexpr (std::is_same<PhysDim, PhysD2>::value && std::is_same<TopoDim, TopoD1>::value)
  {
    xfld.template checkTraceNormalL<TopologyTrace, TopologyL>(traceGroup, elem, elemTrace, elemCellL);
    if (elemCellR != nullptr && elemTrace.normalSignR() != 0)
      xfld.template checkTraceNormalR<TopologyTrace, TopologyR>(traceGroup, elem, elemTrace, *elemCellR);
  }
  else
  {
    (void)xfld, (void)traceGroup, (void)elem, (void)elemTrace, (void)elemCellL, (void)elemCellR;
  }
}

} // namespace XField_

template<class PhysDim, class TopoDim>
template<class TopologyTrace, class TopologyL>
void
XField<PhysDim, TopoDim>::checkBoundaryTrace(int traceGroupIndex, const FieldTraceGroupType<TopologyTrace>& traceGroup,
                                             std::vector<std::vector<int>>& cellCount) const
{
  typedef XField_::TraceSides<PhysDim, TopoDim, TopologyTrace, TopologyL, TopologyL> Sides;
  typedef XField_::CheckRules<TopoDim> Rules;
  typedef XField_::TraceTables<TopologyTrace, TopologyL> TablesL;
  const FieldCellGroupType<TopologyL>& cellGroupL = this->template getCellGroup<TopologyL>(traceGroup.getGroupLeft());
  typename XField_::TraceElementOf<PhysDim, TopoDim, TopologyTrace>::type elemTrace(traceGroup.basis());
  ElementXField<PhysDim, TopoDim, TopologyL> elemCellL(cellGroupL.basis());
  int traceNodes[TopologyTrace::NNode];
  int nodesL[TopologyL::NNode];
  static const int identity[4] = {0, 1, 2, 3};
  // The cells' order, for the reports: asked of the basis once, not per trace.
  const int orderL = cellGroupL.basis()->order();

  for (int elem = 0; elem < traceGroup.nElem(); elem++)
  {
    const int cellL = Sides::leftCell(traceGroup, cellGroupL, elem);
    cellCount[traceGroup.getGroupLeft()][cellL]++;
    const CanonicalTraceToCell canonicalL = traceGroup.getCanonicalTraceLeft(elem);
    Sides::leftCanonical(canonicalL);
    Sides::leftOrientation(canonicalL);

    if constexpr (XField_::checksNormals<PhysDim, TopoDim>())
    {
      traceGroup.getElement(elemTrace, elem);
      cellGroupL.getElement(elemCellL, cellL);
    }
    traceGroup.associativity(elem).getNodeGlobalMapping(traceNodes, TopologyTrace::NNode);
    cellGroupL.associativity(cellL).getNodeGlobalMapping(nodesL, TopologyL::NNode);

    const XField_::SideNodes same = {canonicalL, cellL, orderL, nodesL, TopologyL::NNode,
                                     TablesL::traceNodes(canonicalL.trace), identity, TopologyTrace::NNode};
    for (int n = 0; n < TopologyTrace::NNode; n++)
    {
      if (!Sides::differs(traceNodes, same, n))
        continue;
      std::ostringstream report;
      report << "\nBoundary trace nodes do not match left cell canonical trace nodes.\n\n";
      report << "--- Trace ---\n" << "Trace Group = " << traceGroupIndex << "\n"
             << "Group Element number = " << elem << "\n" << "Nodes = ";
      XField_::writeNodes(report, traceNodes, TopologyTrace::NNode);
      report << "\n";
      XField_::writeCell(report, "--- Left Cell ---", same, Rules::boundaryOrientationLine, false);
      VARN_THROW(XFieldException(report.str()));
    }

    XField_::SignCheck<TopoDim>::left(cellGroupL.associativity(cellL), 0, traceGroup.getGroupLeft(), cellL, -1, -1,
                                      canonicalL.trace, -1);
    if constexpr (XField_::checksNormals<PhysDim, TopoDim>())
      XField_::checkNormals<TopologyTrace, TopologyL, TopologyL>(*this, traceGroup, elem, elemTrace, elemCellL,
                                                                 static_cast<const decltype(elemCellL)*>(nullptr));
  }
}

template<class PhysDim, class TopoDim>
template<class TopologyTrace, class TopologyL, class TopologyR>
void
XField<PhysDim, TopoDim>::checkInteriorTrace(int traceGroupIndex, const FieldTraceGroupType<TopologyTrace>& traceGroup,
                                             std::vector<std::vector<int>>& cellCount) const
{
  typedef XField_::TraceSides<PhysDim, TopoDim, TopologyTrace, TopologyL, TopologyR> Sides;
  typedef XField_::CheckRules<TopoDim> Rules;
  typedef XField_::TraceTables<TopologyTrace, TopologyL> TablesL;
  typedef XField_::TraceTables<TopologyTrace, TopologyR> TablesR;
  const int groupL = traceGroup.getGroupLeft(), groupR = traceGroup.getGroupRight();
  const FieldCellGroupType<TopologyL>& cellGroupL = this->template getCellGroup<TopologyL>(groupL);
  const FieldCellGroupType<TopologyR>& cellGroupR = this->template getCellGroup<TopologyR>(groupR);
  typename XField_::TraceElementOf<PhysDim, TopoDim, TopologyTrace>::type elemTrace(traceGroup.basis());
  ElementXField<PhysDim, TopoDim, TopologyL> elemCellL(cellGroupL.basis());
  ElementXField<PhysDim, TopoDim, TopologyR> elemCellR(cellGroupR.basis());
  int traceNodes[TopologyTrace::NNode];
  int nodesL[TopologyL::NNode];
  int nodesR[TopologyR::NNode];
  static const int identity[4] = {0, 1, 2, 3};
  // The cells' order, for the reports: asked of the bases once, not per trace.
  const int orderL = cellGroupL.basis()->order(), orderR = cellGroupR.basis()->order();

  std::vector<int>& countL = cellCount[groupL];
  std::vector<int>& countR = cellCount[groupR];
  for (int elem = 0; elem < traceGroup.nElem(); elem++)
  {
    const auto [cellL, cellR, canonicalL, canonicalR] =
      Sides::twoSided(traceGroup, cellGroupL, cellGroupR, elem, countL, countR, true);
    XField_::prefetchCells(traceGroup, cellGroupL, cellGroupR, elem + XField_::prefetchDistance, cellCount);

    if constexpr (XField_::checksNormals<PhysDim, TopoDim>())
    {
      traceGroup.getElement(elemTrace, elem);
      cellGroupL.getElement(elemCellL, cellL);
      cellGroupR.getElement(elemCellR, cellR);
    }
    // Both cells are in range (twoSided): each side's map is looked up once.
    const auto& mapL = cellGroupL.associativity(cellL);
    const auto& mapR = cellGroupR.associativity(cellR);
    traceGroup.associativity(elem).getNodeGlobalMapping(traceNodes, TopologyTrace::NNode);
    mapL.getNodeGlobalMapping(nodesL, TopologyL::NNode);
    mapR.getNodeGlobalMapping(nodesR, TopologyR::NNode);

    const XField_::SideNodes sideL = {canonicalL, cellL, orderL, nodesL, TopologyL::NNode,
                                      TablesL::traceNodes(canonicalL.trace), identity, TopologyTrace::NNode};
    const XField_::SideNodes sideR = {canonicalR, cellR, orderR, nodesR, TopologyR::NNode,
                                      TablesR::traceNodes(canonicalR.trace), TablesR::permutation(canonicalR.orientation),
                                      TopologyTrace::NNode};
    for (int n = 0; n < TopologyTrace::NNode; n++)
    {
      const bool failL = Sides::differs(traceNodes, sideL, n), failR = Sides::differs(traceNodes, sideR, n);
      if (!failL && !failR)
        continue;
      std::ostringstream report;
      if (failL)
        report << "\nInterior trace nodes do not match left cell canonical trace nodes.\n";
      if (failR)
        report << "\nInterior trace nodes do not match right cell canonical trace nodes.\n";
      report << "\n--- Trace ---\n" << "Trace Group = " << traceGroupIndex << "\n";
      if (TopoDim::D == 1)
        report << "Group Trace Element number = " << elem << "\n" << "Trace nodes = ";
      else
      {
        report << "Group Element number = " << elem << "\n";
        if (Rules::orderLines)
          report << "Order = " << traceGroup.basis()->order() << "\n";
        report << "Nodes = ";
      }
      XField_::writeNodes(report, traceNodes, TopologyTrace::NNode);
      report << "\n";
      XField_::writeCell(report, "--- Left Cell ---", sideL, Rules::interiorOrientationLine, Rules::orderLines);
      XField_::writeCell(report, "--- Right Cell ---", sideR, Rules::interiorOrientationLine, Rules::orderLines);
      VARN_THROW(XFieldException(report.str()));
    }

    XField_::SignCheck<TopoDim>::left(mapL, 1, groupL, cellL, groupR, cellR, canonicalL.trace, canonicalR.trace);
    XField_::SignCheck<TopoDim>::right(mapR, 1, groupL, cellL, groupR, cellR,
                                       canonicalL.trace, canonicalR.trace, canonicalR.orientation);
    if constexpr (XField_::checksNormals<PhysDim, TopoDim>())
      XField_::checkNormals<TopologyTrace, TopologyL, TopologyR>(*this, traceGroup, elem, elemTrace, elemCellL,
                                                                 &elemCellR);
  }
}

template<class PhysDim, class TopoDim>
template<class TopologyTrace, class TopologyL, class TopologyR>
void
XField<PhysDim, TopoDim>::checkBoundaryTraceConnected(int traceGroupIndex,
                                                      const FieldTraceGroupType<TopologyTrace>& traceGroup,
                                                      std::vector<std::vector<int>>& cellCount) const
{
  typedef XField_::TraceSides<PhysDim, TopoDim, TopologyTrace, TopologyL, TopologyR> Sides;
  typedef XField_::CheckRules<TopoDim> Rules;
  typedef XField_::TraceTables<TopologyTrace, TopologyL> TablesL;
  const int groupL = traceGroup.getGroupLeft(), groupR = traceGroup.getGroupRight();
  const FieldCellGroupType<TopologyL>& cellGroupL = this->template getCellGroup<TopologyL>(groupL);
  const FieldCellGroupType<TopologyR>& cellGroupR = this->template getCellGroup<TopologyR>(groupR);
  typename XField_::TraceElementOf<PhysDim, TopoDim, TopologyTrace>::type elemTrace(traceGroup.basis());
  ElementXField<PhysDim, TopoDim, TopologyL> elemCellL(cellGroupL.basis());
  ElementXField<PhysDim, TopoDim, TopologyR> elemCellR(cellGroupR.basis());
  int traceNodes[TopologyTrace::NNode];
  int nodesL[TopologyL::NNode];
  static const int identity[4] = {0, 1, 2, 3};
  // The cells' order, for the reports: asked of the basis once, not per trace.
  const int orderL = cellGroupL.basis()->order();

  std::vector<int>& countL = cellCount[groupL];
  std::vector<int>& countR = cellCount[groupR];
  for (int elem = 0; elem < traceGroup.nElem(); elem++)
  {
    const auto [cellL, cellR, canonicalL, canonicalR] =
      Sides::twoSided(traceGroup, cellGroupL, cellGroupR, elem, countL, countR, false);
    XField_::prefetchCells(traceGroup, cellGroupL, cellGroupR, elem + XField_::prefetchDistance, cellCount);

    if constexpr (XField_::checksNormals<PhysDim, TopoDim>())
    {
      traceGroup.getElement(elemTrace, elem);
      cellGroupL.getElement(elemCellL, cellL);
      cellGroupR.getElement(elemCellR, cellR);
    }
    traceGroup.associativity(elem).getNodeGlobalMapping(traceNodes, TopologyTrace::NNode);
    cellGroupL.associativity(cellL).getNodeGlobalMapping(nodesL, TopologyL::NNode);

    const XField_::SideNodes sideL = {canonicalL, cellL, orderL, nodesL, TopologyL::NNode,
                                      TablesL::traceNodes(canonicalL.trace), identity, TopologyTrace::NNode};
    for (int n = 0; n < TopologyTrace::NNode; n++)
    {
      if (!Sides::differs(traceNodes, sideL, n))
        continue;
      std::ostringstream report;
      report << "\nConnected boundary trace nodes do not match left cell canonical trace nodes.\n\n";
      report << "--- Trace ---\n" << "Trace Group = " << traceGroupIndex << "\n"
             << "Group Element number = " << elem << "\n" << "Nodes = ";
      XField_::writeNodes(report, traceNodes, TopologyTrace::NNode);
      report << "\n" << "Canonical Trace = " << canonicalL.trace << "\n";
      if (Rules::interiorOrientationLine)
        report << "Canonical Orientation = " << canonicalL.orientation << "\n";
      XField_::writeCanonicalNodes(report, sideL);
      report << "\n--- Left Cell ---\n" << "Element number = " << cellL << "\n" << "Nodes = ";
      XField_::writeNodes(report, nodesL, TopologyL::NNode);
      report << "\n";
      VARN_THROW(XFieldException(report.str()));
    }

    XField_::SignCheck<TopoDim>::left(cellGroupL.associativity(cellL), 2, groupL, cellL, groupR, cellR,
                                      canonicalL.trace, canonicalR.trace);
    XField_::SignCheck<TopoDim>::right(cellGroupR.associativity(cellR), 2, groupL, cellL, groupR, cellR,
                                       canonicalL.trace, canonicalR.trace, canonicalR.orientation);
    if constexpr (XField_::checksNormals<PhysDim, TopoDim>())
      XField_::checkNormals<TopologyTrace, TopologyL, TopologyR>(*this, traceGroup, elem, elemTrace, elemCellL,
                                                                 &elemCellR);
    if (TopoDim::D == 4)
      std::cout << "everyting is good!\n";
  }
}

} // namespace VARN

#endif // VARN_FIELD_XFIELD_CHECKTRACE_IMPL_H
