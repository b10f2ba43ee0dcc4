// The volume-field writer: golden files on one tetrahedron and one hexahedron, the zone
// counts of every refinement level with the sampled values of a linear field on cells and
// boundary faces, the zone order with an empty boundary group, the refusals, and the
// volume zone read back by an independent Tecplot reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "Field/output_Tecplot/output_Tecplot.h"
#include "TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef Field_CG_Cell<PhysD3, TopoD3, double> ScalarField;

// Runs the writer, then returns the whole text of the file it wrote. The file is removed once
// read, so one name can serve many calls, as the loop over grids and orders does with
// vol_levels.dat. If the writer throws, the exception passes on and the file stays.
template<class T>
std::string writtenField(const Field<PhysD3, TopoD3, T>& qfld, const std::string& name,
                         const std::vector<std::string>& names = {}, bool partitioned = false)
{
  const std::string path = tecplotPath(name);
  testing::internal::CaptureStdout();
  try
  {
    output_Tecplot(qfld, path, names, partitioned);
  }
  catch (...)
  {
    // googletest allows one stdout capture at a time, so it has to end before the exception
    // leaves; otherwise the next CaptureStdout would abort the test program.
    testing::internal::GetCapturedStdout();
    throw;
  }
  testing::internal::GetCapturedStdout();
  const std::string text = readText(path);
  std::remove(path.c_str());
  return text;
}

TEST(VolumeFieldFile, GoldenFiles)
{
  const auto tet = oneTet();
  const auto q = linearField(*tet);
  const std::string text = writtenField(*q, "vol_oneTet.dat");
  EXPECT_EQ(text, goldenText("vol_oneTet.dat"));
  // With the partitioned flag set the text must be the same, character for character, as without
  // it.
  EXPECT_EQ(writtenField(*q, "vol_oneTet_partitioned.dat", {}, true), text);

  // Two components with their names on the unit cube.
  const auto hex = oneHex();
  Field_CG_Cell<PhysD3, TopoD3, DLA::VectorS<2, double>> q2(*hex, 1, BasisFunctionCategory_Lagrange);
  // The second component gives each corner of the unit cube its own number from 0 to 7, for
  // example (1, 0, 1) gives 1 + 4 = 5, so values written against the wrong node show up in the
  // golden comparison.
  setNodalValues(q2, [](const DLA::VectorS<3, double>& X) {
    return DLA::VectorS<2, double>{linearPhi(X), X[0] + 2*X[1] + 4*X[2]};
  });
  EXPECT_EQ(writtenField(q2, "vol_oneHex.dat", {"phi", "node code"}), goldenText("vol_oneHex.dat"));
}

// Sub-nodes and sub-elements of one element at refinement level L.
int subNodes(const std::string& et, int L)
{
  // Each edge is cut into n = 2^L pieces. For L = 1, n = 2: a tetrahedron has 3*4*5/6 = 10 nodes,
  // a brick 27, a triangle 3*4/2 = 6 and, by the last return, a quadrilateral 9.
  const int n = 1 << L;
  if (et == "TETRAHEDRON") return (n + 1)*(n + 2)*(n + 3)/6;
  if (et == "BRICK") return (n + 1)*(n + 1)*(n + 1);
  if (et == "TRIANGLE") return (n + 1)*(n + 2)/2;
  return (n + 1)*(n + 1);
}
int subElems(const std::string& et, int L)
{
  // Halving the edges multiplies volume elements by 8 and faces by 4 per level: L = 2 gives n = 4,
  // so 64 sub-elements in a tetrahedron or brick and 16 in a triangle or quadrilateral.
  const int n = 1 << L;
  return (et == "TETRAHEDRON" || et == "BRICK") ? n*n*n : n*n;
}

TEST(VolumeFieldFile, EveryLevelSamplesTheFieldOnCellsAndBoundaryFaces)
{
  struct GridCase { const char* name; std::unique_ptr<Grid3D> grid; int nCell; int nTrace; };
  // The last two numbers are the expected cells and boundary faces. Two tetrahedra have 8 faces,
  // but the common one is interior and counts for neither, which leaves 6.
  GridCase grids[] = {{"one tet", oneTet(), 1, 4}, {"tet pair", tetPair(), 2, 6}, {"one hex", oneHex(), 1, 6}};
  for (GridCase& g : grids)
    for (int order = 1; order <= 3; order++)
    {
      SCOPED_TRACE(std::string(g.name) + ", order " + std::to_string(order));
      const auto q1 = linearField(*g.grid);
      ScalarField q(*g.grid, order, BasisFunctionCategory_Lagrange);
      // A linear function lies in the space of every order from 1 to 3, so the projection keeps it
      // up to rounding, and the samples can be held to 1e-12 below.
      q1->projectTo(q);
      // Order 1 is written unrefined, order 2 with edges halved and order 3 with edges quartered.
      const int L = order - 1;
      const std::vector<PointZone> zones = pointZones(writtenField(q, "vol_levels.dat"));
      int cells = 0, traces = 0;
      for (const PointZone& zone : zones)
      {
        // Takes everything after "ET=", so the element type has to stay the last entry of the zone
        // header.
        const std::string et = zone.header.substr(zone.header.find("ET=") + 3);
        const bool cellZone = zone.header.find("T=\"grid\"") != std::string::npos;
        const int nNodeRef = subNodes(et, L);
        // A zone holds whole elements, each with its own full set of sub-nodes. The division below
        // gives the element count only if this holds: at order 2 the six cube faces give N = 54, 9
        // nodes each, so m = 6 and E = 6*4 = 24.
        ASSERT_EQ(zone.N % nNodeRef, 0) << zone.header;
        const int m = zone.N/nNodeRef;
        EXPECT_EQ(zone.E, m*subElems(et, L)) << zone.header;
        (cellZone ? cells : traces) += m;
        // These two are assertions because the loops below index nodes and elements by the
        // header's counts.
        ASSERT_EQ(static_cast<int>(zone.nodes.size()), zone.N);
        ASSERT_EQ(static_cast<int>(zone.elems.size()), zone.E);
        for (const std::vector<double>& line : zone.nodes)
        {
          ASSERT_EQ(line.size(), 4u);
          EXPECT_NEAR(line[3], linearPhi({line[0], line[1], line[2]}), 1e-12);
        }
        for (int e = 0; e < zone.E; e++)
        {
          // Sub-elements are written element after element, and their node numbers start at 1. For
          // the tetrahedron pair at order 2, e = 9 gives k = 9/8 = 1, whose nodes are 11 to 20. A
          // number outside that range would tie a sub-element to another element's nodes.
          const int k = e/subElems(et, L); // the element that owns the sub-element
          for (double node : zone.elems[e])
          {
            EXPECT_GE(node, k*nNodeRef + 1);
            EXPECT_LE(node, (k + 1)*nNodeRef);
          }
        }
      }
      // Summed over all zones, so the check does not depend on how the grid splits its elements
      // into groups.
      EXPECT_EQ(cells, g.nCell);
      EXPECT_EQ(traces, g.nTrace);
    }
}

TEST(VolumeFieldFile, CellZonesThenBoundaryZonesTitledByTheirGroupIndex)
{
  GridProbe grid(*tetPair(0, 1));
  // Boundary group 1 emptied: no zone, and the next zone keeps its own index.
  grid.setBoundaryTraceGroup(1, traceGroup<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>>(
                                  BasisFunctionAreaBase<Triangle>::LagrangeP1, 0, 1, -1));
  const auto q = linearField(grid);
  std::vector<std::string> headers;
  for (const PointZone& zone : pointZones(writtenField(*q, "vol_order.dat")))
    headers.push_back(zone.header);
  // Nodes are not shared between elements: a group of two triangles has N = 6 even where they
  // touch. Both cell zones carry the same title; only boundary zones are numbered.
  const std::vector<std::string> expected = {
    "ZONE T=\"grid\", N=4, E=1, F=FEPOINT, ET=TETRAHEDRON",
    "ZONE T=\"grid\", N=4, E=1, F=FEPOINT, ET=TETRAHEDRON",
    "ZONE T=\"Boundary 0\", N=3, E=1, F=FEPOINT, ET=TRIANGLE",
    "ZONE T=\"Boundary 2\", N=6, E=2, F=FEPOINT, ET=TRIANGLE",
    "ZONE T=\"Boundary 3\", N=6, E=2, F=FEPOINT, ET=TRIANGLE",
  };
  EXPECT_EQ(headers, expected);
}

TEST(VolumeFieldFile, Refusals)
{
  const auto tet = oneTet();
  const auto q = linearField(*tet);
  const std::string path = tecplotPath("vol_refused.dat");
  testing::internal::CaptureStdout();
  // The field is scalar, so two names break the rule of one name per component.
  EXPECT_EQ(raisedText<AssertionException>([&] { output_Tecplot(*q, path, {"a", "b"}, false); }),
            "Developer Error!!!\nAssertion \"(int) state_names.size() == N\" failed ");
  // The names are checked after the file is opened and the coordinates are named, so the refused
  // call leaves a header that stops in the middle of its line.
  EXPECT_EQ(readText(path), "\"\"\nVARIABLES = \"X\", \"Y\", \"Z\"");

  const std::string unopenable = "/nonexistent-dir/field.dat";
  EXPECT_EQ(raisedText<DeveloperException>([&] { output_Tecplot(*q, unopenable, {}, false); }),
            "Developer Error!!!\noutput_Tecplot<PhysD3,TopoD3> - Error opening file: " + unopenable);

  // A Triangle boundary group whose left cells are hexahedra, after the cube's own faces.
  GridProbe cube(*oneHex());
  // Group 0, the cube's six quadrilaterals, has to survive the resize: its zone is expected below.
  cube.resizeBoundaryTraceGroups(2);
  cube.setBoundaryTraceGroup(1, traceGroup<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>>(
                                  BasisFunctionAreaBase<Triangle>::LagrangeP1, 1, 0, -1));
  const auto qcube = linearField(cube);
  EXPECT_EQ(raisedText<DeveloperException>([&] { output_Tecplot(*qcube, path, {}, false); }),
            "Developer Error!!!\nUnknown topology");
  // The zones written before the refusal stay in the file, and the refused group leaves no header
  // behind.
  std::vector<std::string> headers;
  for (const PointZone& zone : pointZones(readText(path)))
    headers.push_back(zone.header);
  EXPECT_EQ(headers, (std::vector<std::string>{"ZONE T=\"grid\", N=8, E=1, F=FEPOINT, ET=BRICK",
                                               "ZONE T=\"Boundary 0\", N=24, E=6, F=FEPOINT, ET=QUADRILATERAL"}));
  testing::internal::GetCapturedStdout();
  std::remove(path.c_str());
}

// The volume zone of an order-2 field on the two tetrahedra, read by meshio: its node
// count, element count, first coordinates and values must be those written.
TEST(VolumeFieldFile, TheVolumeZoneReadsBackWithAnIndependentReader)
{
  // The interpreter on the path first, then the system's, which the Debian package serves.
  std::string python;
  // The exit status is 0 only if the interpreter starts and the import works; the first candidate
  // to pass is kept and the next is not tried.
  for (const char* candidate : {"python3", "/usr/bin/python3"})
    if (python.empty() && std::system((std::string(candidate) + " -c 'import meshio' > /dev/null 2>&1").c_str()) == 0)
      python = candidate;
  if (python.empty())
    GTEST_SKIP() << "python3 cannot import meshio (Debian package python3-meshio; scripts/install-deps.sh "
                    "installs it): the read-back is not checked";
  const auto grid = tetPair();
  const auto q1 = linearField(*grid);
  ScalarField q(*grid, 2, BasisFunctionCategory_Lagrange);
  q1->projectTo(q);
  // Without boundary groups the file holds the volume zone alone.
  GridProbe bare(*grid);
  bare.resizeBoundaryTraceGroups(0);
  ScalarField qbare(bare, 2, BasisFunctionCategory_Lagrange);
  // Copying by index needs both fields to number their unknowns alike; they have the same cells,
  // order and basis.
  for (int k = 0; k < q.nDOF(); k++)
    qbare.DOF(k) = q.DOF(k);

  const std::string path = tecplotPath("vol_meshio.dat");
  const std::string report = tecplotPath("vol_meshio.txt");
  testing::internal::CaptureStdout();
  output_Tecplot(qbare, path, {"phi"}, false);
  testing::internal::GetCapturedStdout();
  // Prints one line with point count, cell count and the first block's type, then one line per
  // point with x, y, z and phi. The values are compared for equality below, so printing fewer
  // digits could make the test fail.
  const std::string script =
    "import meshio, sys\n"
    "m = meshio.read(sys.argv[1], file_format='tecplot')\n"
    "cells = sum(len(c.data) for c in m.cells)\n"
    "print(len(m.points), cells, m.cells[0].type)\n"
    "phi = m.point_data['phi']\n"
    "for i in range(len(m.points)):\n"
    "  print('%.15e %.15e %.15e %.15e' % (m.points[i][0], m.points[i][1], m.points[i][2], phi[i]))\n";
  const std::string scriptPath = tecplotPath("vol_meshio.py");
  {
    // The inner scope closes the stream, so the script is complete on disk before the interpreter
    // opens it.
    std::ofstream out(scriptPath);
    out << script;
  }
  ASSERT_EQ(std::system((python + " " + scriptPath + " " + path + " > " + report).c_str()), 0);
  const std::vector<std::string> lines = linesOf(readText(report));
  const std::vector<PointZone> zones = pointZones(readText(path));
  ASSERT_EQ(zones.size(), 1u);
  ASSERT_FALSE(lines.empty());
  // Two tetrahedra at order 2 give "20 16 tetra": 10 nodes and 8 sub-elements each, with
  // coincident nodes kept apart by the reader too.
  EXPECT_EQ(lines[0], std::to_string(zones[0].N) + " " + std::to_string(zones[0].E) + " tetra");
  ASSERT_EQ(static_cast<int>(lines.size()), 1 + zones[0].N);
  for (int n = 0; n < zones[0].N; n++)
  {
    const std::vector<double> read = numbersOf(lines[1 + n]);
    ASSERT_EQ(read.size(), 4u);
    for (int c = 0; c < 4; c++)
      EXPECT_EQ(read[c], zones[0].nodes[n][c]) << n;
  }
  // A failed assertion above returns before this point and leaves the three files in place.
  for (const std::string& p : {path, report, scriptPath})
    std::remove(p.c_str());
}

} // namespace
