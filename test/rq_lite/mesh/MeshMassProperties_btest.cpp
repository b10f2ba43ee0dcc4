// Tests of the mesh mass properties and point classification: faces and sheets as laminae
// (area, perimeter, mass, centroid, inertia, holes subtracting, non-convex faces), sheets
// as the tetrahedra they close with an apex (signed volumes, the orientation flag), the
// abstract model integration over mesh sheets, and the crossing-rule classification of
// points and loops against mesh faces and loops.
#include <gtest/gtest.h>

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
