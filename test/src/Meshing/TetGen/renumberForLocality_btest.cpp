// The locality renumbering of a TetGen mesh record: the same mesh afterwards (every tet,
// its corners in order and its neighbours, every face with its marker and its two tets,
// compared by coordinates), the fixed points in place, the order itself (interior points
// by first appearance, faces by their smaller tet, tets near each other in space near each
// other in the list), and the malformed records refused before anything changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Meshing/TetGen/makeTetGenModel.h"
#include "Meshing/TetGen/renumberForLocality.h"
#include "tools/VARNException.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

// The unit cube's surface, two triangles a side, its eight corners the first points.
void cubePLC(tetgenio& plc)
{
  const double corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  plc.numberofpoints = 8;
  plc.pointlist = new REAL[24];
  for (int p = 0; p < 8; ++p)
    std::copy(corners[p], corners[p] + 3, plc.pointlist + 3 * p);
  plc.numberoffacets = 12;
  plc.facetlist = new tetgenio::facet[12]();
  plc.facetmarkerlist = new int[12];
  for (int f = 0; f < 12; ++f)
  {
    const int* s = sides[f / 2];
    const int tri[2][3] = {{s[0], s[1], s[2]}, {s[0], s[2], s[3]}};
    plc.facetmarkerlist[f] = f / 2 + 1;
    plc.facetlist[f].numberofpolygons = 1;
    plc.facetlist[f].polygonlist = new tetgenio::polygon[1];
    plc.facetlist[f].polygonlist[0].numberofvertices = 3;
    plc.facetlist[f].polygonlist[0].vertexlist = new int[3];
    std::copy(tri[f % 2], tri[f % 2] + 3, plc.facetlist[f].polygonlist[0].vertexlist);
  }
}

// The cube meshed with a volume bound, with faces, neighbours and each face's tets.
void cubeMesh(tetgenio& out, const char* switches = "pfnnqa0.0005Q")
{
  tetgenio plc;
  cubePLC(plc);
  runTetGen(switches, plc, out);
  // The wake grid's record carries no point markers and no edges; neither does this one.
  for (int** list : {&out.pointmarkerlist, &out.edgelist, &out.edgemarkerlist, &out.edgeadjtetlist})
  {
    delete[] *list;
    *list = nullptr;
  }
  out.numberofedges = 0;
}

typedef std::array<double, 3> Point;

Point point(const tetgenio& out, int p) { return {{out.pointlist[3 * p], out.pointlist[3 * p + 1], out.pointlist[3 * p + 2]}}; }

Point centroid(const tetgenio& out, int t)
{
  Point c{{0, 0, 0}};
  if (t < 0)
    return {{-1, -1, -1}};
  for (int k = 0; k < 4; ++k)
    for (int d = 0; d < 3; ++d)
      c[d] += out.pointlist[3 * out.tetrahedronlist[4 * t + k] + d];
  return c;
}

// Every tet as its corners' coordinates in order, then its neighbours' centroids.
std::vector<std::vector<double>> tetsByCoordinates(const tetgenio& out)
{
  std::vector<std::vector<double>> tets;
  for (int t = 0; t < out.numberoftetrahedra; ++t)
  {
    std::vector<double> v;
    for (int k = 0; k < 4; ++k)
    {
      const Point x = point(out, out.tetrahedronlist[4 * t + k]);
      v.insert(v.end(), x.begin(), x.end());
    }
    for (int k = 0; k < 4; ++k)
    {
      const Point c = centroid(out, out.neighborlist[4 * t + k]);
      v.insert(v.end(), c.begin(), c.end());
    }
    tets.push_back(v);
  }
  std::sort(tets.begin(), tets.end());
  return tets;
}

// Every face as its corners' coordinates in order, its marker and its two tets' centroids.
std::vector<std::vector<double>> facesByCoordinates(const tetgenio& out)
{
  std::vector<std::vector<double>> faces;
  for (int f = 0; f < out.numberoftrifaces; ++f)
  {
    std::vector<double> v;
    for (int k = 0; k < 3; ++k)
    {
      const Point x = point(out, out.trifacelist[3 * f + k]);
      v.insert(v.end(), x.begin(), x.end());
    }
    v.push_back(out.trifacemarkerlist[f]);
    for (int k = 0; k < 2; ++k)
    {
      const Point c = centroid(out, out.adjtetlist[2 * f + k]);
      v.insert(v.end(), c.begin(), c.end());
    }
    faces.push_back(v);
  }
  std::sort(faces.begin(), faces.end());
  return faces;
}

// The mean distance, in list positions, between a tet and its neighbours.
double meanNeighbourGap(const tetgenio& out)
{
  double sum = 0;
  int n = 0;
  for (int t = 0; t < out.numberoftetrahedra; ++t)
    for (int k = 0; k < 4; ++k)
      if (out.neighborlist[4 * t + k] >= 0)
      {
        sum += std::abs(out.neighborlist[4 * t + k] - t);
        ++n;
      }
  return sum / n;
}

TEST(RenumberForLocality, KeepsTheMeshAndOrdersItByPlace)
{
  tetgenio out;
  cubeMesh(out);
  const int P = out.numberofpoints, M = out.numberoftetrahedra, Fc = out.numberoftrifaces;
  ASSERT_GT(M, 1000);
  const std::vector<Point> fixed = {point(out, 0), point(out, 7)};
  const std::vector<std::vector<double>> tets = tetsByCoordinates(out), faces = facesByCoordinates(out);
  const double gap = meanNeighbourGap(out);

  renumberForLocality(out, 8);
  ASSERT_EQ(out.numberofpoints, P);
  ASSERT_EQ(out.numberoftetrahedra, M);
  ASSERT_EQ(out.numberoftrifaces, Fc);
  EXPECT_EQ(point(out, 0), fixed[0]);
  EXPECT_EQ(point(out, 7), fixed[1]);
  EXPECT_EQ(tetsByCoordinates(out), tets);
  EXPECT_EQ(facesByCoordinates(out), faces);

  // The interior points come in the order the tets first name them.
  int next = 8;
  for (int i = 0; i < 4 * M; ++i)
  {
    const int p = out.tetrahedronlist[i];
    ASSERT_LE(p, next) << "corner " << i;
    if (p == next)
      ++next;
  }
  EXPECT_EQ(next, P);
  // The faces by their smaller tet.
  int last = -1;
  for (int f = 0; f < Fc; ++f)
  {
    const int a = out.adjtetlist[2 * f], b = out.adjtetlist[2 * f + 1];
    const int smaller = a < 0 ? b : b < 0 ? a : std::min(a, b);
    EXPECT_GE(smaller, last) << "face " << f;
    last = smaller;
  }
  // Neighbours lie much nearer each other in the list than in TetGen's order.
  EXPECT_LT(meanNeighbourGap(out), gap / 4) << "TetGen's order: " << gap;
}

// The faces of one smaller tet keep the record's order among themselves, so that the
// numbering is the same whatever pass made it.
TEST(RenumberForLocality, FacesOfOneTetKeepTheRecordsOrder)
{
  tetgenio out;
  cubeMesh(out);
  std::vector<std::vector<double>> before;
  for (int f = 0; f < out.numberoftrifaces; ++f)
  {
    std::vector<double> v;
    for (int k = 0; k < 3; ++k)
    {
      const Point x = point(out, out.trifacelist[3 * f + k]);
      v.insert(v.end(), x.begin(), x.end());
    }
    before.push_back(v);
  }
  renumberForLocality(out, 8);
  int ties = 0, lastTet = -1, lastFace = -1;
  for (int f = 0; f < out.numberoftrifaces; ++f)
  {
    std::vector<double> v;
    for (int k = 0; k < 3; ++k)
    {
      const Point x = point(out, out.trifacelist[3 * f + k]);
      v.insert(v.end(), x.begin(), x.end());
    }
    const auto was = std::find(before.begin(), before.end(), v);
    ASSERT_NE(was, before.end()) << "face " << f;
    const int a = out.adjtetlist[2 * f], b = out.adjtetlist[2 * f + 1];
    const int smaller = a < 0 ? b : b < 0 ? a : std::min(a, b);
    const int face = (int)(was - before.begin());
    if (smaller == lastTet)
    {
      EXPECT_GT(face, lastFace) << "face " << f << " of tet " << smaller;
      ++ties;
    }
    lastTet = smaller;
    lastFace = face;
  }
  EXPECT_GT(ties, out.numberoftetrahedra / 2);
}

// With every point fixed, the point list stays as it was and the mesh is the same.
TEST(RenumberForLocality, AllPointsFixedKeepsThePointList)
{
  tetgenio out;
  cubeMesh(out, "pfnnqa0.005Q");
  const std::vector<double> points(out.pointlist, out.pointlist + 3 * out.numberofpoints);
  const std::vector<std::vector<double>> tets = tetsByCoordinates(out), faces = facesByCoordinates(out);
  renumberForLocality(out, out.numberofpoints);
  EXPECT_EQ(std::vector<double>(out.pointlist, out.pointlist + 3 * out.numberofpoints), points);
  EXPECT_EQ(tetsByCoordinates(out), tets);
  EXPECT_EQ(facesByCoordinates(out), faces);
}

// A record the renumbering cannot read is refused with the failed condition, and left as
// it was.
TEST(RenumberForLocality, AMalformedRecordIsRefusedUnchanged)
{
  struct Case
  {
    const char* fault;
    const char* condition;
  };
  const Case cases[] = {
    {"corner", "c[0] >= 0 && c[0] < P"},
    {"neighbour", "u[k] >= -1 && u[k] < M"},
    {"face corner", "c[0] >= 0 && c[0] < P"},
    {"face tet", "a >= -1 && a < M"},
    {"point markers", "out.pointmarkerlist == nullptr"},
    {"fixed points", "nFixed <= P"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.fault);
    tetgenio out;
    cubeMesh(out, "pfnnqa0.005Q");
    const std::string fault = c.fault;
    int nFixed = 8;
    if (fault == "corner")
      out.tetrahedronlist[4 * (out.numberoftetrahedra - 1)] = out.numberofpoints;
    else if (fault == "neighbour")
      out.neighborlist[4 * (out.numberoftetrahedra - 1) + 2] = out.numberoftetrahedra;
    else if (fault == "face corner")
      out.trifacelist[3 * (out.numberoftrifaces - 1)] = -1;
    else if (fault == "face tet")
      out.adjtetlist[2 * (out.numberoftrifaces - 1)] = out.numberoftetrahedra;
    else if (fault == "point markers")
      out.pointmarkerlist = new int[out.numberofpoints]();
    else
      nFixed = out.numberofpoints + 1;
    const std::vector<double> points(out.pointlist, out.pointlist + 3 * out.numberofpoints);
    const std::vector<int> corners(out.tetrahedronlist, out.tetrahedronlist + 4 * out.numberoftetrahedra),
      faces(out.trifacelist, out.trifacelist + 3 * out.numberoftrifaces);
    std::string message;
    try
    {
      renumberForLocality(out, nFixed);
    }
    catch (const AssertionException& e)
    {
      message = e.message();
    }
    EXPECT_NE(message.find(c.condition), std::string::npos) << message;
    EXPECT_EQ(std::vector<double>(out.pointlist, out.pointlist + 3 * out.numberofpoints), points);
    EXPECT_EQ(std::vector<int>(out.tetrahedronlist, out.tetrahedronlist + 4 * out.numberoftetrahedra), corners);
    EXPECT_EQ(std::vector<int>(out.trifacelist, out.trifacelist + 3 * out.numberoftrifaces), faces);
  }
}

} // namespace
