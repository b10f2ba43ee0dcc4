// Tests of PeriodicCurvedFaceWrapper: faces on a plane, a cylinder and a torus whose
// coedges were built in different periods of the (u,v) plane, the seam coedges of a full
// cylinder band, and a loop winding once around a cylinder. Angles of the cylinder and the
// torus are in degrees, so one period is 360.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/PeriodicCurvedFaceWrapper.h"
#include "rq/curves/Circle.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/curved/CurvedCoedgeTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::Error;
using RQ::Vector2D;
using RQ::Vector3D;

RQ::Cylinder* UnitCylinder()
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  EXPECT_EQ(cylinder->Relimit(RQ::IntervalVector2D(0.0, 360.0, 0.0, 1.0)), Error::No_errors);
  return cylinder;
}

// (u,v) of a coedge's start on its face.
Vector2D Start(CurvedCoedge const* coedge)
{
  bool discontinuous = false;
  Vector2D previousEnd;
  Vector2D start;
  Vector2D shift;
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(coedge, &discontinuous,
                                                                                       previousEnd, start, shift),
            Error::No_errors);
  return start;
}

void Expect_Near(Vector2D const& a, Vector2D const& b, std::string const& what)
{
  EXPECT_NEAR(a.U(), b.U(), 1e-9) << what;
  EXPECT_NEAR(a.V(), b.V(), 1e-9) << what;
}

// The coedges of the face whose start jumps by a period.
int Jumps(CurvedFace const* face)
{
  RQ::EntityList<CurvedCoedge> coedges;
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(face, &coedges, nullptr, nullptr),
            Error::No_errors);
  return coedges.Size();
}

// A face on `surface` whose outer loop runs through the (u,v) corners in order, side i
// being the straight (u,v) segment from corner i to corner i + 1 moved by offsets[i]. Each
// edge takes its coedge's curve as its own, as an importer that shares them does. With
// `arcs`, sides along u are isoparameter arcs (v constant) over the moved u range instead.
struct CornerFace
{
  RQTest::FaceScene scene;
  std::vector<RQ::CurvedEdge*> edges;
  std::vector<CurvedCoedge*> coedges;
  CurvedFace* face = nullptr;

  CornerFace(RQ::Surface* surface, std::vector<Vector2D> const& corners, std::vector<Vector2D> const& offsets,
             bool arcs = false)
  {
    std::vector<RQ::CurvedVertex*> vertices;
    for (Vector2D const& corner : corners)
    {
      Vector3D point;
      EXPECT_EQ(surface->Evaluate(corner, point), Error::No_errors);
      vertices.push_back(scene.Vertex(point));
    }
    std::vector<RQTest::FaceScene::Use> uses;
    size_t const n = corners.size();
    for (size_t i = 0; i < n; i++)
    {
      Vector2D const a(corners[i].U() + offsets[i].U(), corners[i].V() + offsets[i].V());
      Vector2D const b(corners[(i + 1) % n].U() + offsets[i].U(), corners[(i + 1) % n].V() + offsets[i].V());
      RQ::SurfaceCurve* curve = nullptr;
      unsigned char sense = 0;
      if (arcs && a.V() == b.V())
      {
        sense = a.U() < b.U() ? 0 : 1;
        RQ::Interval const along(std::min(a.U(), b.U()), std::max(a.U(), b.U()));
        RQ::IsoparameterCurve* arc = nullptr;
        EXPECT_EQ(RQ::IsoparameterCurve::Create(surface, 1, a.V(), &along, &arc), Error::No_errors);
        curve = arc;
      }
      else
        curve = RQTest::UVSegment(surface, a, b);
      edges.push_back(
        RQTest::CurvedWireScene::Edge(nullptr, vertices[i], vertices[(i + 1) % n], curve, sense, nullptr));
      uses.push_back({edges.back(), 0, curve, sense});
    }
    face = scene.Face(surface, 0, uses, &coedges);
  }
};

// The point classification of the operations layer stood in for: a point is inside the
// listed loops when it lies strictly inside the (u,v) box of the first of them, unshifted
// or one period (360 in u) either way; the shift that found it is handed out.
class BoxClassifierStandIn
{
public:
  BoxClassifierStandIn() : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    table_.Face_Classify_SurfaceParameter = &Classify;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~BoxClassifierStandIn() { RQ::CurvedOperationsServices::Install(previous_); }
  BoxClassifierStandIn(BoxClassifierStandIn const&) = delete;
  BoxClassifierStandIn& operator=(BoxClassifierStandIn const&) = delete;

private:
  static Error Classify(CurvedFace const*, Vector2D const& uv, RQ::EntityList<RQ::CurvedLoop> const* loops,
                        RQ::SetClassification* result, Vector2D* shift)
  {
    *result = RQ::SetClassification_Out;
    if (shift)
      *shift = Vector2D(0, 0);
    if (!loops || loops->Size() == 0)
      return Error::Invalid_specification;
    RQ::IntervalVector2D box;
    Error const error = (*loops)[0]->Compute_SurfaceLimits(box);
    if (error != Error::No_errors)
      return error;
    for (double const k : {0.0, -1.0, 1.0})
    {
      double const u = uv.U() + 360.0 * k;
      if (u > box.U().Min() && u < box.U().Max() && uv.V() > box.V().Min() && uv.V() < box.V().Max())
      {
        *result = RQ::SetClassification_In;
        if (shift)
          *shift = Vector2D(360.0 * k, 0);
        return Error::No_errors;
      }
    }
    return Error::No_errors;
  }

  RQ::CurvedOperationsServices const* previous_;
  RQ::CurvedOperationsServices table_;
};

// An inner loop of `face` through the (u,v) corners (clockwise), its sides straight (u,v)
// segments moved by `offset`; its coedges in loop order.
std::vector<CurvedCoedge*> InnerLoop(RQTest::FaceScene& scene, CurvedFace* face, RQ::Surface* surface,
                                     std::vector<Vector2D> const& corners, Vector2D const& offset)
{
  std::vector<RQ::CurvedVertex*> vertices;
  for (Vector2D const& corner : corners)
  {
    Vector3D point;
    EXPECT_EQ(surface->Evaluate(corner, point), Error::No_errors);
    vertices.push_back(scene.Vertex(point));
  }
  RQ::EntityList<RQ::CurvedEdge> edges;
  RQ::Array<unsigned char> orientations;
  RQ::EntityList<RQ::SurfaceCurve> curves;
  size_t const n = corners.size();
  for (size_t i = 0; i < n; i++)
  {
    Vector2D const a(corners[i].U() + offset.U(), corners[i].V() + offset.V());
    Vector2D const b(corners[(i + 1) % n].U() + offset.U(), corners[(i + 1) % n].V() + offset.V());
    edges.Append(RQTest::CurvedWireScene::Segment(vertices[i], vertices[(i + 1) % n]));
    orientations.Append(0);
    curves.Append(RQTest::UVSegment(surface, a, b));
  }
  RQ::CurvedLoop* loop = nullptr;
  RQ::EntityList<CurvedCoedge> created;
  EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, false, &edges, &orientations, nullptr, &curves, nullptr, nullptr, &loop,
                                      &created),
            Error::No_errors);
  std::vector<CurvedCoedge*> coedges;
  for (int i = 0; i < created.Size(); i++)
    coedges.push_back(created[i]);
  return coedges;
}

std::vector<Vector2D> const HalfCylinder = {Vector2D(0, 0), Vector2D(180, 0), Vector2D(180, 1), Vector2D(0, 1)};

// A plane has no period: the face keeps every surface curve and the answer is 0.
TEST(PeriodicCurvedFaceWrapper, APlaneFaceIsLeftAlone)
{
  RQTest::SquareFace square;
  std::vector<RQ::SurfaceCurve*> before;
  for (CurvedCoedge const* coedge : square.coedges)
    before.push_back(coedge->Inquire_SurfaceCurve(nullptr));
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(square.face), Error::No_errors);
  for (size_t i = 0; i < before.size(); i++)
    EXPECT_EQ(square.coedges[i]->Inquire_SurfaceCurve(nullptr), before[i]) << "coedge " << i;
  EXPECT_EQ(Jumps(square.face), 0);
  // Nothing to alias on a coedge that is not on a seam.
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Alias_SeamCurve(square.coedges[0]), Error::Invalid_entity);
  EXPECT_EQ(square.coedges[0]->Inquire_SurfaceCurve(nullptr), before[0]);
}

// Half-cylinders whose sides were built in other periods: the passes bring every side
// onto its neighbours and the alias brings the loop back to [0, 180]; no jump is left, the
// sides that moved are bound to new curves, and each edge follows its coedge's curve.
TEST(PeriodicCurvedFaceWrapper, AHalfCylinderBuiltAcrossPeriodsIsShiftedBack)
{
  struct Case
  {
    char const* what;
    std::vector<Vector2D> offsets;
    int jumps;
    std::vector<bool> replaced; // the sides bound to new curves at the end
    bool arcs = false;
  };
  std::vector<Case> const cases = {
    {"second side one period on",
     {Vector2D(0, 0), Vector2D(360, 0), Vector2D(0, 0), Vector2D(0, 0)},
     2,
     {false, true, false, false}},
    // The passes follow the first side, then the alias moves the whole loop back.
    {"first side one period on",
     {Vector2D(360, 0), Vector2D(0, 0), Vector2D(0, 0), Vector2D(0, 0)},
     2,
     {true, true, true, true}},
    {"last two sides one period back",
     {Vector2D(0, 0), Vector2D(0, 0), Vector2D(-360, 0), Vector2D(-360, 0)},
     2,
     {false, false, true, true}},
    {"whole loop two periods on",
     {Vector2D(720, 0), Vector2D(720, 0), Vector2D(720, 0), Vector2D(720, 0)},
     0,
     {true, true, true, true}},
    // The arcs' own parameter is u: their coedge intervals move with them.
    {"bottom arc one period on, sides along u as arcs",
     {Vector2D(360, 0), Vector2D(0, 0), Vector2D(0, 0), Vector2D(0, 0)},
     2,
     {true, true, true, true},
     true},
    {"top arc one period back, sides along u as arcs",
     {Vector2D(0, 0), Vector2D(0, 0), Vector2D(-360, 0), Vector2D(0, 0)},
     2,
     {false, false, true, false},
     true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    CornerFace half(UnitCylinder(), HalfCylinder, c.offsets, c.arcs);
    ASSERT_EQ(half.coedges.size(), 4u);
    EXPECT_EQ(Jumps(half.face), c.jumps);
    std::vector<RQ::SurfaceCurve*> before;
    for (CurvedCoedge const* coedge : half.coedges)
      before.push_back(coedge->Inquire_SurfaceCurve(nullptr));

    EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(half.face), Error::No_errors);
    EXPECT_EQ(Jumps(half.face), 0);
    for (size_t i = 0; i < 4; i++)
    {
      std::string const side = "side " + std::to_string(i);
      Expect_Near(Start(half.coedges[i]), HalfCylinder[i], side);
      RQ::SurfaceCurve* const now = half.coedges[i]->Inquire_SurfaceCurve(nullptr);
      EXPECT_EQ(now != before[i], c.replaced[i]) << side;
      EXPECT_EQ(half.edges[i]->Inquire_Curve(nullptr), now) << side;
    }
  }
}

// Aliasing a whole face moves all its loops by the whole periods that bring its (u,v) box
// nearest the middle of the surface's limits; a face already there keeps its curves.
TEST(PeriodicCurvedFaceWrapper, AliasingAFaceBringsItToTheMiddlePeriod)
{
  for (double const periods : {2.0, -1.0, 0.0})
  {
    SCOPED_TRACE("built " + std::to_string(periods) + " periods on");
    Vector2D const offset(360.0 * periods, 0.0);
    CornerFace half(UnitCylinder(), HalfCylinder, {offset, offset, offset, offset});
    ASSERT_EQ(half.coedges.size(), 4u);
    RQ::SurfaceCurve* const before = half.coedges[0]->Inquire_SurfaceCurve(nullptr);
    EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Alias_SurfaceCurves(half.face), Error::No_errors);
    for (size_t i = 0; i < 4; i++)
      Expect_Near(Start(half.coedges[i]), HalfCylinder[i], "side " + std::to_string(i));
    EXPECT_EQ(half.coedges[0]->Inquire_SurfaceCurve(nullptr) != before, periods != 0.0);
  }
}

// The shift of one coedge by -360: the forward pass's step on its own.
TEST(PeriodicCurvedFaceWrapper, ShiftingACoedgeMovesItsStartByThePeriod)
{
  CornerFace half(UnitCylinder(), HalfCylinder, {Vector2D(0, 0), Vector2D(360, 0), Vector2D(0, 0), Vector2D(0, 0)});
  ASSERT_EQ(half.coedges.size(), 4u);
  bool discontinuous = false;
  Vector2D previousEnd;
  Vector2D start;
  Vector2D shift;
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(
              half.coedges[1], &discontinuous, previousEnd, start, shift),
            Error::No_errors);
  EXPECT_TRUE(discontinuous);
  Expect_Near(previousEnd, Vector2D(180, 0), "previous end");
  Expect_Near(start, Vector2D(540, 0), "start");
  Expect_Near(shift, Vector2D(-360, 0), "shift");
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Shift_SurfaceCurve(half.coedges[1], shift), Error::No_errors);
  Expect_Near(Start(half.coedges[1]), Vector2D(180, 0), "start after the shift");
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(
              half.coedges[2], &discontinuous, previousEnd, start, shift),
            Error::No_errors);
  EXPECT_FALSE(discontinuous);
  Expect_Near(shift, Vector2D(0, 0), "no shift left at the next coedge");
}

// A full cylinder band over v in [0, 1] bounded by two circles through the vertices at
// (1, 0, 0) and (1, 0, 1), the seam edge between them used twice: coedges bottom, up the
// seam (on the seam copy `upEnd`), top, down the seam (on `downEnd`). For face sense 0 the
// bottom runs forwards and the top backwards; sense 1 runs the circles the other way.
struct SeamBand
{
  RQTest::FaceScene scene;
  std::vector<CurvedCoedge*> coedges;
  CurvedFace* face = nullptr;

  SeamBand(unsigned char faceSense, unsigned char upEnd, unsigned char downEnd)
  {
    RQ::Cylinder* const cylinder = UnitCylinder();
    RQ::CurvedVertex* const low = scene.Vertex(Vector3D(1, 0, 0));
    RQ::CurvedVertex* const high = scene.Vertex(Vector3D(1, 0, 1));
    RQ::Circle* top = nullptr;
    EXPECT_EQ(RQ::Circle::Create(Vector3D(0, 0, 1), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 1.0, &top),
              Error::No_errors);
    RQ::CurvedEdge* const bottomEdge =
      RQTest::CurvedWireScene::Edge(nullptr, low, low, RQTest::CurvedWireScene::UnitCircle(), 0, nullptr);
    RQ::CurvedEdge* const topEdge = RQTest::CurvedWireScene::Edge(nullptr, high, high, top, 0, nullptr);
    RQ::CurvedEdge* const seamEdge = RQTest::CurvedWireScene::Segment(low, high);
    RQ::Interval const around(0.0, 360.0);
    RQ::Interval const up(0.0, 1.0);
    auto iso = [&](double v) {
      RQ::IsoparameterCurve* curve = nullptr;
      EXPECT_EQ(RQ::IsoparameterCurve::Create(cylinder, 1, v, &around, &curve), Error::No_errors);
      return curve;
    };
    auto seam = [&](unsigned char end) {
      RQ::SeamCurve* curve = nullptr;
      EXPECT_EQ(RQ::SeamCurve::Create(cylinder, 0, end, &up, &curve), Error::No_errors);
      return curve;
    };
    unsigned char const r = faceSense;
    unsigned char const nr = r ? 0 : 1;
    face = scene.Face(cylinder, faceSense,
                      {{bottomEdge, r, iso(0.0), r},
                       {seamEdge, 0, seam(upEnd), 0},
                       {topEdge, nr, iso(1.0), nr},
                       {seamEdge, 1, seam(downEnd), 1}},
                      &coedges);
  }
};

// A full cylinder band bounded by two circles, the seam edge used by two coedges, up and
// down. Whichever copies of the seam the coedges start on, each ends on the copy that
// borders the face: for a face of sense 0 (the loop counter-clockwise in (u,v)) up at
// u = 360 and down at u = 0; for sense 1 (the loop reversed) up at 0 and down at 360.
TEST(PeriodicCurvedFaceWrapper, TheTwoSeamCoedgesOfACylinderBandEndOnOppositeCopies)
{
  struct Case
  {
    unsigned char faceSense;
    unsigned char upEnd, downEnd;
    unsigned char expectedUp, expectedDown;
  };
  std::vector<Case> const cases = {{0, 0, 0, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 1, 1, 0}, {0, 1, 0, 1, 0},
                                   {1, 0, 0, 0, 1}, {1, 1, 1, 0, 1}, {1, 1, 0, 0, 1}, {1, 0, 1, 0, 1}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE("face sense " + std::to_string(c.faceSense) + ", seams on ends " + std::to_string(c.upEnd) + " " +
                 std::to_string(c.downEnd));
    SeamBand band(c.faceSense, c.upEnd, c.downEnd);
    std::vector<CurvedCoedge*> const& coedges = band.coedges;
    CurvedFace* const face = band.face;
    ASSERT_EQ(coedges.size(), 4u);

    EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(face), Error::No_errors);
    RQ::SeamCurve const* const upSeam = RQ::SeamCurve::Downcast(coedges[1]->Inquire_SurfaceCurve(nullptr));
    RQ::SeamCurve const* const downSeam = RQ::SeamCurve::Downcast(coedges[3]->Inquire_SurfaceCurve(nullptr));
    ASSERT_NE(upSeam, nullptr);
    ASSERT_NE(downSeam, nullptr);
    EXPECT_EQ(upSeam->Inquire_End(), c.expectedUp);
    EXPECT_EQ(downSeam->Inquire_End(), c.expectedDown);
    Expect_Near(Start(coedges[1]), Vector2D(c.expectedUp ? 360.0 : 0.0, 0.0), "up seam start");
    Expect_Near(Start(coedges[3]), Vector2D(c.expectedDown ? 360.0 : 0.0, 1.0), "down seam start");
    EXPECT_EQ(Jumps(face), 0);
  }
}

// A shift that the surface curve refuses (a seam moves only by one whole period) is
// answered with the coedge still bound to its old curve; a coedge without a surface curve
// cannot be shifted.
TEST(PeriodicCurvedFaceWrapper, ARefusedShiftLeavesTheCoedgeBound)
{
  SeamBand band(0, 0, 0);
  ASSERT_EQ(band.coedges.size(), 4u);
  RQ::SurfaceCurve* const before = band.coedges[1]->Inquire_SurfaceCurve(nullptr);
  {
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Shift_SurfaceCurve(band.coedges[1], Vector2D(720, 0)),
              Error::Parameter_outofrange);
    EXPECT_EQ(recorder.Texts("error").size(), 1u);
  }
  EXPECT_EQ(band.coedges[1]->Inquire_SurfaceCurve(nullptr), before);
  Expect_Near(Start(band.coedges[1]), Vector2D(0, 0), "up seam start");

  ASSERT_EQ(band.coedges[1]->Detach_SurfaceCurve(), Error::No_errors);
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Shift_SurfaceCurve(band.coedges[1], Vector2D(360, 0)),
            Error::Missing_geometry);
}

// On a torus (periodic in u and v) a patch whose right side was built a period on in u
// and whose top side a period on in v: three coedges start with a jump, each listed with
// its start and its predecessor's end; with one array missing only the coedges come back.
// Removing the crossings brings the patch back to [0, 90] x [0, 90].
TEST(PeriodicCurvedFaceWrapper, DiscontinuitiesOnATorusAreListedAndRemoved)
{
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
  std::vector<Vector2D> const corners = {Vector2D(0, 0), Vector2D(90, 0), Vector2D(90, 90), Vector2D(0, 90)};
  CornerFace patch(torus, corners, {Vector2D(0, 0), Vector2D(360, 0), Vector2D(0, 360), Vector2D(0, 0)});
  ASSERT_EQ(patch.coedges.size(), 4u);

  RQ::EntityList<CurvedCoedge> listed;
  RQ::Array<Vector2D> starts;
  RQ::Array<Vector2D> ends;
  starts.Append(Vector2D(-1, -1));
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(patch.face, &listed, &starts, &ends),
            Error::No_errors);
  struct Jump
  {
    int coedge;
    Vector2D start, end, shift;
  };
  std::vector<Jump> const expected = {{1, Vector2D(450, 0), Vector2D(90, 0), Vector2D(-360, 0)},
                                      {2, Vector2D(90, 450), Vector2D(450, 90), Vector2D(360, -360)},
                                      {3, Vector2D(0, 90), Vector2D(0, 450), Vector2D(0, 360)}};
  ASSERT_EQ(listed.Size(), 3);
  ASSERT_EQ(starts.Size(), 3);
  ASSERT_EQ(ends.Size(), 3);
  for (int i = 0; i < 3; i++)
  {
    std::string const jump = "jump " + std::to_string(i);
    EXPECT_EQ(listed[i], patch.coedges[expected[i].coedge]) << jump;
    Expect_Near(starts[i], expected[i].start, jump + " start");
    Expect_Near(ends[i], expected[i].end, jump + " end");
    bool discontinuous = false;
    Vector2D previousEnd;
    Vector2D start;
    Vector2D shift;
    EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(
                listed[i], &discontinuous, previousEnd, start, shift),
              Error::No_errors);
    EXPECT_TRUE(discontinuous) << jump;
    Expect_Near(shift, expected[i].shift, jump + " shift");
  }

  RQ::Array<Vector2D> untouched;
  untouched.Append(Vector2D(-1, -1));
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(patch.face, &listed, &untouched,
                                                                                  nullptr),
            Error::No_errors);
  EXPECT_EQ(listed.Size(), 3);
  ASSERT_EQ(untouched.Size(), 1);
  Expect_Near(untouched[0], Vector2D(-1, -1), "the lone array");

  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(patch.face), Error::No_errors);
  EXPECT_EQ(Jumps(patch.face), 0);
  for (size_t i = 0; i < 4; i++)
    Expect_Near(Start(patch.coedges[i]), corners[i], "corner " + std::to_string(i));
}

// A cylinder face over u in [-90, 90] with an inner loop built in another period. One that
// lies inside the outer loop after a whole-period offset is moved by that offset (here
// -360, where aliasing towards the middle of the surface would leave it); one inside at
// no offset is aliased on its own towards the middle of the surface's limits; one already
// in place stays bound to its curves.
TEST(PeriodicCurvedFaceWrapper, InnerLoopsJoinTheOuterLoopsPeriod)
{
  struct Case
  {
    char const* what;
    std::vector<Vector2D> corners;
    Vector2D offset;
    Vector2D expectedFirst;
    bool replaced;
  };
  std::vector<Case> const cases = {
    {"hole one period on", {Vector2D(-60, 1), Vector2D(-60, 2), Vector2D(-30, 2), Vector2D(-30, 1)},
     Vector2D(360, 0), Vector2D(-60, 1), true},
    {"hole in place", {Vector2D(-60, 1), Vector2D(-60, 2), Vector2D(-30, 2), Vector2D(-30, 1)}, Vector2D(0, 0),
     Vector2D(-60, 1), false},
    {"loop outside the outer loop two periods on",
     {Vector2D(120, 1), Vector2D(120, 2), Vector2D(150, 2), Vector2D(150, 1)}, Vector2D(720, 0), Vector2D(120, 1),
     true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    BoxClassifierStandIn classifier;
    RQ::Cylinder* const cylinder = UnitCylinder();
    ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(0.0, 360.0, 0.0, 3.0)), Error::No_errors);
    CornerFace outer(cylinder, {Vector2D(-90, 0), Vector2D(90, 0), Vector2D(90, 3), Vector2D(-90, 3)},
                     {Vector2D(0, 0), Vector2D(0, 0), Vector2D(0, 0), Vector2D(0, 0)});
    std::vector<CurvedCoedge*> const inner = InnerLoop(outer.scene, outer.face, cylinder, c.corners, c.offset);
    ASSERT_EQ(inner.size(), 4u);
    RQ::SurfaceCurve* const before = inner[0]->Inquire_SurfaceCurve(nullptr);

    EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(outer.face), Error::No_errors);
    Expect_Near(Start(inner[0]), c.expectedFirst, "first inner corner");
    Expect_Near(Start(outer.coedges[0]), Vector2D(-90, 0), "outer loop kept");
    EXPECT_EQ(inner[0]->Inquire_SurfaceCurve(nullptr) != before, c.replaced);
    EXPECT_EQ(Jumps(outer.face), 0);
  }
}

// A singular loop (a vertex of the face, as at a pole) has no (u,v) path to align: it is
// left alone and the face's other loops are put in place as usual.
TEST(PeriodicCurvedFaceWrapper, SingularLoopsAreLeftAlone)
{
  CornerFace half(UnitCylinder(), HalfCylinder, {Vector2D(720, 0), Vector2D(720, 0), Vector2D(720, 0), Vector2D(720, 0)});
  ASSERT_EQ(half.coedges.size(), 4u);
  RQ::CurvedLoop* singular = nullptr;
  ASSERT_EQ(RQ::CurvedLoop::Op_CreateSingular(half.face, half.scene.Vertex(Vector3D(0, 1, 0.5)), &singular),
            Error::No_errors);
  RQTest::RecordingErrorHandler recorder;
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(half.face), Error::No_errors);
  EXPECT_TRUE(recorder.Texts("error").empty());
  for (size_t i = 0; i < 4; i++)
    Expect_Near(Start(half.coedges[i]), HalfCylinder[i], "side " + std::to_string(i));
  EXPECT_TRUE(singular->Inquire_Singular());
}

// A band bounded by two circles that no seam coedge splits: each loop winds once around
// the cylinder and keeps its jump; 3078 with the error and one info line per jump.
TEST(PeriodicCurvedFaceWrapper, LoopsWindingAroundTheCylinderAreReported)
{
  RQTest::FaceScene scene;
  RQ::Cylinder* const cylinder = UnitCylinder();
  RQ::CurvedVertex* const low = scene.Vertex(Vector3D(1, 0, 0));
  RQ::CurvedEdge* const bottomEdge =
    RQTest::CurvedWireScene::Edge(nullptr, low, low, RQTest::CurvedWireScene::UnitCircle(), 0, nullptr);
  RQ::Interval const around(0.0, 360.0);
  RQ::IsoparameterCurve* bottom = nullptr;
  ASSERT_EQ(RQ::IsoparameterCurve::Create(cylinder, 1, 0.0, &around, &bottom), Error::No_errors);
  CurvedFace* const face = scene.Face(cylinder, 0, {{bottomEdge, 0, bottom, 0}});

  RQTest::RecordingErrorHandler recorder;
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(face), Error::Loop_crosses_seam);
  std::vector<std::string> const errors = recorder.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings:  CurvedLoop "
                       "crosses seam and is not oriented!\n");
  std::vector<std::string> const infos = recorder.Texts("info");
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0], std::string("List of periodic discontinuities:\n => surface limits ") +
                        RQ::IntervalVector2D(0.0, 360.0, 0.0, 1.0).ToCharString().ConstData() + "\n");
  EXPECT_EQ(infos[1], std::string("\t0:\tEnd ") + Vector2D(360, 0).ToCharString().ConstData() + " -> Start " +
                        Vector2D(0, 0).ToCharString().ConstData() + "\n");
}

// Without a surface nothing can be measured: 3077 from the face operations.
TEST(PeriodicCurvedFaceWrapper, AFaceWithoutSurfaceIsMissingGeometry)
{
  RQTest::FaceScene scene;
  CurvedFace* face = nullptr;
  ASSERT_EQ(CurvedFace::Op_Create(scene.sheet, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  &face, nullptr),
            Error::No_errors);
  RQ::EntityList<CurvedCoedge> coedges;
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(face), Error::Missing_geometry);
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(face, &coedges, nullptr, nullptr),
            Error::Missing_geometry);
  EXPECT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Alias_SurfaceCurves(face), Error::Missing_geometry);
}

} // namespace
