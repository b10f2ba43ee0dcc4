// The TetGen input and runs: the quality switches, TetGen's failure as TetGenException,
// the markers, duplication set, face flags and tet centres of the wing and its wake, and
// the PLC dump with its refusal of a file that cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Meshing/TetGen/makeTetGenModel.h"
#include "TetGenTestModels.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

// A PLC of the given points and facets, one polygon (a triangle) per entry of each facet.
void makePLC(tetgenio& plc, const std::vector<double>& points, const std::vector<std::vector<std::array<int, 3>>>& facets,
             const std::vector<int>& markers)
{
  plc.numberofpoints = (int)points.size() / 3;
  plc.pointlist = new REAL[points.size()];
  std::copy(points.begin(), points.end(), plc.pointlist);
  plc.numberoffacets = (int)facets.size();
  plc.facetlist = new tetgenio::facet[facets.size()]();
  plc.facetmarkerlist = new int[facets.size()];
  for (std::size_t f = 0; f < facets.size(); ++f)
  {
    plc.facetmarkerlist[f] = markers[f];
    plc.facetlist[f].numberofpolygons = (int)facets[f].size();
    plc.facetlist[f].polygonlist = new tetgenio::polygon[facets[f].size()];
    for (std::size_t p = 0; p < facets[f].size(); ++p)
    {
      plc.facetlist[f].polygonlist[p].numberofvertices = 3;
      plc.facetlist[f].polygonlist[p].vertexlist = new int[3];
      std::copy(facets[f][p].begin(), facets[f][p].end(), plc.facetlist[f].polygonlist[p].vertexlist);
    }
  }
}

// A tetrahedron's surface (closed), and the same crossed by a triangle (crossed), which
// TetGen refuses with its error 3.
void makeClosedAndCrossed(tetgenio& closed, tetgenio& crossed)
{
  const std::vector<double> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0.2, 0.2, -0.5, 0.3, 0.2, 0.5, 0.2, 0.3, 0.5};
  std::vector<std::vector<std::array<int, 3>>> facets = {{{{0, 2, 1}}}, {{{0, 1, 3}}}, {{{1, 2, 3}}}, {{{0, 3, 2}}}};
  makePLC(closed, std::vector<double>(points.begin(), points.begin() + 12), facets, {1, 1, 1, 1});
  facets.push_back({{{4, 5, 6}}});
  makePLC(crossed, points, facets, {1, 1, 1, 1, 2});
}

std::string contents(const std::string& filename)
{
  std::ifstream in(filename);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TetGenSwitches, BoundsInTheStreamsDefaultFormat)
{
  const struct
  {
    double radiusEdge, angle;
    const char* switches;
  } cases[] = {{1.5, 0, "pYfnnq1.5/0m"}, {1.5, 20, "pYfnnq1.5/20m"}, {2, 10, "pYfnnq2/10m"},
               {0.0000001, 12.25, "pYfnnq1e-07/12.25m"}, {1.23456789, 1234567, "pYfnnq1.23457/1.23457e+06m"}};
  for (const auto& c : cases)
    EXPECT_EQ(tetGenSwitches(c.radiusEdge, c.angle), c.switches);
}

// A tetrahedron's surface crossed by a triangle: TetGen's error 3 reaches the caller as
// TetGenException, and TetGen runs again afterwards. Every run, failed or not, adds its
// time to TetGen's clock.
TEST(TetGenRun, TetGensErrorBecomesTetGenException)
{
  double clock = tetGenSeconds();
  tetgenio crossed, closed;
  makeClosedAndCrossed(closed, crossed);
  for (int run = 0; run < 2; ++run)
  {
    tetgenio out;
    try
    {
      runTetGen("pYQ", crossed, out);
      ADD_FAILURE() << "no exception";
    }
    catch (const TetGenException& e)
    {
      EXPECT_EQ(e.code(), 3);
      EXPECT_EQ(e.message(), "TetGen failed: A self-intersection was detected. (error 3)");
    }
    EXPECT_GT(tetGenSeconds(), clock);
    clock = tetGenSeconds();
  }
  tetgenio out;
  runTetGen("pQ", closed, out);
  EXPECT_EQ(out.numberoftetrahedra, 1);
  EXPECT_GT(tetGenSeconds(), clock);
  EXPECT_EQ(TetGenException::errorText(7), "Unknown error.");
}

// The run observer hears of each run's start and end, a failed run's too, in turn; once
// removed it hears nothing.
namespace
{
std::string observed;
void observeRun(bool starting) { observed += starting ? "(" : ")"; }
} // namespace

TEST(TetGenRun, ObserverHearsEachRunsStartAndEnd)
{
  tetgenio crossed, closed;
  makeClosedAndCrossed(closed, crossed);
  observed.clear();
  setTetGenRunObserver(observeRun);
  {
    tetgenio out;
    runTetGen("pQ", closed, out);
  }
  {
    tetgenio out;
    EXPECT_THROW(runTetGen("pYQ", crossed, out), TetGenException);
  }
  setTetGenRunObserver(nullptr);
  tetgenio out;
  runTetGen("pQ", closed, out);
  EXPECT_EQ(observed, "()()");
}

// A body made of unit cells of a lattice scaled by size per axis from origin: its
// boundary's square sides, two triangles each, on shared points, facing out (or in when
// flipped), with the given facet marker, or with three (one per axis) for three faces.
struct CellBody
{
  std::array<double, 3> origin, size;
  std::vector<std::array<int, 3>> cells;
  bool flipped;
  int faces = 1;

  bool has(const std::array<int, 3>& c) const { return std::find(cells.begin(), cells.end(), c) != cells.end(); }
  // Whether x lies strictly inside one of the cells.
  bool holds(const double* x) const
  {
    for (const std::array<int, 3>& c : cells)
    {
      bool in = true;
      for (int d = 0; d < 3; ++d)
      {
        const double u = (x[d] - origin[d]) / size[d] - c[d];
        in = in && u > 0 && u < 1;
      }
      if (in)
        return true;
    }
    return false;
  }
  double volume() const { return cells.size() * size[0] * size[1] * size[2]; }

  void addTo(std::vector<double>& points, std::vector<std::vector<std::array<int, 3>>>& facets, std::vector<int>& markers,
             int marker) const
  {
    std::map<std::array<int, 3>, int> numbers;
    auto point = [&](const std::array<int, 3>& q) {
      const auto found = numbers.emplace(q, (int)points.size() / 3);
      if (found.second)
        for (int d = 0; d < 3; ++d)
          points.push_back(origin[d] + q[d] * size[d]);
      return found.first->second;
    };
    for (const std::array<int, 3>& c : cells)
      for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
          std::array<int, 3> next = c;
          next[axis] += side == 0 ? -1 : 1;
          if (has(next))
            continue;
          // the side's corners counter-clockwise seen from outside
          const int a = (axis + 1) % 3, b = (axis + 2) % 3;
          std::array<int, 3> q[4] = {c, c, c, c};
          for (std::array<int, 3>& r : q)
            r[axis] += side;
          q[1][a] += 1;
          q[2][a] += 1;
          q[2][b] += 1;
          q[3][b] += 1;
          if (side == 0)
            std::swap(q[1], q[3]);
          if (flipped)
            std::swap(q[1], q[3]);
          const int n[4] = {point(q[0]), point(q[1]), point(q[2]), point(q[3])};
          facets.push_back({{{n[0], n[1], n[2]}}});
          facets.push_back({{{n[0], n[2], n[3]}}});
          markers.push_back(marker + (faces == 3 ? axis : 0));
          markers.push_back(marker + (faces == 3 ? axis : 0));
        }
  }
};

struct HoleCase
{
  const char* name;
  std::vector<CellBody> inner;
};

void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.name; }

class TetGenHolePointsTest : public testing::TestWithParam<HoleCase>
{
};

// The box [0,4]^3 with the case's bodies cut out, and a sheet across the fluid at z = 3.5
// (a wake's marker after the solid faces', or a negative one): a hole point inside a
// body for each of its faces, none in the fluid, and TetGen's mesh with them holds the
// fluid's volume alone.
TEST_P(TetGenHolePointsTest, APointStrictlyInsideItsBodyForEachFaceAndTheMeshFillsTheFluidAlone)
{
  const HoleCase& c = GetParam();
  std::vector<double> points;
  std::vector<std::vector<std::array<int, 3>>> facets;
  std::vector<int> markers;
  CellBody{{{0, 0, 0}}, {{4, 4, 4}}, {{{0, 0, 0}}}, false}.addTo(points, facets, markers, 1);
  double fluid = 64;
  int nSolidFace = 1, nHole = 0;
  std::vector<int> faces;
  for (const CellBody& body : c.inner)
  {
    body.addTo(points, facets, markers, nSolidFace + 1);
    nSolidFace += body.faces;
    nHole += body.faces;
    faces.push_back(body.faces);
    fluid -= body.volume();
  }
  for (int sheet : {nSolidFace + 1, -1})
  {
    const double z = sheet < 0 ? 3.6 : 3.5;
    const int p = (int)points.size() / 3;
    points.insert(points.end(), {0.5, 0.5, z, 3.5, 0.5, z, 3.5, 3.5, z, 0.5, 3.5, z});
    facets.push_back({{{p, p + 1, p + 2}}, {{p, p + 2, p + 3}}});
    markers.push_back(sheet);
  }
  tetgenio plc;
  makePLC(plc, points, facets, markers);

  const std::vector<double> holes = tetGenHolePoints(nSolidFace, plc);
  ASSERT_EQ(holes.size(), 3u * nHole);
  std::vector<int> held(c.inner.size(), 0);
  for (std::size_t h = 0; h < holes.size(); h += 3)
    for (std::size_t b = 0; b < c.inner.size(); ++b)
      held[b] += c.inner[b].holds(&holes[h]) ? 1 : 0;
  EXPECT_EQ(held, faces);

  plc.holelist = new REAL[holes.size()];
  std::copy(holes.begin(), holes.end(), plc.holelist);
  plc.numberofholes = (int)holes.size() / 3;
  tetgenio out;
  runTetGen("pYQ", plc, out);
  double volume = 0;
  for (int t = 0; t < out.numberoftetrahedra; ++t)
  {
    const int* k = out.tetrahedronlist + 4 * t;
    double e[3][3];
    for (int j = 0; j < 3; ++j)
      for (int d = 0; d < 3; ++d)
        e[j][d] = out.pointlist[3 * k[j + 1] + d] - out.pointlist[3 * k[0] + d];
    volume += std::fabs(e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
                        e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
                        e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0])) / 6;
  }
  EXPECT_NEAR(volume, fluid, 1e-9 * 64);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TetGenHolePointsTest,
    testing::Values(HoleCase{"NoBody", {}},
                    HoleCase{"ACubeFacingOut", {CellBody{{{1, 1, 1}}, {{1, 1, 1}}, {{{0, 0, 0}}}, false}}},
                    HoleCase{"ACubeFacingIn", {CellBody{{{1, 1, 1}}, {{1, 1, 1}}, {{{0, 0, 0}}}, true}}},
                    // the first triangles' candidates pass through a plate thinner than
                    // a millionth of their size, the hole comes from a narrow side
                    HoleCase{"AThinPlate", {CellBody{{{2, 1, 1}}, {{1e-7, 1, 2}}, {{{0, 0, 0}}}, false}}},
                    // a U-shaped body of three faces (its notch is fluid), and a cube
                    // facing in
                    HoleCase{"AU-ShapeAndACube",
                             {CellBody{{{0.5, 0.5, 0.5}}, {{0.5, 0.5, 0.5}},
                                       {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}, {{0, 1, 0}}, {{2, 1, 0}}}, false, 3},
                              CellBody{{{2.5, 2.5, 2.5}}, {{0.5, 0.5, 0.5}}, {{{0, 0, 0}}}, true}}}),
    [](const testing::TestParamInfo<HoleCase>& info) {
      std::string name = info.param.name;
      name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
      return name;
    });

class MakeTetGenModelTest : public tetgentest::WingInBoxTest
{
};

TEST_F(MakeTetGenModelTest, MarkersDuplicationSetFaceFlagsAndTetCentres)
{
  const std::vector<KVBody<3>> bodies = wingInBox();
  const KVTessModel tess(model(bodies), std::vector<double>{0.125, 0.01, 15});
  std::set<int> dupPoints;
  std::vector<bool> faceFlags;
  tetgenio out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(makeTetGenModel(tess, dupPoints, faceFlags, out, 1.5, 0), 0);
  const std::string printed = testing::internal::GetCapturedStdout();

  // The solid faces at the trailing edge: the wing's bottom and back faces.
  std::vector<bool> flags(13, false);
  flags[tetgentest::faceAt(bodies[0], 2, 2.0) - 1] = true;
  flags[tetgentest::faceAt(bodies[0], 0, 2.0) - 1] = true;
  EXPECT_EQ(faceFlags, flags);

  // The sheet's vertices off its free side edges, the trailing and end edges included.
  std::set<int> expected;
  bool trailing = false, end = false;
  for (const auto& tri : tess.faceTriangles_[1][0])
    for (int v : tri)
      if (tess.xyzs_[v][1] > 1.5 + 1e-9 && tess.xyzs_[v][1] < 2.5 - 1e-9)
      {
        expected.insert(v);
        trailing = trailing || tess.xyzs_[v][0] == 2;
        end = end || tess.xyzs_[v][0] == 4;
      }
  EXPECT_TRUE(trailing && end);
  EXPECT_EQ(dupPoints, expected);

  // Every facet's triangles are output faces with its marker: solid faces 1 to 12 on the
  // domain's boundary, the sheet 13 inside it; the tet centres' inner faces carry 0.
  const std::size_t at = printed.find("Adding ");
  ASSERT_NE(at, std::string::npos);
  const int K = std::stoi(printed.substr(at + 7));
  EXPECT_NE(printed.find("Adding " + std::to_string(K) + " tet centers\n"), std::string::npos);
  EXPECT_GT(K, 0);
  std::map<int, int> onMarker, twoTets;
  for (int f = 0; f < out.numberoftrifaces; ++f)
  {
    ++onMarker[out.trifacemarkerlist[f]];
    twoTets[out.trifacemarkerlist[f]] += out.adjtetlist[2 * f + 1] != -1 ? 1 : 0;
  }
  for (int m = 1; m <= 13; ++m)
  {
    const auto& tris = m <= 12 ? tess.faceTriangles_[0][m - 1] : tess.faceTriangles_[1][0];
    EXPECT_EQ(onMarker[m], (int)tris.size()) << m;
    EXPECT_EQ(twoTets[m], m == 13 ? (int)tris.size() : 0) << m;
  }
  EXPECT_EQ(onMarker.begin()->first, 0);
  EXPECT_EQ(onMarker.size(), 14u);
  for (int f = out.numberoftrifaces - 6 * K; f < out.numberoftrifaces; ++f)
  {
    EXPECT_EQ(out.trifacemarkerlist[f], 0);
    EXPECT_NE(out.adjtetlist[2 * f + 1], -1);
  }
  // No tet is left with all four corners on the surface.
  const int V = (int)tess.xyzs_.size();
  for (int t = 0; t < out.numberoftetrahedra; ++t)
    EXPECT_GE(*std::max_element(out.tetrahedronlist + 4 * t, out.tetrahedronlist + 4 * t + 4), V) << t;
}

// A sheet without "BCName" is a negative marker and duplicates nothing.
TEST_F(MakeTetGenModelTest, AnUnnamedSheetHasANegativeMarker)
{
  const std::vector<KVBody<3>> bodies = wingInBox(true, nullptr);
  const KVTessModel tess(model(bodies), std::vector<double>{0.125, 0.01, 15});
  std::set<int> dupPoints;
  std::vector<bool> faceFlags;
  tetgenio out;
  testing::internal::CaptureStdout();
  makeTetGenModel(tess, dupPoints, faceFlags, out, 1.5, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(dupPoints.empty());
  int sheet = 0;
  for (int f = 0; f < out.numberoftrifaces; ++f)
  {
    EXPECT_LE(out.trifacemarkerlist[f], 12);
    EXPECT_GE(out.trifacemarkerlist[f], -1);
    sheet += out.trifacemarkerlist[f] == -1 ? 1 : 0;
  }
  EXPECT_EQ(sheet, (int)tess.faceTriangles_[1][0].size());
}

TEST(TecplotPLC, ZonesPerRunOfMarkers)
{
  const std::vector<double> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1.25};
  const varntest::ScratchFolder folder("tetgen_plc_btest");
  const std::string filename = folder.file("plc.dat");
  const std::string head = "\"\"\nVARIABLES = \"X\", \"Y\", \"Z\"\n";
  const std::string pointLines = " 0.000000000000000e+00  0.000000000000000e+00  0.000000000000000e+00\n"
                                 " 1.000000000000000e+00  0.000000000000000e+00  0.000000000000000e+00\n"
                                 " 0.000000000000000e+00  1.000000000000000e+00  0.000000000000000e+00\n"
                                 " 0.000000000000000e+00  0.000000000000000e+00 -1.250000000000000e+00\n";
  {
    tetgenio plc;
    makePLC(plc, points, {{{{0, 2, 1}}}, {{{0, 1, 3}}, {{1, 2, 3}}}, {{{0, 3, 2}}}, {{{1, 2, 3}}}}, {3, 3, -1, 3});
    testing::internal::CaptureStdout();
    output_Tecplot_PLC(plc, filename);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing " + filename + "\nDone writing " + filename + "\n");
    const std::string polygons = "1 3 2\n1 2 4\n2 3 4\n1 4 3\n2 3 4\n";
    EXPECT_EQ(contents(filename),
              head + "ZONE T=\"Total PLC\", N=4, E=5, F=FEPOINT, ET=TRIANGLE\n" + pointLines + polygons +
                "ZONE T=\"PLC 3\", N=4, E=3, F=FEPOINT, ET=TRIANGLE, VARSHARELIST=([1,2,3]=1)\n1 3 2\n1 2 4\n2 3 4\n"
                "ZONE T=\"PLC -1\", N=4, E=1, F=FEPOINT, ET=TRIANGLE, VARSHARELIST=([1,2,3]=1)\n1 4 3\n"
                "ZONE T=\"PLC 3\", N=4, E=1, F=FEPOINT, ET=TRIANGLE, VARSHARELIST=([1,2,3]=1)\n2 3 4\n");
  }
  {
    tetgenio plc;
    makePLC(plc, points, {}, {});
    testing::internal::CaptureStdout();
    output_Tecplot_PLC(plc, filename);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(contents(filename), head + "ZONE T=\"Total PLC\", N=4, E=0, F=FEPOINT, ET=TRIANGLE\n" + pointLines);
  }
}

TEST(TecplotPLC, AFileThatCannotBeOpenedRaises)
{
  tetgenio plc;
  testing::internal::CaptureStdout();
  try
  {
    output_Tecplot_PLC(plc, "no_such_folder/plc.dat");
    ADD_FAILURE() << "no exception";
  }
  catch (const RuntimeException& e)
  {
    EXPECT_EQ(e.message(), "Cannot open the PLC file \"no_such_folder/plc.dat\"");
  }
  testing::internal::GetCapturedStdout();
}

} // namespace
