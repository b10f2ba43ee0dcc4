// The grid partition writer: every grid node once with its coordinates, native index
// and node rank, and every cell and trace group as a block-layout zone of its elements'
// ranks and corner nodes, sharing the nodal blocks of the first zone written.
#include <cstdio>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "Field/Element/ElementXField_Tecplot.h"
#include "Field/XField.h"
#include "Field/output_Tecplot/Tecplot_File.h"
#include "Field/output_Tecplot/output_Tecplot.h"

namespace VARN
{

namespace
{

template<class T> struct Tag { typedef T type; };

// Calls f with the tag of the first of Topologies whose type is id; false when none is.
template<class... Topologies, class Function>
bool withTopology(const std::type_info& id, Function f)
{
  bool found = false;
  ((!found && id == typeid(Topologies) ? (f(Tag<Topologies>()), found = true) : false), ...);
  return found;
}

// The zone keyword of a group topology; node traces are drawn as line segments.
template<class Topology> const char* zoneType() { return TecplotElementType<Topology>::name; }
template<> const char* zoneType<Node>() { return "LINESEG"; }

template<class PhysDim, class TopoDim>
class GridPartitionWriter
{
public:
  typedef XField<PhysDim, TopoDim> XFieldType;
  static const int D = PhysDim::D;

  GridPartitionWriter(const XFieldType& xfld, FILE* fp, const char* unknownTopology)
    : xfld_(xfld), fp_(fp), unknownTopology_(unknownTopology), nodalWritten_(false) {}

  // Every element of the group gives its rank to the native index of each of its DOFs,
  // the smallest rank winning.
  template<class Group>
  void collectNodeCellRank(const Group& group)
  {
    std::vector<int> dofs;
    for (int elem = 0; elem < group.nElem(); elem++)
    {
      const auto& assoc = group.associativity(elem);
      dofs.resize(assoc.nDOF());
      assoc.getGlobalMapping(dofs.data(), assoc.nDOF());
      for (int dof : dofs)
      {
        const int native = xfld_.local2nativeDOFmap(dof);
        auto it = nodeRank_.find(native);
        if (it == nodeRank_.end())
          nodeRank_[native] = assoc.rank();
        else if (assoc.rank() < it->second)
          it->second = assoc.rank();
      }
    }
  }

  // The zone of one group; nothing for a group without elements.
  template<class Topology, class Group>
  void writeZone(const std::string& title, const Group& group)
  {
    const int nelem = group.nElem();
    if (nelem == 0)
      return;
    const int N = group.nDOF();
    std::fprintf(fp_, "ZONE T=\"%s\", N=%d, E=%d, F=FEBLOCK, ET=%s", title.c_str(), N, nelem, zoneType<Topology>());
    std::fprintf(fp_, ", VARLOCATION=([");
    for (int v = 1; v <= D + 1; v++)
      std::fprintf(fp_, "%d,", v);
    std::fprintf(fp_, "%d]=NODAL,[%d]=CELLCENTERED)", D + 2, D + 3);
    if (nodalWritten_)
    {
      std::fprintf(fp_, ", VARSHARELIST=([");
      for (int v = 1; v <= D + 1; v++)
        std::fprintf(fp_, "%d,", v);
      std::fprintf(fp_, "%d]=1)\n", D + 2);
    }
    else
    {
      std::fprintf(fp_, "\n");
      writeNodalBlocks(group);
    }

    std::vector<int> ranks(nelem);
    for (int elem = 0; elem < nelem; elem++)
      ranks[elem] = group.associativity(elem).rank();
    Tecplot::writeBlock(fp_, ranks);

    int nodes[Topology::NNode];
    for (int elem = 0; elem < nelem; elem++)
    {
      group.associativity(elem).getNodeGlobalMapping(nodes, Topology::NNode);
      for (int k = 0; k < Topology::NNode; k++)
        std::fprintf(fp_, Tecplot::intFormat, nodes[k] + 1);
      if (Topology::NNode == 1) // a node trace: the segment from the node to itself
        std::fprintf(fp_, Tecplot::intFormat, nodes[0] + 1);
      std::fprintf(fp_, "\n");
    }
  }

  // Node ranks from every cell group, then the cell zones, cell topologies tried in the
  // order given.
  template<class... CellTopologies>
  void writeCellGroups()
  {
    for (int pass = 0; pass < 2; pass++)
      for (int g = 0; g < xfld_.nCellGroups(); g++)
      {
        const bool known = withTopology<CellTopologies...>(xfld_.getCellGroupBase(g).topoTypeID(), [&](auto tag) {
          typedef typename decltype(tag)::type Topology;
          if (pass == 0)
            collectNodeCellRank(xfld_.template getCellGroup<Topology>(g));
          else
            writeZone<Topology>("grid", xfld_.template getCellGroup<Topology>(g));
        });
        if (!known)
          VARN_THROW(DeveloperException(std::string(unknownTopology_)));
      }
  }

  // The zones of one list of trace groups, titled with the word and each group's index.
  template<class... TraceTopologies, class GroupBase, class GroupTyped>
  void writeTraceGroups(const char* word, int nGroup, GroupBase base, GroupTyped typed)
  {
    for (int g = 0; g < nGroup; g++)
    {
      const bool known = withTopology<TraceTopologies...>(base(g).topoTypeID(), [&](auto tag) {
        typedef typename decltype(tag)::type Topology;
        writeZone<Topology>(std::string(word) + " " + std::to_string(g), typed(tag, g));
      });
      if (!known)
        VARN_THROW(DeveloperException(std::string(unknownTopology_)));
    }
  }

  template<class... TraceTopologies>
  void writeBoundaryTraceGroups()
  {
    writeTraceGroups<TraceTopologies...>(
      "Boundary", xfld_.nBoundaryTraceGroups(), [&](int g) -> const auto& { return xfld_.getBoundaryTraceGroupBase(g); },
      [&](auto tag, int g) -> const auto& {
        return xfld_.template getBoundaryTraceGroup<typename decltype(tag)::type>(g);
      });
  }

  template<class... TraceTopologies>
  void writeGhostBoundaryTraceGroups()
  {
    writeTraceGroups<TraceTopologies...>(
      "Ghost", xfld_.nGhostBoundaryTraceGroups(),
      [&](int g) -> const auto& { return xfld_.getGhostBoundaryTraceGroupBase(g); },
      [&](auto tag, int g) -> const auto& {
        return xfld_.template getGhostBoundaryTraceGroup<typename decltype(tag)::type>(g);
      });
  }

  template<class... TraceTopologies>
  void writeInteriorTraceGroups()
  {
    writeTraceGroups<TraceTopologies...>(
      "Interior", xfld_.nInteriorTraceGroups(),
      [&](int g) -> const auto& { return xfld_.getInteriorTraceGroupBase(g); },
      [&](auto tag, int g) -> const auto& {
        return xfld_.template getInteriorTraceGroup<typename decltype(tag)::type>(g);
      });
  }

private:
  // Coordinates, native indexes and node ranks of the group's nodes (the grid's).
  template<class Group>
  void writeNodalBlocks(const Group& group)
  {
    const int N = group.nDOF();
    for (int d = 0; d < D; d++)
    {
      std::vector<double> X(N);
      for (int n = 0; n < N; n++)
        X[n] = group.DOF()[n][d];
      Tecplot::writeBlock(fp_, X, Tecplot::realFormat);
    }
    std::vector<int> native(N);
    for (int n = 0; n < N; n++)
      native[n] = xfld_.local2nativeDOFmap(n);
    Tecplot::writeBlock(fp_, native);
    for (int n = 0; n < N; n++)
    {
      if (n % 5 == 0)
        std::fprintf(fp_, "\n");
      std::fprintf(fp_, Tecplot::intFormat, nodeRank_.at(native[n]));
    }
    std::fprintf(fp_, "\n");
    nodalWritten_ = true;
  }

  const XFieldType& xfld_;
  FILE* fp_;
  const char* unknownTopology_;
  bool nodalWritten_;
  std::map<int, int> nodeRank_; // native index -> smallest rank of the cells holding it
};

void writeGridNames(FILE* fp, int D)
{
  Tecplot::writeTitle(fp);
  if (D == 3)
    Tecplot::writeCoordinateNames3D(fp);
  else
    Tecplot::writeCoordinateNames(fp, D);
  std::fprintf(fp, ", \"Native Index\", \"Node Rank\", \"Cell Rank\"\n");
}

} // namespace

void output_Tecplot(const XField<PhysD1, TopoD1>& xfld, const std::string& filename)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorPhysD1TopoD1);
  writeGridNames(file.get(), 1);
  GridPartitionWriter<PhysD1, TopoD1> writer(xfld, file.get(),
                                             "Error in output_Tecplot(XField<PhysD1,TopoD1>): unknown topology\n");
  writer.writeCellGroups<Line>();
  writer.writeBoundaryTraceGroups<Node>();
  file.close();
}

void output_Tecplot(const XField<PhysD2, TopoD1>& xfld, const std::string& filename)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorPhysD2TopoD1);
  writeGridNames(file.get(), 2);
  GridPartitionWriter<PhysD2, TopoD1> writer(xfld, file.get(),
                                             "Error in output_Tecplot(XField<PhysD2,TopoD1>): unknown topology\n");
  writer.writeCellGroups<Line>();
  file.close();
}

void output_Tecplot(const XField<PhysD2, TopoD2>& xfld, const std::string& filename)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorPhysD2TopoD2);
  writeGridNames(file.get(), 2);
  GridPartitionWriter<PhysD2, TopoD2> writer(xfld, file.get(),
                                             "Error in output_Tecplot(XField<PhysD2,TopoD2>): unknown topology\n");
  writer.writeCellGroups<Triangle, Quad>();
  writer.writeInteriorTraceGroups<Line>();
  writer.writeBoundaryTraceGroups<Line>();
  writer.writeGhostBoundaryTraceGroups<Line>();
  file.close();
}

void output_Tecplot(const XField<PhysD3, TopoD3>& xfld, const std::string& filename)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorPhysD3TopoD3);
  writeGridNames(file.get(), 3);
  GridPartitionWriter<PhysD3, TopoD3> writer(xfld, file.get(),
                                             "Error in output_Tecplot(XField<PhysD3,TopoD3>): unknown topology\n");
  writer.writeCellGroups<Tet, Hex>();
  writer.writeBoundaryTraceGroups<Triangle, Quad>();
  writer.writeGhostBoundaryTraceGroups<Triangle, Quad>();
  file.close();
}

} // namespace VARN
