// Tests of face-on-face imprinting on planar faces: squares crossing at right angles
// (mutually and not), faces too far apart to be intersected, the curves shared by faces
// on one Surface entity, curves that never come into the other face, and the reach through
// CurvedFace::Faces_Imprint_Faces.
#include "rq/operations/CurvedFaceImprinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurvedImprintScene.h"
#include "CurvedParameterFaceScene.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/operations/CurvedFaceSurfaceCurveImprinter.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/surfaces/IntersectionCurve.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Geometry;
using RQTest::PlaneFaceModel;
using RQTest::Rectangle;
using RQTest::SurfaceIntersectionWatch;

namespace
{

// The new edges of the mapper (its source edges).
EntityList<CurvedEdge> Source_Edges(EntityMapper const* mapper)
{
  EntityList<CurvedEdge> edges;
  mapper->Inquire_Entities(true, &edges);
  return edges;
}

// The edge's end points.
void Edge_Ends(CurvedEdge const* edge, RQ::Vector3D& a, RQ::Vector3D& b)
{
  a = edge->Inquire_StartVertex()->Inquire_Point();
  b = edge->Inquire_EndVertex()->Inquire_Point();
}

} // namespace

// ---- Crossing squares ------------------------------------------------------------------

TEST(CurvedFaceImprinter, CrossingSquaresSplitAndPairTheirEdges)
{
  struct Case
  {
    char const* name;
    bool mutual;
    bool throughFace; // by way of CurvedFace::Faces_Imprint_Faces
  };
  for (Case const& c : {Case{"mutual", true, false}, Case{"one way", false, false},
                        Case{"mutual from the face", true, true}, Case{"one way from the face", false, true}})
  {
    SCOPED_TRACE(c.name);
    bool const mutual = c.mutual;
    // A: [-1, 1]^2 on z = 0; B: y, z in [-1, 1] on x = 0. They meet along x = 0, z = 0
    // for y in [-1, 1], from edge to edge of both.
    PlaneFaceModel a;
    CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
    PlaneFaceModel b;
    CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-1.0, -1.0, 1.0, 1.0));

    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    EntityList<CurvedFace> faces(faceA);
    EntityList<CurvedFace> tools(faceB);
    EXPECT_EQ(c.throughFace ? CurvedFace::Faces_Imprint_Faces(&faces, &tools, 1e-6, mutual, &mapper, &geometry)
                            : CurvedFaceImprinter::Faces_Imprint_Faces(faces, tools, 1e-6, mutual, &mapper, geometry),
              Error::No_errors);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(a.Faces().Size(), 2);
    EXPECT_EQ(b.Faces().Size(), mutual ? 2 : 1);
    ASSERT_EQ(geometry.Size(), 1);
    EXPECT_NE(RQ::IntersectionCurve::Downcast(geometry[0]), nullptr);

    EntityList<CurvedEdge> const edges = Source_Edges(mapper);
    ASSERT_EQ(edges.Size(), 1);
    RQ::Vector3D p, q;
    Edge_Ends(edges[0], p, q);
    EXPECT_NEAR(std::fabs(p.Y() - q.Y()), 2.0, 1e-6);
    for (RQ::Vector3D const& end : {p, q})
    {
      EXPECT_NEAR(end.X(), 0.0, 1e-6);
      EXPECT_NEAR(end.Z(), 0.0, 1e-6);
    }
    EntityList<Entity> const targets = RQTest::Targets(mapper, edges[0]);
    ASSERT_EQ(targets.Size(), 1);
    if (mutual)
    {
      CurvedEdge const* const toolEdge = CurvedEdge::Downcast(targets[0]);
      ASSERT_NE(toolEdge, nullptr);
      EXPECT_NE(toolEdge, edges[0]);
      RQ::Vector3D r, s;
      Edge_Ends(toolEdge, r, s);
      EXPECT_NEAR(std::fabs(r.Y() - s.Y()), 2.0, 1e-6);
    }
    else
      EXPECT_EQ(targets[0], faceB);
    delete mapper;
  }
}

// ---- Which pairs are intersected -------------------------------------------------------

TEST(CurvedFaceImprinter, FacesApartAreNotIntersected)
{
  // A: [-1, 1]^2 on z = 0; B upright on x = 1 + gap. A's box is grown by 100 large
  // same-point distances (1e-2) before the test: a smaller gap is still intersected (the
  // line lies outside A, so nothing is imprinted and the curve goes again).
  double const grown = 100.0 * RQ::Tolerance::GetLargeSamePoint();
  struct Case
  {
    double gap;
    int intersections;
  };
  for (Case const& c : {Case{0.5 * grown, 1}, Case{2.0 * grown, 0}, Case{1.0, 0}})
  {
    SCOPED_TRACE(c.gap);
    PlaneFaceModel a;
    CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
    PlaneFaceModel b;
    CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(1.0 + c.gap), Rectangle(-1.0, -1.0, 1.0, 1.0));
    SurfaceIntersectionWatch watch;
    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    EXPECT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace>(faceA), EntityList<CurvedFace>(faceB),
                                                       1e-6, true, &mapper, geometry),
              Error::No_errors);
    EXPECT_EQ(watch.calls, c.intersections);
    EXPECT_EQ(watch.curves.Existing().Size(), 0);
    EXPECT_EQ(geometry.Size(), 0);
    EXPECT_EQ(a.Faces().Size(), 1);
    EXPECT_EQ(b.Faces().Size(), 1);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(Source_Edges(mapper).Size(), 0);
    delete mapper;
  }
}

TEST(CurvedFaceImprinter, CurveThatNeverComesIntoTheToolFaceIsDeleted)
{
  // B, upright on x = 0, is a triangle whose apex just touches the line x = 0, z = 0 at
  // the middle of A: no piece of the line runs inside B.
  PlaneFaceModel a;
  CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
  PlaneFaceModel b;
  CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(0.0), {{0.0, 0.0}, {0.5, 1.0}, {-0.5, 1.0}});
  SurfaceIntersectionWatch watch;
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace>(faceA), EntityList<CurvedFace>(faceB),
                                                     1e-6, true, &mapper, geometry),
            Error::No_errors);
  EXPECT_EQ(watch.calls, 1);
  EXPECT_GE(watch.curves.Size(), 1);
  EXPECT_EQ(watch.curves.Existing().Size(), 0);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_EQ(a.Faces().Size(), 1);
  EXPECT_EQ(b.Faces().Size(), 1);
  ASSERT_NE(mapper, nullptr);
  EXPECT_EQ(Source_Edges(mapper).Size(), 0);
  delete mapper;
}

TEST(CurvedFaceImprinter, FacesOnOneSurfaceShareTheirCurves)
{
  // A1 = [-1, 1] x [-1, 1] and A2 = [3, 5] x [-1, 1] lie on one plane z = 0. B1 stands on
  // y = 0 across both (x in [-2, 6]); B2 on x = 4 across A2 only. The line of z = 0 and
  // y = 0 is intersected once, for A1, and taken from the cache for A2; the line of
  // z = 0 and x = 4 lies on another surface and is intersected anew for both halves of
  // A2, which B1 split first.
  PlaneFaceModel a;
  RQ::Plane* const plane = RQTest::Plane_Z0();
  CurvedFace* const a1 = a.Add_Face(plane, Rectangle(-1.0, -1.0, 1.0, 1.0));
  CurvedFace* const a2 = a.Add_Face(plane, Rectangle(3.0, -1.0, 5.0, 1.0));
  PlaneFaceModel b;
  CurvedFace* const b1 = b.Add_Face(RQTest::New_Plane(RQ::Vector3D(0.0, 0.0, 0.0), RQ::Vector3D(0.0, 1.0, 0.0),
                                                      RQ::Vector3D(1.0, 0.0, 0.0)),
                                    Rectangle(-2.0, -1.0, 6.0, 1.0));
  CurvedFace* const b2 = b.Add_Face(RQTest::Plane_X(4.0), Rectangle(-2.0, -1.0, 2.0, 1.0));

  EntityList<CurvedFace> faces(a1);
  faces.Append(a2);
  EntityList<CurvedFace> tools(b1);
  tools.Append(b2);
  SurfaceIntersectionWatch watch;
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(faces, tools, 1e-6, false, &mapper, geometry), Error::No_errors);
  EXPECT_EQ(watch.calls, 2);
  ASSERT_EQ(geometry.Size(), 2);
  EXPECT_NE(geometry[0], geometry[1]);
  EXPECT_EQ(a.Faces().Size(), 6);
  EXPECT_EQ(b.Faces().Size(), 2);

  // Every new edge runs along one of the two curves and is related to the B face that
  // made it: A1's cut on y = 0, A2's cut on y = 0 in the two pieces that the cut on x = 4
  // split it into, and the cut on x = 4 in each half of A2.
  ASSERT_NE(mapper, nullptr);
  EntityList<CurvedEdge> const edges = Source_Edges(mapper);
  int onB1 = 0;
  int onB2 = 0;
  for (int i = 0; i < edges.Size(); i++)
  {
    EntityList<Entity> const targets = RQTest::Targets(mapper, edges[i]);
    ASSERT_EQ(targets.Size(), 1);
    RQ::Vector3D p, q;
    Edge_Ends(edges[i], p, q);
    if (targets[0] == b1)
    {
      onB1++;
      EXPECT_NEAR(p.Y(), 0.0, 1e-6);
      EXPECT_NEAR(q.Y(), 0.0, 1e-6);
    }
    else
    {
      EXPECT_EQ(targets[0], b2);
      onB2++;
      EXPECT_NEAR(p.X(), 4.0, 1e-6);
      EXPECT_NEAR(q.X(), 4.0, 1e-6);
    }
  }
  EXPECT_EQ(onB1, 3);
  EXPECT_EQ(onB2, 2);
  delete mapper;
}

// ---- Failures --------------------------------------------------------------------------

namespace
{

// While it lives, surface-curve imprinting leaves one face untouched (no edge, no face, no
// error); every other face is imprinted as usual.
class UntouchedFace
{
public:
  explicit UntouchedFace(CurvedFace const* face) : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    table_ = *previous_;
    table_.Face_Imprint_SurfaceCurve = &Imprint;
    Untouched() = face;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~UntouchedFace()
  {
    RQ::CurvedOperationsServices::Install(previous_);
    Untouched() = nullptr;
  }
  UntouchedFace(UntouchedFace const&) = delete;
  UntouchedFace& operator=(UntouchedFace const&) = delete;

private:
  static CurvedFace const*& Untouched()
  {
    static CurvedFace const* face = nullptr;
    return face;
  }
  static Error Imprint(CurvedFace* face, RQ::SurfaceCurve* curve, RQ::Interval const* interval,
                       EntityList<CurvedEdge>* edges, EntityList<CurvedFace>* faces)
  {
    if (face != Untouched())
      return CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, interval, edges, faces);
    edges->Clear();
    faces->Clear();
    return Error::No_errors;
  }

  RQ::CurvedOperationsServices const* previous_;
  RQ::CurvedOperationsServices table_;
};

} // namespace

TEST(CurvedFaceImprinter, EdgeWithoutItsToolEdgeIsReported)
{
  // The crossing squares, mutually, while B refuses to take the cut: A keeps its new edge
  // and its split (nothing is undone), the edge stays unpaired.
  PlaneFaceModel a;
  CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
  PlaneFaceModel b;
  CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-1.0, -1.0, 1.0, 1.0));
  RQTest::RecordingErrorHandler log;
  UntouchedFace const untouched(faceB);
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace>(faceA), EntityList<CurvedFace>(faceB),
                                                     1e-6, true, &mapper, geometry),
            Error::Invalid_topology);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  CurvedFaceImprinter::Faces_MutualImprint_IntersectionCurve:  CurvedEdge not "
                       "paired 1-to-1!\n");
  EXPECT_EQ(a.Faces().Size(), 2);
  EXPECT_EQ(b.Faces().Size(), 1);
  EXPECT_EQ(geometry.Size(), 1);
  ASSERT_NE(mapper, nullptr);
  EXPECT_EQ(Source_Edges(mapper).Size(), 0);
  delete mapper;
}

TEST(CurvedFaceImprinter, FaceWithoutSurfaceGivesMissingGeometry)
{
  PlaneFaceModel a;
  CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
  RQTest::CurvedParameterFaceScene bare(nullptr);
  for (bool bareFirst : {true, false})
  {
    SCOPED_TRACE(bareFirst ? "bare A face" : "bare B face");
    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    EntityList<CurvedFace> const faces(bareFirst ? bare.face : faceA);
    EntityList<CurvedFace> const tools(bareFirst ? faceA : bare.face);
    EXPECT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(faces, tools, 1e-6, true, &mapper, geometry),
              Error::Missing_geometry);
    EXPECT_EQ(geometry.Size(), 0);
    EXPECT_NE(mapper, nullptr);
    delete mapper;
  }
  EXPECT_EQ(a.Faces().Size(), 1);
}
