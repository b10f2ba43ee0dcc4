// Tests of the mesh mass properties and point classification: faces and sheets as laminae
// (area, perimeter, mass, centroid, inertia, holes subtracting, non-convex faces), sheets
// as the tetrahedra they close with an apex (signed volumes, the orientation flag), the
// abstract model integration over mesh sheets, and the crossing-rule classification of
// points and loops against mesh faces and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rq/base/ClassID.h"
#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/mesh/MeshFaceIntegration2D.h"
#include "rq/topology/Coedge.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"

namespace
{

using RQ::Error;
using RQ::EntityList;
using RQ::MassProperties;
using RQ::MeshCoedge;
using RQ::MeshFace;
using RQ::MeshLoop;
using RQ::MeshVertex;
using RQ::SetClassification;
using RQ::Vector3D;

constexpr double kTight = 1e-12;

// A plane frame: the point (u, v) lies at origin + u U + v V.
struct Frame2D
{
  char const* name;
  Vector3D origin, u, v;

  Vector3D At(double s, double t) const
  {
    return Vector3D(origin.X() + s * u.X() + t * v.X(), origin.Y() + s * u.Y() + t * v.Y(),
                    origin.Z() + s * u.Z() + t * v.Z());
  }
};

// The plane z = 0, and a plane tilted against every axis (orthonormal U and V).
Frame2D const kFrames[] = {
  {"xy", Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0)},
  {"tilted", Vector3D(2, -1, 3), Vector3D(2.0 / 3, 2.0 / 3, 1.0 / 3), Vector3D(-2.0 / 3, 1.0 / 3, 2.0 / 3)},
};

using Ring2D = std::vector<std::pair<double, double>>;

// The unit square counter-clockwise in (u, v) and the centred hole of side 0.5 clockwise.
Ring2D const kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
Ring2D const kHole = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};

// A model with one sheet in which faces and hole loops are made from (u, v) rings.
struct Scene : RQTest::MeshTestModel
{
  RQ::MeshSheet* sheet = Sheet();
  Frame2D frame;

  explicit Scene(Frame2D const& f = kFrames[0]) : frame(f) {}

  EntityList<MeshVertex> Vertices(Ring2D const& ring)
  {
    EntityList<MeshVertex> vertices;
    for (auto const& p : ring)
      vertices.Append(Vertex(frame.At(p.first, p.second)));
    return vertices;
  }
  MeshFace* FaceThrough(Ring2D const& ring) { return Face(sheet, Vertices(ring)); }
  MeshLoop* HoleThrough(MeshFace* face, Ring2D const& ring)
  {
    EntityList<MeshVertex> vertices = Vertices(ring);
    MeshLoop* loop = nullptr;
    EXPECT_EQ(MeshLoop::Op_Create(face, false, &vertices, nullptr, &loop, nullptr), Error::No_errors);
    return loop;
  }
  MeshLoop* LoopOf(MeshFace const* face, int index)
  {
    EntityList<RQ::Loop> loops;
    face->Inquire_Loops(&loops, nullptr);
    return MeshLoop::Downcast(loops[index]);
  }
};

// Classifies through the face and checks the fixed outputs.
SetClassification Classify(MeshFace const* face, Vector3D const& point, EntityList<MeshLoop> const* loops)
{
  MeshCoedge* nearest = reinterpret_cast<MeshCoedge*>(&nearest);
  RQ::ClassID hitClass;
  SetClassification result = RQ::SetClassification_On;
  EXPECT_EQ(face->Classify_Point(point, 1e-3, loops, &nearest, &hitClass, &result), Error::No_errors);
  EXPECT_EQ(nearest, nullptr);
  EXPECT_TRUE(hitClass == RQ::Coedge::Static_ClassID());
  return result;
}

// The fields of a record that a request selects, against expected values.
struct Expected
{
  double volume, area, length, mass;
  Vector3D centroid;
  double Ixx, Iyy, Izz, Ixy, Iyz, Izx;
};

void ExpectRecord(MassProperties const& got, Expected const& want, double tol)
{
  EXPECT_NEAR(got.volume, want.volume, tol);
  EXPECT_NEAR(got.area, want.area, tol);
  EXPECT_NEAR(got.length, want.length, tol);
  EXPECT_NEAR(got.mass, want.mass, tol);
  EXPECT_NEAR(got.centroid.X(), want.centroid.X(), tol);
  EXPECT_NEAR(got.centroid.Y(), want.centroid.Y(), tol);
  EXPECT_NEAR(got.centroid.Z(), want.centroid.Z(), tol);
  EXPECT_NEAR(got.Ixx, want.Ixx, tol);
  EXPECT_NEAR(got.Iyy, want.Iyy, tol);
  EXPECT_NEAR(got.Izz, want.Izz, tol);
  EXPECT_NEAR(got.Ixy, want.Ixy, tol);
  EXPECT_NEAR(got.Iyz, want.Iyz, tol);
  EXPECT_NEAR(got.Izx, want.Izx, tol);
}

// A record whose every field holds a value that a cleared computation must overwrite.
MassProperties Dirty()
{
  MassProperties dirty;
  dirty.volume = dirty.area = dirty.length = dirty.mass = 99.0;
  dirty.centroid = Vector3D(99, 99, 99);
  dirty.Ixx = dirty.Iyy = dirty.Izz = dirty.Ixy = dirty.Iyz = dirty.Izx = 99.0;
  return dirty;
}

int const kAll = MassProperties::Volume | MassProperties::Area | MassProperties::Length | MassProperties::Mass;

// ---- Faces as laminae ----

TEST(MeshFaceMassProperties, SquaresHolesAndAnLShapeAreExactFromAnyStartVertex)
{
  // The L of the squares [0,2]x[0,1] and [0,1]x[1,2]: area 3, perimeter 8, centroid
  // (5/6, 5/6); about it Ixx = Iyy = 11/12 and the product of x y is -1/3 (per unit
  // density). The square with the centred hole of side 0.5: 1 - 1/4, 4 + 2, and the
  // moments 1/12 - 1/192 each.
  Ring2D const lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  struct Case
  {
    char const* what;
    Ring2D outer;
    bool hole;
    double density, area, length, cu, cv, Iuu, Ivv, Iuv;
  };
  Case const cases[] = {
    {"unit square", kSquare, false, 1.0, 1.0, 4.0, 0.5, 0.5, 1.0 / 12, 1.0 / 12, 0.0},
    {"unit square, density 2", kSquare, false, 2.0, 1.0, 4.0, 0.5, 0.5, 2.0 / 12, 2.0 / 12, 0.0},
    {"square with hole", kSquare, true, 1.0, 0.75, 6.0, 0.5, 0.5, 15.0 / 192, 15.0 / 192, 0.0},
    {"L shape", lShape, false, 1.0, 3.0, 8.0, 5.0 / 6, 5.0 / 6, 11.0 / 12, 11.0 / 12, -1.0 / 3},
  };
  for (Case const& c : cases)
    for (size_t start = 0; start < c.outer.size(); start++)
    {
      SCOPED_TRACE(std::string(c.what) + ", ring from vertex " + std::to_string(start));
      Scene scene;
      Ring2D ring(c.outer.begin() + start, c.outer.end());
      ring.insert(ring.end(), c.outer.begin(), c.outer.begin() + start);
      MeshFace* const face = scene.FaceThrough(ring);
      if (c.hole)
        scene.HoleThrough(face, kHole);
      MassProperties got = Dirty();
      ASSERT_EQ(face->Compute_MassProperties(c.density, kAll, &got), Error::No_errors);
      // In the plane z = 0 the moment about z is the sum of the other two.
      double const m = c.density * c.area;
      ExpectRecord(got, {0.0, c.area, c.length, m, Vector3D(c.cu, c.cv, 0), c.Iuu, c.Ivv, c.Iuu + c.Ivv, c.Iuv, 0, 0},
                   kTight);
      // Only what is asked for: area alone leaves length, mass and centroid at zero.
      got = Dirty();
      ASSERT_EQ(face->Compute_MassProperties(c.density, MassProperties::Area, &got), Error::No_errors);
      ExpectRecord(got, {0.0, c.area, 0.0, 0.0, Vector3D(0, 0, 0), 0, 0, 0, 0, 0, 0}, kTight);
    }
}

TEST(MeshFaceMassProperties, ATiltedFaceKeepsItsAreaPerimeterAndCentroid)
{
  Scene scene(kFrames[1]);
  MeshFace* const face = scene.FaceThrough(kSquare);
  scene.HoleThrough(face, kHole);
  MassProperties got;
  ASSERT_EQ(face->Compute_MassProperties(1.0, kAll, &got), Error::No_errors);
  EXPECT_NEAR(got.area, 0.75, kTight);
  EXPECT_NEAR(got.length, 6.0, kTight);
  EXPECT_NEAR(got.mass, 0.75, kTight);
  Vector3D const centre = kFrames[1].At(0.5, 0.5);
  EXPECT_NEAR(got.centroid.X(), centre.X(), kTight);
  EXPECT_NEAR(got.centroid.Y(), centre.Y(), kTight);
  EXPECT_NEAR(got.centroid.Z(), centre.Z(), kTight);
  // The trace of the tensor is twice the polar moment, whatever the plane's axes.
  EXPECT_NEAR(got.Ixx + got.Iyy + got.Izz, 2.0 * (30.0 / 192), kTight);
}

// ---- Sheets: laminae and volumes ----

TEST(MeshSheetMassProperties, TheUnitCubeEnclosesVolumeOneAndMinusOneReversedFromAnyApex)
{
  RQTest::MeshCube cube;
  struct Case
  {
    Vector3D apex;
    unsigned char flip;
    double sign;
  };
  Case const cases[] = {
    {Vector3D(0.5, 0.5, 0.5), 0, 1.0},
    {Vector3D(0, 0, 0), 0, 1.0},
    {Vector3D(3, -2, 7), 0, 1.0},
    // Beyond the face y = 0: the first three faces' volumes add up to 0.
    {Vector3D(0.5, -1, 0.5), 0, 1.0},
    {Vector3D(0.5, 0.5, 0.5), 1, -1.0},
    {Vector3D(-4, 1, 0.25), 1, -1.0},
  };
  // Density 2: mass 2 and the solid cube's moments m / 6 about its centre; the area of
  // the faces is added whatever the flag.
  for (Case const& c : cases)
  {
    SCOPED_TRACE("apex (" + std::to_string(c.apex.X()) + ", " + std::to_string(c.apex.Y()) + ", " +
                 std::to_string(c.apex.Z()) + "), flag " + std::to_string(c.flip));
    MassProperties got = Dirty();
    ASSERT_EQ(cube.sheet->Compute_MassProperties(2.0, kAll, 0.0, false, &got, false, &c.apex, c.flip),
              Error::No_errors);
    double const m = 2.0 * c.sign;
    ExpectRecord(got, {c.sign, 6.0, 0.0, m, Vector3D(0.5, 0.5, 0.5), m / 6, m / 6, m / 6, 0, 0, 0}, 1e-11);
  }
}

TEST(MeshSheetMassProperties, TheCubeAsALaminaIsTheHollowCube)
{
  // Six unit squares of density 1: area 6, the faces' perimeters 24, and about the centre
  // the moments 5/3 of a hollow cube (2 (1/12 + 1/12) + 4 (1/4 + 1/12)).
  RQTest::MeshCube cube;
  MassProperties got = Dirty();
  ASSERT_EQ(cube.sheet->Compute_MassProperties(1.0, kAll, 0.0, false, &got, true, nullptr, 0), Error::No_errors);
  ExpectRecord(got, {0.0, 6.0, 24.0, 6.0, Vector3D(0.5, 0.5, 0.5), 5.0 / 3, 5.0 / 3, 5.0 / 3, 0, 0, 0}, 1e-11);
}

TEST(MeshSheetMassProperties, SurfaceModeAgainstVolumeModeWithAnApex)
{
  // One unit square facing +z and the pyramid it closes with an apex h below or above it:
  // the lamina's area is the volume mode's area, and the pyramid has volume -+h / 3 with
  // its centroid a quarter of the way from the base's centre to the apex.
  struct Case
  {
    Vector3D apex;
    unsigned char flip;
    double volume;
  };
  Case const cases[] = {
    {Vector3D(0.3, 0.2, -3.0), 0, 1.0},
    {Vector3D(0.3, 0.2, -3.0), 1, -1.0},
    {Vector3D(1.5, -1.0, 1.5), 0, -0.5},
    {Vector3D(2.0, 2.0, 0.0), 0, 0.0},
  };
  Scene scene;
  MeshFace* const face = scene.FaceThrough(kSquare);
  MassProperties lamina = Dirty();
  ASSERT_EQ(scene.sheet->Compute_MassProperties(1.0, kAll, 0.0, false, &lamina, true, nullptr, 0), Error::No_errors);
  MassProperties single;
  ASSERT_EQ(face->Compute_MassProperties(1.0, kAll, &single), Error::No_errors);
  ExpectRecord(lamina, {0.0, single.area, single.length, single.mass, single.centroid, single.Ixx, single.Iyy,
                        single.Izz, single.Ixy, single.Iyz, single.Izx},
               kTight);
  for (Case const& c : cases)
  {
    SCOPED_TRACE("apex z " + std::to_string(c.apex.Z()) + ", flag " + std::to_string(c.flip));
    MassProperties solid = Dirty();
    ASSERT_EQ(scene.sheet->Compute_MassProperties(1.0, kAll, 0.0, false, &solid, false, &c.apex, c.flip),
              Error::No_errors);
    EXPECT_NEAR(solid.volume, c.volume, kTight);
    EXPECT_NEAR(solid.area, lamina.area, kTight);
    EXPECT_EQ(solid.length, 0.0);
    EXPECT_NEAR(solid.mass, c.volume, kTight);
    if (c.volume != 0.0)
    {
      EXPECT_NEAR(solid.centroid.X(), 0.5 + (c.apex.X() - 0.5) / 4, kTight);
      EXPECT_NEAR(solid.centroid.Y(), 0.5 + (c.apex.Y() - 0.5) / 4, kTight);
      EXPECT_NEAR(solid.centroid.Z(), c.apex.Z() / 4, kTight);
    }
  }
}

TEST(MeshModelMassProperties, TheCubeModelAndItsShellsMeasureTheSolid)
{
  RQTest::MeshCube cube;
  MassProperties got = Dirty();
  ASSERT_EQ(cube.model->Compute_MassProperties(1.0, MassProperties::Volume | MassProperties::Mass, 0.01, false, &got),
            Error::No_errors);
  EXPECT_NEAR(got.volume, 1.0, 1e-11);
  EXPECT_NEAR(got.mass, 1.0, 1e-11);
  EXPECT_NEAR(got.centroid.X(), 0.5, 1e-11);
  EXPECT_NEAR(got.Izz, 1.0 / 6, 1e-11);
  ASSERT_EQ(cube.inside->Compute_MassProperties(1.0, MassProperties::Volume, 0.01, false, &got), Error::No_errors);
  EXPECT_NEAR(got.volume, 1.0, 1e-11);
}

TEST(MeshModelMassProperties, AnOpenSheetInTheInfiniteRegionIsMeasuredAsALamina)
{
  // A model with its infinite region only: the region integrates its sheets as laminae.
  for (bool hole : {false, true})
  {
    SCOPED_TRACE(hole ? "with hole" : "without hole");
    RQ::MeshModel* model = nullptr;
    ASSERT_EQ(RQ::MeshModel::Op_Create(&model), Error::No_errors);
    RQ::MeshSheet* sheet = nullptr;
    ASSERT_EQ(RQ::MeshSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
    auto vertices = [model](Ring2D const& ring) {
      EntityList<MeshVertex> list;
      for (auto const& p : ring)
      {
        MeshVertex* vertex = nullptr;
        EXPECT_EQ(MeshVertex::Op_Create(model, Vector3D(p.first, p.second, 0), &vertex), Error::No_errors);
        list.Append(vertex);
      }
      return list;
    };
    EntityList<MeshVertex> outer = vertices(kSquare);
    MeshFace* face = nullptr;
    ASSERT_EQ(MeshFace::Op_Create(sheet, &outer, nullptr, &face, nullptr), Error::No_errors);
    if (hole)
    {
      EntityList<MeshVertex> inner = vertices(kHole);
      MeshLoop* loop = nullptr;
      ASSERT_EQ(MeshLoop::Op_Create(face, false, &inner, nullptr, &loop, nullptr), Error::No_errors);
    }
    MassProperties got = Dirty();
    ASSERT_EQ(model->Compute_MassProperties(1.0, MassProperties::Area | MassProperties::Length, 0.01, false, &got),
              Error::No_errors);
    EXPECT_NEAR(got.area, hole ? 0.75 : 1.0, kTight);
    EXPECT_NEAR(got.length, hole ? 6.0 : 4.0, kTight);
    EXPECT_EQ(got.volume, 0.0);
    model->Delete();
  }
}

// ---- Point classification ----

TEST(MeshFaceClassifyPoint, HolesExcludeEdgesGiveInOrOutAndOnlyTheListedLoopsCount)
{
  // Which loops are tested: all of the face, the outer loop alone, the hole alone, none.
  enum Loops { All, OuterOnly, HoleOnly, None };
  int const In = RQ::SetClassification_In, Out = RQ::SetClassification_Out, Either = -1;
  struct Case
  {
    char const* what;
    double u, v;
    int expected[4];
  };
  Case const cases[] = {
    {"in the ring", 0.1, 0.1, {In, In, In, In}},
    {"in the hole", 0.5, 0.5, {Out, In, Out, In}},
    {"beside the face", 1.5, 0.5, {Out, Out, In, In}},
    {"below the face", 0.5, -0.2, {Out, Out, In, In}},
    {"on the outer edge", 1.0, 0.5, {Either, Either, In, In}},
    {"on the hole's edge", 0.25, 0.5, {Either, In, Either, In}},
    {"on an outer corner", 0.0, 0.0, {Either, Either, In, In}},
    {"on a hole corner", 0.75, 0.75, {Either, In, Either, In}},
  };
  for (Frame2D const& frame : kFrames)
  {
    Scene scene(frame);
    MeshFace* const face = scene.FaceThrough(kSquare);
    scene.HoleThrough(face, kHole);
    EntityList<MeshLoop> lists[4];
    lists[OuterOnly].Append(scene.LoopOf(face, 0));
    lists[HoleOnly].Append(scene.LoopOf(face, 1));
    for (Case const& c : cases)
      for (int which = All; which <= None; which++)
      {
        SCOPED_TRACE(std::string(frame.name) + ", " + c.what + ", loop set " + std::to_string(which));
        SetClassification const got =
          Classify(face, frame.At(c.u, c.v), which == All ? nullptr : &lists[which]);
        if (c.expected[which] == Either)
          EXPECT_TRUE(got == RQ::SetClassification_In || got == RQ::SetClassification_Out) << got;
        else
          EXPECT_EQ(got, c.expected[which]);
      }
  }
}

TEST(MeshLoopClassifyPoint, OuterLoopsContainTheirInsideHolesAndSingularLoopsTheirOutside)
{
  Scene scene;
  MeshFace* const face = scene.FaceThrough(kSquare);
  scene.HoleThrough(face, kHole);
  MeshLoop* singular = nullptr;
  ASSERT_EQ(MeshLoop::Op_CreateSingular(face, scene.Vertex(Vector3D(0.1, 0.9, 0)), &singular), Error::No_errors);
  MeshLoop const* const loops[3] = {scene.LoopOf(face, 0), scene.LoopOf(face, 1), singular};
  struct Case
  {
    double u, v;
    SetClassification expected[3];
  };
  Case const cases[] = {
    {0.1, 0.1, {RQ::SetClassification_In, RQ::SetClassification_In, RQ::SetClassification_In}},
    {0.5, 0.5, {RQ::SetClassification_In, RQ::SetClassification_Out, RQ::SetClassification_In}},
    {2.0, 0.5, {RQ::SetClassification_Out, RQ::SetClassification_In, RQ::SetClassification_In}},
    {0.1, 0.9, {RQ::SetClassification_In, RQ::SetClassification_In, RQ::SetClassification_In}},
  };
  for (Case const& c : cases)
    for (int l = 0; l < 3; l++)
    {
      SCOPED_TRACE("point (" + std::to_string(c.u) + ", " + std::to_string(c.v) + "), loop " + std::to_string(l));
      MeshCoedge* nearest = reinterpret_cast<MeshCoedge*>(&nearest);
      RQ::ClassID hitClass;
      SetClassification result = RQ::SetClassification_On;
      EXPECT_EQ(loops[l]->Classify_Point(Vector3D(c.u, c.v, 0), 0.0, &nearest, &hitClass, &result), Error::No_errors);
      EXPECT_EQ(result, c.expected[l]);
      EXPECT_EQ(nearest, nullptr);
      EXPECT_TRUE(hitClass == RQ::Coedge::Static_ClassID());
    }
  // The singular loop excludes nothing, so the face still answers as before.
  EXPECT_EQ(Classify(face, Vector3D(0.1, 0.9, 0), nullptr), RQ::SetClassification_In);
  EXPECT_EQ(Classify(face, Vector3D(0.5, 0.5, 0), nullptr), RQ::SetClassification_Out);
}

TEST(MeshFaceClassifyPoint, AFaceWithoutLoopsContainsEveryPoint)
{
  Scene scene;
  MeshFace* face = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &face, nullptr), Error::No_errors);
  EXPECT_EQ(Classify(face, Vector3D(5, -7, 2), nullptr), RQ::SetClassification_In);
}

TEST(MeshFaceClassifyLoop, ALoopIsWhereItsFirstVertexIs)
{
  // A square face with a hole, and loops of a second face lying in different places.
  Scene scene;
  MeshFace* const face = scene.FaceThrough(kSquare);
  scene.HoleThrough(face, kHole);
  EntityList<RQ::Loop> outerOnly;
  outerOnly.Append(scene.LoopOf(face, 0));
  struct Case
  {
    char const* what;
    Ring2D ring; // empty: a singular loop at (su, sv)
    double su, sv;
    SetClassification all, outer;
  };
  Case const cases[] = {
    {"in the ring", {{0.05, 0.05}, {0.2, 0.05}, {0.2, 0.2}}, 0, 0, RQ::SetClassification_In, RQ::SetClassification_In},
    {"in the hole", {{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}}, 0, 0, RQ::SetClassification_Out, RQ::SetClassification_In},
    {"outside, crossing into the face", {{1.5, 0.5}, {0.5, 0.1}, {0.5, 0.2}}, 0, 0, RQ::SetClassification_Out,
     RQ::SetClassification_Out},
    {"singular in the ring", {}, 0.9, 0.1, RQ::SetClassification_In, RQ::SetClassification_In},
    {"singular in the hole", {}, 0.5, 0.6, RQ::SetClassification_Out, RQ::SetClassification_In},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    MeshFace* other = nullptr;
    ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &other, nullptr), Error::No_errors);
    MeshLoop* loop = nullptr;
    if (c.ring.empty())
      ASSERT_EQ(MeshLoop::Op_CreateSingular(other, scene.Vertex(Vector3D(c.su, c.sv, 0)), &loop), Error::No_errors);
    else
    {
      EntityList<MeshVertex> vertices = scene.Vertices(c.ring);
      ASSERT_EQ(MeshLoop::Op_Create(other, true, &vertices, nullptr, &loop, nullptr), Error::No_errors);
    }
    SetClassification result = RQ::SetClassification_On;
    EXPECT_EQ(face->Classify_Loop(loop, nullptr, &result), Error::No_errors);
    EXPECT_EQ(result, c.all);
    result = RQ::SetClassification_On;
    EXPECT_EQ(face->Classify_Loop(loop, &outerOnly, &result), Error::No_errors);
    EXPECT_EQ(result, c.outer);
  }
}

} // namespace

// The prism of the U (0,0), (3,0), (3,2), (2,2), (2,1), (1,1), (1,2), (0,2) from z = 0 to
// z = 1, each of its ten faces in a sheet of its own, made in each rotation of the face
// list and its reverse: volume 5, centroid (1.5, 0.9, 0.5) and Izz = 64 / 3 - 5 (1.5^2 +
// 0.9^2) about it in every order, also where the running sum of the sheets passes through
// zero volume.
TEST(MeshModelMassProperties, AUPrismHasItsCentroidInEveryFaceOrder)
{
  double const u[8][2] = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<std::vector<int>> faces = {{7, 6, 5, 4, 3, 2, 1, 0}, {8, 9, 10, 11, 12, 13, 14, 15}};
  for (int i = 0; i < 8; i++)
    faces.push_back({i, (i + 1) % 8, 8 + (i + 1) % 8, 8 + i});
  for (int reversed = 0; reversed < 2; reversed++)
    for (int rotation = 0; rotation < 10; rotation++)
    {
      SCOPED_TRACE(std::string(reversed ? "reversed" : "forward") + " rotation " + std::to_string(rotation));
      std::vector<std::vector<int>> order = faces;
      std::rotate(order.begin(), order.begin() + rotation, order.end());
      if (reversed)
        std::reverse(order.begin(), order.end());
      RQTest::MeshTestModel prism;
      std::vector<RQ::MeshVertex*> vertices;
      for (double z : {0.0, 1.0})
        for (auto const& p : u)
          vertices.push_back(prism.Vertex(Vector3D(p[0], p[1], z)));
      for (std::vector<int> const& corners : order)
      {
        RQ::EntityList<RQ::MeshVertex> ring;
        for (int k : corners)
          ring.Append(vertices[k]);
        ASSERT_NE(prism.Face(prism.Sheet(), ring), nullptr);
      }
      MassProperties got = Dirty();
      ASSERT_EQ(prism.model->Compute_MassProperties(1.0, MassProperties::Volume | MassProperties::Mass, 1e-9, true,
                                                    &got),
                Error::No_errors);
      EXPECT_NEAR(got.volume, 5.0, 1e-12);
      EXPECT_NEAR(got.mass, 5.0, 1e-12);
      EXPECT_NEAR(got.centroid.X(), 1.5, 1e-12);
      EXPECT_NEAR(got.centroid.Y(), 0.9, 1e-12);
      EXPECT_NEAR(got.centroid.Z(), 0.5, 1e-12);
      EXPECT_NEAR(got.Izz, 64.0 / 3.0 - 5.0 * (1.5 * 1.5 + 0.9 * 0.9), 1e-11);
    }
}
