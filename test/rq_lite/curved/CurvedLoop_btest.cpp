// Tests of the curved loop: identity, the chaining check of loop creation and its
// messages, per-edge lists that do not match the edges, loops made on faces, the
// rectangle and whole-surface loops (seams shared and softened, poles, placeholder
// vertices moved onto the surface), reversal, the record and the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/curved/CurvedIntegrationStandIn.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::Array;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector3D;
using RQTest::CurvedWireScene;

namespace
{

// The wire square A(0,0,0) B(1,0,0) C(1,1,0) D(0,1,0) with the edges AB, BC, CD and DA.
struct Square
{
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  std::vector<CurvedEdge*> e;

  Square()
  {
    for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)})
      v.push_back(scene.Vertex(p));
    for (int i = 0; i < 4; i++)
      e.push_back(CurvedWireScene::Segment(v[i], v[(i + 1) % 4]));
  }

  int CoedgeCount() const
  {
    int total = 0;
    for (CurvedEdge* edge : e)
    {
      int count = 0;
      edge->Inquire_Coedges(nullptr, &count);
      total += count;
    }
    return total;
  }
};

// The square's model with one sheet, in which a test makes faces.
struct SquareOnFace : Square
{
  RQ::CurvedSheet* sheet = nullptr;

  SquareOnFace() { EXPECT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors); }

  // A face of the sheet on `surface` (bound to it, so deleted with the model) with `sense`.
  CurvedFace* Face(RQ::Surface* surface, unsigned char sense = 0) const
  {
    CurvedFace* face = nullptr;
    EXPECT_EQ(CurvedFace::Op_Create(sheet, surface, sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &face, nullptr),
              Error::No_errors);
    return face;
  }
};

// The xy plane, u along x and v along y.
RQ::Plane* New_Plane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return plane;
}

// The distinct edges of the loop's coedges, in loop order.
std::vector<CurvedEdge*> Loop_Edges(CurvedLoop const* loop)
{
  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  std::vector<CurvedEdge*> edges;
  for (int i = 0; i < coedges.Size(); i++)
    if (std::find(edges.begin(), edges.end(), coedges[i]->Inquire_Edge()) == edges.end())
      edges.push_back(coedges[i]->Inquire_Edge());
  return edges;
}

void Expect_Near(Vector3D const& a, Vector3D const& b)
{
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(a[i], b[i], 1e-9) << "coordinate " << i;
}

// The rectangle loop over the box on the face, over the square's edges run forwards.
CurvedLoop* Rectangle(SquareOnFace const& square, CurvedFace* face, IntervalVector2D const& box)
{
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  for (int i = 0; i < 4; i++)
  {
    edges.Append(square.e[i]);
    orientations.Append(0);
  }
  CurvedLoop* loop = nullptr;
  EXPECT_EQ(CurvedLoop::Create_RectTrimmedSurface(face, box, edges, orientations, &loop), Error::No_errors);
  return loop;
}

void Expect_Near(IntervalVector2D const& a, IntervalVector2D const& b)
{
  for (int i = 0; i < 2; i++)
  {
    EXPECT_NEAR(a[i].Min(), b[i].Min(), 1e-9) << "axis " << i;
    EXPECT_NEAR(a[i].Max(), b[i].Max(), 1e-9) << "axis " << i;
  }
}

// Stands in for the loop integration of the operations layer while installed: every loop
// gets the chosen signed area and flags.
struct ChosenLoopArea
{
  static double area;
  static bool zero;
  static bool open;

  static Error Compute(CurvedLoop const*, bool* zeroArea, bool* notClosed, double* signedArea)
  {
    *zeroArea = zero;
    *notClosed = open;
    *signedArea = area;
    return Error::No_errors;
  }

  RQ::CurvedOperationsServices table;
  RQ::CurvedOperationsServices const* previous = RQ::CurvedOperationsServices::Inquire();

  ChosenLoopArea(double a, bool z, bool o)
  {
    area = a;
    zero = z;
    open = o;
    table.Loop_Compute_Area2D = &Compute;
    RQ::CurvedOperationsServices::Install(&table);
  }
  ~ChosenLoopArea() { RQ::CurvedOperationsServices::Install(previous); }
};

double ChosenLoopArea::area = 0.0;
bool ChosenLoopArea::zero = false;
bool ChosenLoopArea::open = false;

// The rectangle loop over the box on the face over new edges between placeholder vertices
// at the origin.
CurvedLoop* Placeholder_Rectangle(CurvedWireScene const& wires, CurvedFace* face, IntervalVector2D const& box)
{
  std::vector<CurvedVertex*> v;
  for (int i = 0; i < 4; i++)
    v.push_back(wires.Vertex(Vector3D(0, 0, 0)));
  EntityList<CurvedEdge> edges;
  edges.Append(CurvedWireScene::Edge(nullptr, v[0], v[1], nullptr, 0, nullptr));
  edges.Append(CurvedWireScene::Edge(nullptr, v[1], v[2], nullptr, 0, nullptr));
  edges.Append(CurvedWireScene::Edge(nullptr, v[3], v[2], nullptr, 0, nullptr));
  edges.Append(CurvedWireScene::Edge(nullptr, v[0], v[3], nullptr, 0, nullptr));
  Array<unsigned char> orientations;
  for (unsigned char o : {0, 0, 1, 1})
    orientations.Append(o);
  CurvedLoop* loop = nullptr;
  EXPECT_EQ(CurvedLoop::Create_RectTrimmedSurface(face, box, edges, orientations, &loop), Error::No_errors);
  return loop;
}

// Stands in for the point classification of the operations layer while installed: a
// point is inside a face when it lies in the (u,v) box of the face's first loop, with a
// chosen period shift; the loops it was asked against are kept.
struct BoxClassifier
{
  static RQ::Vector2D& Shift()
  {
    static RQ::Vector2D shift(0.0, 0.0);
    return shift;
  }
  static std::vector<CurvedLoop const*>& Asked()
  {
    static std::vector<CurvedLoop const*> asked;
    return asked;
  }

  static Error Classify(CurvedFace const* face, RQ::Vector2D const& uv, EntityList<CurvedLoop> const* loops,
                        RQ::SetClassification* result, RQ::Vector2D* shift)
  {
    Asked().clear();
    if (loops)
      for (int i = 0; i < loops->Size(); i++)
        Asked().push_back((*loops)[i]);
    IntervalVector2D box;
    Error const error = CurvedLoop::Downcast(face->Inquire_FirstLoop())->Compute_SurfaceLimits(box);
    *result = error == Error::No_errors && box.ContainsPoint(uv) ? RQ::SetClassification_In : RQ::SetClassification_Out;
    if (shift)
      *shift = Shift();
    return error;
  }
};

// The rectangle [0, 2] x [0, 1] on the xy plane as six edges through P0 (0,0), P1 (1,0),
// P2 (2,0), P3 (2,1), P4 (1,1), P5 (0,1), each coedge bound to its isoparameter curve.
struct SplitScene
{
  CurvedWireScene wires;
  RQ::CurvedSheet* sheet = nullptr;
  RQ::Plane* plane = New_Plane();
  CurvedFace* face = nullptr;
  std::vector<CurvedVertex*> p;
  CurvedLoop* loop = nullptr;
  std::vector<CurvedCoedge*> c;

  CurvedLoop* hole = nullptr;

  // With `hole`, the face also gets the inner loop of the box [1.25, 1.75] x [0.25, 0.75].
  explicit SplitScene(bool withHole = false)
  {
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(wires.model, &sheet, nullptr), Error::No_errors);
    EXPECT_EQ(CurvedFace::Op_Create(sheet, plane, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                    nullptr),
              Error::No_errors);
    // Made first, it becomes an inner loop when the outer loop comes.
    if (withHole)
      hole = Placeholder_Rectangle(wires, face, IntervalVector2D(1.25, 1.75, 0.25, 0.75));
    for (Vector3D const& at :
         {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 1, 0), Vector3D(1, 1, 0),
          Vector3D(0, 1, 0)})
      p.push_back(wires.Vertex(at));
    struct Side
    {
      unsigned char constant;
      double value;
      Interval range;
      unsigned char sense;
    };
    Side const sides[6] = {{1, 0.0, {0.0, 1.0}, 0}, {1, 0.0, {1.0, 2.0}, 0}, {0, 2.0, {0.0, 1.0}, 0},
                           {1, 1.0, {1.0, 2.0}, 1}, {1, 1.0, {0.0, 1.0}, 1}, {0, 0.0, {0.0, 1.0}, 1}};
    EntityList<CurvedEdge> edges;
    Array<unsigned char> orientations;
    EntityList<RQ::SurfaceCurve> curves;
    Array<unsigned char> senses;
    for (int i = 0; i < 6; i++)
    {
      edges.Append(CurvedWireScene::Segment(p[i], p[(i + 1) % 6]));
      orientations.Append(0);
      curves.Append(Iso(sides[i].constant, sides[i].value, sides[i].range));
      senses.Append(sides[i].sense);
    }
    EntityList<CurvedCoedge> created;
    EXPECT_EQ(CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, nullptr, &senses, &loop,
                                    &created),
              Error::No_errors);
    for (int i = 0; i < created.Size(); i++)
      c.push_back(created[i]);
  }

  // An isoparameter curve of the plane (owned by the caller until bound).
  RQ::IsoparameterCurve* Iso(unsigned char constant, double value, Interval const& range) const
  {
    RQ::IsoparameterCurve* curve = nullptr;
    EXPECT_EQ(plane->Create_IsoparameterCurve(constant, value, &range, &curve), Error::No_errors);
    return curve;
  }
};

// The new edge's two coedges are bound to the one curve, the one of sense 0 with the
// given sense, and the edge has a curve.
void Expect_BoundNewEdge(CurvedEdge const* edge, RQ::SurfaceCurve const* curve, unsigned char sense)
{
  EntityList<RQ::Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 2);
  for (int i = 0; i < 2; i++)
  {
    SCOPED_TRACE(i);
    CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[i]);
    ASSERT_NE(coedge, nullptr);
    unsigned char bound = 9;
    EXPECT_EQ(coedge->Inquire_SurfaceCurve(&bound), curve);
    EXPECT_EQ(bound, coedge->Inquire_Orientation() == 0 ? sense : 1 - sense);
  }
  EXPECT_NE(edge->Inquire_Curve(nullptr), nullptr);
}

std::string Vertex_Line(CurvedVertex const* a, CurvedVertex const* b)
{
  return RQ::CharString::Sprintf("\tVertex %p %s !=\n\tVertex %p %s\n", static_cast<void const*>(a),
                                 a->Inquire_Point().ToCharString().ConstData(), static_cast<void const*>(b),
                                 b->Inquire_Point().ToCharString().ConstData())
    .ConstData();
}

} // namespace

TEST(CurvedLoop, IsTheCurvedFamilysLoop)
{
  RQ::Loop* const loop = RQ::CurvedTopologyFactory::Instance()->Construct_Loop();
  ASSERT_NE(loop, nullptr);
  CurvedLoop* const curved = CurvedLoop::Downcast(loop);
  ASSERT_EQ(curved, loop);
  EXPECT_STREQ(curved->Inquire_ClassID().Inquire_Description(), "CurvedLoop");
  EXPECT_TRUE(curved->Is_InClassID(RQ::Loop::Static_ClassID()));
  EXPECT_STREQ(curved->Inquire_Description(), "Curved Loop");
  EXPECT_TRUE(curved->Is_CurvedTopology());
  EXPECT_EQ(curved->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  EXPECT_EQ(curved->Inquire_Face(), nullptr);
  EXPECT_EQ(curved->Inquire_FirstCoedge(), nullptr);
  EXPECT_EQ(curved->Delete(), Error::No_errors);
}

// Uses that do not chain are refused before anything is made: 3074, the two lines naming
// the start vertex of the first use that does not follow and the end vertex before it.
TEST(CurvedLoop, UsesThatDoNotChainAreRefusedBeforeAnythingIsMade)
{
  struct Case
  {
    char const* name;
    std::vector<int> edges;
    std::vector<unsigned char> orientations;
    int start; // the vertex reported as the use's start
    int end;   // the vertex reported as the previous use's end
  };
  std::vector<Case> const cases = {
    {"out of order", {0, 2, 1, 3}, {0, 0, 0, 0}, 2, 1},
    {"open at the closing pair", {0, 1, 2}, {0, 0, 0}, 0, 3},
    {"one edge run backwards", {0, 1, 2, 3}, {0, 1, 0, 0}, 2, 1},
    {"all run backwards in forward order", {0, 1, 2, 3}, {1, 1, 1, 1}, 1, 3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareOnFace square;
    CurvedFace* const face = square.Face(New_Plane());
    EntityList<CurvedEdge> edges;
    EntityList<RQ::SurfaceCurve> curves;
    Array<unsigned char> orientations;
    for (size_t i = 0; i < c.edges.size(); i++)
    {
      edges.Append(square.e[c.edges[i]]);
      curves.Append(nullptr);
      orientations.Append(c.orientations[i]);
    }
    EntityList<CurvedCoedge> created;
    created.Append(nullptr);
    CurvedLoop* loop = nullptr;
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, nullptr, nullptr, &loop,
                                    &created),
              Error::Invalid_topology);
    EXPECT_EQ(loop, nullptr);
    EXPECT_EQ(created.Size(), 0);
    EXPECT_EQ(square.CoedgeCount(), 0);
    EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
    std::vector<std::string> const expected = {"CurvedLoop::Op_Create:  oriented edges do not share vertices!!!\n",
                                               Vertex_Line(square.v[c.start], square.v[c.end])};
    EXPECT_EQ(recorder.Texts("error"), expected);
  }
}

// Per-edge lists of another length than the edges, or no face, are refused with 2089,
// nothing made.
TEST(CurvedLoop, ListsOfAnotherLengthThanTheEdgesAreRefused)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  EntityList<RQ::SurfaceCurve> curves;
  for (CurvedEdge* edge : square.e)
  {
    edges.Append(edge);
    orientations.Append(0);
    curves.Append(nullptr);
  }
  EntityList<RQ::SurfaceCurve> shortCurves = curves;
  shortCurves.Remove(0);
  Array<unsigned char> shortOrientations = orientations;
  shortOrientations.Remove(0);
  Array<RQ::Interval> oneInterval;
  oneInterval.Append(RQ::Interval(0.0, 1.0));
  struct Case
  {
    char const* name;
    CurvedFace* face;
    Array<unsigned char> const* orientations;
    EntityList<RQ::SurfaceCurve> const* curves;
    Array<RQ::Interval> const* intervals;
  };
  for (Case const& c : {Case{"orientations", face, &shortOrientations, &curves, nullptr},
                        Case{"surface curves", face, &orientations, &shortCurves, nullptr},
                        Case{"no surface curves", face, &orientations, nullptr, nullptr},
                        Case{"intervals", face, &orientations, &curves, &oneInterval},
                        Case{"no face", nullptr, &orientations, &curves, nullptr}})
  {
    SCOPED_TRACE(c.name);
    CurvedLoop* loop = nullptr;
    EXPECT_EQ(CurvedLoop::Op_Create(c.face, true, &edges, c.orientations, nullptr, c.curves, c.intervals, nullptr,
                                    &loop, nullptr),
              Error::Invalid_specification);
    EXPECT_EQ(loop, nullptr);
    EXPECT_EQ(square.CoedgeCount(), 0);
    EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
  }
}

// A loop of oriented edges on a face: coedges in edge order with the edges' orientations,
// the listed surface curves bound with their senses, null entries left unbound.
TEST(CurvedLoop, CreateMakesOneCoedgePerEdgeAndBindsTheListedSurfaceCurves)
{
  SquareOnFace square;
  RQ::Plane* const plane = New_Plane();
  CurvedFace* const face = square.Face(plane);
  RQ::IsoparameterCurve* bottom = nullptr;
  Interval const along(0.0, 1.0);
  ASSERT_EQ(plane->Create_IsoparameterCurve(1, 0.0, &along, &bottom), Error::No_errors);
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  EntityList<RQ::SurfaceCurve> curves;
  Array<unsigned char> senses;
  for (int i = 0; i < 4; i++)
  {
    edges.Append(square.e[i]);
    orientations.Append(0);
    curves.Append(i == 0 ? bottom : nullptr);
    senses.Append(0);
  }
  CurvedLoop* loop = nullptr;
  EntityList<CurvedCoedge> created;
  ASSERT_EQ(CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, nullptr, &senses, &loop,
                                  &created),
            Error::No_errors);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(face->Inquire_FirstLoop(), loop);
  EXPECT_EQ(loop->Inquire_Face(), face);
  RQ::Loop::TopolType type = RQ::Loop::TopolType_Singular;
  EXPECT_EQ(loop->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Loop::TopolType_Outer);
  ASSERT_EQ(created.Size(), 4);
  EXPECT_EQ(created[0], loop->Inquire_FirstCoedge());
  for (int i = 0; i < 4; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(created[i]->Inquire_Edge(), square.e[i]);
    EXPECT_EQ(created[i]->Inquire_Loop(), loop);
    EXPECT_EQ(created[i]->Inquire_StartVertex(), square.v[i]);
    EXPECT_EQ(created[i]->Inquire_NextInLoop(), created[(i + 1) % 4]);
    EXPECT_EQ(created[i]->Inquire_SurfaceCurve(nullptr), i == 0 ? bottom : nullptr);
  }
  EXPECT_EQ(loop->Inquire_FirstVertex(), square.v[0]);
}

// An empty edge list makes an empty loop on the face.
TEST(CurvedLoop, AnEmptyEdgeListMakesAnEmptyLoop)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  EntityList<CurvedEdge> const edges;
  Array<unsigned char> const orientations;
  CurvedLoop* loop = nullptr;
  EntityList<CurvedCoedge> created;
  ASSERT_EQ(CurvedLoop::Op_Create(face, false, &edges, &orientations, nullptr, nullptr, nullptr, nullptr, &loop,
                                  &created),
            Error::No_errors);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(face->Inquire_FirstLoop(), loop);
  EXPECT_EQ(loop->Inquire_FirstCoedge(), nullptr);
  EXPECT_EQ(created.Size(), 0);
}

// A binding that fails kills the loop: the loop is null, the created list empty and the
// edges carry no coedges any more.
TEST(CurvedLoop, AFailingBindingKillsTheLoop)
{
  SquareOnFace square;
  RQ::Plane* const plane = New_Plane();
  CurvedFace* const face = square.Face(plane);
  RQ::IsoparameterCurve* bottom = nullptr;
  Interval const along(0.0, 1.0);
  ASSERT_EQ(plane->Create_IsoparameterCurve(1, 0.0, &along, &bottom), Error::No_errors);
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  EntityList<RQ::SurfaceCurve> curves;
  Array<Interval> intervals;
  for (int i = 0; i < 4; i++)
  {
    edges.Append(square.e[i]);
    orientations.Append(0);
    curves.Append(i == 0 ? bottom : nullptr);
    intervals.Append(i == 0 ? Interval(0.0, 2.0) : Interval(0.0, 1.0)); // beyond the curve
  }
  CurvedLoop* loop = nullptr;
  EntityList<CurvedCoedge> created;
  RQTest::RecordingErrorHandler recorder;
  EXPECT_EQ(CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, &intervals, nullptr, &loop,
                                  &created),
            Error::Parameter_outofrange);
  EXPECT_EQ(loop, nullptr);
  EXPECT_EQ(created.Size(), 0);
  EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
  EXPECT_EQ(square.CoedgeCount(), 0);
  EXPECT_EQ(bottom->Delete(), Error::No_errors);
}

// The rectangle on a plane: one isoparameter curve per side bound to coedge and edge;
// start vertices at exactly the origin are moved onto the surface, others left alone.
TEST(CurvedLoop, RectangleMovesPlaceholderVerticesOntoTheSurface)
{
  CurvedWireScene wires;
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(wires.model, &sheet, nullptr), Error::No_errors);
  CurvedFace* face = nullptr;
  ASSERT_EQ(CurvedFace::Op_Create(sheet, New_Plane(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                  nullptr),
            Error::No_errors);
  Vector3D const origin(0, 0, 0);
  Vector3D const elsewhere(7, 7, 7);
  std::vector<CurvedVertex*> const v = {wires.Vertex(origin), wires.Vertex(origin), wires.Vertex(elsewhere),
                                        wires.Vertex(origin)};
  // Bottom and right run like their edges, top and left against them.
  EntityList<CurvedEdge> edges;
  edges.Append(CurvedWireScene::Edge(nullptr, v[0], v[1], nullptr, 0, nullptr));
  edges.Append(CurvedWireScene::Edge(nullptr, v[1], v[2], nullptr, 0, nullptr));
  edges.Append(CurvedWireScene::Edge(nullptr, v[3], v[2], nullptr, 0, nullptr));
  edges.Append(CurvedWireScene::Edge(nullptr, v[0], v[3], nullptr, 0, nullptr));
  Array<unsigned char> orientations;
  for (unsigned char o : {0, 0, 1, 1})
    orientations.Append(o);
  IntervalVector2D const box(1.0, 3.0, 2.0, 5.0);
  CurvedLoop* loop = nullptr;
  ASSERT_EQ(CurvedLoop::Create_RectTrimmedSurface(face, box, edges, orientations, &loop), Error::No_errors);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(face->Inquire_FirstLoop(), loop);
  Expect_Near(v[0]->Inquire_Point(), Vector3D(1, 2, 0));
  Expect_Near(v[1]->Inquire_Point(), Vector3D(3, 2, 0));
  Expect_Near(v[2]->Inquire_Point(), elsewhere);
  Expect_Near(v[3]->Inquire_Point(), Vector3D(1, 5, 0));

  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 4);
  struct Side
  {
    unsigned char constant;
    double value;
    unsigned char sense;
  };
  Side const sides[4] = {{1, 2.0, 0}, {0, 3.0, 0}, {1, 5.0, 1}, {0, 1.0, 1}};
  for (int i = 0; i < 4; i++)
  {
    SCOPED_TRACE(i);
    unsigned char sense = 9;
    RQ::IsoparameterCurve const* const curve =
      RQ::IsoparameterCurve::Downcast(coedges[i]->Inquire_SurfaceCurve(&sense));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(RQ::SeamCurve::Downcast(curve), nullptr);
    EXPECT_EQ(curve->Inquire_Direction(), sides[i].constant);
    EXPECT_EQ(curve->Inquire_Isoparameter(), sides[i].value);
    EXPECT_EQ(sense, sides[i].sense);
    unsigned char edgeSense = 9;
    EXPECT_EQ(coedges[i]->Inquire_Edge()->Inquire_Curve(&edgeSense), curve);
    EXPECT_EQ(edgeSense, orientations[i] != sides[i].sense ? 1 : 0);
  }
}

// A face of the opposite sense gets the rectangle reversed, the surface-curve senses
// flipped with the coedges.
TEST(CurvedLoop, RectangleOnAReversedFaceRunsTheOtherWay)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane(), 1);
  // The square's top and left edges run with the loop here, against the sides.
  CurvedLoop* const loop = Rectangle(square, face, IntervalVector2D(0.0, 1.0, 0.0, 1.0));
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(loop, nullptr);
  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 4);
  // c0, c3, c2, c1: the bottom first, then the left, the top and the right, each run
  // backwards, so each surface-curve sense is flipped.
  int const order[4] = {0, 3, 2, 1};
  unsigned char const flipped[4] = {1, 1, 0, 0};
  for (int i = 0; i < 4; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(coedges[i]->Inquire_Edge(), square.e[order[i]]);
    EXPECT_EQ(coedges[i]->Inquire_Orientation(), 1);
    unsigned char sense = 9;
    coedges[i]->Inquire_SurfaceCurve(&sense);
    EXPECT_EQ(sense, flipped[order[i]]);
  }
}

// The whole range of a surface closed in v (a torus cut to a quarter turn in u): the
// bottom and top sides share one edge bound to the two seam curves, the seam edge leaves
// its string for the face's sheet and the two vertices lie on the surface.
TEST(CurvedLoop, WholeSurfaceClosedInVSharesOneSeamEdge)
{
  SquareOnFace square;
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
  ASSERT_EQ(torus->Relimit(IntervalVector2D(0.0, 90.0, 0.0, 360.0)), Error::No_errors);
  ASSERT_TRUE(torus->Inquire_Closed(1));
  ASSERT_FALSE(torus->Inquire_Closed(0));
  CurvedFace* const face = square.Face(torus);
  CurvedLoop* loop = nullptr;
  ASSERT_EQ(CurvedLoop::Create_FullSurface(face, &loop), Error::No_errors);
  ASSERT_NE(loop, nullptr);
  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 4);
  EXPECT_EQ(Loop_Edges(loop).size(), 3u);
  CurvedEdge* const seam = coedges[0]->Inquire_Edge();
  EXPECT_EQ(coedges[2]->Inquire_Edge(), seam);
  EXPECT_NE(coedges[0]->Inquire_Orientation(), coedges[2]->Inquire_Orientation());
  unsigned char const ends[2] = {0, 1};
  for (int k = 0; k < 2; k++)
  {
    RQ::SeamCurve const* const curve = RQ::SeamCurve::Downcast(coedges[2 * k]->Inquire_SurfaceCurve(nullptr));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Inquire_Direction(), 1);
    EXPECT_EQ(curve->Inquire_End(), ends[k]);
  }
  // The seam lies inside the face; the quarter-turn sides bound it.
  EXPECT_EQ(seam->Inquire_String(), nullptr);
  EXPECT_NE(coedges[1]->Inquire_Edge()->Inquire_String(), nullptr);
  EXPECT_NE(coedges[3]->Inquire_Edge()->Inquire_String(), nullptr);
  EntityList<CurvedVertex> vertices;
  loop->Inquire_Vertices(&vertices, nullptr);
  ASSERT_EQ(vertices.Size(), 2);
  Expect_Near(vertices[0]->Inquire_Point(), Vector3D(4, 0, 0));
  Expect_Near(vertices[1]->Inquire_Point(), Vector3D(0, 4, 0));
}

// A sphere-like surface (closed in u, poles at both ends of v) gives a loop of two sides,
// the right and the left seam of one edge from pole to pole.
TEST(CurvedLoop, WholeSphereGivesTwoSidesOfOneSeamEdge)
{
  SquareOnFace square;
  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 2.0, &sphere), Error::No_errors);
  CurvedFace* const face = square.Face(sphere);
  CurvedLoop* loop = nullptr;
  ASSERT_EQ(CurvedLoop::Create_FullSurface(face, &loop), Error::No_errors);
  ASSERT_NE(loop, nullptr);
  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 2);
  CurvedEdge* const seam = coedges[0]->Inquire_Edge();
  EXPECT_EQ(coedges[1]->Inquire_Edge(), seam);
  EXPECT_EQ(coedges[0]->Inquire_Orientation(), 0);
  EXPECT_EQ(coedges[1]->Inquire_Orientation(), 1);
  unsigned char const ends[2] = {1, 0};
  for (int k = 0; k < 2; k++)
  {
    RQ::SeamCurve const* const curve = RQ::SeamCurve::Downcast(coedges[k]->Inquire_SurfaceCurve(nullptr));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Inquire_Direction(), 0);
    EXPECT_EQ(curve->Inquire_End(), ends[k]);
  }
  EXPECT_EQ(seam->Inquire_String(), nullptr);
  Expect_Near(coedges[0]->Inquire_StartVertex()->Inquire_Point(), Vector3D(0, 0, -2));
  Expect_Near(coedges[1]->Inquire_StartVertex()->Inquire_Point(), Vector3D(0, 0, 2));
}

// The whole of a face without a surface cannot be bounded: 3077, nothing made.
TEST(CurvedLoop, SurfaceLoopsNeedTheFacesSurface)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(nullptr);
  CurvedLoop* loop = nullptr;
  EXPECT_EQ(CurvedLoop::Create_FullSurface(face, &loop), Error::Missing_geometry);
  EXPECT_EQ(loop, nullptr);
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  EXPECT_EQ(CurvedLoop::Create_RectTrimmedSurface(face, IntervalVector2D(0.0, 1.0, 0.0, 1.0), edges, orientations,
                                                  &loop),
            Error::Missing_geometry);
  EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
}

// The loop record: a rectangle written and read back keeps its face, its coedges in
// order with their edges and surface curves.
TEST(CurvedLoop, RecordReadsBackTheLoopOfAFace)
{
  varntest::ScratchFolder const folder("rq_curved_loop");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    SquareOnFace square;
    CurvedFace* const face = square.Face(New_Plane());
    CurvedLoop* const loop = Rectangle(square, face, IntervalVector2D(0.0, 1.0, 0.0, 1.0));
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(loop, nullptr);
    RQ::CurvedModel* read = nullptr;
    // The model, the plane, the edges' lines and the sides' curves.
    RQTest::Write_AndReadBack(square.scene.model, folder.file(ascii ? "loop.xml" : "loop.bin"), ascii, &read, 10);
    ASSERT_NE(read, nullptr);
    EntityList<RQ::Face> faces;
    read->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 1);
    CurvedLoop const* const readLoop = CurvedLoop::Downcast(faces[0]->Inquire_FirstLoop());
    ASSERT_NE(readLoop, nullptr);
    EXPECT_EQ(readLoop->Inquire_Face(), faces[0]);
    EXPECT_EQ(readLoop->Inquire_NextInFace(), readLoop);
    EntityList<CurvedCoedge> coedges;
    readLoop->Inquire_Coedges(&coedges, nullptr);
    ASSERT_EQ(coedges.Size(), 4);
    for (int i = 0; i < 4; i++)
    {
      SCOPED_TRACE(i);
      EXPECT_EQ(coedges[i]->Inquire_Loop(), readLoop);
      EXPECT_EQ(coedges[i]->Inquire_NextInLoop(), coedges[(i + 1) % 4]);
      EXPECT_EQ(coedges[i]->Inquire_PrevInLoop(), coedges[(i + 3) % 4]);
      Expect_Near(coedges[i]->Inquire_StartVertex()->Inquire_Point(), square.v[i]->Inquire_Point());
      EXPECT_NE(RQ::IsoparameterCurve::Downcast(coedges[i]->Inquire_SurfaceCurve(nullptr)), nullptr);
    }
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

// A copied model has its own loop with the same links remapped onto the copies.
TEST(CurvedLoop, CopyOfTheModelCopiesTheLoop)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  EntityList<RQ::SurfaceCurve> curves;
  for (int i = 0; i < 4; i++)
  {
    edges.Append(square.e[i]);
    orientations.Append(0);
    curves.Append(nullptr);
  }
  CurvedLoop* loop = nullptr;
  ASSERT_EQ(CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, nullptr, nullptr, &loop,
                                  nullptr),
            Error::No_errors);
  RQ::CurvedModel* const copy = RQ::CurvedModel::Downcast(square.scene.model->Copy(false));
  ASSERT_NE(copy, nullptr);
  EntityList<RQ::Face> faces;
  copy->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 1);
  EXPECT_NE(faces[0], face);
  CurvedLoop const* const copied = CurvedLoop::Downcast(faces[0]->Inquire_FirstLoop());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, loop);
  EXPECT_EQ(copied->Inquire_Face(), faces[0]);
  int count = 0;
  copied->Inquire_Coedges(static_cast<EntityList<CurvedCoedge>*>(nullptr), &count);
  EXPECT_EQ(count, 4);
  EXPECT_NE(copied->Inquire_FirstCoedge(), loop->Inquire_FirstCoedge());
  EXPECT_EQ(copied->Inquire_FirstCoedge()->Inquire_Loop(), copied);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

// The (u,v) box of a loop is the union of its coedges' boxes; a singular loop has none.
TEST(CurvedLoop, SurfaceLimitsAreTheUnionOfTheCoedgeBoxes)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  IntervalVector2D const box(1.0, 3.0, 2.0, 5.0);
  CurvedLoop const* const loop = Rectangle(square, face, box);
  ASSERT_NE(loop, nullptr);
  IntervalVector2D limits;
  EXPECT_EQ(loop->Compute_SurfaceLimits(limits), Error::No_errors);
  Expect_Near(limits, box);

  CurvedLoop* singular = nullptr;
  ASSERT_EQ(CurvedLoop::Op_CreateSingular(face, square.scene.Vertex(Vector3D(2, 3, 0)), &singular), Error::No_errors);
  ASSERT_NE(singular, nullptr);
  EXPECT_TRUE(singular->Inquire_Singular());
  EXPECT_EQ(singular->Compute_SurfaceLimits(limits), Error::Singular_loop);
  EXPECT_FALSE(limits.U().Valid());
  EXPECT_FALSE(limits.V().Valid());
}

// A loop box outside the limits of a surface that is not periodic there is an error with
// both boxes named.
TEST(CurvedLoop, SurfaceLimitsOutsideTheSurfaceAreRefused)
{
  SquareOnFace square;
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, 0.0, 10.0)), Error::No_errors);
  CurvedFace* const face = square.Face(cylinder);
  IntervalVector2D const box(0.0, 90.0, 1.0, 2.0);
  CurvedLoop const* const loop = Rectangle(square, face, box);
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, 5.0, 10.0)), Error::No_errors);
  RQTest::RecordingErrorHandler recorder;
  IntervalVector2D limits;
  EXPECT_EQ(loop->Compute_SurfaceLimits(limits), Error::Parameter_outofrange);
  std::vector<std::string> const errors = recorder.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  std::string const head = "INTERNAL ERROR:  CurvedLoop::Compute_SurfaceLimits:  CurvedLoop limits do not overlap "
                           "Surface limits!\n\tCurvedLoop limits = ";
  EXPECT_EQ(errors[0].substr(0, head.size()), head);
  std::string const surfaceLimits =
    std::string("\n\tSurface limits = ") + IntervalVector2D(0.0, 360.0, 5.0, 10.0).ToCharString().ConstData() + "\n";
  ASSERT_GT(errors[0].size(), surfaceLimits.size());
  EXPECT_EQ(errors[0].substr(errors[0].size() - surfaceLimits.size()), surfaceLimits);
}

// In a periodic direction the loop box is not clipped to the surface limits: a rectangle
// across the seam of a cylinder keeps its u range.
TEST(CurvedLoop, SurfaceLimitsAreNotClippedWherePeriodic)
{
  SquareOnFace square;
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, 0.0, 10.0)), Error::No_errors);
  CurvedFace* const face = square.Face(cylinder);
  IntervalVector2D const box(-90.0, 90.0, 1.0, 2.0);
  CurvedLoop const* const loop = Rectangle(square, face, box);
  ASSERT_NE(loop, nullptr);
  IntervalVector2D limits;
  EXPECT_EQ(loop->Compute_SurfaceLimits(limits), Error::No_errors);
  Expect_Near(limits, box);
}

// The extent of a loop: the surface over the loop's box, the whole surface's box for a
// loop over its whole range, the vertex of a singular loop.
TEST(CurvedLoop, ExtentBoxCoversTheSurfaceWithinTheLoop)
{
  RQ::BSplineServices::Install();
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  CurvedLoop const* const loop = Rectangle(square, face, IntervalVector2D(1.0, 3.0, 2.0, 5.0));
  ASSERT_NE(loop, nullptr);
  RQ::IntervalVector3D box;
  EXPECT_EQ(loop->Inquire_ExtentBox(box), Error::No_errors);
  double const expected[3][2] = {{1.0, 3.0}, {2.0, 5.0}, {0.0, 0.0}};
  for (int i = 0; i < 3; i++)
  {
    EXPECT_NEAR(box[i].Min(), expected[i][0], 1e-9) << "axis " << i;
    EXPECT_NEAR(box[i].Max(), expected[i][1], 1e-9) << "axis " << i;
  }

  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 2.0, &sphere), Error::No_errors);
  CurvedFace* const round = square.Face(sphere);
  CurvedLoop* whole = nullptr;
  ASSERT_EQ(CurvedLoop::Create_FullSurface(round, &whole), Error::No_errors);
  RQ::IntervalVector3D sphereBox;
  ASSERT_EQ(sphere->Inquire_ExtentBox(sphereBox), Error::No_errors);
  EXPECT_EQ(whole->Inquire_ExtentBox(box), Error::No_errors);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(box[i].Min(), sphereBox[i].Min()) << "axis " << i;
    EXPECT_EQ(box[i].Max(), sphereBox[i].Max()) << "axis " << i;
  }

  CurvedLoop* singular = nullptr;
  ASSERT_EQ(CurvedLoop::Op_CreateSingular(face, square.scene.Vertex(Vector3D(2, 3, 0)), &singular), Error::No_errors);
  EXPECT_EQ(singular->Inquire_ExtentBox(box), Error::No_errors);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(box[i].Min(), Vector3D(2, 3, 0)[i]) << "axis " << i;
    EXPECT_EQ(box[i].Max(), Vector3D(2, 3, 0)[i]) << "axis " << i;
  }
}

// The check of an outer loop by its orientation: counter-clockwise is sound, clockwise is
// wrong, approximately zero area is an error and an open loop only a warning. The error
// list is emptied and left empty.
TEST(CurvedLoop, IntegrityOfAnOuterLoopFollowsItsOrientation)
{
  struct Case
  {
    char const* name;
    double area;
    bool zero;
    bool open;
    Error result;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  std::vector<Case> const cases = {
    {"counter-clockwise", 1.0, false, false, Error::No_errors, {}, {}},
    {"clockwise", -1.0, false, false, Error::Invalid_topology, {"Loop orientation incorrect!\n"}, {}},
    {"zero area", 0.0, true, false, Error::Zero_area_loop, {"Loop has approximately zero area!\n"}, {}},
    {"open", -1.0, false, true, Error::No_errors, {}, {"Loop is not closed!\n"}},
  };
  SquareOnFace square;
  CurvedLoop const* const loop = Rectangle(square, square.Face(New_Plane()), IntervalVector2D(0.0, 1.0, 0.0, 1.0));
  ASSERT_NE(loop, nullptr);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ChosenLoopArea const chosen(c.area, c.zero, c.open);
    RQTest::RecordingErrorHandler recorder;
    Array<RQ::EntityError> errors;
    errors.Append(RQ::EntityError());
    EXPECT_EQ(loop->Check_Integrity(2, &errors), c.result);
    EXPECT_EQ(errors.Size(), 0);
    EXPECT_EQ(recorder.Texts("error"), c.errors);
    EXPECT_EQ(recorder.Texts("warning"), c.warnings);
  }
}

// Until the loop integration is installed the check answers its missing report; a coedge
// without a surface curve fails the check before the orientation is asked.
TEST(CurvedLoop, IntegrityNeedsTheLoopIntegrationAndSoundCoedges)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  CurvedLoop const* const loop = Rectangle(square, face, IntervalVector2D(0.0, 1.0, 0.0, 1.0));
  ASSERT_NE(loop, nullptr);
  {
    RQ::CurvedOperationsServices const* const previous = RQ::CurvedOperationsServices::Inquire();
    RQ::CurvedOperationsServices::Install(nullptr);
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(loop->Check_Integrity(0, nullptr), Error::Missing_callback);
    EXPECT_EQ(recorder.Texts("error"), std::vector<std::string>{"CurvedLoopIntegration2D::Compute_Area2D:  Curved "
                                                                "operations services are not installed!\n"});
    RQ::CurvedOperationsServices::Install(previous);
  }
  ASSERT_EQ(loop->Inquire_FirstCoedge()->Detach_SurfaceCurve(), Error::No_errors);
  ChosenLoopArea const chosen(1.0, false, false);
  RQTest::RecordingErrorHandler recorder;
  EXPECT_EQ(loop->Check_Integrity(0, nullptr), Error::Missing_geometry);
  EXPECT_EQ(recorder.Texts("error"), std::vector<std::string>{"CurvedCoedge does not have support SurfaceCurve!!\n"});
}

// A dangling edge to a new vertex at the given point, both coedges bound to its curve.
TEST(CurvedLoop, MakeEdgeAndVertexBindsTheDanglingEdge)
{
  SplitScene scene;
  ASSERT_NE(scene.loop, nullptr);
  // From the new vertex N at (1, 0.5) down to P1: u = 1 from v 0.5 to v 0, against v.
  RQ::IsoparameterCurve* const curve = scene.Iso(0, 1.0, Interval(0.0, 0.5));
  Interval const range(0.0, 0.5);
  CurvedEdge* edge = nullptr;
  CurvedVertex* vertex = nullptr;
  ASSERT_EQ(scene.loop->Euler_Make_EdgeAndVertex(scene.c[1], curve, &range, 1, Vector3D(1, 0.5, 0), &edge, &vertex),
            Error::No_errors);
  ASSERT_NE(edge, nullptr);
  ASSERT_NE(vertex, nullptr);
  Expect_Near(vertex->Inquire_Point(), Vector3D(1, 0.5, 0));
  EXPECT_EQ(edge->Inquire_StartVertex(), vertex);
  EXPECT_EQ(edge->Inquire_EndVertex(), scene.p[1]);
  Expect_BoundNewEdge(edge, curve, 1);
  int count = 0;
  scene.loop->Inquire_Coedges(static_cast<EntityList<CurvedCoedge>*>(nullptr), &count);
  EXPECT_EQ(count, 8);
}

// Joining a singular loop to the outer loop by an edge: the singular loop goes, the edge
// runs there and back in the one loop, bound to its curve.
TEST(CurvedLoop, KillAndMakeEdgeJoinsASingularLoop)
{
  SplitScene scene;
  ASSERT_NE(scene.loop, nullptr);
  CurvedLoop* singular = nullptr;
  CurvedVertex* const middle = scene.wires.Vertex(Vector3D(1, 0.5, 0));
  ASSERT_EQ(CurvedLoop::Op_CreateSingular(scene.face, middle, &singular), Error::No_errors);
  RQ::IsoparameterCurve* const curve = scene.Iso(0, 1.0, Interval(0.0, 0.5));
  Interval const range(0.0, 0.5);
  CurvedEdge* edge = nullptr;
  ASSERT_EQ(scene.loop->Euler_Kill_AndMakeEdge(scene.c[1], singular, nullptr, curve, &range, 0, &edge),
            Error::No_errors);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->Inquire_StartVertex(), scene.p[1]);
  EXPECT_EQ(edge->Inquire_EndVertex(), middle);
  Expect_BoundNewEdge(edge, curve, 0);
  int loops = 0;
  scene.face->Inquire_Loops(nullptr, &loops);
  EXPECT_EQ(loops, 1);
  int count = 0;
  scene.loop->Inquire_Coedges(static_cast<EntityList<CurvedCoedge>*>(nullptr), &count);
  EXPECT_EQ(count, 8);
}

// Splitting the rectangle along u = 1: the new face takes the surface and the sense, both
// faces keep a counter-clockwise outer loop of four coedges.
TEST(CurvedLoop, MakeEdgeAndFaceSplitsTheFaceOnItsSurface)
{
  RQTest::CurvedIntegrationStandIn const area;
  SplitScene scene;
  ASSERT_NE(scene.loop, nullptr);
  RQ::IsoparameterCurve* const curve = scene.Iso(0, 1.0, Interval(0.0, 1.0));
  Interval const range(0.0, 1.0);
  CurvedEdge* edge = nullptr;
  CurvedFace* face = nullptr;
  RQTest::RecordingErrorHandler recorder;
  ASSERT_EQ(scene.loop->Euler_Make_EdgeAndFace(scene.c[1], scene.c[4], curve, &range, 0, &edge, &face),
            Error::No_errors);
  ASSERT_NE(edge, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(recorder.Texts("warning").empty());
  EXPECT_TRUE(recorder.Texts("error").empty());
  unsigned char sense = 9;
  EXPECT_EQ(face->Inquire_Surface(&sense), scene.plane);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(edge->Inquire_StartVertex(), scene.p[1]);
  EXPECT_EQ(edge->Inquire_EndVertex(), scene.p[4]);
  Expect_BoundNewEdge(edge, curve, 0);
  for (CurvedFace const* f : {scene.face, face})
  {
    CurvedLoop const* const outer = CurvedLoop::Downcast(f->Inquire_FirstLoop());
    ASSERT_NE(outer, nullptr);
    int count = 0;
    outer->Inquire_Coedges(static_cast<EntityList<CurvedCoedge>*>(nullptr), &count);
    EXPECT_EQ(count, 4);
    bool counterClockwise = false;
    bool zeroArea = true;
    bool open = true;
    EXPECT_EQ(outer->Compute_Orientation(&counterClockwise, &zeroArea, &open), Error::No_errors);
    EXPECT_TRUE(counterClockwise);
    EXPECT_EQ(outer->Check_Integrity(0, nullptr), Error::No_errors);
  }
  // The new face holds the half beyond u = 1.
  IntervalVector2D limits;
  EXPECT_EQ(CurvedLoop::Downcast(face->Inquire_FirstLoop())->Compute_SurfaceLimits(limits), Error::No_errors);
  Expect_Near(limits, IntervalVector2D(1.0, 2.0, 0.0, 1.0));
}

// What the split does when the loops do not come out as expected: a zero-area or a second
// clockwise loop is only warned about, an open loop is refused.
TEST(CurvedLoop, MakeEdgeAndFaceReportsUnexpectedLoops)
{
  struct Case
  {
    char const* name;
    double area;
    bool zero;
    bool open;
    Error result;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  std::vector<Case> const cases = {
    {"zero area", 0.0, true, false, Error::No_errors, {},
     {"CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created zero area face!\n  ==> Bypassing additional "
      "processing of Loops!\n"}},
    {"two clockwise", -1.0, false, false, Error::No_errors, {},
     {"CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created two clockwise loops!\n  ==> Bypassing additional "
      "processing of Loops!\n"}},
    {"open", 1.0, false, true, Error::Invalid_topology,
     {"INTERNAL ERROR - CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created open loop!\n"},
     {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SplitScene scene;
    ASSERT_NE(scene.loop, nullptr);
    RQ::IsoparameterCurve* const curve = scene.Iso(0, 1.0, Interval(0.0, 1.0));
    Interval const range(0.0, 1.0);
    ChosenLoopArea const chosen(c.area, c.zero, c.open);
    CurvedEdge* edge = nullptr;
    CurvedFace* face = nullptr;
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(scene.loop->Euler_Make_EdgeAndFace(scene.c[1], scene.c[4], curve, &range, 0, &edge, &face), c.result);
    EXPECT_NE(face, nullptr);
    EXPECT_EQ(recorder.Texts("error"), c.errors);
    EXPECT_EQ(recorder.Texts("warning"), c.warnings);
  }
}

// A split whose new loop runs clockwise while the old one runs counter-clockwise exchanges
// them: the new face gets the old loop as its outer loop, the old face the new loop as an
// inner loop.
TEST(CurvedLoop, MakeEdgeAndFaceGivesTheNewFaceTheCounterClockwiseLoop)
{
  SplitScene scene;
  ASSERT_NE(scene.loop, nullptr);
  // Loops of the original face run counter-clockwise, those of any other face clockwise.
  struct OriginalFaceArea
  {
    static CurvedFace const*& Original()
    {
      static CurvedFace const* face = nullptr;
      return face;
    }
    static Error Compute(CurvedLoop const* loop, bool* zeroArea, bool* open, double* area)
    {
      *zeroArea = false;
      *open = false;
      *area = loop->Inquire_Face() == Original() ? 1.0 : -1.0;
      return Error::No_errors;
    }
  };
  OriginalFaceArea::Original() = scene.face;
  RQ::CurvedOperationsServices table;
  table.Loop_Compute_Area2D = &OriginalFaceArea::Compute;
  RQ::CurvedOperationsServices const* const previous = RQ::CurvedOperationsServices::Inquire();
  RQ::CurvedOperationsServices::Install(&table);
  RQ::IsoparameterCurve* const curve = scene.Iso(0, 1.0, Interval(0.0, 1.0));
  Interval const range(0.0, 1.0);
  CurvedEdge* edge = nullptr;
  CurvedFace* face = nullptr;
  RQTest::RecordingErrorHandler recorder;
  EXPECT_EQ(scene.loop->Euler_Make_EdgeAndFace(scene.c[1], scene.c[4], curve, &range, 0, &edge, &face),
            Error::No_errors);
  RQ::CurvedOperationsServices::Install(previous);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(recorder.Texts("warning").empty());
  EXPECT_EQ(face->Inquire_FirstLoop(), scene.loop);
  EXPECT_EQ(scene.loop->Inquire_Face(), face);
  RQ::Loop::TopolType type = RQ::Loop::TopolType_Singular;
  EXPECT_EQ(scene.loop->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Loop::TopolType_Outer);
  EntityList<RQ::Loop> oldLoops;
  scene.face->Inquire_Loops(&oldLoops, nullptr);
  ASSERT_EQ(oldLoops.Size(), 1);
  EXPECT_NE(oldLoops[0], scene.loop);
  EXPECT_EQ(oldLoops[0]->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Loop::TopolType_Inner);
}

// Edges handed in one string: the seam edge is taken out of it into the face's sheet, the
// boundary edges stay in strings.
TEST(CurvedLoop, SofteningTakesTheSeamEdgeOutOfAString)
{
  SquareOnFace square;
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
  ASSERT_EQ(torus->Relimit(IntervalVector2D(0.0, 90.0, 0.0, 360.0)), Error::No_errors);
  CurvedFace* const face = square.Face(torus);
  CurvedVertex* const a = square.scene.Vertex(Vector3D(0, 0, 0));
  CurvedVertex* const b = square.scene.Vertex(Vector3D(0, 0, 0));
  CurvedEdge* const seam = CurvedWireScene::Edge(nullptr, a, b, nullptr, 0, nullptr);
  CurvedEdge* const right = CurvedWireScene::Edge(nullptr, b, b, nullptr, 0, nullptr);
  CurvedEdge* const left = CurvedWireScene::Edge(nullptr, a, a, nullptr, 0, nullptr);
  RQ::CurvedString* const string = square.scene.Strung({seam, right, left});
  ASSERT_NE(string, nullptr);
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  for (CurvedEdge* edge : {seam, right, seam, left})
    edges.Append(edge);
  for (unsigned char o : {0, 0, 1, 1})
    orientations.Append(o);
  CurvedLoop* loop = nullptr;
  ASSERT_EQ(CurvedLoop::Create_RectTrimmedSurface(face, IntervalVector2D(0.0, 90.0, 0.0, 360.0), edges, orientations,
                                                  &loop),
            Error::No_errors);
  EXPECT_EQ(seam->Inquire_String(), nullptr);
  // Without the seam the two sides no longer meet: each is left in a string of its own.
  EXPECT_NE(right->Inquire_String(), nullptr);
  EXPECT_NE(left->Inquire_String(), nullptr);
  EXPECT_NE(left->Inquire_String(), right->Inquire_String());
}

// The check of an inner loop: clockwise, then its place among the face's other loops,
// which it is classified against (itself left out); an open inner loop still has its
// place checked.
TEST(CurvedLoop, IntegrityOfAnInnerLoopChecksItsPlaceInTheFace)
{
  struct Case
  {
    char const* name;
    double area;
    bool open;
    IntervalVector2D outerBox;
    RQ::Vector2D shift;
    Error result;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  IntervalVector2D const around(0.0, 1.0, 0.0, 1.0);
  IntervalVector2D const aside(2.0, 3.0, 0.0, 1.0);
  RQ::Vector2D const none(0.0, 0.0);
  std::vector<Case> const cases = {
    {"inside", -1.0, false, around, none, Error::No_errors, {}, {}},
    {"counter-clockwise", 1.0, false, around, none, Error::Invalid_topology, {"Loop orientation incorrect!\n"}, {}},
    {"outside", -1.0, false, aside, none, Error::Invalid_topology,
     {"Interior CurvedLoop not in CurvedFace interior!\n"}, {}},
    {"another period", -1.0, false, around, RQ::Vector2D(360.0, 0.0), Error::Invalid_topology,
     {"Interior CurvedLoop in wrong period of periodic Surface!\n"}, {}},
    {"open and outside", 1.0, true, aside, none, Error::Invalid_topology,
     {"Interior CurvedLoop not in CurvedFace interior!\n"}, {"Loop is not closed!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene wires;
    RQ::CurvedSheet* sheet = nullptr;
    ASSERT_EQ(RQ::CurvedSheet::Op_Create(wires.model, &sheet, nullptr), Error::No_errors);
    CurvedFace* face = nullptr;
    ASSERT_EQ(CurvedFace::Op_Create(sheet, New_Plane(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &face, nullptr),
              Error::No_errors);
    CurvedLoop const* const inner = Placeholder_Rectangle(wires, face, IntervalVector2D(0.25, 0.75, 0.25, 0.75));
    CurvedLoop const* const outer = Placeholder_Rectangle(wires, face, c.outerBox);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    RQ::Loop::TopolType type = RQ::Loop::TopolType_Singular;
    ASSERT_EQ(inner->Inquire_TopologicalType(&type), Error::No_errors);
    ASSERT_EQ(type, RQ::Loop::TopolType_Inner);

    ChosenLoopArea chosen(c.area, false, c.open);
    chosen.table.Face_Classify_SurfaceParameter = &BoxClassifier::Classify;
    RQ::CurvedOperationsServices::Install(&chosen.table);
    BoxClassifier::Shift() = c.shift;
    BoxClassifier::Asked().clear();
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(inner->Check_Integrity(0, nullptr), c.result);
    EXPECT_EQ(recorder.Texts("error"), c.errors);
    EXPECT_EQ(recorder.Texts("warning"), c.warnings);
    if (c.area < 0.0 || c.open)
    {
      EXPECT_EQ(BoxClassifier::Asked(), std::vector<CurvedLoop const*>{outer});
    }
  }
}

// A split moves the old face's other loops that lie inside the new face into it.
TEST(CurvedLoop, MakeEdgeAndFaceMovesEnclosedLoopsToTheNewFace)
{
  SplitScene scene(true);
  ASSERT_NE(scene.loop, nullptr);
  ASSERT_NE(scene.hole, nullptr);
  ASSERT_EQ(scene.hole->Inquire_Face(), scene.face);
  RQTest::CurvedIntegrationStandIn const area;
  RQ::CurvedOperationsServices table = *RQ::CurvedOperationsServices::Inquire();
  table.Face_Classify_SurfaceParameter = &BoxClassifier::Classify;
  RQ::CurvedOperationsServices const* const previous = RQ::CurvedOperationsServices::Inquire();
  RQ::CurvedOperationsServices::Install(&table);
  BoxClassifier::Shift() = RQ::Vector2D(0.0, 0.0);
  RQ::IsoparameterCurve* const curve = scene.Iso(0, 1.0, Interval(0.0, 1.0));
  Interval const range(0.0, 1.0);
  CurvedEdge* edge = nullptr;
  CurvedFace* face = nullptr;
  EXPECT_EQ(scene.loop->Euler_Make_EdgeAndFace(scene.c[1], scene.c[4], curve, &range, 0, &edge, &face),
            Error::No_errors);
  RQ::CurvedOperationsServices::Install(previous);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(scene.hole->Inquire_Face(), face);
  int loops = 0;
  face->Inquire_Loops(nullptr, &loops);
  EXPECT_EQ(loops, 2);
  scene.face->Inquire_Loops(nullptr, &loops);
  EXPECT_EQ(loops, 1);
}

// A singular loop of the face passes its check: it has no coedges to orient or to classify.
TEST(CurvedLoop, IntegrityOfASingularLoopIsItsPlaceInTheFace)
{
  SquareOnFace square;
  CurvedFace* const face = square.Face(New_Plane());
  CurvedLoop* singular = nullptr;
  ASSERT_EQ(CurvedLoop::Op_CreateSingular(face, square.scene.Vertex(Vector3D(2, 3, 0)), &singular), Error::No_errors);
  RQTest::RecordingErrorHandler recorder;
  EXPECT_EQ(singular->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_TRUE(recorder.Texts("error").empty());
}
