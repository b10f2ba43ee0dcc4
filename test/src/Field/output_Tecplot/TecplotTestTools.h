// What the Tecplot writer tests share: files under a per-process temporary directory,
// whole-file reads, the golden files beside the tests, linear continuous fields on the
// small test grids, and the numbers of a written file's zones.
#ifndef VARN_TEST_FIELD_OUTPUT_TECPLOT_TECPLOTTESTTOOLS_H
#define VARN_TEST_FIELD_OUTPUT_TECPLOT_TECPLOTTESTTOOLS_H

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Field/FieldVolume_CG_Cell_impl.h"
#include "Field/Partition/XField_Lagrange.h"
#include "Field/XField.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"
#include "src/Field/FieldProjectionTestTools.h"
#include "src/tools/ScratchFolder.h"

namespace VARNTest
{

typedef VARN::XField<PhysD3, TopoD3> Grid3D;
typedef VARN::DLA::VectorS<3, double> Point3;

// A cell or boundary face of a small grid: group, topology, DOF list (order 1).
struct GridItem
{
  int group;
  VARN::TopologyTypes topo;
  std::vector<int> DOFs;
};

inline std::unique_ptr<Grid3D> gridOf(const std::vector<Point3>& X, const std::vector<GridItem>& cells,
                                      const std::vector<GridItem>& faces)
{
  static const VARN::mpi::communicator world;
  VARN::XField_Lagrange<PhysD3> lagrange(world, VARN::NodeBalance);
  lagrange.sizeDOF(static_cast<int>(X.size()));
  for (const Point3& x : X)
    lagrange.addDOF(x);
  lagrange.sizeCells(static_cast<int>(cells.size()));
  for (const GridItem& cell : cells)
    lagrange.addCell(cell.group, cell.topo, 1, cell.DOFs);
  lagrange.sizeBoundaryTrace(static_cast<int>(faces.size()));
  for (const GridItem& face : faces)
    lagrange.addBoundaryTrace(face.group, face.topo, face.DOFs);
  auto grid = std::make_unique<Grid3D>();
  grid->buildFrom(lagrange);
  return grid;
}

// The unit tetrahedron, its four faces in boundary group 0.
inline std::unique_ptr<Grid3D> oneTet()
{
  return gridOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, VARN::eTet, {0, 1, 2, 3}}},
                {{0, VARN::eTriangle, {0, 2, 1}}, {0, VARN::eTriangle, {0, 1, 3}}, {0, VARN::eTriangle, {0, 3, 2}},
                 {0, VARN::eTriangle, {1, 2, 3}}});
}

// Two tetrahedra sharing the face (1, 2, 3), in cell groups cellGroup0 and cellGroup1;
// boundary faces: group 0 (0, 1, 3), group 1 (4, 3, 1), group 2 (0, 2, 1) and (0, 3, 2),
// group 3 (4, 2, 3) and (4, 1, 2).
inline std::unique_ptr<Grid3D> tetPair(int cellGroup0 = 0, int cellGroup1 = 0)
{
  return gridOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}},
                {{cellGroup0, VARN::eTet, {0, 1, 2, 3}}, {cellGroup1, VARN::eTet, {4, 3, 2, 1}}},
                {{0, VARN::eTriangle, {0, 1, 3}}, {1, VARN::eTriangle, {4, 3, 1}}, {2, VARN::eTriangle, {0, 2, 1}},
                 {2, VARN::eTriangle, {0, 3, 2}}, {3, VARN::eTriangle, {4, 2, 3}}, {3, VARN::eTriangle, {4, 1, 2}}});
}

// The unit cube as one hexahedron, its six faces in boundary group 0.
inline std::unique_ptr<Grid3D> oneHex()
{
  return gridOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                {{0, VARN::eHex, {0, 1, 2, 3, 4, 5, 6, 7}}},
                {{0, VARN::eQuad, {0, 3, 2, 1}}, {0, VARN::eQuad, {0, 1, 5, 4}}, {0, VARN::eQuad, {1, 2, 6, 5}},
                 {0, VARN::eQuad, {3, 7, 6, 2}}, {0, VARN::eQuad, {0, 4, 7, 3}}, {0, VARN::eQuad, {4, 5, 6, 7}}});
}

// The node DOF numbers of element e of a group.
template<class Group>
std::vector<int> nodeDOFs(const Group& group, int e)
{
  std::vector<int> dofs(group.associativity(e).nNode());
  group.associativity(e).getNodeGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
  return dofs;
}

// A path in the program's temporary folder (removed when the program ends), so that test
// runs of other build trees keep off it.
inline std::string tecplotPath(const std::string& name)
{
  static const varntest::ScratchFolder folder("varn_tecplot_btest");
  return folder.file(name);
}

inline std::string readText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

#ifdef VARN_TECPLOT_GOLDEN_DIR
// The golden file of the Tecplot writer tests (their test folder defines the directory).
inline std::string goldenText(const std::string& name)
{
  return readText(std::string(VARN_TECPLOT_GOLDEN_DIR) + "/" + name);
}
#endif

// The potential of the tests: linear, so every gradient is (2, -1, 0.5) exactly.
inline double linearPhi(const Point3& X) { return 0.25 + 2*X[0] - X[1] + 0.5*X[2]; }

// Sets each node DOF of every cell element of fld to f at the element's grid node.
template<class FieldType, class Function>
void setNodalValues(FieldType& fld, Function f)
{
  const Grid3D& xfld = fld.getXField();
  for (int g = 0; g < fld.nCellGroups(); g++)
  {
    auto assign = [&](const auto& xgroup, const auto& qgroup) {
      for (int e = 0; e < xgroup.nElem(); e++)
      {
        const std::vector<int> xn = nodeDOFs(xgroup, e);
        const std::vector<int> qn = nodeDOFs(qgroup, e);
        for (std::size_t k = 0; k < xn.size(); k++)
          fld.DOF(qn[k]) = f(xfld.DOF(xn[k]));
      }
    };
    if (xfld.getCellGroupBase(g).topoTypeID() == typeid(VARN::Tet))
      assign(xfld.template getCellGroup<VARN::Tet>(g), fld.template getCellGroup<VARN::Tet>(g));
    else
      assign(xfld.template getCellGroup<VARN::Hex>(g), fld.template getCellGroup<VARN::Hex>(g));
  }
}

// The lines of a text.
inline std::vector<std::string> linesOf(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The numbers of a line.
inline std::vector<double> numbersOf(const std::string& line)
{
  std::vector<double> numbers;
  std::istringstream in(line);
  for (double x; in >> x;)
    numbers.push_back(x);
  return numbers;
}

// One point-layout zone of a written file: its header and its node and element lines.
struct PointZone
{
  std::string header;
  int N = 0;
  int E = 0;
  std::vector<std::vector<double>> nodes;
  std::vector<std::vector<double>> elems;
};

// The point-layout zones of a file, read by the N= and E= of each header.
inline std::vector<PointZone> pointZones(const std::string& text)
{
  const std::vector<std::string> lines = linesOf(text);
  std::vector<PointZone> zones;
  for (std::size_t i = 2; i < lines.size();)
  {
    PointZone zone;
    zone.header = lines[i];
    std::sscanf(lines[i].c_str() + lines[i].find("N="), "N=%d, E=%d", &zone.N, &zone.E);
    i++;
    for (int n = 0; n < zone.N && i < lines.size(); n++)
      zone.nodes.push_back(numbersOf(lines[i++]));
    for (int n = 0; n < zone.E && i < lines.size(); n++)
      zone.elems.push_back(numbersOf(lines[i++]));
    zones.push_back(zone);
  }
  return zones;
}

// The framework text ("Developer Error!!!" on) of the exception that statement raises;
// empty when none is raised.
template<class Exception, class Statement>
std::string raisedText(Statement statement)
{
  try
  {
    statement();
  }
  catch (const Exception& e)
  {
    return developerText(e);
  }
  return std::string();
}

// A copy of a grid whose group tables the tests may resize.
struct GridProbe : Grid3D
{
  explicit GridProbe(const Grid3D& grid) : Grid3D(grid) {}
  using Grid3D::resizeBoundaryTraceGroups;
};

// The order-1 Lagrange field of the linear potential on a grid.
inline std::unique_ptr<VARN::Field_CG_Cell<PhysD3, TopoD3, double>> linearField(const Grid3D& grid)
{
  auto q = std::make_unique<VARN::Field_CG_Cell<PhysD3, TopoD3, double>>(grid, 1, VARN::BasisFunctionCategory_Lagrange);
  setNodalValues(*q, linearPhi);
  return q;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_OUTPUT_TECPLOT_TECPLOTTESTTOOLS_H
