// Tests of the curved coedge on its face: the bending angles at an edge from ten samples,
// the face's frame along the coedge and its surface parameters, the cached (u,v) box, the
// integrity findings, and the records and copies of a face's coedges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curved/CurvedCoedgeTestScene.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::FaceScene;
using RQTest::PlaneZ0;
using RQTest::SquareFace;
using RQTest::UVSegment;

// Two faces on the edge AB from (0,0,0) to (1,0,0): a plane square on y <= 0 and a
// patch on y >= 0 whose normal tilts along the edge, z = 4 x (1 - x) y, so that the angle
// between the faces is atan(4 x (1 - x)): 0 at both ends, 45 degrees at x = 1/2. The ten
// samples at x = i/9 make the range [0, atan(80/81)], the largest sample lying at 4/9 and
// 5/9.
TEST(CurvedCoedge, BendingAnglesSampleTenParameters)
{
  FaceScene scene;
  CurvedVertex* const a = scene.Vertex(Vector3D(0, 0, 0));
  CurvedVertex* const b = scene.Vertex(Vector3D(1, 0, 0));
  CurvedVertex* const c = scene.Vertex(Vector3D(1, 1, 0));
  CurvedVertex* const d = scene.Vertex(Vector3D(0, 1, 0));
  CurvedVertex* const e = scene.Vertex(Vector3D(1, -1, 0));
  CurvedVertex* const f = scene.Vertex(Vector3D(0, -1, 0));
  auto const segment = RQTest::CurvedWireScene::Segment;
  CurvedEdge* const ab = segment(a, b);
  RQ::BSplineSurface* const patch =
    RQTest::BezierSurface(2, 1, {0, 1}, {0, 1}, {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 1, 2, 1, 1, 0}, 3, false)
      .release();
  std::vector<CurvedCoedge*> above;
  scene.Face(patch, 0,
             {{ab, 0, UVSegment(patch, Vector2D(0, 0), Vector2D(1, 0)), 0},
              {segment(b, c), 0, UVSegment(patch, Vector2D(1, 0), Vector2D(1, 1)), 0},
              {segment(c, d), 0, UVSegment(patch, Vector2D(1, 1), Vector2D(0, 1)), 0},
              {segment(d, a), 0, UVSegment(patch, Vector2D(0, 1), Vector2D(0, 0)), 0}},
             &above);
  RQ::Plane* const plane = PlaneZ0();
  std::vector<CurvedCoedge*> below;
  scene.Face(plane, 0,
             {{segment(f, e), 0, UVSegment(plane, Vector2D(0, -1), Vector2D(1, -1)), 0},
              {segment(e, b), 0, UVSegment(plane, Vector2D(1, -1), Vector2D(1, 0)), 0},
              {ab, 1, UVSegment(plane, Vector2D(1, 0), Vector2D(0, 0)), 0},
              {segment(a, f), 0, UVSegment(plane, Vector2D(0, 0), Vector2D(0, -1)), 0}},
             &below);
  ASSERT_EQ(below[2]->Inquire_NextAroundEdge(), above[0]);
  double const highest = std::atan(80.0 / 81.0) * 180.0 / M_PI;
  for (CurvedCoedge const* coedge : {above[0], below[2]})
  {
    Interval angles(-1.0, -1.0);
    EXPECT_EQ(coedge->Compute_BendingAngles(angles), Error::No_errors);
    EXPECT_NEAR(angles.Min(), 0.0, 1e-9);
    EXPECT_NEAR(angles.Max(), highest, 1e-9);
  }
  // A boundary coedge is its own neighbour around the edge: its face folds back onto
  // itself, 180 degrees everywhere.
  Interval angles;
  EXPECT_EQ(above[1]->Compute_BendingAngles(angles), Error::No_errors);
  EXPECT_NEAR(angles.Min(), 180.0, 1e-9);
  EXPECT_NEAR(angles.Max(), 180.0, 1e-9);
}

// The face's frame along the coedge: origin on the edge, first axis along the coedge, third
// axis the face normal (flipped for a reversed face).
TEST(CurvedCoedge, FrameFollowsTheCoedgeAndTheFaceSense)
{
  SquareFace square;
  RQ::Frame frame;
  // BC runs up the y axis at x = 1.
  EXPECT_EQ(square.coedges[1]->Compute_Frame(0.25, &frame), Error::No_errors);
  RQTest::ExpectNear(frame.Origin(), Vector3D(1.0, 0.25, 0.0), 1e-12);
  RQTest::ExpectNear(frame.XAxis(), Vector3D(0.0, 1.0, 0.0), 1e-12);
  RQTest::ExpectNear(frame.ZAxis(), Vector3D(0.0, 0.0, 1.0), 1e-12);
  RQTest::ExpectNear(frame.YAxis(), Vector3D(-1.0, 0.0, 0.0), 1e-12);
  ASSERT_EQ(square.face->Attach_Surface(square.plane, 1), Error::No_errors);
  EXPECT_EQ(square.coedges[1]->Compute_Frame(0.25, &frame), Error::No_errors);
  RQTest::ExpectNear(frame.ZAxis(), Vector3D(0.0, 0.0, -1.0), 1e-12);
  // The surface parameters of the coedge: at an edge parameter, and at its start.
  Vector2D uv;
  EXPECT_EQ(square.coedges[1]->Evaluate_SurfaceParameter(0.25, uv), Error::No_errors);
  EXPECT_NEAR(uv.U(), 1.0, 1e-12);
  EXPECT_NEAR(uv.V(), 0.25, 1e-12);
  Vector2D gap(9.0, 9.0);
  EXPECT_EQ(square.coedges[1]->Compute_StartSurfaceParameter(uv, &gap), Error::No_errors);
  EXPECT_NEAR(uv.U(), 1.0, 1e-12);
  EXPECT_NEAR(uv.V(), 0.0, 1e-12);
  EXPECT_NEAR(gap.U(), 0.0, 1e-12);
  EXPECT_NEAR(gap.V(), 0.0, 1e-12);
}

// The (u,v) box is computed once and kept until the coedge changes: attaching another piece
// or detaching the curve drops it and the next inquiry computes it anew.
TEST(CurvedCoedge, CachedBoxIsRefreshedAfterAttachOrDetach)
{
  SquareFace square;
  CurvedCoedge* const bc = square.coedges[1];
  RQ::AttributeRegistry const* const registry = RQ::CurvedCoedgeGeometryCache::Singleton_AttributeRegistry();
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
  RQ::IntervalVector2D box;
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(1.0, 1.0));
  EXPECT_EQ(box.V(), Interval(0.0, 1.0));
  auto const* const cache = static_cast<RQ::CurvedCoedgeGeometryCache const*>(bc->Inquire_FirstAttribute(registry));
  ASSERT_NE(cache, nullptr);
  EXPECT_STREQ(cache->Inquire_Description(), "CurvedCoedge Geometry Cache");
  // The second inquiry answers the cached box: a box planted in the cache comes back.
  const_cast<RQ::CurvedCoedgeGeometryCache*>(cache)->Assign_SurfaceLimits(
    RQ::IntervalVector2D(Interval(5.0, 6.0), Interval(7.0, 8.0)));
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(5.0, 6.0));

  Interval const piece(0.25, 0.5);
  ASSERT_EQ(bc->Attach_SurfaceCurve(bc->Inquire_SurfaceCurve(nullptr), 0, &piece), Error::No_errors);
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(1.0, 1.0));
  EXPECT_NEAR(box.V().Min(), 0.25, 1e-12);
  EXPECT_NEAR(box.V().Max(), 0.5, 1e-12);
  EXPECT_NE(bc->Inquire_FirstAttribute(registry), nullptr);

  // A piece of no length cannot be relimited: the box is the point at its low end.
  for (double at : {0.25, 0.75})
  {
    SCOPED_TRACE(at);
    Interval const point(at, at);
    ASSERT_EQ(bc->Attach_SurfaceCurve(bc->Inquire_SurfaceCurve(nullptr), 0, &point), Error::No_errors);
    RQTest::RecordingErrorHandler log;
    ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
    EXPECT_EQ(box.U(), Interval(1.0, 1.0));
    EXPECT_NEAR(box.V().Min(), at, 1e-12);
    EXPECT_NEAR(box.V().Max(), at, 1e-12);
  }

  ASSERT_EQ(bc->Detach_SurfaceCurve(), Error::No_errors);
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
  EXPECT_EQ(bc->Compute_SurfaceLimits(box), Error::Missing_geometry);
  EXPECT_FALSE(box.U().Valid() || box.V().Valid());
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
}

// A coedge whose surface curve misses both its vertices reports both ends and answers
// 3091 once; the gap to the previous coedge's end is reported as well.
TEST(CurvedCoedge, BothVerticesOffGives3091Once)
{
  {
    SCOPED_TRACE("on the vertices");
    SquareFace square;
    RQTest::RecordingErrorHandler log;
    for (CurvedCoedge const* coedge : square.coedges)
      EXPECT_EQ(coedge->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
  }
  double const offset = 0.01;
  SquareFace square([offset](RQ::Plane* plane) -> SurfaceCurve* {
    return UVSegment(plane, Vector2D(0, offset), Vector2D(1, offset));
  });
  for (CurvedVertex const* vertex : square.v)
    ASSERT_EQ(::CurvedTopologyTolerancer::Vertex_Assign_Tolerance(vertex, RQ::Tolerance::LargeSamePoint_,
                                                                  Error::No_errors),
              Error::No_errors);
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  EXPECT_EQ(square.coedges[0]->Check_Integrity(2, &errors), Error::Invalid_coedgegeometry);
  EXPECT_EQ(errors.Size(), 0);
  double const tau = RQ::Tolerance::LargeSamePoint_;
  auto const vertexText = [&](CurvedVertex const* vertex, Vector3D const& onCurve) {
    double maximum = 0.0;
    ::CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(vertex, &maximum);
    return std::string(
      RQ::CharString::Sprintf(
        "Distance from CurvedCoedge SurfaceCurve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n"
        "      - Maximum Vertex Tolerance = %10.6f\n      - SurfaceCurve Point    = %s\n      - Vertex Point   = %s\n",
        offset, tau, maximum, onCurve.ToCharString().ConstData(), vertex->Inquire_Point().ToCharString().ConstData())
        .ConstData());
  };
  std::vector<std::string> const expected = {
    vertexText(square.v[1], Vector3D(1.0, offset, 0.0)), vertexText(square.v[0], Vector3D(0.0, offset, 0.0)),
    RQ::CharString::Sprintf("Distance along Surface between SurfaceCurves too great = %10.6f\n"
                            "      - Vertex Tolerance (x4) = %10.6f\n      - Prev PS curve end = %s\n"
                            "      - PS curve end     = %s\n",
                            offset, 4.0 * tau, Vector2D(0.0, 0.0).ToCharString().ConstData(),
                            Vector2D(0.0, offset).ToCharString().ConstData())
      .ConstData()};
  std::vector<std::string> const texts = log.Texts("error");
  ASSERT_EQ(texts.size(), expected.size());
  for (size_t i = 0; i < texts.size(); i++)
    EXPECT_EQ(texts[i], expected[i]) << i;
}

// The findings before the distances: no surface curve, no face surface, a surface curve on
// another surface.
TEST(CurvedCoedge, IntegrityNeedsACurveOnTheFacesSurface)
{
  struct Case
  {
    char const* name;
    std::function<void(SquareFace&)> spoil;
    Error result;
    char const* message;
  };
  std::vector<Case> const cases = {
    {"no surface curve", [](SquareFace& s) { EXPECT_EQ(s.coedges[0]->Detach_SurfaceCurve(), Error::No_errors); },
     Error::Missing_geometry, "CurvedCoedge does not have support SurfaceCurve!!\n"},
    {"no face surface", [](SquareFace& s) { EXPECT_EQ(s.face->Detach_Surface(), Error::No_errors); },
     Error::Missing_geometry, "CurvedFace does not have support Surface!!\n"},
    {"another surface",
     [](SquareFace& s) {
       RQ::Plane* const other = PlaneZ0();
       EXPECT_EQ(s.coedges[0]->Attach_SurfaceCurve(UVSegment(other, Vector2D(0, 0), Vector2D(1, 0)), 0, nullptr),
                 Error::No_errors);
     },
     Error::Surfacecurve_not_onsurf, "SurfaceCurve does not reference same Surface as CurvedFace!!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareFace square;
    c.spoil(square);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(square.coedges[0]->Check_Integrity(0, nullptr), c.result);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
  }
}

namespace
{

// What a coedge record carries: the senses, the surface curve's kind and the interval.
struct CoedgeRecord
{
  unsigned char sense;
  unsigned char curveSense;
  bool onPlane;
  Interval limits;
  bool operator==(CoedgeRecord const& o) const
  {
    return sense == o.sense && curveSense == o.curveSense && onPlane == o.onPlane && limits == o.limits;
  }
};

std::vector<CoedgeRecord> Records(RQ::CurvedModel const* model)
{
  std::vector<CoedgeRecord> records;
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int f = 0; f < faces.Size(); f++)
  {
    RQ::EntityList<RQ::Coedge> coedges;
    faces[f]->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
    {
      CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[i]);
      EXPECT_NE(coedge, nullptr);
      if (!coedge)
        continue;
      CoedgeRecord record{coedge->Inquire_Orientation(), 0, false, Interval()};
      SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&record.curveSense);
      record.onPlane = curve && curve->Inquire_OnSurface(CurvedFace::Downcast(faces[f])->Inquire_Surface(nullptr));
      EXPECT_EQ(coedge->Inquire_SurfaceCurveLimits(record.limits), Error::No_errors);
      records.push_back(record);
    }
  }
  return records;
}

// The square with one trimmed and reversed use of the first edge's surface curve.
void Trim_FirstUse(SquareFace& square)
{
  CurvedCoedge* const ab = square.coedges[0];
  Interval const piece(0.0, 1.0);
  ASSERT_EQ(ab->Attach_SurfaceCurve(UVSegment(square.plane, Vector2D(1, 0), Vector2D(-1, 0)), 1, &piece),
            Error::No_errors);
  Interval const half(0.0, 0.5);
  ASSERT_EQ(ab->Attach_SurfaceCurve(ab->Inquire_SurfaceCurve(nullptr), 1, &half), Error::No_errors);
}

} // namespace

// A face's coedges written with their model and read back, record for record, in both
// encodings: senses, surface curves on the face's surface and intervals (a trimmed use
// refers to its trimmed curve).
TEST(CurvedCoedge, RecordsReadBackWithTheirModel)
{
  varntest::ScratchFolder const folder("rq_curved_coedge");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    RQ::CurvedModel* read = nullptr;
    std::vector<CoedgeRecord> written;
    {
      SquareFace square;
      Trim_FirstUse(square);
      written = Records(square.scene.wire.model);
      // The file holds the model and the geometry its topology stands on: eleven entities.
      RQTest::Write_AndReadBack(square.scene.wire.model, folder.file(ascii ? "square.xml" : "square.bin"), ascii,
                                &read, 11);
    }
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].curveSense, 1);
    EXPECT_EQ(written[0].limits, Interval(0.0, 0.5));
    EXPECT_EQ(Records(read), written);
    RQ::EntityList<RQ::Face> faces;
    read->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 1);
    RQ::EntityList<RQ::Coedge> coedges;
    faces[0]->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      EXPECT_EQ(CurvedCoedge::Downcast(coedges[i])->Check_Integrity(0, nullptr), Error::No_errors) << i;
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

// A copy of the model has coedges of its own, on copies of the surface curves lying on the
// copied face's surface, with the same senses and intervals; the original can go first.
TEST(CurvedCoedge, CopiedModelKeepsTheSurfaceCurvesAndSenses)
{
  RQ::CurvedModel* copy = nullptr;
  std::vector<CoedgeRecord> original;
  std::vector<SurfaceCurve*> curves;
  {
    SquareFace square;
    Trim_FirstUse(square);
    original = Records(square.scene.wire.model);
    for (CurvedCoedge const* coedge : square.coedges)
      curves.push_back(coedge->Inquire_SurfaceCurve(nullptr));
    copy = RQ::CurvedModel::Downcast(square.scene.wire.model->Copy(false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Records(copy), original);
    RQ::EntityList<RQ::Face> faces;
    copy->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 1);
    RQ::EntityList<RQ::Coedge> coedges;
    faces[0]->Inquire_Coedges(&coedges, nullptr);
    ASSERT_EQ(coedges.Size(), 4);
    for (int i = 0; i < coedges.Size(); i++)
    {
      EXPECT_NE(coedges[i], square.coedges[i]);
      SurfaceCurve const* const curve = CurvedCoedge::Downcast(coedges[i])->Inquire_SurfaceCurve(nullptr);
      EXPECT_NE(curve, nullptr);
      EXPECT_NE(curve, curves[i]);
    }
  }
  EXPECT_EQ(Records(copy), original);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

// One end off is enough for 3091, whichever end it is; only the start also opens a gap
// to the previous coedge.
TEST(CurvedCoedge, EitherEndOffGives3091)
{
  struct Case
  {
    char const* name;
    Vector2D start;
    Vector2D end;
    size_t messages;
  };
  std::vector<Case> const cases = {
    {"end off", Vector2D(0, 0), Vector2D(1, 0.01), 1},
    {"start off", Vector2D(0, 0.01), Vector2D(1, 0), 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareFace square([&c](RQ::Plane* plane) -> SurfaceCurve* { return UVSegment(plane, c.start, c.end); });
    for (CurvedVertex const* vertex : square.v)
      ASSERT_EQ(::CurvedTopologyTolerancer::Vertex_Assign_Tolerance(vertex, RQ::Tolerance::LargeSamePoint_,
                                                                    Error::No_errors),
                Error::No_errors);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(square.coedges[0]->Check_Integrity(0, nullptr), Error::Invalid_coedgegeometry);
    std::vector<std::string> const texts = log.Texts("error");
    ASSERT_EQ(texts.size(), c.messages);
    EXPECT_EQ(texts[0].rfind("Distance from CurvedCoedge SurfaceCurve to Vertex point =", 0), 0u);
  }
}
