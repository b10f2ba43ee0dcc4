// The compressed cell record: volumes and centroids of cells at their reference nodes and
// of bent cells, box and plane test, the reference domains, evaluation through the basis
// (the nodes without shape functions take no part), records without nodes, copies, the
// face-assembly constructor against the cell-face tables, the rotations with their
// permutations, repetitions and refusals, the linear counterpart, the vertex types given
// to a region's nodes, the written and the read record, and the lookup of the region
// that holds a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ReferenceCell.h"
#include "ScriptedRecordReader.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshFace.h"
#include "rq/cmesh/CMeshRegion.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingDataStream.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::ReferenceCell;

namespace
{

using E = CMeshElement;
typedef std::vector<std::string> Texts;
// Vertex pointers as plain integers, which can be compared and printed without touching a vertex.
typedef std::vector<std::uintptr_t> Slots;

E::Type const cellTypes[] = {E::Tet4,   E::Tet10,   E::Tet14,   E::Tet15,   E::Pyra5, E::Pyra13,
                             E::Pyra18, E::Pyra19,  E::Prism6,  E::Prism15, E::Prism20, E::Prism21,
                             E::Hex8,   E::Hex20,   E::Hex26,   E::Hex27};

void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

// NaN is unequal to itself, so the usual comparisons can't be used to expect it.
bool AllNaN(Vector3D const& v)
{
  return std::isnan(v.X()) && std::isnan(v.Y()) && std::isnan(v.Z());
}

// A record of the type over made-up vertex addresses (never dereferenced).
CMeshCell CellAt(E::Type type, Slots const& addresses)
{
  // This list ends with the function, so the returned record has to hold a node block of its own.
  std::vector<MeshVertex*> nodes;
  for (std::uintptr_t a : addresses)
    nodes.push_back(reinterpret_cast<MeshVertex*>(a));
  return CMeshCell(type, nodes.data());
}

// Addresses 1000, 1001, ... for every node of the type.
Slots Numbered(E::Type type)
{
  // The numbers are all different, so a node in the wrong slot shows up in a comparison, and 1000
  // + k tells which old node it was.
  Slots slots;
  for (int k = 0; k < E::Type_Inquire_NumVertices(type); ++k)
    slots.push_back(1000 + k);
  return slots;
}

Slots SlotsOf(CMeshCell const& cell)
{
  // Reads as many slots as the record's present type has, so after a change of type the comparison
  // covers the new node count.
  Slots slots;
  for (int k = 0; k < cell.Inquire_NumVertices(); ++k)
    slots.push_back(reinterpret_cast<std::uintptr_t>(cell.vertices_[k]));
  return slots;
}

// A mesh model with a finite region in which cells are made of vertices at given points.
struct CellScene : RQTest::MeshTestModel
{
  MeshRegion* region = nullptr;

  CellScene()
  {
    EntityList<Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    // The region at index 0 is passed over; the scene works in the one at index 1.
    region = MeshRegion::Downcast(regions[1]);
  }
  CMeshCell Cell(E::Type type, std::vector<Vector3D> const& points)
  {
    std::vector<MeshVertex*> nodes;
    for (Vector3D const& p : points)
      nodes.push_back(Vertex(p));
    // The number of points has to match the type, since the constructor receives a bare pointer
    // without a length.
    EXPECT_EQ(int(nodes.size()), E::Type_Inquire_NumVertices(type));
    return CMeshCell(type, nodes.data());
  }
  // The cell with its nodes at the reference coordinates of the type.
  CMeshCell Reference(E::Type type)
  {
    ReferenceCell const reference(type);
    std::vector<Vector3D> points;
    for (int k = 0; k < E::Type_Inquire_NumVertices(type); ++k)
      points.push_back(reference.Node(k));
    return Cell(type, points);
  }
};

// The order of the corners sets the sign of the volume: this one gives +1/6, and exchanging two
// corners gives -1/6.
std::vector<Vector3D> const tetCorners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
std::vector<Vector3D> const cubeCorners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

} // namespace

TEST(CMeshCell, ReferenceCellsHaveTheVolumeOfTheirDomain)
{
  CellScene scene;
  RecordingErrorHandler log;
  for (E::Type type : cellTypes)
  {
    SCOPED_TRACE(E::Type_Inquire_Description(type));
    double volume = 1.0;
    // The volume depends on the family alone, so Tet10, Tet14 and Tet15 are looked up through
    // Tet4. Hexahedra fall to the default and keep 1.0.
    switch (E::Type_Inquire_LinearEquivalent(type))
    {
    case E::Tet4: volume = 1.0 / 6.0; break;
    case E::Pyra5: volume = 1.0 / 3.0; break;
    case E::Prism6: volume = 0.5; break;
    default: break;
    }
    CMeshCell const cell = scene.Reference(type);
    EXPECT_NEAR(cell.Compute_Volume(), volume, 1e-12);
    // The centroid of the nodes lies inside and the parametric centroid is in the domain.
    EXPECT_TRUE(cell.Contains_Parameter(cell.Compute_ParametricCentroid()));
  }
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshCell, VolumeAndCentroidOfBentAndInvertedCells)
{
  CellScene scene;
  std::vector<Vector3D> swapped = tetCorners;
  // Mirrors the numbering while the set of points stays the same: the volume changes its sign, the
  // centroid doesn't move.
  std::swap(swapped[1], swapped[2]);
  std::vector<Vector3D> tet10 = tetCorners;
  // Edge nodes at the edge midpoints (0-1, 1-2, 2-0, 0-3, 1-3, 2-3).
  int const ends[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  // The midpoints go in behind the four corners, so pair k becomes node 4 + k. Pair {1, 2}, for
  // example, becomes node 5 at (0.5, 0.5, 0).
  for (auto const& e : ends)
  {
    Vector3D m = tetCorners[e[0]];
    m += tetCorners[e[1]];
    m *= 0.5;
    tet10.push_back(m);
  }
  struct Case
  {
    char const* name;
    E::Type type;
    std::vector<Vector3D> points;
    double volume;
    Vector3D centroid;
  };
  // The centroid is the mean of the nodes. For the straight Tet10 the x coordinates of the corners
  // add up to 1 and those of the midpoints to 1.5, which gives 2.5 / 10 = 0.25, the same as for
  // the Tet4.
  std::vector<Case> const cases = {
    {"Tet4", E::Tet4, tetCorners, 1.0 / 6.0, Vector3D(0.25, 0.25, 0.25)},
    {"Tet4 with two corners swapped", E::Tet4, swapped, -1.0 / 6.0, Vector3D(0.25, 0.25, 0.25)},
    {"Hex8 unit cube", E::Hex8, cubeCorners, 1.0, Vector3D(0.5, 0.5, 0.5)},
    {"Tet10 with straight edges", E::Tet10, tet10, 1.0 / 6.0, Vector3D(0.25, 0.25, 0.25)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CMeshCell const cell = scene.Cell(c.type, c.points);
    EXPECT_NEAR(cell.Compute_Volume(), c.volume, 1e-12);
    ExpectNear(cell.Compute_Centroid(), c.centroid, 1e-12);
  }

  // Moving one edge node by d moves the centroid by d/10: every node counts once.
  Vector3D const d(0.3, -0.2, 0.5);
  std::vector<Vector3D> moved = tet10;
  // Node 5 is the middle of edge 1-2. With ten nodes of equal weight, d = (0.3, -0.2, 0.5) has to
  // appear as a shift of (0.03, -0.02, 0.05).
  moved[5] += d;
  CMeshCell const straight = scene.Cell(E::Tet10, tet10);
  CMeshCell const bent = scene.Cell(E::Tet10, moved);
  Vector3D shift = bent.Compute_Centroid();
  shift -= straight.Compute_Centroid();
  ExpectNear(shift, Vector3D(0.03, -0.02, 0.05), 1e-12);
  // The volume is that of the flat triangles through the nodes: bending an edge changes it.
  EXPECT_GT(std::fabs(bent.Compute_Volume() - 1.0 / 6.0), 1e-3);
}

TEST(CMeshCell, BoxAndPlaneTestUseTheNodePoints)
{
  CellScene scene;
  CMeshCell const cube = scene.Cell(E::Hex8, cubeCorners);
  IntervalVector3D box;
  EXPECT_EQ(cube.Inquire_ExtentBox(box), Error::No_errors);
  for (int axis = 0; axis < 3; ++axis)
  {
    // Exact equality is right here: the bounds are node coordinates taken over unchanged, without
    // arithmetic that could round.
    EXPECT_EQ(box[axis][0], 0.0);
    EXPECT_EQ(box[axis][1], 1.0);
  }
  struct Case
  {
    char const* name;
    UnparameterizedPlane plane;
    bool crosses;
  };
  // A plane is a normal n and a value d, and it crosses when d lies within the closed range of n·p
  // over the nodes. For n = (1,1,1) the cube's nodes span 0 to 3, so 3.0 touches and -1e-12
  // misses. There is no tolerance: 1.0 + 1e-12 already counts as above.
  std::vector<Case> const cases = {
    {"through the middle", {Vector3D(0, 0, 1), 0.5}, true},
    {"touching the top face", {Vector3D(0, 0, 1), 1.0}, true},
    {"touching one corner only", {Vector3D(1, 1, 1), 3.0}, true},
    {"touching the bottom, normal turned", {Vector3D(0, 0, -1), 0.0}, true},
    {"above", {Vector3D(0, 0, 1), 1.0 + 1e-12}, false},
    {"below the corner plane", {Vector3D(1, 1, 1), -1e-12}, false},
  };
  for (Case const& c : cases)
    EXPECT_EQ(cube.Inquire_IntersectsPlane(c.plane), c.crosses) << c.name;
}

TEST(CMeshCell, ParametricCentroidAndContainmentFollowTheFamily)
{
  // Null node pointers are enough here, because the parametric centroid and the domain depend on
  // the type and not on the nodes.
  CMeshCell const tet(E::Tet10, nullptr), pyra(E::Pyra5, nullptr), prism(E::Prism21, nullptr),
      hex(E::Hex20, nullptr);
  ExpectNear(tet.Compute_ParametricCentroid(), Vector3D(0.25, 0.25, 0.25), 0.0);
  // This is the mean of the five corners, with the apex at (0, 0, 1): the base contributes 2 to u
  // and to v, the apex 1 to w, so (2/5, 2/5, 1/5).
  ExpectNear(pyra.Compute_ParametricCentroid(), Vector3D(0.4, 0.4, 0.2), 1e-15);
  ExpectNear(prism.Compute_ParametricCentroid(), Vector3D(1.0 / 3.0, 1.0 / 3.0, 0.5), 1e-15);
  ExpectNear(hex.Compute_ParametricCentroid(), Vector3D(0.5, 0.5, 0.5), 0.0);

  struct Case
  {
    CMeshCell const* cell;
    Vector3D uvw;
    bool inside;
  };
  // The points below bracket the tolerance of the domain test: half of t outside a boundary is
  // still inside, twice t outside is not.
  double const t = 1e-9;
  // The tetrahedron limits u + v + w: 0.5 + 0.25 + 0.25 is on the boundary and accepted, another
  // 2t is refused. The prism limits u + v and, on its own, w. The pyramid compares u and v
  // separately with 1 - w, so (0.5, 0.5, 0.5) is inside although its sum is 1.5.
  std::vector<Case> const cases = {
    {&pyra, {0.5, 0.5, 0.5}, true},
    {&pyra, {0.6, 0.1, 0.5}, false}, // u > 1 - w
    {&pyra, {0.0, 0.0, 1.0 + 0.5 * t}, true},
    {&pyra, {0.1, 0.6, 0.5}, false}, // v > 1 - w
    {&tet, {0.5, 0.25, 0.25}, true},
    {&tet, {0.5, 0.25, 0.25 + 2 * t}, false},
    {&tet, {-0.5 * t, 0.5, 0.5}, true},
    {&tet, {0.2, -2 * t, 0.2}, false},
    {&prism, {0.5, 0.5, 1.0}, true},
    {&prism, {0.5, 0.5 + 2 * t, 0.5}, false},
    {&prism, {0.2, 0.2, -2 * t}, false},
    {&hex, {1.0 + 0.5 * t, 0.0, 1.0}, true},
    {&hex, {0.5, 1.0 + 2 * t, 0.5}, false},
    {&hex, {0.5, 0.5, -2 * t}, false},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.cell->Contains_Parameter(c.uvw), c.inside)
        << E::Type_Inquire_Description(c.cell->type_) << " at " << c.uvw.X() << ", " << c.uvw.Y() << ", "
        << c.uvw.Z();

  // Face and unlisted types are refused with their messages.
  RecordingErrorHandler log;
  // A face type has no cell domain: the containment answer is false and the centroid falls back to
  // the origin, each with one message.
  CMeshCell const tri(E::Tri3, nullptr);
  EXPECT_FALSE(tri.Contains_Parameter(Vector3D(0.1, 0.1, 0.1)));
  ExpectNear(tri.Compute_ParametricCentroid(), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(log.Texts("error"), (Texts{"CMeshCell::Contains_Parameter:  Tri3 not supported!\n",
                                       "CMeshCell::Compute_ParametricCentroid:  Tri3 not supported!\n"}));
  log.Forget();
  CMeshCell unknown;
  // For a code that is no element type, the family lookup complains first, then the lookup of the
  // name for the message, and last the method itself with the fallback name. The comparison fixes
  // this order.
  unknown.type_ = static_cast<E::Type>(70);
  EXPECT_FALSE(unknown.Contains_Parameter(Vector3D(0.1, 0.1, 0.1)));
  EXPECT_EQ(log.Texts("error"), (Texts{"CMeshElement::Type_Inquire_LinearEquivalent:  Unknown element type 70\n",
                                       "CMeshElement::Type_Inquire_Description:  Unknown element type 70\n",
                                       "CMeshCell::Contains_Parameter:  UnknownCMeshElementType not supported!\n"}));
}

TEST(CMeshCell, EvaluationMapsTheReferenceElement)
{
  CellScene scene;
  // Nodes at their reference coordinates make every cell the identity map.
  Vector3D const samples[] = {{0.1, 0.2, 0.3}, {0.25, 0.125, 0.5}, {0.0, 0.0, 0.0}};
  for (E::Type type : cellTypes)
  {
    SCOPED_TRACE(E::Type_Inquire_Description(type));
    CMeshCell const cell = scene.Reference(type);
    for (Vector3D const& uvw : samples)
    {
      ExpectNear(cell.Evaluate(uvw), uvw, 1e-12);
      Vector3D partials[3];
      // Entries 0, 1 and 2 are the derivatives by u, v and w, for the identity map the three unit
      // vectors. Their tolerance is ten times wider than that of the point.
      cell.Evaluate_Partials(uvw, partials);
      ExpectNear(partials[0], Vector3D(1, 0, 0), 1e-11);
      ExpectNear(partials[1], Vector3D(0, 1, 0), 1e-11);
      ExpectNear(partials[2], Vector3D(0, 0, 1), 1e-11);
    }
  }

  // A bent Tet10 edge is quadratic along the edge: at the edge middle the point is the node.
  CMeshCell bent = scene.Reference(E::Tet10);
  // Node 4 is the middle of edge 0-1. The record holds pointers to the vertices, so moving the
  // vertex bends the cell without rebuilding the record.
  bent.vertices_[4]->Assign_Point(Vector3D(0.5, -0.2, 0.1));
  ExpectNear(bent.Evaluate(Vector3D(0.5, 0, 0)), Vector3D(0.5, -0.2, 0.1), 1e-12);
  // The edge node's weight along the edge is 4u(1 - u), at u = 0.25 therefore 0.75. Its offset of
  // (0, -0.2, 0.1) arrives as (0, -0.15, 0.075).
  ExpectNear(bent.Evaluate(Vector3D(0.25, 0, 0)), Vector3D(0.25, -0.15, 0.075), 1e-12);

  // Tet15 at its parametric centroid ignores its cell and face nodes 10-14.
  CMeshCell tet15 = scene.Reference(E::Tet15);
  Vector3D const before = tet15.Evaluate(tet15.Compute_ParametricCentroid());
  for (int k = 10; k < 15; ++k)
    tet15.vertices_[k]->Assign_Point(Vector3D(5, 6, 7));
  // With tolerance 0 the point must not change at all; the smallest weight on one of the moved
  // nodes would pull it towards (5, 6, 7).
  ExpectNear(tet15.Evaluate(tet15.Compute_ParametricCentroid()), before, 0.0);
  ExpectNear(before, Vector3D(0.25, 0.25, 0.25), 1e-12);
}

TEST(CMeshCell, RecordsWithoutNodesReadNothing)
{
  CMeshCell unknown;
  unknown.type_ = static_cast<E::Type>(44);
  // The null entry stands for the default record; the other has a type code that belongs to no
  // element. Both must give the same answers.
  CMeshCell const* const records[] = {nullptr, &unknown};
  CMeshCell const none;
  for (CMeshCell const* record : records)
  {
    CMeshCell const& cell = record != nullptr ? *record : none;
    SCOPED_TRACE(int(cell.type_));
    RecordingErrorHandler log;
    IntervalVector3D box;
    EXPECT_EQ(cell.Inquire_ExtentBox(box), Error::No_errors);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_GT(box[axis][0], box[axis][1]) << "axis " << axis;
    // Without nodes there is no mean, and NaN says so. Evaluation and volume answer with zeros
    // instead, so a caller can't use those to tell an empty record from a real result.
    EXPECT_TRUE(AllNaN(cell.Compute_Centroid()));
    EXPECT_FALSE(cell.Inquire_IntersectsPlane(UnparameterizedPlane(Vector3D(0, 0, 1), 0.0)));
    ExpectNear(cell.Evaluate(Vector3D(0.1, 0.1, 0.1)), Vector3D(0, 0, 0), 0.0);
    // The partials start as ones, so the zeros expected below must have been written by the call.
    Vector3D partials[3] = {Vector3D(1, 1, 1), Vector3D(1, 1, 1), Vector3D(1, 1, 1)};
    cell.Evaluate_Partials(Vector3D(0.1, 0.1, 0.1), partials);
    for (Vector3D const& p : partials)
      ExpectNear(p, Vector3D(0, 0, 0), 0.0);
    EXPECT_EQ(cell.Compute_Volume(), 0.0);
  }
}

TEST(CMeshCell, CopiesHaveNodeBlocksOfTheirOwn)
{
  CMeshCell original = CellAt(E::Hex8, Numbered(E::Hex8));
  CMeshCell copy(original);
  CMeshCell assigned;
  assigned = original;
  EXPECT_NE(copy.vertices_.get(), original.vertices_.get());
  EXPECT_NE(assigned.vertices_.get(), original.vertices_.get());
  // Each copy is changed in a different slot. If a copy shared its block with the original, the
  // null would appear there and the comparison below would fail.
  copy.vertices_[0] = nullptr;
  assigned.vertices_[1] = nullptr;
  EXPECT_EQ(SlotsOf(original), Numbered(E::Hex8));
  EXPECT_EQ(assigned.type_, E::Hex8);
  // A second name for the same record makes the next line a self-assignment. It has to keep the
  // nodes, including the null in slot 1; releasing the old block before copying from it would lose
  // them.
  CMeshCell& self = assigned;
  assigned = self;
  EXPECT_EQ(SlotsOf(assigned)[0], 1000u);
  EXPECT_EQ(SlotsOf(assigned)[1], 0u);
}

TEST(CMeshCell, FacesCutOutOfACellAssembleTheSameCell)
{
  for (E::Type type : cellTypes)
  {
    SCOPED_TRACE(E::Type_Inquire_Description(type));
    CMeshCell const cell = CellAt(type, Numbered(type));
    CMeshCellFace const* table = nullptr;
    int count = 0;
    ASSERT_TRUE(CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(type, &table, &count));
    // Each face receives the cell's nodes in the order of the face table. The constructor has to
    // invert that table and put each node back into its slot.
    std::vector<CMeshFace> faces(count);
    for (int f = 0; f < count; ++f)
    {
      faces[f].type_ = table[f].type_;
      for (int s = 0; s < E::Type_Inquire_NumVertices(table[f].type_); ++s)
        faces[f].vertices_[s] = cell.vertices_[table[f].vertices_[s]];
    }
    // The mid-cell node comes from the third argument; others ignore it.
    MeshVertex* centre = nullptr;
    for (int k = 0; k < cell.Inquire_NumVertices(); ++k)
    {
      E::NonLinearType kinds[E::maxNumVertices];
      E::Type_Inquire_NonLinearVertices(type, kinds);
      // Finds the node inside the cell from the type's own list of node kinds. For a type without
      // one, centre stays null.
      if (kinds[k] == E::NonLinearType(3))
        centre = cell.vertices_[k];
    }
    // Given to the types without a mid-cell node. If the constructor used it, an address that is
    // not among the numbered ones would turn up in the slots.
    MeshVertex* const stray = reinterpret_cast<MeshVertex*>(std::uintptr_t(7));
    CMeshCell const built(type, faces.data(), centre != nullptr ? &centre : &stray);
    EXPECT_EQ(built.type_, type);
    EXPECT_EQ(SlotsOf(built), SlotsOf(cell));
  }

  RecordingErrorHandler log;
  CMeshFace faces[6];
  // A face type can't be assembled from cell faces. The record still takes the type and its four
  // slots, all null, so its node count and its block agree.
  CMeshCell const quad(E::Quad4, faces, nullptr);
  EXPECT_EQ(quad.type_, E::Quad4);
  EXPECT_EQ(SlotsOf(quad), (Slots{0, 0, 0, 0}));
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshCell::CMeshCell:  Quad4 not supported!\n"});
}

TEST(CMeshCell, RotationsRenumberByTheirPermutations)
{
  struct Case
  {
    E::Type type;
    int face;
    std::vector<int> p; // new node k is old node p[k]
  };
  // In Tet4 about face 0 the slots 1000, 1001, 1002, 1003 become 1001, 1003, 1002, 1000: node 2
  // stays and 0, 1, 3 go round. About face 1 node 3 stays. The higher types repeat the corner
  // permutation of their family and move the edge, face and cell nodes along with it.
  std::vector<Case> const cases = {
    {E::Tet4, 0, {1, 3, 2, 0}},
    {E::Tet10, 0, {1, 3, 2, 0, 8, 9, 5, 4, 7, 6}},
    {E::Tet14, 0, {1, 3, 2, 0, 8, 9, 5, 4, 7, 6, 11, 12, 10, 13}},
    {E::Tet15, 0, {1, 3, 2, 0, 8, 9, 5, 4, 7, 6, 10, 12, 13, 11, 14}},
    {E::Tet4, 1, {2, 0, 1, 3}},
    {E::Tet10, 1, {2, 0, 1, 3, 6, 4, 5, 9, 7, 8}},
    {E::Tet14, 1, {2, 0, 1, 3, 6, 4, 5, 9, 7, 8, 10, 13, 11, 12}},
    {E::Tet15, 1, {2, 0, 1, 3, 6, 4, 5, 9, 7, 8, 10, 11, 14, 12, 13}},
    {E::Pyra5, 0, {3, 0, 1, 2, 4}},
    {E::Pyra13, 0, {3, 0, 1, 2, 4, 8, 5, 6, 7, 12, 9, 10, 11}},
    {E::Pyra18, 0, {3, 0, 1, 2, 4, 8, 5, 6, 7, 12, 9, 10, 11, 13, 17, 16, 14, 15}},
    {E::Pyra19, 0, {3, 0, 1, 2, 4, 8, 5, 6, 7, 12, 9, 10, 11, 13, 14, 18, 17, 15, 16}},
    {E::Prism6, 0, {2, 0, 1, 5, 3, 4}},
    {E::Prism15, 0, {2, 0, 1, 5, 3, 4, 8, 6, 7, 11, 9, 10, 14, 12, 13}},
    {E::Prism20, 0, {2, 0, 1, 5, 3, 4, 8, 6, 7, 11, 9, 10, 14, 12, 13, 15, 16, 19, 17, 18}},
    {E::Prism21, 0, {2, 0, 1, 5, 3, 4, 8, 6, 7, 11, 9, 10, 14, 12, 13, 15, 16, 17, 20, 18, 19}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(E::Type_Inquire_Description(c.type)) + " face " + std::to_string(c.face));
    Slots const start = Numbered(c.type);
    Slots expected;
    for (int k : c.p)
      expected.push_back(start[k]);
    RecordingErrorHandler log;
    CMeshCell cell = CellAt(c.type, start);
    cell.Rotate_CCW(c.face);
    EXPECT_EQ(SlotsOf(cell), expected);
    EXPECT_EQ(cell.type_, c.type);
    // Three turns about a triangle, four about the pyramid's square, give the start back.
    int const turns = E::Type_Inquire_LinearEquivalent(c.type) == E::Pyra5 ? 4 : 3;
    for (int r = 1; r < turns; ++r)
    {
      // The start must not come back early. Together with the final comparison this fixes the
      // order of the permutation at exactly 3 or 4, which a wrong cycle among the higher nodes
      // would break.
      EXPECT_NE(SlotsOf(cell), start) << "after " << r << " turns";
      cell.Rotate_CCW(c.face);
    }
    EXPECT_EQ(SlotsOf(cell), start);
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(CMeshCell, RotatedCellsKeepTheirVolume)
{
  // The points stay where they are and the rotation keeps the orientation, so the
  // boundary of the renumbered cell still encloses the same volume with outward normals.
  CellScene scene;
  struct Case
  {
    E::Type type;
    int face;
  };
  Case const cases[] = {{E::Tet10, 0}, {E::Tet15, 1}, {E::Pyra19, 0}, {E::Prism21, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(E::Type_Inquire_Description(c.type));
    CMeshCell cell = scene.Reference(c.type);
    double const volume = cell.Compute_Volume();
    cell.Rotate_CCW(c.face);
    // The volume is signed, so a permutation that mirrored the cell would show up as a change of
    // sign, and a misplaced edge or face node as a different amount.
    EXPECT_NEAR(cell.Compute_Volume(), volume, 1e-12);
  }
}

TEST(CMeshCell, RotationsThatAreNotProvidedChangeNothing)
{
  struct Case
  {
    E::Type type;
    int face;
    bool clockwise;
    Texts errors;
  };
  // An index outside the range of the type is reported as invalid, an index within it but without
  // a permutation as not implemented: Tet4 reports 3 as not implemented and -1 as invalid. Hex8 is
  // refused as a whole, face and edge types are not supported, and the clockwise direction is
  // refused for the cell types tried here.
  std::vector<Case> const cases = {
    {E::Tet10, 2, false, {"INTERNAL ERROR:  CMeshCell::Rotate_CCW:  Tet10 not implemented for faceIndex = 2!\n"}},
    {E::Tet4, 3, false, {"INTERNAL ERROR:  CMeshCell::Rotate_CCW:  Tet4 not implemented for faceIndex = 3!\n"}},
    {E::Tet14, 4, false, {"CMeshCell::Rotate_CCW:  Invalid faceIndex = 4!\n"}},
    {E::Tet4, -1, false, {"CMeshCell::Rotate_CCW:  Invalid faceIndex = -1!\n"}},
    {E::Pyra13, 1, false, {"CMeshCell::Rotate_CCW:  Invalid faceIndex = 1!\n"}},
    {E::Prism15, 2, false, {"INTERNAL ERROR:  CMeshCell::Rotate_CCW:  Prism15 not implemented for faceIndex = 2!\n"}},
    {E::Prism6, 5, false, {"CMeshCell::Rotate_CCW:  Invalid faceIndex = 5!\n"}},
    {E::Hex8, 0, false, {"INTERNAL ERROR:  CMeshCell::Rotate_CCW:  Hex8 not implemented!\n"}},
    {E::Quad8, 0, false, {"CMeshCell::Rotate_CCW:  Quad8 not supported!\n"}},
    {E::Tet4, 0, true, {"INTERNAL ERROR:  CMeshCell::Rotate_CW:  Tet4 not implemented!\n"}},
    {E::Hex27, 1, true, {"INTERNAL ERROR:  CMeshCell::Rotate_CW:  Hex27 not implemented!\n"}},
    {E::Edge3, 0, true, {"CMeshCell::Rotate_CW:  Edge3 not supported!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(E::Type_Inquire_Description(c.type)) + " face " + std::to_string(c.face));
    CMeshCell cell = CellAt(c.type, Numbered(c.type));
    // Kept to tell a record that was left alone from one whose block was replaced by another with
    // the same contents.
    MeshVertex** const block = cell.vertices_.get();
    RecordingErrorHandler log;
    if (c.clockwise)
      cell.Rotate_CW(c.face);
    else
      cell.Rotate_CCW(c.face);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(SlotsOf(cell), Numbered(c.type));
    // For these cases even the block has to be the same one. For the remaining refusals the test
    // asks just for unchanged type-sized contents, as compared above.
    if (E::Type_Inquire_Dimension(c.type) < 3 || c.type == E::Hex8 || c.clockwise)
    {
      EXPECT_EQ(cell.vertices_.get(), block) << "the record is left alone";
    }
  }

  RecordingErrorHandler log;
  CMeshCell unknown;
  // The record has no nodes either, so the refusal has to come from the type lookup before a slot
  // is read.
  unknown.type_ = static_cast<E::Type>(99);
  unknown.Rotate_CCW(0);
  EXPECT_EQ(log.Texts("error"), (Texts{"CMeshElement::Type_Inquire_LinearEquivalent:  Unknown element type 99\n",
                                       "CMeshElement::Type_Inquire_Description:  Unknown element type 99\n",
                                       "CMeshCell::Rotate_CCW:  UnknownCMeshElementType not supported!\n"}));
}

TEST(CMeshCell, LinearCounterpartKeepsTheCorners)
{
  struct Case
  {
    E::Type from;
    E::Type to;
    Texts errors;
  };
  // Corners come first in the numbering of each cell type, so lowering keeps the leading slots:
  // Hex27 becomes Hex8 with 1000 to 1007. Quad4 is reported as unsupported, but its type and nodes
  // are taken over nevertheless.
  std::vector<Case> const cases = {
    {E::Hex27, E::Hex8, {}},     {E::Hex8, E::Hex8, {}},       {E::Tet15, E::Tet4, {}},
    {E::Tet10, E::Tet4, {}},     {E::Pyra18, E::Pyra5, {}},    {E::Prism20, E::Prism6, {}},
    {E::Quad4, E::Quad4, {"INTERNAL ERROR:  CMeshCell::Assign_Linear:  Quad4 not supported!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(E::Type_Inquire_Description(c.from));
    CMeshCell const other = CellAt(c.from, Numbered(c.from));
    RecordingErrorHandler log;
    // The target starts with another type and the slots 1 to 4, so anything left over from its
    // former contents would be seen.
    CMeshCell lowered = CellAt(E::Tet4, {1, 2, 3, 4});
    EXPECT_EQ(&lowered.Assign_Linear(other), &lowered);
    EXPECT_EQ(lowered.type_, c.to);
    EXPECT_EQ(SlotsOf(lowered), Numbered(c.to));
    EXPECT_EQ(log.Texts("error"), c.errors);
    // A cell lowers itself as well.
    CMeshCell self = other;
    // Source and target are the same record, so the corners have to be read before the old block
    // is given up.
    self.Assign_Linear(self);
    EXPECT_EQ(self.type_, c.to);
    EXPECT_EQ(SlotsOf(self), Numbered(c.to));
  }
}

TEST(CMeshCell, AdjustingVertexTypesMarksTheNodesAndTheirRegion)
{
  CellScene scene;
  CMeshCell const cell = scene.Reference(E::Tet15);
  RecordingErrorHandler log;
  // Before the adjustment, a node of the cell has the same owner dimension as a vertex just made,
  // so the 3 found afterwards comes from the call.
  EXPECT_EQ(cell.Inquire_Vertex(0)->Inquire_OwningTopologyDimension(),
            scene.Vertex(Vector3D(9, 9, 9))->Inquire_OwningTopologyDimension());
  EXPECT_EQ(cell.Adjust_VertexTypes(scene.region), Error::No_errors);
  MeshVertex::NonLinearType expected[15];
  // Tet15 has its corners at 0 to 3, edge nodes at 4 to 9, the cell node at 10 and face nodes at
  // 11 to 14. The cell node precedes the face nodes, so the kinds can't be assigned by rising
  // dimension.
  for (int k = 0; k < 15; ++k)
    expected[k] = k < 4 ? MeshVertex::NonLinear_None
                        : k < 10 ? MeshVertex::NonLinear_Edge : k == 10 ? MeshVertex::NonLinear_Cell : MeshVertex::NonLinear_Face;
  for (int k = 0; k < 15; ++k)
  {
    EXPECT_EQ(cell.Inquire_Vertex(k)->Inquire_NonLinearType(), expected[k]) << "node " << k;
    EXPECT_EQ(cell.Inquire_Vertex(k)->Inquire_OwningTopologyDimension(), 3) << "node " << k;
  }
  EXPECT_TRUE(log.Messages().empty());

  // A node of another type refuses; the nodes before it stay adjusted.
  MeshVertex* const edgeNode = scene.Vertex(Vector3D(2, 0, 0));
  ASSERT_EQ(edgeNode->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
  MeshVertex* const fresh = scene.Vertex(Vector3D(3, 0, 0));
  // The nodes are handled in slot order: fresh is adjusted first, then edgeNode in slot 1 is
  // refused, because a corner needs type 0 and it already has type 1. There is no rollback, so a
  // caller has to expect a partly adjusted cell after an error.
  MeshVertex* const nodes[4] = {fresh, edgeNode, cell.Inquire_Vertex(2), cell.Inquire_Vertex(3)};
  CMeshCell refused(E::Tet4, nodes);
  EXPECT_EQ(refused.Adjust_VertexTypes(scene.region), Error::Invalid_specification);
  EXPECT_EQ(fresh->Inquire_OwningTopologyDimension(), 3);
  EXPECT_EQ(log.Texts("error"), Texts{"MeshVertex::Assign_NonLinearType:  Invalid change from 1 to 0\n"});

  log.Forget();
  CMeshCell missing = cell;
  // The copy has a block of its own, so clearing a slot here leaves the first cell complete.
  missing.vertices_[0] = nullptr;
  EXPECT_EQ(missing.Adjust_VertexTypes(scene.region), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshCell::Adjust_VertexTypes:  MeshVertex is NULL!\n"});
  log.Forget();
  // Without a region the types are given and the owners stay.
  CMeshCell const unowned = scene.Cell(E::Tet10, std::vector<Vector3D>(10, Vector3D(4, 4, 4)));
  int const modelDimension = unowned.Inquire_Vertex(0)->Inquire_OwningTopologyDimension();
  EXPECT_NE(modelDimension, 3);
  EXPECT_EQ(unowned.Adjust_VertexTypes(nullptr), Error::No_errors);
  EXPECT_EQ(unowned.Inquire_Vertex(9)->Inquire_NonLinearType(), MeshVertex::NonLinear_Edge);
  EXPECT_EQ(unowned.Inquire_Vertex(9)->Inquire_OwningTopologyDimension(), modelDimension);
  // A record without nodes has nothing to adjust and counts as a success, without a message.
  EXPECT_EQ(CMeshCell().Adjust_VertexTypes(scene.region), Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshCell, WrittenRecordIsTheTypeByteAndOneUIDPerNode)
{
  CellScene scene;
  struct Case
  {
    char const* name;
    CMeshCell cell;
    // One line for the type and one per node: Tet10 gives 1 + 10 = 11. The code without nodes
    // still writes its type byte, so the record can be read back with the same code.
    std::size_t lines;
    char const* typeLine;
  };
  CMeshCell unknown;
  unknown.type_ = static_cast<E::Type>(13);
  std::vector<Case> cases;
  cases.push_back({"Tet10", scene.Reference(E::Tet10), 11, "UInt8 41"});
  cases.push_back({"Hex27", scene.Reference(E::Hex27), 28, "UInt8 83"});
  cases.push_back({"NoType", CMeshCell(), 1, "UInt8 0"});
  cases.push_back({"a code without nodes", unknown, 1, "UInt8 13"});
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingDataStream out;
    RecordingErrorHandler log;
    {
      // The writer ends with this block, before the lines are counted.
      NativeFileWriter writer(&out, nullptr, 0);
      EXPECT_EQ(c.cell.Write_Native(&writer), Error::No_errors);
    }
    ASSERT_EQ(out.lines.size(), c.lines);
    EXPECT_EQ(out.lines[0], c.typeLine);
    for (std::size_t k = 1; k < c.lines; ++k)
      EXPECT_EQ(out.lines[k].rfind("UID ", 0), 0u) << out.lines[k];
  }
}

TEST(CMeshCell, ReadRecordsAreAppendedToTheRegion)
{
  struct Case
  {
    char const* name;
    // The values handed to the reader one after the other: the type byte, then one UID per node. A
    // trailing 99 lies behind the record and must stay unread.
    std::vector<unsigned> script;
    Error result;
    E::Type type; // of the cell appended, when one is
    Slots slots;
    int reads;
    Texts errors;
  };
  // The number of reads shows where reading stopped. Tet10 takes 1 + 10 = 11. The short record
  // reads its type and two UIDs and fails on the fourth attempt. An edge or face type is refused
  // right after its type byte, without consuming its nodes. Code 13 is accepted as a cell without
  // nodes, and the node count is asked for twice, hence two equal messages.
  std::vector<Case> const cases = {
    {"Tet10", {41, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99}, Error::No_errors, E::Tet10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, {}},
    {"NoType", {0, 99}, Error::No_errors, E::NoType, {}, 1, {}},
    {"a code without nodes", {13, 99}, Error::No_errors, static_cast<E::Type>(13), {}, 1,
     {"CMeshElement::Type_Inquire_NumVertices:  Unknown element type 13\n",
      "CMeshElement::Type_Inquire_NumVertices:  Unknown element type 13\n"}},
    // Edge and face elements are no cells: nothing further is read.
    {"Tri6", {21, 1, 2, 3, 4, 5, 6}, Error::Parsing_error, E::NoType, {}, 1, {}},
    {"Edge2", {10, 1, 2}, Error::Parsing_error, E::NoType, {}, 1, {}},
    {"Quad9", {32, 1, 2, 3, 4, 5, 6, 7, 8, 9}, Error::Parsing_error, E::NoType, {}, 1, {}},
    {"a short record", {40, 1, 2}, Error::Parsing_error, E::NoType, {}, 4, {}},
    {"no type byte", {}, Error::Parsing_error, E::NoType, {}, 1, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CMeshRegion* const region = CMeshRegion::Create(nullptr);
    RQTest::ScriptedStream stream;
    stream.script.assign(c.script.begin(), c.script.end());
    RQTest::ScriptReader reader(&stream);
    RecordingErrorHandler log;
    // A made-up address that the call must replace, on failure by null.
    CMeshCell* stored = reinterpret_cast<CMeshCell*>(std::uintptr_t(8));
    EXPECT_EQ(CMeshCell::Read_Native(&reader, region, &stored), c.result);
    EXPECT_EQ(stream.reads, c.reads);
    EXPECT_EQ(log.Texts("error"), c.errors);
    if (c.result != Error::No_errors)
    {
      EXPECT_EQ(stored, nullptr);
      // A failed record must leave no half-filled cell behind in the region.
      EXPECT_EQ(region->Inquire_NumCMeshCells(), 0);
    }
    else
    {
      ASSERT_EQ(region->Inquire_NumCMeshCells(), 1);
      // The result points to the cell inside the region, not to a copy, so changes made through it
      // reach the stored record.
      EXPECT_EQ(stored, &region->Inquire_CMeshCell(0));
      EXPECT_EQ(stored->type_, c.type);
      EXPECT_EQ(stored->reserved_, 0);
      // The slots hold the UIDs read until the region maps its references.
      Slots slots;
      for (std::size_t k = 0; k < c.slots.size(); ++k)
        slots.push_back(reinterpret_cast<std::uintptr_t>(stored->vertices_[k]));
      EXPECT_EQ(slots, c.slots);
      // Empty the UIDs before the region goes, so that nothing reads them as vertices.
      for (std::size_t k = 0; k < c.slots.size(); ++k)
        stored->vertices_[k] = nullptr;
    }
    region->Delete();
  }
}

TEST(CMeshCell, CellsFindTheRegionThatHoldsThem)
{
  CellScene scene;
  CMeshRegion* const compressed = CMeshRegion::Create(scene.region);
  // Creating the compressed region also enters it in the mesh region, which is where it can be
  // found again later.
  ASSERT_EQ(scene.region->Inquire_CachedCMeshRegion(), compressed);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(compressed->Append_CMeshCell(scene.Cell(E::Tet4, tetCorners), false), i);
  CMeshCell const& first = compressed->Inquire_CMeshCell(0);
  CMeshCell const& last = compressed->Inquire_CMeshCell(2);

  // A second model's region.
  CellScene other;
  CMeshRegion* const otherCompressed = CMeshRegion::Create(other.region);
  ASSERT_EQ(otherCompressed->Append_CMeshCell(other.Cell(E::Hex8, cubeCorners), false), 0);

  struct Step
  {
    char const* name;
    CMeshCell const* cell;
    CMeshRegion* region;
  };
  // The copy has the same type and the same vertices as the first cell, but its address is in no
  // region. The lookup therefore has to go by where the record lies and not by what it contains.
  CMeshCell const outside = first; // a copy lives on the stack
  // The order matters, because the lookup remembers the region found last. The steps go from one
  // region to the other, then to a cell that belongs to none, and back, so a remembered region
  // must not be returned for a cell it doesn't hold.
  Step const steps[] = {
    {"first cell", &first, compressed},
    {"last cell", &last, compressed},
    {"the other model's cell", &otherCompressed->Inquire_CMeshCell(0), otherCompressed},
    {"a copy outside every region", &outside, nullptr},
    {"the first cell again", &first, compressed},
  };
  for (Step const& step : steps)
    EXPECT_EQ(step.cell->Inquire_CMeshRegion(), step.region) << step.name;

  // Another thread keeps a reference of its own and finds the region by searching.
  CMeshRegion* foundThere = nullptr;
  // The join comes before the result is read, so the two threads don't touch it at the same time.
  std::thread([&] { foundThere = last.Inquire_CMeshRegion(); }).join();
  EXPECT_EQ(foundThere, compressed);

  // Deleting the region found last empties the reference: a cell of another region is
  // answered by searching, and a cell of no region by none.
  EXPECT_EQ(first.Inquire_CMeshRegion(), compressed);
  // From here on first and last refer to deleted cells and must not be used. The copy in outside
  // remains valid, as it owns its block and its vertices belong to the scene.
  compressed->Delete();
  EXPECT_EQ(scene.region->Inquire_CachedCMeshRegion(), nullptr);
  EXPECT_EQ(outside.Inquire_CMeshRegion(), nullptr);
  EXPECT_EQ(otherCompressed->Inquire_CMeshCell(0).Inquire_CMeshRegion(), otherCompressed);
  // A record without nodes belongs to no region it could be searched in.
  EXPECT_EQ(CMeshCell().Inquire_CMeshRegion(), nullptr);
}
