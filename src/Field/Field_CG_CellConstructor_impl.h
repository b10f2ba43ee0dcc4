// The members of Field_CG_CellConstructorBase: the numbering (construction) and the cell
// groups. The trace-group builders are in Field_CG_CellConstructor_Trace_impl.h.
#ifndef VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_IMPL_H
#define VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_IMPL_H

#include <algorithm>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Field/FieldAssociativity.h"
#include "Field/Field_CG_CellConstructor.h"
#include "Field/Field_CG_TopologyTables.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace CG
{

// The cell topologies a grid of each dimension may hold, in the order they are tried.
template<class TopoDim> struct CellTopologies;
template<> struct CellTopologies<TopoD1> { typedef std::tuple<Line> type; };
template<> struct CellTopologies<TopoD2> { typedef std::tuple<Triangle, Quad> type; };
template<> struct CellTopologies<TopoD3> { typedef std::tuple<Tet, Hex> type; };
template<> struct CellTopologies<TopoD4> { typedef std::tuple<Pentatope> type; };

// The trace topologies of a grid of each dimension, in the order they are tried.
template<class TopoDim> struct TraceTopologies;
template<> struct TraceTopologies<TopoD1> { typedef std::tuple<Node> type; };
template<> struct TraceTopologies<TopoD2> { typedef std::tuple<Line> type; };
template<> struct TraceTopologies<TopoD3> { typedef std::tuple<Triangle, Quad> type; };
template<> struct TraceTopologies<TopoD4> { typedef std::tuple<Tet> type; };

// Calls f with a value of the topology of List whose typeid is id; false when none is.
template<class List, std::size_t I = 0, class F>
bool dispatchTopology(const std::type_info& id, F&& f)
{
  if constexpr (I == std::tuple_size<List>::value)
    return false;
  else
  {
    typedef typename std::tuple_element<I, List>::type Topology;
    if (id == typeid(Topology))
    {
      f(Topology());
      return true;
    }
    return dispatchTopology<List, I + 1>(id, std::forward<F>(f));
  }
}

// The position of the first list of sets that holds group; -1 when none does.
inline int findSet(const std::vector<std::vector<int>>& sets, int group)
{
  for (int s = 0; s < static_cast<int>(sets.size()); s++)
    if (std::find(sets[s].begin(), sets[s].end(), group) != sets[s].end())
      return s;
  return -1;
}

// The element builder of a topology and the basis it is sized with.
template<class Topology>
using BuilderOf = ElementAssociativityConstructor<typename Topology::TopoDim, Topology>;

template<class Topology>
const typename BuilderOf<Topology>::BasisType* basisOf(int order, BasisFunctionCategory category)
{
  return BuilderOf<Topology>::BasisType::getBasisFunction(order, category);
}

// The topology of an element builder type.
template<class ElementBuilder> struct BuilderTopology;
template<class TopoDim, class Topology>
struct BuilderTopology<ElementAssociativityConstructor<TopoDim, Topology>>
{
  typedef Topology type;
};


// The node count of a cell's faces; 0 for cells without faces.
template<class Topology>
constexpr int faceNodeCount()
{
  if constexpr (Topology::TopoDim::D >= 3)
    return TopologyTable<typename TopologyTable<Topology>::FaceTopology>::NNode;
  else
    return 0;
}

// The local DOFs of a face seen by an element (faceNodes: the grid nodes in the
// element's order), put into the element's orientation, which is returned in
// orientation; map, when given, receives the native number of each at its local one.
template<class FaceTopology, class TopoDim>
std::vector<int> orientedFaceDOFs(const Field_CG_FaceDOF& record, const std::vector<int>& faceNodes, int p,
                                  BasisFunctionCategory category, const int* local2native, int* map,
                                  int& orientation)
{
  typedef TopologyTable<FaceTopology> FaceTable;
  const FaceInfo& info = record.getFace(FaceTable::code, faceNodes);
  std::vector<int> L = record.getLocalDOFs(FaceTable::code, faceNodes);
  std::vector<int> native(faceNodes.size());
  for (std::size_t j = 0; j < faceNodes.size(); j++)
    native[j] = local2native[faceNodes[j]];
  orientation = CanonicalOrientation<FaceTopology, TopoDim>::get(native.data(), static_cast<int>(native.size()),
                                                                 info.nodes.data(),
                                                                 static_cast<int>(info.nodes.size()));
  std::vector<int> N = info.DOFs;
  orentFaceDOFs<FaceTopology>(p, category, orientation, L, N);
  if (map != nullptr)
    for (std::size_t k = 0; k < L.size(); k++)
      map[L[k]] = N[k];
  return L;
}

// The local DOFs of the edges of Table of an element with grid nodes `nodes`, edge after
// edge, each edge's p - 1 DOFs from its first node to its second for Lagrange bases and
// as stored otherwise; map, when given, receives their native numbers.
template<class Table>
void placeEdgeDOFs(const Field_CG_EdgeDOF& record, const std::vector<int>& nodes, int p, bool lagrange,
                   const int* local2native, int* map, std::vector<int>& edgeDOFs)
{
  int idx = 0;
  for (const auto& edge : Table::edges)
  {
    const int ga = nodes[edge[0]], gb = nodes[edge[1]];
    const EdgeInfo& info = record.getEdge(ga, gb);
    std::vector<int> L = record.getLocalDOFs(ga, gb);
    std::vector<int> N = info.DOFs;
    if (lagrange && local2native[ga] != info.minNode)
    {
      std::reverse(L.begin(), L.end());
      std::reverse(N.begin(), N.end());
    }
    for (int j = 0; j < p - 1; j++)
    {
      edgeDOFs[idx + j] = L[j];
      if (map != nullptr)
        map[L[j]] = N[j];
    }
    idx += p - 1;
  }
}

// The grid nodes replaced by their local DOFs; map, when given, receives their native
// numbers.
inline void placeNodeDOFs(const Field_CG_NodeDOF& record, std::vector<int>& nodes, int* map)
{
  for (int& node : nodes)
  {
    int local = -1, native = -1;
    record.getDOFs(node, local, native);
    if (map != nullptr)
      map[local] = native;
    node = local;
  }
}

} // namespace CG

template<class PhysDim, class TopoDim>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::Field_CG_CellConstructorBase(
  const XFieldType& xfld, int order, BasisFunctionCategory category, const std::vector<std::vector<int>>& macroGroups)
  : xfld_(xfld), cellGroupSets_(macroGroups), order_(order), category_(category)
{
  const int nSet = static_cast<int>(cellGroupSets_.size());
  for (int s = 0; s < nSet; s++)
  {
    cellDOFs_.emplace_back(xfld, order);
    if (hasFaces)
      faceDOFs_.emplace_back(xfld, order);
    if (hasAreas)
      areaDOFs_.emplace_back(xfld, order);
    if (hasEdges)
      edgeDOFs_.emplace_back(xfld, order);
    nodeDOFs_.emplace_back(xfld);
  }

  for (int s = 0; s < nSet; s++)
    for (int group : cellGroupSets_[s])
    {
      const auto& cellGroup = xfld_.getCellGroupBase(group);
      nElem_ += cellGroup.nElem();
      const bool known = CG::dispatchTopology<typename CG::CellTopologies<TopoDim>::type>(
        cellGroup.topoTypeID(), [&](auto topology) { this->template recordCellGroup<decltype(topology)>(group, s); });
      if (!known)
        VARN_DEVELOPER_EXCEPTION("Unknown element topology.");
    }

  nDOF_ = numberCGDOFs(cellDOFs_, faceDOFs_, areaDOFs_, edgeDOFs_, nodeDOFs_);
  nDOFpossessed_ = nDOF_;
  nDOFghost_ = 0;
}

template<class PhysDim, class TopoDim>
template<class Topology>
void
Field_CG_CellConstructorBase<PhysDim, TopoDim>::recordCellGroup(int group, int set)
{
  typedef CG::TopologyTable<Topology> Table;
  const FieldCellGroupType<Topology>& cells = xfld_.template getCellGroup<Topology>(group);
  const int p = order_;
  const int nElem = cells.nElem();
  std::vector<int> nodes(Table::NNode);
  auto readNodes = [&](int e) { cells.associativity(e).getNodeGlobalMapping(nodes.data(), Table::NNode); };

  if (Table::nInterior(p) != 0)
    for (int e = 0; e < nElem; e++)
      cellDOFs_[set].insert_cell(Table::code, xfld_.cellIDs().at(group).at(e), cells.associativity(e).rank());

  if constexpr (TopoDim::D == 3)
  {
    typedef CG::TopologyTable<typename Table::FaceTopology> FaceTable;
    if (FaceTable::nInterior(p) != 0)
    {
      std::vector<int> faceNodes(FaceTable::NNode);
      for (int e = 0; e < nElem; e++)
      {
        readNodes(e);
        for (const auto& face : Table::faces)
        {
          for (int j = 0; j < FaceTable::NNode; j++)
            faceNodes[j] = nodes[face[j]];
          faceDOFs_[set].insert_face(FaceTable::code, faceNodes, cells.associativity(e).rank());
        }
      }
    }
  }
  if constexpr (TopoDim::D == 4)
  {
    // Neither the tetrahedral faces nor the triangles of pentatopes are numbered.
    if (CG::TopologyTable<Tet>::nInterior(p) != 0 || Table::nArea(p) != 0)
      VARN_DEVELOPER_EXCEPTION("check implementation");
  }

  if (p != 1)
    for (int e = 0; e < nElem; e++)
    {
      readNodes(e);
      for (const auto& edge : Table::edges)
        edgeDOFs_[set].insert_edge(nodes[edge[0]], nodes[edge[1]], cells.associativity(e).rank());
    }

  // The nodes' insertions by a run of elements of one rank are counted first and recorded
  // at once, node by node in the order they were first met, so that each node's record
  // is looked up once per run rather than once per element.
  std::vector<int> count(std::max(xfld_.nDOF(), 0), 0), met;
  int runRank = 0;
  auto recordRun = [&] {
    for (int node : met)
    {
      nodeDOFs_[set].insert_node(node, runRank, count[node]);
      count[node] = 0;
    }
    met.clear();
  };
  for (int e = 0; e < nElem; e++)
  {
    const int rank = cells.associativity(e).rank();
    if (rank != runRank)
      recordRun();
    runRank = rank;
    readNodes(e);
    for (int node : nodes)
    {
      if (node < 0)
      {
        recordRun();
        nodeDOFs_[set].insert_node(node, rank);
        continue;
      }
      if (node >= static_cast<int>(count.size()))
        count.resize(node + 1, 0);
      if (count[node]++ == 0)
        met.push_back(node);
    }
  }
  recordRun();
}

template<class PhysDim, class TopoDim>
void
Field_CG_CellConstructorBase<PhysDim, TopoDim>::mapNativeDOFs(int* ghostRank)
{
  for (auto& record : cellDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
  for (auto& record : faceDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
  for (auto& record : edgeDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
  for (auto& record : nodeDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
}

template<class PhysDim, class TopoDim>
int
Field_CG_CellConstructorBase<PhysDim, TopoDim>::macroGroupOf(int group) const
{
  return CG::findSet(cellGroupSets_, group);
}

template<class PhysDim, class TopoDim>
template<class FieldCellGroupClass>
std::unique_ptr<FieldCellGroupClass>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::createCellGroup(int group, int* local2nativeDOFmap) const
{
  typedef typename FieldCellGroupClass::TopologyType Topology;
  const int set = macroGroupOf(group);
  if (set < 0)
    VARN_DEVELOPER_EXCEPTION("Count not find cell group!!");
  return buildCellGroup<FieldCellGroupClass, Topology>(group, xfld_.template getCellGroup<Topology>(group), set,
                                                       local2nativeDOFmap);
}

template<class PhysDim, class TopoDim>
template<class FieldCellGroupClass, class Topology>
std::unique_ptr<FieldCellGroupClass>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::buildCellGroup(int group, const FieldCellGroupType<Topology>& cells,
                                                               int set, int* map) const
{
  typedef CG::TopologyTable<Topology> Table;
  const int p = order_;
  const bool lagrange = category_ == BasisFunctionCategory_Lagrange;
  // Each element's map is finished from one record as it is made, so that no builder of
  // the whole group is needed; the record is sized afresh for each element, so that an
  // entry left unset fails as in a builder.
  typedef typename FieldCellGroupClass::FieldAssociativityConstructorType GroupBuilder;
  typedef typename GroupBuilder::ElementAssociativityConstructorType Record;
  const typename GroupBuilder::BasisType* basis = CG::basisOf<Topology>(p, category_);
  std::vector<typename FieldCellGroupClass::ElementAssociativityType> maps;
  maps.reserve(std::max(cells.nElem(), 0));
  Record elem;
  std::vector<int> nodes(Table::NNode);
  std::vector<int> edgeDOFs(Table::edges.size()*std::max(p - 1, 0), 0);
  std::vector<int> faceNodes(CG::faceNodeCount<Topology>());

  // A volume basis of nodes alone (first order): each map is made in one step from the
  // grid cell's nodes, rank and face signs, with no record.
  if constexpr (TopoDim::D == 3)
  {
    const typename FieldCellGroupClass::ElementAssociativityType shape(basis);
    if (p == 1 && shape.nDOF() == shape.nNode() && shape.nNode() == Table::NNode)
    {
      for (int e = 0; e < cells.nElem(); e++)
      {
        const auto& gridElem = cells.associativity(e);
        gridElem.getNodeGlobalMapping(nodes.data(), Table::NNode);
        CG::placeNodeDOFs(nodeDOFs_[set], nodes, map);
        maps.emplace_back(shape, gridElem.rank(), nodes.data(), Table::NNode, gridElem.faceSign());
      }
      return std::make_unique<FieldCellGroupClass>(basis, std::move(maps));
    }
  }

  for (int e = 0; e < cells.nElem(); e++)
  {
    elem.resize(basis);
    const auto& gridElem = cells.associativity(e);
    elem.setRank(gridElem.rank());

    if (Table::nInterior(p) > 0)
    {
      const std::vector<int>& N = cellDOFs_[set].getCell(e, group).DOFs;
      const std::vector<int>& L = cellDOFs_[set].getLocalDOFs(e, group);
      for (std::size_t k = 0; k < L.size(); k++)
        map[L[k]] = N[k];
      elem.setCellGlobalMapping(L);
    }

    gridElem.getNodeGlobalMapping(nodes.data(), Table::NNode);

    if constexpr (TopoDim::D >= 3)
    {
      typedef typename Table::FaceTopology FaceTopology;
      typedef CG::TopologyTable<FaceTopology> FaceTable;
      if (FaceTable::nInterior(p) > 0)
        for (int f = 0; f < static_cast<int>(Table::faces.size()); f++)
        {
          for (int j = 0; j < FaceTable::NNode; j++)
            faceNodes[j] = nodes[Table::faces[f][j]];
          int o = 0;
          const std::vector<int> L = CG::orientedFaceDOFs<FaceTopology, TopoDim>(
            faceDOFs_[set], faceNodes, p, category_, xfld_.local2nativeDOFmap(), map, o);
          elem.setFaceGlobalMapping(L.data(), static_cast<int>(L.size()), CanonicalTraceToCell(f, o));
        }
    }
    if constexpr (TopoDim::D == 4)
    {
      if (Table::nArea(p) > 0)
        VARN_DEVELOPER_EXCEPTION("implement");
    }

    if (p - 1 > 0 && !Table::edges.empty())
    {
      CG::placeEdgeDOFs<Table>(edgeDOFs_[set], nodes, p, lagrange, xfld_.local2nativeDOFmap(), map, edgeDOFs);
      elem.setEdgeGlobalMapping(edgeDOFs);
    }

    CG::placeNodeDOFs(nodeDOFs_[set], nodes, map);
    elem.setNodeGlobalMapping(nodes);

    if constexpr (TopoDim::D == 2)
      elem.edgeSign() = gridElem.edgeSign();
    if constexpr (TopoDim::D >= 3)
      elem.faceSign() = gridElem.faceSign();
    maps.emplace_back();
    maps.back() = elem;
  }
  return std::make_unique<FieldCellGroupClass>(basis, std::move(maps));
}

} // namespace VARN

// Defines the constructor class of one grid.
#define VARN_FIELD_CG_CELLCONSTRUCTOR_DEFINE(PhysDim, TopoDim) \
  template class Field_CG_CellConstructorBase<PhysDim, TopoDim>;

#endif // VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_IMPL_H
