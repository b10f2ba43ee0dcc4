// The grid check: a tetrahedral grid of the unit cube built through the grid's setters
// passes, and each corruption of it is reported by its own exception; a curved tetrahedron
// folded by one edge node is reported where its Jacobian turns negative; the node-normal
// checks of a planar line grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "FieldContainerTestTools.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"
#include "Field/Partition/XField_Lagrange.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The check compares the element count a grid declares with the count it finds in the cell groups.
// Grids assembled by hand through setters must state that number themselves, so the derived class
// writes nElem_; the this-> is needed because the base class depends on the template arguments.
template<class PhysDim, class TopoDim>
class TestGrid : public XField<PhysDim, TopoDim>
{
public:
  void setElem(int n) { this->nElem_ = n; }
};

typedef XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet> TetTraits;
typedef XFieldGroupVolumeTraits<PhysD3, TopoD3, Hex> HexTraits;
typedef XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle> FaceTraits;
typedef ElementConnectivity<FaceTraits>::FieldAssociativityConstructorType FaceBuilder;

// One face of the cube grid: its vertices, left and right tet with canonical traces.
struct Face
{
  // Kept in the left tet's canonical order, so the left orientation is 1 and the right one tells
  // how the other tet sees the same sequence.
  std::array<int, 3> nodes;
  // cellR is -1 for a boundary face, and the constructor sorts the faces into interior and
  // boundary by that sign.
  int cellL, cellR;
  CanonicalTraceToCell canonicalL, canonicalR;
};

// The unit cube as five tets (four corners and the middle one), node i at
// (i & 1, i >> 1 & 1, i >> 2 & 1); each face is met first as the left face of a tet,
// in that tet's canonical order, and again (interior faces) from the right.
struct CubeGrid
{
  std::vector<std::array<int, 4>> tets = {{0, 1, 2, 4}, {3, 2, 1, 7}, {5, 4, 7, 1}, {6, 7, 4, 2}, {1, 2, 4, 7}};
  // Indexed by tet and canonical face: 1 where the tet is the left cell, otherwise the orientation
  // of the right canonical trace. The check compares the right cell's entry with the face record,
  // so the two have to agree.
  std::vector<std::array<int, 4>> faceSigns;
  std::vector<Face> interior, boundary;
  // The declared count is held apart from tets, so a case can claim 6 elements while five are
  // built.
  int nElem = 5;
  // When set, build adds a second cell group holding one hex, and the interior faces name that
  // group on their right; their cell numbers and canonical traces stay those of the tets.
  bool hexGroupOnRight = false;

  CubeGrid()
  {
    typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> FaceMap;
    // Swapping two vertices flips the sign of the determinant, so a negative tet becomes positive.
    // This has to come before the face search, which reads the canonical faces and their signs
    // from the vertex order.
    for (auto& t : tets)
      if (volume(t) < 0)
        std::swap(t[1], t[2]);
    faceSigns.assign(tets.size(), {0, 0, 0, 0});
    // The key is the sorted vertex triple, so both tets find the same entry whatever order they
    // list the face in; the value is an index into faces. Twenty visits, four for each of five
    // tets, give 16 faces: 4 met twice and 12 met once.
    std::map<std::array<int, 3>, int> seen;
    std::vector<Face> faces;
    for (int c = 0; c < static_cast<int>(tets.size()); c++)
      for (int f = 0; f < 4; f++)
      {
        std::array<int, 3> nodes;
        for (int n = 0; n < 3; n++)
          nodes[n] = tets[c][FaceMap::TraceNodes[f][n]];
        std::array<int, 3> key = nodes;
        std::sort(key.begin(), key.end());
        auto it = seen.find(key);
        if (it == seen.end())
        {
          seen[key] = static_cast<int>(faces.size());
          faces.push_back({nodes, c, -1, CanonicalTraceToCell(f, 1), CanonicalTraceToCell()});
          faceSigns[c][f] = 1;
          continue;
        }
        Face& face = faces[it->second];
        const std::vector<int> cellNodes(tets[c].begin(), tets[c].end());
        face.cellR = c;
        // The face keeps the order of its left tet. Comparing that order with the right tet's
        // vertices yields the local face number, which is f again, and the orientation, which
        // becomes the sign stored below.
        face.canonicalR = FaceMap::getCanonicalTrace(std::vector<int>(face.nodes.begin(), face.nodes.end()), cellNodes);
        faceSigns[c][f] = face.canonicalR.orientation;
      }
    // The split keeps the order of first visit, so boundary[0] belongs to tet 0 and the last
    // boundary face to tet 3. The interior faces have the middle tet, number 4, on their right,
    // because it is visited last and the corner tets share no face with one another.
    for (const Face& face : faces)
      (face.cellR < 0 ? boundary : interior).push_back(face);
  }

  // Returns the determinant of the three edge vectors from vertex t[0], which is six times the
  // signed volume. A corner tet gives 1 and the middle one 2, and (4*1 + 2)/6 = 1 fills the cube.
  // The constructor uses just the sign.
  static double volume(const std::array<int, 4>& t)
  {
    auto x = [](int i, int d) { return double(i >> d & 1); };
    double a[3][3];
    for (int r = 0; r < 3; r++)
      for (int d = 0; d < 3; d++)
        a[r][d] = x(t[r + 1], d) - x(t[0], d);
    return a[0][0]*(a[1][1]*a[2][2] - a[1][2]*a[2][1]) - a[0][1]*(a[1][0]*a[2][2] - a[1][2]*a[2][0]) +
           a[0][2]*(a[1][0]*a[2][1] - a[1][1]*a[2][0]);
  }

  // Turns a list of faces into a trace group whose left cells lie in cell group 0. With right
  // false, no right group, element or canonical trace is set, which is how the boundary group is
  // described.
  std::unique_ptr<ElementConnectivity<FaceTraits>> faceGroup(const std::vector<Face>& faces, bool right) const
  {
    FaceBuilder builder(BasisFunctionAreaBase<Triangle>::LagrangeP1, static_cast<int>(faces.size()));
    builder.setGroupLeft(0);
    if (right)
      builder.setGroupRight(hexGroupOnRight ? 1 : 0);
    // The values go in as they stand, so a corrupted Face reaches the grid and is left for
    // checkGrid to find.
    for (int e = 0; e < static_cast<int>(faces.size()); e++)
    {
      auto& record = builder.setAssociativity(e);
      record.setRank(0);
      record.setGlobalMapping(std::vector<int>(faces[e].nodes.begin(), faces[e].nodes.end()));
      builder.setElementLeft(faces[e].cellL, e);
      builder.setCanonicalTraceLeft(faces[e].canonicalL, e);
      if (right)
      {
        builder.setElementRight(faces[e].cellR, e);
        builder.setCanonicalTraceRight(faces[e].canonicalR, e);
      }
    }
    return std::make_unique<ElementConnectivity<FaceTraits>>(builder);
  }

  // Builds a new grid from the current contents of the struct, so a case can change the data
  // between construction and this call. Faces and signs are not derived again here, which is why a
  // changed tet or face no longer fits the rest.
  std::unique_ptr<TestGrid<PhysD3, TopoD3>> build() const
  {
    auto grid = std::make_unique<TestGrid<PhysD3, TopoD3>>();
    grid->resizeDOF(8);
    for (int i = 0; i < 8; i++)
      grid->DOF(i) = {double(i & 1), double(i >> 1 & 1), double(i >> 2 & 1)};
    grid->resizeCellGroups(hexGroupOnRight ? 2 : 1);
    BuilderOf<Tet> cells(BasisFunctionVolumeBase<Tet>::LagrangeP1, static_cast<int>(tets.size()));
    for (int c = 0; c < static_cast<int>(tets.size()); c++)
    {
      auto& record = cells.setAssociativity(c);
      record.setRank(0);
      record.setGlobalMapping(std::vector<int>(tets[c].begin(), tets[c].end()));
      for (int f = 0; f < 4; f++)
        record.faceSign()[f] = faceSigns[c][f];
    }
    grid->setCellGroup(0, std::make_unique<FieldAssociativity<TetTraits>>(cells));
    if (hexGroupOnRight)
    {
      BuilderOf<Hex> hexes(BasisFunctionVolumeBase<Hex>::LagrangeP1, 1);
      hexes.setAssociativity(0).setRank(0);
      // The hex vertices run around the bottom and then around the top, so nodes 2 and 3, and
      // likewise 6 and 7, trade places against the bit numbering.
      hexes.setAssociativity(0).setGlobalMapping({0, 1, 3, 2, 4, 5, 7, 6});
      grid->setCellGroup(1, std::make_unique<FieldAssociativity<HexTraits>>(hexes));
    }
    grid->resizeInteriorTraceGroups(1);
    grid->setInteriorTraceGroup(0, faceGroup(interior, true));
    grid->resizeBoundaryTraceGroups(1);
    grid->setBoundaryTraceGroup(0, faceGroup(boundary, false));
    // The hex counts as one more element, so the declared count agrees with the cell groups unless
    // nElem was altered.
    grid->setElem(nElem + (hexGroupOnRight ? 1 : 0));
    return grid;
  }
};

// Composes the report of a check that quotes its failed condition and adds a detail. Callers
// compare whole strings, so the condition has to be spelled exactly as the check prints it.
std::string gridText(const std::string& check, const std::string& detail)
{
  return "Invalid grid.\nCheck \"" + check + "\" failed " + detail;
}

TEST(XFieldCheckGrid, TheTetrahedralCubePassesAndGetsDefaultIDs)
{
  const CubeGrid cube;
  ASSERT_EQ(cube.interior.size(), 4u); // the middle tet's faces
  ASSERT_EQ(cube.boundary.size(), 12u);
  auto grid = cube.build();
  grid->checkGrid();
  EXPECT_EQ(grid->cellIDs(), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}}));
  EXPECT_EQ(grid->boundaryTraceIDs(0).size(), 12u);
  grid->checkGrid(); // keeps no state
}

TEST(XFieldCheckGrid, EachCorruptionOfTheCubeHasItsOwnReport)
{
  // An uncorrupted cube supplies the numbers for the expected texts. Construction is
  // deterministic, so its faces match those of the cube that a case corrupts. in0 and last refer
  // into it, so it must outlive them.
  const CubeGrid good;
  const Face& in0 = good.interior[0];
  const Face& last = good.boundary.back();
  std::array<int, 3> n0 = good.boundary[0].nodes;
  struct Case
  {
    const char* what;
    // Runs on a finished CubeGrid, when face lists and signs are already fixed, so a change to one
    // of them does not reach the others.
    std::function<void(CubeGrid&)> corrupt;
    std::string message; // the whole message, or its start when prefix
    bool prefix;
  };
  // Five of the six interior cases also plant the fault the next check would find, which pins the
  // order: right cell -1 together with left trace 4 must still report the cell. In the last case
  // the swap gives tet 0 the determinant -1, hence the volume -1/6 = -0.166667, and this is
  // expected ahead of the face mismatches the swap causes as well.
  const std::vector<Case> cases = {
    {"reversed trace nodes", [](CubeGrid& g) { std::swap(g.boundary[0].nodes[1], g.boundary[0].nodes[2]); },
     "Invalid grid.\n\nBoundary trace nodes do not match left cell canonical trace nodes.\n\n--- Trace ---\n"
     "Trace Group = 0\nGroup Element number = 0\nNodes = { " + std::to_string(n0[0]) + ", " + std::to_string(n0[2]) +
       ", " + std::to_string(n0[1]) + " } \n\n--- Left Cell ---\nCanonical Trace = " +
       std::to_string(good.boundary[0].canonicalL.trace) + "\nCanonical Trace nodes = { " + std::to_string(n0[0]) +
       ", " + std::to_string(n0[1]) + ", " + std::to_string(n0[2]) + " } \nElement number = " +
       std::to_string(good.boundary[0].cellL) + "\nNodes = { ",
     true},
    {"wrong face sign",
     [](CubeGrid& g) { g.faceSigns[g.interior[0].cellR][g.interior[0].canonicalR.trace] *= -1; },
     gridText("elemCellR.faceSign()[canonicalR.trace] == canonicalR.orientation",
              "groupL = 0, cellL = " + std::to_string(in0.cellL) + ", groupR = 0, cellR = " +
                std::to_string(in0.cellR) + ", canonicalL.trace = " + std::to_string(in0.canonicalL.trace) +
                ", elemCellR.faceSign()[" + std::to_string(in0.canonicalR.trace) + "] = " +
                std::to_string(-in0.canonicalR.orientation) +
                ", canonicalR.orientation = " + std::to_string(in0.canonicalR.orientation)),
     false},
    {"missing boundary face", [](CubeGrid& g) { g.boundary.pop_back(); },
     gridText("cellCount[group][elem] == Tet::NFace", "cellCount[0][" + std::to_string(last.cellL) + "] = 3"), false},
    // An interior face's own data, checked in this order: left cell, right cell, left and
    // right canonical trace, left and right orientation; the first failure is reported.
    {"interior left cell past the group",
     [](CubeGrid& g) { g.interior[0].cellL = 5; g.interior[0].cellR = -1; },
     gridText("cellL >= 0 && cellL < cellGroupL.nElem()", "cellL = 5, cellGroupL.nElem() = 5"), false},
    {"interior right cell -1",
     [](CubeGrid& g) { g.interior[0].cellR = -1; g.interior[0].canonicalL.trace = 4; },
     gridText("cellR >= 0 && cellR < cellGroupR.nElem()", "cellR = -1, cellGroupR.nElem() = 5"), false},
    {"interior left canonical trace 4",
     [](CubeGrid& g) { g.interior[0].canonicalL.trace = 4; g.interior[0].canonicalR.trace = -1; },
     gridText("canonicalL.trace >= 0 && canonicalL.trace < TopologyL::NTrace",
              "canonicalL.trace = 4, TopologyL::NTrace = 4"), false},
    {"interior right canonical trace -1",
     [](CubeGrid& g) { g.interior[0].canonicalR.trace = -1; g.interior[0].canonicalL.orientation = -1; },
     gridText("canonicalR.trace >= 0 && canonicalR.trace < TopologyR::NTrace",
              "canonicalR.trace = -1, TopologyR::NTrace = 4"), false},
    {"interior left orientation -1",
     [](CubeGrid& g) { g.interior[0].canonicalL.orientation = -1; g.interior[0].canonicalR.orientation = 0; },
     gridText("canonicalL.orientation == 1", "canonicalL.orientation = -1"), false},
    {"interior right orientation 0", [](CubeGrid& g) { g.interior[0].canonicalR.orientation = 0; },
     gridText("abs(canonicalR.orientation) >= 1 && abs(canonicalR.orientation) <= TopologyTrace::NTrace",
              "canonicalR.orientation = 0"), false},
    {"element count one too many", [](CubeGrid& g) { g.nElem = 6; },
     gridText("nCellElem == this->nElem_", "nCellElem = 5, nElem_ = 6"), false},
    {"negative Jacobian", [](CubeGrid& g) { std::swap(g.tets[0][1], g.tets[0][2]); },
     "Invalid grid.\nNegative XField Jacobian = -0.166667 in cell = 0\nElement dump:\n\n", true},
  };
  for (const Case& c : cases)
  {
    // A new cube for each case keeps one corruption from leaking into the next.
    CubeGrid cube;
    c.corrupt(cube);
    auto grid = cube.build();
    const std::string text = messageOf<XFieldException>([&] { grid->checkGrid(); });
    // A prefix is compared over its own length, since what follows it, such as the element dump,
    // is not spelled out in the case.
    if (c.prefix)
      EXPECT_EQ(text.substr(0, c.message.size()), c.message) << c.what;
    else
      EXPECT_EQ(text, c.message) << c.what;
  }
}

TEST(XFieldCheckGrid, AnEmptyTraceSlotIsRefused)
{
  auto grid = CubeGrid().build();
  // Growing to two groups without filling the second leaves slot 1 null while slot 0 still holds
  // the boundary faces, hence group 1 in the report.
  grid->resizeBoundaryTraceGroups(2);
  EXPECT_VARN_TEXT(grid->checkGrid(), AssertionException,
                   assertionText("boundaryTraceGroups_[group] != __null", "group = 1"));
}

TEST(XFieldCheckGrid, AFaceBetweenTetsAndAHexGroupIsRefused)
{
  CubeGrid cube;
  // Has to be set before build. The interior faces then name right cell 4 in a group of one hex,
  // which is out of range too, yet the expected report is about the topology.
  cube.hexGroupOnRight = true;
  auto grid = cube.build();
  EXPECT_VARN_TEXT(grid->checkGrid(), DeveloperException,
                   "Developer Error!!!\nError in XField< PhysD3, TopoD3 >::checkcheck_RightTopology: unknown cell topology\n");
}

// The reference tetrahedron as one order-2 Lagrange cell (vertices 0 to 3, then the edge
// nodes 2-3, 3-1, 1-2, 2-0, 0-3, 0-1 at their midpoints), with its four faces, built
// through the Lagrange grid builder, which ends with the grid check. Edge node 9 (edge
// 0-1) is moved from its midpoint by pull.
void buildCurvedTet(const std::array<double, 3>& pull)
{
  std::vector<std::vector<double>> X = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Each pair appends one node, so the pairs fill X[4] to X[9] in order and the last one, 0-1,
  // becomes node 9. They refer to vertices 0 to 3 alone, so the growing list never feeds an edge
  // node into a midpoint.
  for (const auto& edge : {std::make_pair(2, 3), std::make_pair(3, 1), std::make_pair(1, 2), std::make_pair(2, 0),
                           std::make_pair(0, 3), std::make_pair(0, 1)})
  {
    std::vector<double> mid(3);
    for (int d = 0; d < 3; d++)
      mid[d] = 0.5*(X[edge.first][d] + X[edge.second][d]);
    X.push_back(mid);
  }
  // Applied after the midpoints exist, so the other five edges stay straight. A pull of (0, 0.1,
  // 0.1) puts node 9 at (0.5, 0.1, 0.1).
  for (int d = 0; d < 3; d++)
    X[9][d] += pull[d];
  const mpi::communicator world;
  XField_Lagrange<PhysD3> lagrange(world, NodeBalance);
  lagrange.sizeDOF(10);
  for (const std::vector<double>& x : X)
    lagrange.addDOF({x[0], x[1], x[2]});
  lagrange.sizeCells(1);
  lagrange.addCell(0, eTet, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  lagrange.sizeBoundaryTrace(4);
  // The faces are given by their vertices, without edge nodes, although the cell has order 2. They
  // are listed by opposite vertex, 0 to 3, and their order gives outward normals: {0, 3, 2} spans
  // the z and then the y axis, whose cross product points along -x.
  for (const std::vector<int>& face : {std::vector<int>{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}})
    lagrange.addBoundaryTrace(0, eTriangle, face);
  XField<PhysD3, TopoD3> grid;
  grid.buildFrom(lagrange);
}

// The numbers after "key" in text, up to the end of its line.
std::vector<double> numbersAfter(const std::string& text, const std::string& key)
{
  std::vector<double> values;
  // A missing key gives an empty vector, which the caller's size assertions turn into a failure
  // that prints the text.
  const std::size_t at = text.find(key);
  if (at == std::string::npos)
    return values;
  const std::string line = text.substr(at + key.size(), text.find('\n', at) - at - key.size());
  const char* p = line.c_str();
  char* end = nullptr;
  // strtod leaves end at p when it finds no number, and that ends the loop; otherwise p moves past
  // the value and its separators. From "0.25, 0.1, 0.3" this collects three values.
  for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end))
  {
    values.push_back(v);
    p = end;
    while (*p == ',' || *p == ' ')
      p++;
  }
  return values;
}

// With edge node 9 displaced by d from its midpoint the map is X = s + d N9(s), with
// N9 = 4 (1 - s - t - u) s, so det(dX/ds) = 1 + d . grad N9 = 1 - 4.8 s for
// d = (0, 0.6, 0.6), which carries the node through the face x + y + z = 1 opposite
// vertex 0. The check samples the finest rule and reports its first point past
// s = 1/4.8: the determinant there (the reference volume 1/6 times det), the point and
// its image.
TEST(XFieldCheckGrid, ACurvedTetrahedronFoldedByAnEdgeNodeIsReportedWhereItsJacobianIsNegative)
{
  // The straight cell has determinant 1 everywhere, so this call shows that the input to the
  // builder passes when nothing is displaced.
  buildCurvedTet({0, 0, 0});
  buildCurvedTet({0, 0.1, 0.1}); // 1 - 0.8 s stays positive in the whole cell

  const std::array<double, 3> d = {0, 0.6, 0.6};
  const std::string text = messageOf<XFieldException>([&] { buildCurvedTet(d); });
  const std::string head = "Invalid grid.\nNegative XField Jacobian = ";
  ASSERT_EQ(text.substr(0, head.size()), head) << text;
  EXPECT_NE(text.find(" in cell = 0\nsRef = "), std::string::npos) << text;
  EXPECT_NE(text.find("\nElement dump:\n\n"), std::string::npos) << text;

  // This has to be the rule the check samples, with its points in the same order, or the first
  // negative point found here would not be the reported one.
  const QuadratureVolume<Tet> rule(-1);
  int first = -1;
  // The sign changes at s = 1/4.8, about 0.208. The loop stops at the first point beyond it; first
  // stays -1 if there is none, which the assertion below catches.
  for (int n = 0; n < rule.nQuadrature() && first < 0; n++)
    if (1 - 4.8*rule.quadraturePoint(n).ref[0] < 0)
      first = n;
  ASSERT_GE(first, 0);
  const auto s = rule.quadraturePoint(first).ref;
  const std::vector<double> dJ = numbersAfter(text, "Negative XField Jacobian = ");
  const std::vector<double> sRef = numbersAfter(text, "sRef = "), Xs = numbersAfter(text, "\nX = ");
  ASSERT_EQ(dJ.size(), 1u) << text;
  ASSERT_EQ(sRef.size(), 3u) << text;
  ASSERT_EQ(Xs.size(), 3u) << text;
  // The Jacobian is compared with a relative tolerance of 1e-6, while the point and its image are
  // held to 1e-15 and 1e-14, so the report has to print those with nearly all digits of a double.
  EXPECT_NEAR(dJ[0], (1 - 4.8*s[0])/6, 1e-6*std::fabs(dJ[0]) + 1e-12);
  // At the edge midpoint (0.5, 0, 0) this is 4*0.5*0.5 = 1, so the node itself moves by the full
  // d; at the four vertices it is 0.
  const double N9 = 4*(1 - s[0] - s[1] - s[2])*s[0];
  for (int k = 0; k < 3; k++)
  {
    EXPECT_NEAR(sRef[k], s[k], 1e-15) << k;
    EXPECT_NEAR(Xs[k], s[k] + d[k]*N9, 1e-14) << k;
  }
}

typedef XFieldGroupLineTraits<PhysD2, TopoD1> LineTraits;
typedef XFieldGroupNodeTraits<PhysD2, TopoD1> NodeTraits;
typedef ElementConnectivity<NodeTraits>::FieldAssociativityConstructorType NodeBuilder;

// Two lines along x, 0-1 and 1-2, an interior node 1 and boundary nodes 0 and 2; the
// normal signs of each node towards its left and right line.
std::unique_ptr<TestGrid<PhysD2, TopoD1>> lineGrid(int interiorSignL, int boundarySignR)
{
  auto grid = std::make_unique<TestGrid<PhysD2, TopoD1>>();
  grid->resizeDOF(3);
  for (int i = 0; i < 3; i++)
    grid->DOF(i) = {1.0*i, 0.0};
  grid->resizeCellGroups(1);
  BuilderOf<Line> lines(BasisFunctionLineBase::LagrangeP1, 2);
  for (int e = 0; e < 2; e++)
  {
    lines.setAssociativity(e).setRank(0);
    lines.setAssociativity(e).setGlobalMapping({e, e + 1});
  }
  grid->setCellGroup(0, std::make_unique<FieldAssociativity<LineTraits>>(lines));

  auto nodes = [](const std::vector<std::array<int, 5>>& rows, bool right) {
    NodeBuilder b(BasisFunctionNodeBase::LegendreP0, static_cast<int>(rows.size()));
    b.setGroupLeft(0);
    if (right)
      b.setGroupRight(0);
    for (int e = 0; e < static_cast<int>(rows.size()); e++)
    { // node, left cell, left trace, sign L, sign R
      auto& record = b.setAssociativity(e);
      record.setRank(0);
      record.setGlobalMapping({rows[e][0]});
      record.setNormalSignL(rows[e][3]);
      // A zero in the row means that no right sign is set at all.
      if (rows[e][4] != 0)
        record.setNormalSignR(rows[e][4]);
      b.setElementLeft(rows[e][1], e);
      b.setCanonicalTraceLeft(CanonicalTraceToCell(rows[e][2], 0), e);
      if (right)
      {
        b.setElementRight(1, e);
        b.setCanonicalTraceRight(CanonicalTraceToCell(1, 0), e);
      }
    }
    return std::make_unique<ElementConnectivity<NodeTraits>>(b);
  };
  grid->resizeInteriorTraceGroups(1);
  grid->setInteriorTraceGroup(0, nodes({{1, 0, 0, interiorSignL, -1}}, true));
  grid->resizeBoundaryTraceGroups(1);
  // boundarySignR goes to node 2 alone; node 0 has a fixed 0 and so gets no right sign.
  grid->setBoundaryTraceGroup(0, nodes({{0, 0, 1, -1, 0}, {2, 1, 0, 1, boundarySignR}}, false));
  grid->setElem(2);
  return grid;
}

TEST(XFieldCheckGrid, NodeNormalsOfAPlanarLineGrid)
{
  lineGrid(1, 0)->checkGrid();
  // A plain boundary node has no right cell to compare with, whatever its right sign.
  lineGrid(1, 1)->checkGrid();
  // With sign -1 the normal at x = 1 is (-1, 0). The vector from the node to the left line's
  // centre at x = 0.5 is (-0.5, 0), so the product is +0.5 and the check fails; sign +1 gives -0.5
  // and passes.
  auto inward = lineGrid(-1, 0);
  EXPECT_EQ(messageOf<XFieldException>([&] { inward->checkGrid(); }),
            gridText("dot(NL,dX) < 0", "dot(NL,dX) = 5.000000e-01, Left cell center coordinates: "
                                       "(5.000000e-01, 0.000000e+00) "));
}

// A surface grid in the plane z = 0: quad {2, 7, 9, 4} and triangle tri, which share the
// edge 7-9 (the quad's canonical edge 1, the triangle's edge 1 seen reversed); the other
// edges are boundary traces in each cell's canonical order.
typedef XFieldGroupLineTraits<PhysD3, TopoD2> EdgeTraits;
typedef ElementConnectivity<EdgeTraits>::FieldAssociativityConstructorType EdgeBuilder;

std::unique_ptr<TestGrid<PhysD3, TopoD2>> surfaceGrid(const std::vector<int>& tri)
{
  auto grid = std::make_unique<TestGrid<PhysD3, TopoD2>>();
  grid->resizeDOF(10);
  // The cells refer to nodes 2, 4, 5, 7 and 9; the other rows keep the row number equal to the
  // node number. With numbers that have gaps, a report that printed local instead of global nodes
  // would show.
  const double xy[10][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {2, 0.5}, {0, 0}, {1, 0}, {0, 0}, {1, 1}};
  for (int i = 0; i < 10; i++)
    grid->DOF(i) = {xy[i][0], xy[i][1], 0.0};
  grid->resizeCellGroups(2);
  BuilderOf<Quad> quads(BasisFunctionAreaBase<Quad>::LagrangeP1, 1);
  quads.setAssociativity(0).setRank(0);
  quads.setAssociativity(0).setGlobalMapping({2, 7, 9, 4});
  for (int k = 0; k < 4; k++)
    quads.setAssociativity(0).edgeSign()[k] = 1;
  grid->setCellGroup(0, std::make_unique<FieldAssociativity<XFieldGroupAreaTraits<PhysD3, TopoD2, Quad>>>(quads));
  BuilderOf<Triangle> tris(BasisFunctionAreaBase<Triangle>::LagrangeP1, 1);
  tris.setAssociativity(0).setRank(0);
  tris.setAssociativity(0).setGlobalMapping(tri);
  // Edge 1 of the triangle runs from its third node to its first, 9 to 7 for {7, 5, 9}. That is
  // against the shared edge's 7 to 9, hence the sign -1.
  tris.setAssociativity(0).edgeSign() = {1, -1, 1};
  grid->setCellGroup(1, std::make_unique<FieldAssociativity<XFieldGroupAreaTraits<PhysD3, TopoD2, Triangle>>>(tris));

  // rows: node a, node b, left group, left trace
  auto edges = [](const std::vector<std::array<int, 4>>& rows, bool right) {
    EdgeBuilder b(BasisFunctionLineBase::LagrangeP1, static_cast<int>(rows.size()));
    // The left group is taken from the first row, so the rows of one call must share it. The
    // element numbers below are 0 because each cell group holds a single cell.
    b.setGroupLeft(rows[0][2]);
    if (right)
      b.setGroupRight(1);
    for (int e = 0; e < static_cast<int>(rows.size()); e++)
    {
      b.setAssociativity(e).setRank(0);
      b.setAssociativity(e).setGlobalMapping({rows[e][0], rows[e][1]});
      b.setElementLeft(0, e);
      b.setCanonicalTraceLeft(CanonicalTraceToCell(rows[e][3], 1), e);
      if (right)
      {
        b.setElementRight(0, e);
        b.setCanonicalTraceRight(CanonicalTraceToCell(1, -1), e);
      }
    }
    return std::make_unique<ElementConnectivity<EdgeTraits>>(b);
  };
  grid->resizeInteriorTraceGroups(1);
  grid->setInteriorTraceGroup(0, edges({{7, 9, 0, 1}}, true));
  grid->resizeBoundaryTraceGroups(2);
  grid->setBoundaryTraceGroup(0, edges({{2, 7, 0, 0}, {9, 4, 0, 2}, {4, 2, 0, 3}}, false));
  // Written in terms of tri, so these two edges stay right under either numbering and just the
  // shared edge can disagree. With that edge the quad has 1 + 3 traces and the triangle 1 + 2,
  // which completes both cells.
  grid->setBoundaryTraceGroup(1, edges({{tri[1], tri[2], 1, 0}, {tri[0], tri[1], 1, 2}}, false));
  grid->setElem(2);
  return grid;
}

TEST(XFieldCheckGrid, ASurfaceGridOfAQuadAndATriangle)
{
  surfaceGrid({7, 5, 9})->checkGrid();
  // Numbered the other way round, the triangle reads the shared edge 7-9 forwards.
  auto flipped = surfaceGrid({9, 5, 7});
  // Edge 1 of {9, 5, 7} runs from 7 to 9, and the stored orientation -1 turns it into 9, 7. The
  // trace has 7, 9, so the right cell is reported while the left one agrees.
  EXPECT_EQ(messageOf<XFieldException>([&] { flipped->checkGrid(); }),
            "Invalid grid.\n"
            "\nInterior trace nodes do not match right cell canonical trace nodes.\n\n"
            "--- Trace ---\nTrace Group = 0\nGroup Element number = 0\nOrder = 1\nNodes = { 7, 9 } \n"
            "\n--- Left Cell ---\nCanonical Trace = 1\nCanonical Orientation = 1\nOrder = 1\n"
            "Canonical Trace nodes = { 7, 9 } \nElement number = 0\nNodes = { 2, 7, 9, 4 } \n"
            "\n--- Right Cell ---\nCanonical Trace = 1\nCanonical Orientation = -1\nOrder = 1\n"
            "Canonical Trace nodes = { 9, 7 } \nElement number = 0\nNodes = { 9, 5, 7 } \n");
}

typedef XFieldGroupSpacetimeTraits<PhysD4, TopoD4, Pentatope> PentatopeTraits;
typedef XFieldGroupVolumeTraits<PhysD4, TopoD4, Tet> TetFaceTraits;

// Determinant of the four edge vectors from point p[0], with p giving the order of the points; its
// sign tells whether a pentatope is positively ordered. The points must not lie in one hyperplane,
// since the elimination divides by the pivots.
double det4(const std::array<std::array<double, 4>, 5>& X, const std::array<int, 5>& p)
{
  double a[4][4];
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      a[r][c] = X[p[r + 1]][c] - X[p[0]][c];
  double det = 1;
  for (int k = 0; k < 4; k++) // Gaussian elimination with partial pivoting
  {
    int piv = k;
    for (int r = k + 1; r < 4; r++)
      if (std::abs(a[r][k]) > std::abs(a[piv][k]))
        piv = r;
    if (piv != k)
    {
      std::swap(a[piv], a[k]);
      // Exchanging two rows changes the sign of the determinant.
      det = -det;
    }
    det *= a[k][k];
    // The columns run from 3 down to k because a[r][k] is part of the factor for the whole row and
    // must be overwritten last.
    for (int r = k + 1; r < 4; r++)
      for (int c = 3; c >= k; c--)
        a[r][c] -= a[r][k]/a[k][k]*a[k][c];
  }
  return det;
}

// Two pentatopes, {0, 1, 2, 3, 4} and a right one over the face {1, 2, 3, 4}, ordered so
// that it is positive and sees the face with an orientation beyond 4.
TEST(XFieldCheckGrid, APentatopeFaceMayHaveAnyOfTheTwelveOrientations)
{
  typedef TraceToCellRefCoord<Tet, TopoD4, Pentatope> FaceMap;
  // Points 1 to 4 span the hyperplane where the coordinates sum to 1. Point 0 has sum 0 and point
  // 5 has sum 2, so the two pentatopes lie on opposite sides of the shared face.
  const std::array<std::array<double, 4>, 6> X = {{{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                                                   {0, 0, 0, 1}, {0.5, 0.5, 0.5, 0.5}}};
  // right starts sorted because next_permutation stops after the last order; from the sorted one
  // it can reach all 120.
  std::vector<int> left = {0, 1, 2, 3, 4}, right = {1, 2, 3, 4, 5};
  std::vector<int> face(4);
  for (int n = 0; n < 4; n++)
    face[n] = left[FaceMap::TraceNodes[0][n]];
  CanonicalTraceToCell canonicalR;
  do
  {
    std::array<std::array<double, 4>, 5> P;
    for (int k = 0; k < 5; k++)
      P[k] = X[right[k]];
    canonicalR = FaceMap::getCanonicalTrace(face, right);
    // An orientation of 4 or less would also pass a bound equal to the number of faces of a tet,
    // so the search asks for one beyond it. The break leaves right and canonicalR as a matching
    // pair for the grids below.
    if (det4(P, {0, 1, 2, 3, 4}) > 0 && std::abs(canonicalR.orientation) > 4)
      break;
  } while (std::next_permutation(right.begin(), right.end()));
  ASSERT_GT(std::abs(canonicalR.orientation), 4);

  // The same grid is built twice, with the orientation found above and with 13, one past the upper
  // limit.
  for (int orientation : {canonicalR.orientation, 13})
  {
    TestGrid<PhysD4, TopoD4> grid;
    grid.resizeDOF(6);
    for (int i = 0; i < 6; i++)
      grid.DOF(i) = {X[i][0], X[i][1], X[i][2], X[i][3]};
    grid.resizeCellGroups(1);
    BuilderOf<Pentatope> cells(BasisFunctionSpacetimeBase<Pentatope>::LagrangeP1, 2);
    for (int c = 0; c < 2; c++)
    {
      auto& record = cells.setAssociativity(c);
      record.setRank(0);
      record.setGlobalMapping(c == 0 ? left : right);
      for (int f = 0; f < 5; f++)
        record.faceSign()[f] = 1;
    }
    // Holds the true orientation in both rounds. With 13 the face record disagrees with this sign
    // as well, yet the range check is the one expected to report.
    cells.setAssociativity(1).faceSign()[canonicalR.trace] = canonicalR.orientation;
    grid.setCellGroup(0, std::make_unique<FieldAssociativity<PentatopeTraits>>(cells));
    ElementConnectivity<TetFaceTraits>::FieldAssociativityConstructorType faces(
      BasisFunctionVolumeBase<Tet>::LagrangeP1, 1);
    faces.setAssociativity(0).setRank(0);
    faces.setAssociativity(0).setGlobalMapping(face);
    faces.setGroupLeft(0);
    faces.setGroupRight(0);
    faces.setElementLeft(0, 0);
    faces.setCanonicalTraceLeft(CanonicalTraceToCell(0, 1), 0);
    faces.setElementRight(1, 0);
    faces.setCanonicalTraceRight(CanonicalTraceToCell(canonicalR.trace, orientation), 0);
    grid.resizeInteriorTraceGroups(1);
    grid.setInteriorTraceGroup(0, std::make_unique<ElementConnectivity<TetFaceTraits>>(faces));
    grid.setElem(2);
    // The face passes; the cells' other faces are missing, which the count reports.
    const std::string expected =
      orientation == 13
        ? gridText("abs(canonicalR.orientation) >= 1 && abs(canonicalR.orientation) <= 12",
                   "canonicalR.orientation = 13")
        : gridText("cellCount[group][elem] == Pentatope::NFace", "cellCount[0][0] = 1");
    // In the first round the shared face is accepted, and the count then finds cell 0 with one
    // face where a pentatope has five.
    EXPECT_EQ(messageOf<XFieldException>([&] { grid.checkGrid(); }), expected) << orientation;
  }
}

} // namespace
