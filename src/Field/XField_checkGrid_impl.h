// The grid check of XField<PhysDim, TopoDim>, compiled with each grid: the driver
// checkGrid, the selection of cell and trace topologies (XField_::check_LeftTopology and
// check_RightTopology over the topology tables of XField_::CheckRules), the Jacobian
// check of a cell group and the node, orientation and sign checks of a trace group.
//
// The rules that differ between topological dimensions (topologies, required
// orientations, right-vertex permutations, signs, report lines, texts) are the table
// XField_::CheckRules<TopoDim>; the checks themselves are written once. The trace-normal
// checks of planar line grids and surface grids are in XFieldLine_checkGrid_impl.h and
// XFieldArea_checkGrid_impl.h.
#ifndef VARN_FIELD_XFIELD_CHECKGRID_IMPL_H
#define VARN_FIELD_XFIELD_CHECKGRID_IMPL_H

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Line.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldLine.h"
#include "Field/Element/ElementXFieldSpacetime.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/XField.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

namespace VARN
{
namespace XField_
{

// Verifies a whole grid by turning each group's run-time topology id into a compile-time type and
// running the typed check for it. TopoList::select makes that step: it hands a Tag to a generic
// lambda, which reads the topology back through decltype. checkGrid checks the cells first, then
// sends the interior, boundary and ghost boundary trace groups through check_LeftTopology, which
// fixes the left cell type, and, where a right cell takes part, check_RightTopology, which fixes
// the right one. The passes share cellCount: the trace checks increment it and the last pass
// compares it with TraceCount, so that pass has to come last. The first failure ends the run with
// an exception.
template<class T> struct Tag { typedef T type; };

// An ordered list of topologies; select calls f with the tag of the first one whose type
// identity is id and tells whether there was one.
template<class... Topologies>
struct TopoList
{
  // The callable f is instantiated for each topology in the list, not just for the one that
  // matches at run time, so its body must compile for all of them. Its return value is dropped,
  // and an exception it throws passes straight to the caller.
  template<class F>
  static bool select(const std::type_info& id, F&& f)
  {
    // The flag keeps later entries from calling f once one has matched, and is also the result.
    // The comma fold runs from left to right, which is what makes the first match win; an empty
    // list gives false.
    bool found = false;
    ((!found && id == typeid(Topologies) ? (f(Tag<Topologies>{}), found = true) : false), ...);
    return found;
  }
};

// Number of traces of a cell, and its name in the count report.
template<class Topology> struct TraceCount;
// A line's traces are its end nodes, so the count is NNode here and the number of edges or faces
// for the other cells. The primary template has no definition, so adding a topology to a Cells
// list without a specialization here stops the build.
template<> struct TraceCount<Line> { static constexpr int value = Line::NNode; static constexpr const char* text = "cellCount[group][elem] == Line::NNode"; };
template<> struct TraceCount<Triangle> { static constexpr int value = Triangle::NEdge; static constexpr const char* text = "cellCount[group][elem] == Triangle::NEdge"; };
template<> struct TraceCount<Quad> { static constexpr int value = Quad::NEdge; static constexpr const char* text = "cellCount[group][elem] == Quad::NEdge"; };
template<> struct TraceCount<Tet> { static constexpr int value = Tet::NFace; static constexpr const char* text = "cellCount[group][elem] == Tet::NFace"; };
template<> struct TraceCount<Hex> { static constexpr int value = Hex::NFace; static constexpr const char* text = "cellCount[group][elem] == Hex::NFace"; };
template<> struct TraceCount<Pentatope> { static constexpr int value = Pentatope::NFace; static constexpr const char* text = "cellCount[group][elem] == Pentatope::NFace"; };

// "Error in XField< PhysDn, TopoDn >::<operation>: unknown cell topology" and a line feed.
inline std::string topologyErrorText(int dim, const char* operation)
{
  const std::string n = std::to_string(dim);
  return "Error in XField< PhysD" + n + ", TopoD" + n + " >::" + operation + ": unknown cell topology\n";
}

// What the trace checks of one topological dimension require and print.
template<class TopoDim> struct CheckRules;

// Line grids: the traces are single nodes, which cannot be turned, so both sides must carry
// orientation 0.
template<>
struct CheckRules<TopoD1>
{
  typedef TopoList<Line> Cells;
  typedef TopoList<Node> Traces;
  template<class Trace> using Lefts = TopoList<Line>;
  template<class Trace> using Rights = TopoList<Line>;
  static constexpr int leftOrientation = 0;
  static constexpr const char* leftOrientationText = "canonicalL.orientation == 0";
  static bool rightOrientationValid(int o, int /*nTrace*/) { return o == 0; }
  static const char* rightOrientationText(bool /*interior*/) { return "canonicalR.orientation == 0"; }
  // Only here does the type of the right group matter: with type 1 the trace is checked against
  // its left cell alone, even if groupR is not negative. The right group index is then neither
  // validated nor counted.
  static bool plainBoundary(int groupR, int groupRType) { return groupR < 0 || groupRType == 1; }
  // When false, a cell group that no trace touches fails the final count of checkGrid, because
  // each of its cells has 0 traces instead of the full number.
  static constexpr bool untracedGroupsPass = false;
  // These flags only choose lines of the mismatch reports, never whether a check passes. The plain
  // boundary check reads this one; the connected boundary check reads interiorOrientationLine
  // instead, although it also handles boundary traces.
  static constexpr bool boundaryOrientationLine = false;
  static constexpr bool interiorOrientationLine = false;
  static constexpr bool orderLines = false;
  static std::string cellPassText() { return "unknown cell topology"; }
  static std::string boundaryTopologyText() { return "unknown trace topology"; }
  static std::string leftText(bool /*interior*/) { return "unknown cell topology"; }
  static std::string rightText() { return "unknown cell topology"; }
};

template<>
struct CheckRules<TopoD2>
{
  typedef TopoList<Triangle, Quad> Cells;
  typedef TopoList<Line> Traces;
  // Triangles and quads both have line traces, so the trace type does not narrow the choice, and
  // all four left and right pairings are compiled. This is what allows an edge between a triangle
  // group and a quad group.
  template<class Trace> using Lefts = TopoList<Triangle, Quad>;
  template<class Trace> using Rights = TopoList<Triangle, Quad>;
  static constexpr int leftOrientation = 1;
  static constexpr const char* leftOrientationText = "canonicalL.orientation == 1";
  // The right cell runs along the shared edge against the trace's direction, so -1 is the one
  // accepted value. TraceTables::permutation relies on this when it takes OrientNeg[0] for a line
  // without looking at the orientation.
  static bool rightOrientationValid(int o, int /*nTrace*/) { return o == -1; }
  static const char* rightOrientationText(bool /*interior*/) { return "canonicalR.orientation == -1"; }
  static bool plainBoundary(int groupR, int /*groupRType*/) { return groupR < 0; }
  static constexpr bool untracedGroupsPass = false;
  static constexpr bool boundaryOrientationLine = true;
  static constexpr bool interiorOrientationLine = true;
  static constexpr bool orderLines = true;
  static std::string cellPassText() { return "unknown cell topology"; }
  static std::string boundaryTopologyText() { return "unknown trace topology"; }
  static std::string leftText(bool interior)
  {
    return topologyErrorText(2, interior ? "checkInteriorTrace_LeftTopology" : "checkBoundaryTrace_LeftTopology");
  }
  static std::string rightText() { return topologyErrorText(2, "checkcheck_RightTopology"); }
};

// Face traces of volume and space-time grids; nOrientation bounds the magnitude of a right
// orientation.
template<int Dim>
struct FaceCheckRules
{
  // The vertex order of a trace is by definition that of its left cell, so the left side has one
  // fixed orientation and only the right side can vary.
  static constexpr int leftOrientation = 1;
  static constexpr const char* leftOrientationText = "canonicalL.orientation == 1";
  static bool plainBoundary(int groupR, int /*groupRType*/) { return groupR < 0; }
  // Lets checkGrid accept a cell group without any traces, provided that the count of every cell
  // in it is zero.
  static constexpr bool untracedGroupsPass = true;
  static constexpr bool boundaryOrientationLine = false;
  static constexpr bool interiorOrientationLine = true;
  static constexpr bool orderLines = false;
  static std::string cellPassText() { return topologyErrorText(Dim, "check()"); }
  static std::string boundaryTopologyText() { return "unknown boundary trace topology"; }
  static std::string leftText(bool interior)
  {
    return topologyErrorText(Dim, interior ? "checkInteriorTrace_LeftTopology" : "checkBoundaryTrace_LeftTopology");
  }
  static std::string rightText() { return topologyErrorText(Dim, "checkcheck_RightTopology"); }
};

// A triangle face is seen from its right tet in one of 3 rotations or reflections, a quad
// face from its right hex in one of 4.
template<>
struct CheckRules<TopoD3> : FaceCheckRules<3>
{
  typedef TopoList<Tet, Hex> Cells;
  typedef TopoList<Triangle, Quad> Traces;
  // The trace type decides the cell type: triangle faces belong to tets and quad faces to hexes.
  // Pairings such as a triangle face on a hex are therefore never instantiated; if a grid contains
  // one, select finds no match and the dispatcher throws leftText or rightText.
  template<class Trace> using Lefts = typename std::conditional<std::is_same<Trace, Triangle>::value,
                                                                TopoList<Tet>, TopoList<Hex>>::type;
  template<class Trace> using Rights = Lefts<Trace>;
  // The caller passes the NTrace of the trace, not of the cell. For a triangle face nTrace is 3,
  // so -3 and 2 pass while 0 and 4 fail. Refusing 0 matters because TraceTables::permutation would
  // turn it into index -1.
  static bool rightOrientationValid(int o, int nTrace) { return std::abs(o) >= 1 && std::abs(o) <= nTrace; }
  // Both texts state the same condition for an integer; they differ only in wording between
  // interior and connected boundary traces.
  static const char* rightOrientationText(bool interior)
  {
    return interior ? "abs(canonicalR.orientation) >= 1 && abs(canonicalR.orientation) <= TopologyTrace::NTrace"
                    : "abs(canonicalR.orientation) > 0 && abs(canonicalR.orientation) <= TopologyTrace::NTrace";
  }
};

// A tet face of a pentatope has the 12 even and 12 odd vertex orders of the pentatope's
// orientation tables, so its orientation is bounded by 12, not by the tet's 4 traces.
template<>
struct CheckRules<TopoD4> : FaceCheckRules<4>
{
  typedef TopoList<Pentatope> Cells;
  typedef TopoList<Tet> Traces;
  template<class Trace> using Lefts = TopoList<Pentatope>;
  template<class Trace> using Rights = TopoList<Pentatope>;
  static constexpr int nOrientation = 12;
  // The trace count is ignored in favour of nOrientation: -12 and 5 pass, 0 and 13 fail.
  static bool rightOrientationValid(int o, int /*nTrace*/) { return std::abs(o) >= 1 && std::abs(o) <= nOrientation; }
  static const char* rightOrientationText(bool interior)
  {
    return interior ? "abs(canonicalR.orientation) >= 1 && abs(canonicalR.orientation) <= 12"
                    : "abs(canonicalR.orientation) > 0 && abs(canonicalR.orientation) <= 12";
  }
};

// The canonical trace vertex lists of a cell and the order in which its right cell sees a
// trace: trace vertex n is right-cell canonical vertex permutation(o)[n].
template<class Trace, class Cell>
struct TraceTables
{
  typedef TraceToCellRefCoord<Trace, typename Cell::TopoDim, Cell> Map;
  // The index is not checked here. Callers must first have verified that the trace number lies in
  // 0 to NTrace - 1, as the trace checks do before they build their vertex lists.
  static const int* traceNodes(int trace) { return Map::TraceNodes[trace]; }
  // Needs an orientation that rightOrientationValid has accepted, since it is used as a table
  // index. The tables start at 0 and orientations at 1, hence the shift: +2 reads OrientPos[1] and
  // -3 reads OrientNeg[2].
  static const int* permutation(int orientation)
  {
    // The choice is made at compile time, so the orientation tables are not looked up in the map
    // of a node trace, which has a single vertex and nothing to permute.
    if constexpr (std::is_same<Trace, Node>::value)
    {
      // Static, because the caller keeps the returned pointer after this function has ended.
      static const int identity[1] = {0};
      return identity;
    }
    else if constexpr (std::is_same<Trace, Line>::value)
      return Map::OrientNeg[0];
    else
      return orientation > 0 ? Map::OrientPos[orientation - 1] : Map::OrientNeg[-orientation - 1];
  }
};

// The element that a trace check fills for a trace: a geometry element where a normal
// check needs the trace's geometry, a plain element of coordinates otherwise.
template<class PhysDim, class TopoDim, class Trace>
struct TraceElementOf
{
  typedef Element<DLA::VectorS<PhysDim::D, Real>, typename Trace::TopoDim, Trace> type;
};
// In surface grids the edge element is handed on to checkTraceNormal, so it has to be a full
// geometry element of one dimension less than the cells.
template<>
struct TraceElementOf<PhysD3, TopoD2, Line>
{
  typedef ElementXField<PhysD3, TopoD1, Line> type;
};

// The highest-order rule of a topology.
template<class Topology> struct QuadratureOf { typedef QuadratureArea<Topology> type; };
// The primary template covers the area topologies, triangle and quad; line, volume and space-time
// cells need their own rule classes. The constructor argument picks the rule: the Jacobian check
// passes -1 for cells whose order is not 1, and cachedCentroid passes 1.
template<> struct QuadratureOf<Line> { typedef QuadratureLine type; };
template<> struct QuadratureOf<Tet> { typedef QuadratureVolume<Tet> type; };
template<> struct QuadratureOf<Hex> { typedef QuadratureVolume<Hex> type; };
template<> struct QuadratureOf<Pentatope> { typedef QuadratureSpacetime<Pentatope> type; };

// "{ a, b, c } "
inline void writeNodes(std::ostream& out, const int* nodes, int n)
{
  out << "{ ";
  // The separator goes in front of every entry but the first, so the nodes 4 and 7 come out as "{
  // 4, 7 } ".
  for (int i = 0; i < n; i++)
    out << (i > 0 ? ", " : "") << nodes[i];
  out << " } ";
}

// Second dispatch step: the trace and left cell types are already fixed, and the right cell group
// supplies the last one. It then calls the grid's own check with all three types.
template<class PhysDim, class TopoDim, class TopologyTrace, class TopologyL>
struct check_RightTopology
{
  typedef XField<PhysDim, TopoDim> XFieldType;
  typedef CheckRules<TopoDim> Rules;
  typedef typename XFieldType::template FieldTraceGroupType<TopologyTrace> TraceGroupType;

  // Must run before getCellGroupBase(groupR), which needs an index that exists. With 3 cell
  // groups, 0 to 2 pass and -1 or 3 throw.
  static int validRight(const XFieldType& xfld, const TraceGroupType& traceGroup)
  {
    const int groupR = traceGroup.getGroupRight();
    if (!(groupR >= 0 && groupR < xfld.nCellGroups()))
      VARN_THROW(XFieldException("groupR >= 0 && groupR < xfld.nCellGroups()", "groupR = %d, this->nCellGroups() = %d ",
                                 groupR, xfld.nCellGroups()));
    return groupR;
  }

  // An interior trace must have a cell on both sides, so a negative right group is an error here,
  // while on a boundary it just means that there is no right cell.
  static void interiorTrace(const XFieldType& xfld, int group, const TraceGroupType& traceGroup,
                            std::vector<std::vector<int>>& cellCount)
  {
    const int groupR = validRight(xfld, traceGroup);
    if (!Rules::template Rights<TopologyTrace>::select(xfld.getCellGroupBase(groupR).topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type TopologyR;
          xfld.template checkInteriorTrace<TopologyTrace, TopologyL, TopologyR>(group, traceGroup, cellCount);
        }))
      VARN_THROW(DeveloperException(Rules::rightText()));
  }

  // Reached only when plainBoundary has said no, so for dimensions above one groupR is already
  // known not to be negative and validRight adds the upper bound.
  static void boundaryTrace(const XFieldType& xfld, int group, const TraceGroupType& traceGroup,
                            std::vector<std::vector<int>>& cellCount)
  {
    const int groupR = validRight(xfld, traceGroup);
    if (!Rules::template Rights<TopologyTrace>::select(xfld.getCellGroupBase(groupR).topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type TopologyR;
          xfld.template checkBoundaryTraceConnected<TopologyTrace, TopologyL, TopologyR>(group, traceGroup, cellCount);
        }))
      VARN_THROW(DeveloperException(Rules::rightText()));
  }
};

// First dispatch step, entered by checkGrid once the trace type is known. It resolves the left
// cell type and either starts the one-sided check or passes on to check_RightTopology.
template<class PhysDim, class TopoDim, class TopologyTrace>
struct check_LeftTopology
{
  typedef XField<PhysDim, TopoDim> XFieldType;
  typedef CheckRules<TopoDim> Rules;
  typedef typename XFieldType::template FieldTraceGroupType<TopologyTrace> TraceGroupType;

  // Every trace needs a valid left cell group, boundary traces included. The range is tested
  // before the group is looked up, and the result is the topology id that select compares.
  static const std::type_info& leftTopology(const XFieldType& xfld, const TraceGroupType& traceGroup)
  {
    const int groupL = traceGroup.getGroupLeft();
    if (!(groupL >= 0 && groupL < xfld.nCellGroups()))
      VARN_THROW(XFieldException("groupL >= 0 && groupL < xfld.nCellGroups()", "groupL = %d, this->nCellGroups() = %d ",
                                 groupL, xfld.nCellGroups()));
    return xfld.getCellGroupBase(groupL).topoTypeID();
  }

  static void interiorTrace(const XFieldType& xfld, int group, const TraceGroupType& traceGroup,
                            std::vector<std::vector<int>>& cellCount)
  {
    if (!Rules::template Lefts<TopologyTrace>::select(leftTopology(xfld, traceGroup), [&](auto tag) {
          typedef typename decltype(tag)::type TopologyL;
          check_RightTopology<PhysDim, TopoDim, TopologyTrace, TopologyL>::interiorTrace(xfld, group, traceGroup,
                                                                                        cellCount);
        }))
      VARN_THROW(DeveloperException(Rules::leftText(true)));
  }

  static void boundaryTrace(const XFieldType& xfld, int group, const TraceGroupType& traceGroup,
                            std::vector<std::vector<int>>& cellCount)
  {
    if (!Rules::template Lefts<TopologyTrace>::select(leftTopology(xfld, traceGroup), [&](auto tag) {
          typedef typename decltype(tag)::type TopologyL;
          // Decides between the one-sided and the two-sided check. With groupR = -1 only the left
          // cell is compared and counted; with groupR = 2 the boundary joins two cells, and both
          // are compared and counted. In line grids a right group type of 1 also leads to the
          // one-sided check.
          if (Rules::plainBoundary(traceGroup.getGroupRight(), static_cast<int>(traceGroup.getGroupRightType())))
            xfld.template checkBoundaryTrace<TopologyTrace, TopologyL>(group, traceGroup, cellCount);
          else
            check_RightTopology<PhysDim, TopoDim, TopologyTrace, TopologyL>::boundaryTrace(xfld, group, traceGroup,
                                                                                          cellCount);
        }))
      VARN_THROW(DeveloperException(Rules::leftText(false)));
  }
};

} // namespace XField_

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::checkGrid()
{
  typedef XField_::CheckRules<TopoDim> Rules;
  initDefaultElmentIDs();

  // One counter per cell, arranged by group and then by cell. A two-sided trace adds one to each
  // of its two cells and a plain boundary trace adds one to its left cell. Two triangles sharing
  // an edge have 1 interior and 4 boundary traces, which gives 2 + 4 = 6 increments, 3 for each
  // cell.
  std::vector<std::vector<int>> cellCount(this->nCellGroups());
  int nCellElem = 0;
  for (int g = 0; g < this->nCellGroups(); g++)
  {
    const int n = this->getCellGroupBase(g).nElem();
    nCellElem += n;
    // The counters need their full size and zero values before any trace is visited, because the
    // trace checks index them directly by cell number.
    cellCount[g].assign(n, 0);
    // This pass comes before the trace passes on purpose: where no normals are checked, those do
    // not fill cell elements themselves and count on getElement having already succeeded here for
    // every cell.
    if (!Rules::Cells::select(this->getCellGroupBase(g).topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type Topology;
          this->template checkPositiveJacobianDeterminant<Topology>(this->template getCellGroup<Topology>(g));
        }))
      VARN_THROW(DeveloperException(Rules::cellPassText()));
  }

  for (int g = 0; g < this->nInteriorTraceGroups(); g++)
  {
    // The null test has to precede topoTypeID, which is called through the pointer. The same holds
    // for the boundary and ghost boundary groups below.
    if (interiorTraceGroups_[g] == nullptr)
      VARN_THROW(AssertionException("interiorTraceGroups_[group] != __null", "group = %d", g));
    if (!Rules::Traces::select(interiorTraceGroups_[g]->topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type Trace;
          XField_::check_LeftTopology<PhysDim, TopoDim, Trace>::interiorTrace(
            *this, g, this->template getInteriorTraceGroup<Trace>(g), cellCount);
        }))
      VARN_THROW(DeveloperException("unknown trace topology"));
  }

  for (int g = 0; g < this->nBoundaryTraceGroups(); g++)
  {
    if (boundaryTraceGroups_[g] == nullptr)
      VARN_THROW(AssertionException("boundaryTraceGroups_[group] != __null", "group = %d", g));
    if (!Rules::Traces::select(boundaryTraceGroups_[g]->topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type Trace;
          XField_::check_LeftTopology<PhysDim, TopoDim, Trace>::boundaryTrace(
            *this, g, this->template getBoundaryTraceGroup<Trace>(g), cellCount);
        }))
      VARN_THROW(DeveloperException(Rules::boundaryTopologyText()));
  }

  // Ghost boundary traces take the same path as ordinary boundary traces and add to the same
  // counters. A cell that has some of its traces in these groups would not reach its full count
  // without this loop.
  for (int g = 0; g < ghostBoundaryTraceGroups_.size(); g++)
  {
    if (ghostBoundaryTraceGroups_[g] == nullptr)
      VARN_THROW(AssertionException("ghostBoundaryTraceGroups_[group] != __null"));
    if (!Rules::Traces::select(ghostBoundaryTraceGroups_[g]->topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type Trace;
          XField_::check_LeftTopology<PhysDim, TopoDim, Trace>::boundaryTrace(
            *this, g, this->template getGhostBoundaryTraceGroup<Trace>(g), cellCount);
        }))
      VARN_THROW(DeveloperException("unknown trace topology"));
  }

  // Runs after all three trace loops, when the counters are final. Too low a count means that a
  // trace of the cell is missing, too high a count that one was listed more than once.
  for (int g = 0; g < this->nCellGroups(); g++)
  {
    const int n = static_cast<int>(cellCount[g].size());
    if (Rules::untracedGroupsPass)
    {
      // An empty group has nothing to compare, and the test also protects the read of
      // cellCount[g][0] that follows.
      if (n == 0)
        continue;
      // The first cell decides how the group is judged. If its count is 0, the whole group must be
      // untraced, so counts of 0, 0, 1 throw at cell 2. If it is not 0, every cell must have the
      // full count, so tet counts of 4, 4, 0 fail at cell 2 in the loop below.
      if (cellCount[g][0] == 0)
      {
        for (int e = 0; e < n; e++)
          if (cellCount[g][e] != 0)
            VARN_THROW(XFieldException("cellCount[group][elem] == 0",
                                       "Expecting zero cell count for all cells in cell group: cellCount[%d][%d] = %d",
                                       g, e, cellCount[g][e]));
        continue;
      }
    }
    if (!Rules::Cells::select(this->getCellGroupBase(g).topoTypeID(), [&](auto tag) {
          // Only the type in the tag is used here; it selects the expected number and the
          // condition text for the exception.
          typedef XField_::TraceCount<typename decltype(tag)::type> Count;
          for (int e = 0; e < n; e++)
            if (cellCount[g][e] != Count::value)
              VARN_THROW(XFieldException(Count::text, "cellCount[%d][%d] = %d", g, e, cellCount[g][e]));
        }))
      VARN_THROW(DeveloperException("unknown cell topology"));
  }

  // The stored total must agree with the sum over the groups: with groups of 10 and 6 cells,
  // nElem_ has to be 16.
  if (nCellElem != nElem_)
    VARN_THROW(XFieldException("nCellElem == this->nElem_", "nCellElem = %d, nElem_ = %d", nCellElem, nElem_));
}

} // namespace VARN

#include "Field/XField_checkTrace_impl.h"

#endif // VARN_FIELD_XFIELD_CHECKGRID_IMPL_H
