// Tests of filling projection trees from curved topology and groups, and of the normal at
// a query result's end: which objects each class of entity yields, in which order, for
// which entity and sub-entity; how far a face's surface is cut (periodic and degenerate
// face limits, a covered Bezier surface used as it is); creases; refused entities; and
// normals from faces, coedges and surfaces, also under transforming instances; a sheared
// instance of a torus whose tube touches its axis.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedTopologyProjectionBSPTreeWrapper.h"
#include "rq/curved/ProjectionCurvedEdgeBezierSeg.h"
#include "rq/curved/ProjectionCurvedFaceBezierPatch.h"
#include "rq/curved/ProjectionCurvedFaceIsoparmBezierSeg.h"
#include "rq/curved/ProjectionCurvedVertex.h"
#include "rq/curved/ProjectionInstance.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/object/Transform.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curved/CurvedCoedgeTestScene.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"

namespace
{

using RQ::Entity;
using RQ::Error;
using RQ::Vector2D;
using RQ::Vector3D;

// One object of a tree as the tests compare it: its kind, entity and sub-entity.
struct Made
{
  unsigned char kind;
  Entity const* entity;
  Entity const* subEntity;
  bool operator==(Made const& o) const { return kind == o.kind && entity == o.entity && subEntity == o.subEntity; }
};

std::ostream& operator<<(std::ostream& out, Made const& m)
{
  return out << "{kind " << int(m.kind) << ", entity " << m.entity << ", sub " << m.subEntity << "}";
}

// The point classification of the operations layer stood in for while it lives: every
// surface parameter lies inside its face.
class InsideEverywhere
{
public:
  InsideEverywhere() : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    table_.Face_Classify_SurfaceParameter = &Classify;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~InsideEverywhere() { RQ::CurvedOperationsServices::Install(previous_); }
  InsideEverywhere(InsideEverywhere const&) = delete;
  InsideEverywhere& operator=(InsideEverywhere const&) = delete;

private:
  static Error Classify(RQ::CurvedFace const*, Vector2D const&, RQ::EntityList<RQ::CurvedLoop> const*,
                        RQ::SetClassification* result, Vector2D* shift)
  {
    *result = RQ::SetClassification_In;
    if (shift)
      *shift = Vector2D(0, 0);
    return Error::No_errors;
  }

  RQ::CurvedOperationsServices const* previous_;
  RQ::CurvedOperationsServices table_;
};

std::vector<Made> Objects(ProjectionBSPTree const& tree)
{
  std::vector<Made> made;
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
  for (int i = 0; i < objects.Size(); i++)
    made.push_back({objects[i]->Inquire_ProjectionClassID(), objects[i]->Inquire_Entity(),
                    objects[i]->Inquire_SubEntity()});
  return made;
}

constexpr unsigned char EdgeSeg = ProjectionCurvedEdgeBezierSeg::ProjectionClassID;
constexpr unsigned char FacePatch = ProjectionCurvedFaceBezierPatch::ProjectionClassID;
constexpr unsigned char FaceIsoparm = ProjectionCurvedFaceIsoparmBezierSeg::ProjectionClassID;

// Two unit squares side by side on z = 0 in one sheet, sharing the edge 1-4:
//   3 - 4 - 5
//   | A | B |
//   0 - 1 - 2
// and a wire string of one edge 0-5 elsewhere in the model.
struct TwoSquares
{
  RQTest::CurvedPlanarFaceScene scene{{Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 1, 0),
                                       Vector3D(1, 1, 0), Vector3D(2, 1, 0), Vector3D(0, 0, 5), Vector3D(2, 1, 5)}};
  RQ::CurvedSheet* sheet = nullptr;
  RQ::CurvedFace* a = nullptr;
  RQ::CurvedFace* b = nullptr;
  RQ::CurvedEdge* wire = nullptr;

  TwoSquares()
  {
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
    a = scene.Face(sheet, {0, 1, 4, 3});
    b = scene.Face(sheet, {1, 2, 5, 4});
    wire = scene.Edge(6, 7);
  }

  static std::vector<RQ::CurvedCoedge*> Coedges(RQ::CurvedFace const* face)
  {
    RQ::EntityList<RQ::Coedge> list;
    face->Inquire_Coedges(&list, nullptr);
    std::vector<RQ::CurvedCoedge*> coedges;
    for (int i = 0; i < list.Size(); i++)
      coedges.push_back(RQ::CurvedCoedge::Downcast(list[i]));
    return coedges;
  }
  // The coedges' segments of the face for `entity`, then its patch with `faceSub`.
  static void Expect_Face(std::vector<Made>& expected, RQ::CurvedFace const* face, Entity const* entity,
                          Entity const* faceSub)
  {
    for (RQ::CurvedCoedge* coedge : Coedges(face))
      expected.push_back({EdgeSeg, entity, coedge});
    expected.push_back({FacePatch, entity, faceSub});
  }
};

// Each class yields its objects in order: edges (or coedges) first, then faces; a sheet
// adds a shared edge once per coedge; vertices only for a vertex.
TEST(TopologyProjectionBSPTreeWrapper, EachCurvedClassYieldsItsObjectsInOrder)
{
  TwoSquares squares;
  ASSERT_NE(squares.a, nullptr);
  ASSERT_NE(squares.b, nullptr);
  RQ::CurvedModel* const model = squares.scene.model;
  RQ::CurvedString* const string = RQ::CurvedString::Downcast(squares.wire->Inquire_String());
  ASSERT_NE(string, nullptr);
  RQ::CurvedVertex* const vertex = squares.scene.vertices[4];

  struct Case
  {
    char const* what;
    Entity const* entity;
    std::vector<Made> expected;
  };
  std::vector<Case> cases;
  {
    std::vector<Made> expected;
    RQ::EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    EXPECT_EQ(edges.Size(), 8); // 7 around the squares, the wire
    for (int i = 0; i < edges.Size(); i++)
      expected.push_back({EdgeSeg, model, edges[i]});
    expected.push_back({FacePatch, model, squares.a});
    expected.push_back({FacePatch, model, squares.b});
    cases.push_back({"model", model, expected});
  }
  {
    std::vector<Made> expected;
    TwoSquares::Expect_Face(expected, squares.a, squares.sheet, squares.a);
    TwoSquares::Expect_Face(expected, squares.b, squares.sheet, squares.b);
    EXPECT_EQ(expected.size(), 10u); // the shared edge twice
    cases.push_back({"sheet", squares.sheet, expected});
  }
  cases.push_back({"string", string, {{EdgeSeg, string, squares.wire}}});
  {
    std::vector<Made> expected;
    TwoSquares::Expect_Face(expected, squares.b, squares.b, nullptr);
    cases.push_back({"face", squares.b, expected});
  }
  cases.push_back({"edge", squares.wire, {{EdgeSeg, squares.wire, nullptr}}});
  cases.push_back({"vertex", vertex, {{ProjectionCurvedVertex::ProjectionClassID, vertex, nullptr}}});

  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, c.entity), Error::No_errors);
    EXPECT_EQ(Objects(tree), c.expected);
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  }
}

// Edge segments: a coedge's segment reports through that coedge; a whole Bezier-basis
// curve is used as it is, a part of it or a curve of another kind gets a Bezier form of
// its own in the tree; interior piece ends count only on a polyline.
TEST(TopologyProjectionBSPTreeWrapper, EdgeSegmentsCarryTheirEndFlagsAndForms)
{
  struct Case
  {
    char const* what;
    int degree;
    bool part; // the edge uses [0.5, 3] of the curve's [0, 3]
    bool bezier; // the curve is in Bezier basis
    int temporaries;
    std::vector<std::vector<bool>> flags;
  };
  std::vector<Case> const cases = {
    {"cubic, whole", 3, false, true, 0, {{true, false}, {false, false}, {false, true}}},
    {"polyline, whole", 1, false, true, 0, {{true, true}, {true, true}, {true, true}}},
    {"cubic, part", 3, true, true, 1, {{true, false}, {false, false}, {false, true}}},
    {"cubic in standard basis, whole", 3, false, false, 1, {{true, false}, {false, false}, {false, true}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQTest::CurvedWireScene wire;
    std::vector<double> knots(c.degree + 1, 0.0);
    knots.push_back(1.0);
    knots.push_back(2.0);
    knots.insert(knots.end(), c.degree + 1, 3.0);
    std::vector<double> points;
    int const numPoints = static_cast<int>(knots.size()) - c.degree - 1;
    for (int i = 0; i < numPoints; i++)
      points.insert(points.end(), {double(i), double(i % 2), 0.0});
    RQ::BSplineCurve* curve = RQTest::NewCurve(c.degree, knots, points, 3, false, false);
    ASSERT_NE(curve, nullptr);
    if (c.bezier)
    {
      ASSERT_EQ(curve->Use_BezierBasis(), Error::No_errors);
    }
    Vector3D start, end;
    RQ::Interval const range(c.part ? 0.5 : 0.0, 3.0);
    EXPECT_EQ(curve->Evaluate(range.Min(), start), Error::No_errors);
    EXPECT_EQ(curve->Evaluate(range.Max(), end), Error::No_errors);
    RQ::CurvedEdge* const edge =
      wire.Edge(nullptr, wire.Vertex(start), wire.Vertex(end), curve, 0, c.part ? &range : nullptr);
    ASSERT_NE(edge, nullptr);

    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, edge), Error::No_errors);
    EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), c.temporaries);
    RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
    ASSERT_EQ(objects.Size(), static_cast<int>(c.flags.size()));
    for (int i = 0; i < objects.Size(); i++)
    {
      auto const* seg = dynamic_cast<ProjectionCurvedEdgeBezierSeg const*>(objects[i]);
      ASSERT_NE(seg, nullptr);
      EXPECT_EQ(seg->Inquire_StartFlag(), c.flags[i][0]) << "piece " << i;
      EXPECT_EQ(seg->Inquire_EndFlag(), c.flags[i][1]) << "piece " << i;
      EXPECT_EQ(seg->Inquire_Edge(), edge);
      EXPECT_EQ(seg->Inquire_Coedge(), nullptr);
      // The pieces of the curve itself, or of the form made for the part.
      EXPECT_EQ(seg->Inquire_Piece()->owner == &curve->bsplineData, c.temporaries == 0);
    }
  }
}

// The face's sub-entity in a closest-point answer: a point beside a face of a sheet is
// reported on the face (patch) or on a coedge of it (segment), both under the sheet.
TEST(TopologyProjectionBSPTreeWrapper, AnswersNameTheSheetAndTheConstituent)
{
  InsideEverywhere inside;
  TwoSquares squares;
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, squares.sheet), Error::No_errors);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

  RQ::IsectProjPoint above;
  EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(0.5, 0.5, 2.0), nullptr, nullptr, &above), Error::No_errors);
  EXPECT_EQ(above.end1.entity, squares.sheet);
  EXPECT_EQ(above.end1.subEntity, squares.a);
  EXPECT_NEAR(above.distance, 2.0, 1e-9);

  RQ::IsectProjPoint beside;
  EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(3.0, 0.5, 0.0), nullptr, nullptr, &beside), Error::No_errors);
  EXPECT_EQ(beside.end1.entity, squares.sheet);
  RQ::CurvedCoedge const* const coedge = RQ::CurvedCoedge::Downcast(beside.end1.subEntity);
  ASSERT_NE(coedge, nullptr);
  EXPECT_EQ(coedge->Inquire_Face(), squares.b);
  EXPECT_NEAR(beside.distance, 1.0, 1e-9);
}

// A face on `surface` whose outer loop runs through the (u,v) corners on straight (u,v)
// segments, its edges straight lines between the corners' points.
struct UVFace
{
  RQTest::FaceScene scene;
  RQ::CurvedFace* face = nullptr;
  std::vector<RQ::CurvedCoedge*> coedges;

  UVFace(RQ::Surface* surface, std::vector<Vector2D> const& corners, unsigned char sense = 0)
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
      RQ::CurvedEdge* const edge = RQTest::CurvedWireScene::Segment(vertices[i], vertices[(i + 1) % n]);
      uses.push_back({edge, 0, RQTest::UVSegment(surface, corners[i], corners[(i + 1) % n]), 0});
    }
    face = scene.Face(surface, sense, uses, &coedges);
  }
  // A face without loops on the surface.
  explicit UVFace(RQ::Surface* surface) { face = RQTest::CurvedPlanarFaceScene::Bare_Face(scene.sheet, surface); }
};

RQ::Cylinder* UnitCylinder()
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  EXPECT_EQ(cylinder->Relimit(RQ::IntervalVector2D(0.0, 360.0, 0.0, 1.0)), Error::No_errors);
  return cylinder;
}

// The box of the points of a surface's control net.
RQ::IntervalVector3D NetBox(RQ::BSplineSurface const* surface)
{
  RQ::IntervalVector3D box;
  EXPECT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
  return box;
}

// A face whose loop spans a whole period of the cylinder (even across the seam) is cut
// over the full angle; one spanning less over its own range only.
TEST(TopologyProjectionBSPTreeWrapper, APeriodicFaceSpanningAPeriodIsCutOverTheFullRange)
{
  struct Case
  {
    char const* what;
    double u0, u1;
    bool fullRound; // the form made reaches all the way round the axis (x = -1 and x = 1)
  };
  std::vector<Case> const cases = {
    {"across the seam, 370 degrees", -30.0, 340.0, true},
    {"exactly one period", 0.0, 360.0, true},
    {"a quarter", 0.0, 90.0, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::Cylinder* const cylinder = UnitCylinder();
    UVFace face(cylinder, {Vector2D(c.u0, 0), Vector2D(c.u1, 0), Vector2D(c.u1, 1), Vector2D(c.u0, 1)});
    ASSERT_NE(face.face, nullptr);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(CurvedTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_CurvedFace(&tree, face.face, 0, 0,
                                                                                        face.face, nullptr),
              Error::No_errors);
    ASSERT_EQ(tree.Inquire_TemporaryEntities().Size(), 1);
    auto const* form = RQ::BSplineSurface::Downcast(tree.Inquire_TemporaryEntities()[0]);
    ASSERT_NE(form, nullptr);
    RQ::IntervalVector3D const box = NetBox(form);
    EXPECT_EQ(box.X().Min() < -0.99, c.fullRound) << box.ToCharString().ConstData();
    EXPECT_EQ(box.Y().Min() < -0.99, c.fullRound) << box.ToCharString().ConstData();
    // The patches cover the face and nothing but patches is made (a cylinder has no crease).
    for (Made const& m : Objects(tree))
      EXPECT_EQ(m.kind, FacePatch);
  }
}

// A face whose loop is degenerate in one direction is cut over the whole surface, with a
// warning that names both boxes; on a Bezier-basis surface that then covers, no form is
// made.
TEST(TopologyProjectionBSPTreeWrapper, ZeroWidthFaceLimitsAreWidenedWithAWarning)
{
  RQTest::RecordingErrorHandler log;
  RQ::BSplineSurface* const dome = RQTest::NewDome();
  // Two edges there and back along v = 0.5.
  UVFace face(dome, {Vector2D(0.2, 0.5), Vector2D(0.8, 0.5)});
  ASSERT_NE(face.face, nullptr);
  RQ::IntervalVector2D loopBox;
  ASSERT_EQ(face.face->Compute_SurfaceLimits(loopBox), Error::No_errors);
  RQ::IntervalVector2D fullBox;
  ASSERT_EQ(dome->Inquire_Limits(fullBox), Error::No_errors);
  log.Forget();

  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(CurvedTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_CurvedFace(&tree, face.face, 0, 0,
                                                                                      face.face, nullptr),
            Error::No_errors);
  std::vector<std::string> const warnings = log.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  std::string const head = std::string("CurvedFace_Compute_LimitedSurfaceLimits:  ") + dome->Inquire_Description() + " ";
  std::string const tail = std::string(" has zero-width face limits = ") + loopBox.ToCharString().ConstData() +
                           ", full limits = " + fullBox.ToCharString().ConstData() + "!\n";
  EXPECT_EQ(warnings[0].rfind(head, 0), 0u) << warnings[0];
  ASSERT_GE(warnings[0].size(), tail.size());
  EXPECT_EQ(warnings[0].substr(warnings[0].size() - tail.size()), tail) << warnings[0];
  EXPECT_TRUE(log.Texts("error").empty());

  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 0);
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
  ASSERT_EQ(objects.Size(), 1);
  auto const* patch = dynamic_cast<ProjectionCurvedFaceBezierPatch const*>(objects[0]);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->Inquire_PatchSurface(), dome);
}

// The B-spline used for the patches: a Bezier-basis surface that the face covers (within
// the convergence tolerance) is the surface itself; a face on part of it, or a surface in
// standard form, gets a Bezier form of its own. Creases of the form used give lines at
// every interior break point of that direction.
TEST(TopologyProjectionBSPTreeWrapper, FacesUseTheirSurfaceOrAFormOfTheirOwn)
{
  struct Case
  {
    char const* what;
    RQ::BSplineSurface* (*make)();
    std::vector<Vector2D> corners; // none: a face without loops
    bool own;                      // the patches are the surface's own
    int patches;
    int lines; // face isoparameter segments
  };
  std::vector<Case> const cases = {
    {"dome, no loop", &RQTest::NewDome, {}, true, 1, 0},
    {"dome, loop just inside the limits",
     &RQTest::NewDome,
     {Vector2D(1e-10, 1e-10), Vector2D(1 - 1e-10, 1e-10), Vector2D(1 - 1e-10, 1 - 1e-10), Vector2D(1e-10, 1 - 1e-10)},
     true,
     1,
     0},
    {"dome, left half", &RQTest::NewDome, {Vector2D(0, 0), Vector2D(0.5, 0), Vector2D(0.5, 1), Vector2D(0, 1)}, false,
     1, 0},
    {"valley (crease at u = 1)", &RQTest::NewValley, {}, false, 2, 1},
    {"ripple (smooth)", &RQTest::NewRipple, {}, false, 2, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::BSplineSurface* const surface = c.make();
    std::unique_ptr<UVFace> face = c.corners.empty() ? std::make_unique<UVFace>(surface)
                                                     : std::make_unique<UVFace>(surface, c.corners);
    ASSERT_NE(face->face, nullptr);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(CurvedTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_CurvedFace(&tree, face->face, 0, 0,
                                                                                        face->face, nullptr),
              Error::No_errors);
    int patches = 0, lines = 0;
    RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
    for (int k = 0; k < objects.Size(); k++)
    {
      ProjectionObject const* const object = objects[k];
      if (auto const* patch = dynamic_cast<ProjectionCurvedFaceBezierPatch const*>(object))
      {
        patches++;
        EXPECT_EQ(patch->Inquire_PatchSurface() == surface, c.own);
        EXPECT_EQ(patch->Inquire_Face(), face->face);
      }
      else if (auto const* line = dynamic_cast<ProjectionCurvedFaceIsoparmBezierSeg const*>(object))
      {
        lines++;
        EXPECT_EQ(line->Inquire_Face(), face->face);
        EXPECT_EQ(line->Inquire_Entity(), face->face);
        EXPECT_EQ(line->Inquire_InnerSegment()->Inquire_Direction(), RQ::Surface::iU);
        EXPECT_DOUBLE_EQ(line->Inquire_InnerSegment()->Inquire_Constant(), 1.0);
      }
      else
        ADD_FAILURE() << "unexpected kind " << int(object->Inquire_ProjectionClassID());
    }
    EXPECT_EQ(patches, c.patches);
    EXPECT_EQ(lines, c.lines);
    // The form made, and the line's curve, go with the tree.
    EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), (c.own ? 0 : 1) + c.lines);
  }
}

// Missing geometry and refused entities.
TEST(TopologyProjectionBSPTreeWrapper, RefusedEntitiesAreReported)
{
  RQTest::RecordingErrorHandler log;
  TwoSquares squares;
  RQ::Transform* transform = nullptr;
  ASSERT_EQ(RQ::Transform::Create(&transform), Error::No_errors);
  RQ::CurvedLoop* const loop = RQ::CurvedLoop::Downcast(squares.a->Inquire_FirstLoop());
  ASSERT_NE(loop, nullptr);
  log.Forget();

  struct Case
  {
    char const* what;
    Entity const* entity;
    std::string message;
  };
  std::vector<Case> const cases = {
    {"not geometry, topology or group", transform,
     std::string("TopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported Entity class (") +
       transform->Inquire_Description() + ")\n"},
    {"a loop", loop,
     std::string("CurvedTopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported topology class (") +
       loop->Inquire_Description() + ")\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    log.Forget();
    ProjectionBSPTree tree(false, false);
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, c.entity), Error::Invalid_entity);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    EXPECT_EQ(tree.Inquire_NumObjects(), 0);
  }
  EXPECT_EQ(transform->Delete(), Error::No_errors);

  // An edge without curve and a face without surface: Missing_geometry, nothing logged.
  RQTest::CurvedWireScene wire;
  RQ::CurvedEdge* const bare =
    wire.Edge(nullptr, wire.Vertex(Vector3D(0, 0, 0)), wire.Vertex(Vector3D(1, 0, 0)), nullptr, 0, nullptr);
  RQTest::FaceScene faces;
  RQ::CurvedFace* noSurface = RQTest::CurvedPlanarFaceScene::Bare_Face(faces.sheet, nullptr);
  log.Forget();
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, bare), Error::Missing_geometry);
  ASSERT_NE(noSurface, nullptr);
  EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, noSurface), Error::Missing_geometry);
  EXPECT_EQ(tree.Inquire_NumObjects(), 0);
  EXPECT_TRUE(log.Texts("error").empty());
}

// A group becomes one instance object whose answers name the entity inside; a group with
// an entity that no wrapper takes is refused with that entity's code and leaves nothing.
TEST(TopologyProjectionBSPTreeWrapper, AGroupBecomesOneInstance)
{
  InsideEverywhere inside;
  RQTest::RecordingErrorHandler log;
  TwoSquares squares;
  RQ::CurvedLoop* const loop = RQ::CurvedLoop::Downcast(squares.a->Inquire_FirstLoop());

  RQ::Group* group = nullptr;
  ASSERT_EQ(RQ::Group::Create(RQ::EntityList<Entity>(squares.a), &group), Error::No_errors);
  {
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, group), Error::No_errors);
    std::vector<Made> const objects = Objects(tree);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].kind, ProjectionInstance::ProjectionClassID);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    RQ::IsectProjPoint hit;
    EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(0.5, 0.5, 1.0), nullptr, nullptr, &hit), Error::No_errors);
    EXPECT_EQ(hit.end1.entity, squares.a);
    ASSERT_EQ(hit.end1.groups.Size(), 1);
    EXPECT_EQ(hit.end1.groups[0], group);
  }
  RQ::Group* refused = nullptr;
  RQ::EntityList<Entity> members(squares.b);
  members.Append(loop);
  ASSERT_EQ(RQ::Group::Create(members, &refused), Error::No_errors);
  log.Forget();
  {
    ProjectionBSPTree tree(false, false);
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, refused), Error::Invalid_entity);
    EXPECT_EQ(tree.Inquire_NumObjects(), 0);
    EXPECT_EQ(log.Texts("error").size(), 1u);
  }
  EXPECT_EQ(refused->Delete(), Error::No_errors);
  EXPECT_EQ(group->Delete(), Error::No_errors);
}

void Expect_Vector(Vector3D const& got, Vector3D const& want, char const* what)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got[k], want[k], 1e-9) << what << " component " << k;
}

// The normal at an end: its sub-entity first, then its entity; faces reversed by their
// sense, coedges through their loop's face, surfaces as they are.
TEST(TopologyProjectionBSPTreeWrapper, NormalsOfCurvedFacesCoedgesAndSurfaces)
{
  RQ::Plane* const up = RQTest::PlaneZ0();
  RQ::Plane* const down = RQTest::PlaneZ0();
  std::vector<Vector2D> const square = {Vector2D(0, 0), Vector2D(1, 0), Vector2D(1, 1), Vector2D(0, 1)};
  UVFace front(up, square, 0);
  UVFace back(down, {Vector2D(0, 0), Vector2D(0, 1), Vector2D(1, 1), Vector2D(1, 0)}, 1);
  ASSERT_NE(front.face, nullptr);
  ASSERT_NE(back.face, nullptr);
  ASSERT_FALSE(back.coedges.empty());

  struct Case
  {
    char const* what;
    Entity const* entity;
    Entity const* subEntity;
    Vector3D normal;
  };
  std::vector<Case> const cases = {
    {"face, sense 0", front.face, nullptr, Vector3D(0, 0, 1)},
    {"face, sense 1", back.face, nullptr, Vector3D(0, 0, -1)},
    {"coedge of a reversed face", back.coedges[0], nullptr, Vector3D(0, 0, -1)},
    {"sub-entity first: coedge of a reversed face under a face", front.face, back.coedges[0], Vector3D(0, 0, -1)},
    {"surface", up, nullptr, Vector3D(0, 0, 1)},
    {"an edge as sub-entity, a face as entity", back.face, back.coedges[0]->Inquire_Edge(), Vector3D(0, 0, -1)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::IsectProjPointEnd end;
    end.entity = c.entity;
    end.subEntity = c.subEntity;
    end.s[0] = 0.25;
    end.s[1] = 0.5;
    Vector3D normal, interpolated(7, 7, 7);
    bool set = true;
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(end, normal, &interpolated, &set),
              Error::No_errors);
    Expect_Vector(normal, c.normal, "normal");
    // Curved geometry interpolates nothing.
    EXPECT_FALSE(set);
    Expect_Vector(interpolated, Vector3D(0, 0, 0), "interpolated");
  }
}

// An end on no entity that carries a normal: the internal error followed by the end's
// text, a zero normal and Invalid_entity.
TEST(TopologyProjectionBSPTreeWrapper, AnUnexpectedEndIsAnInternalError)
{
  RQTest::RecordingErrorHandler log;
  TwoSquares squares;
  RQ::IsectProjPointEnd end;
  end.entity = squares.wire;
  end.s[0] = 0.5;
  end.P = Vector3D(1, 2, 3);
  log.Forget();
  Vector3D normal(1, 1, 1);
  EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(end, normal, nullptr, nullptr),
            Error::Invalid_entity);
  Expect_Vector(normal, Vector3D(0, 0, 0), "normal");
  std::string const expected =
    std::string("INTERNAL ERROR:  TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal:  Unexpected "
                "IsectProjPointEnd:\n") +
    end.ToCharString().ConstData();
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{expected});
}

// A face without surface names a kind that carries a normal but cannot give one:
// Missing_geometry with a zero normal, and no internal error.
TEST(TopologyProjectionBSPTreeWrapper, AFaceWithoutSurfaceGivesNoNormal)
{
  RQTest::RecordingErrorHandler log;
  RQTest::FaceScene faces;
  RQ::CurvedFace* const bare = RQTest::CurvedPlanarFaceScene::Bare_Face(faces.sheet, nullptr);
  ASSERT_NE(bare, nullptr);
  log.Forget();
  RQ::IsectProjPointEnd end;
  end.entity = bare;
  end.s[0] = end.s[1] = 0.0;
  Vector3D normal(1, 1, 1);
  EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(end, normal, nullptr, nullptr),
            Error::Missing_geometry);
  Expect_Vector(normal, Vector3D(0, 0, 0), "normal");
  EXPECT_TRUE(log.Texts("error").empty());
}

// A normal found inside instances is turned by the transform of every instance on the
// end's path, innermost first; plain groups and instances without transform leave it.
TEST(TopologyProjectionBSPTreeWrapper, NormalsAreTurnedByTransformingInstancesOnThePath)
{
  InsideEverywhere inside;
  RQ::Plane* const plane = RQTest::PlaneZ0();
  UVFace face(plane, {Vector2D(0, 0), Vector2D(1, 0), Vector2D(1, 1), Vector2D(0, 1)});
  ASSERT_NE(face.face, nullptr);

  // inner: a quarter turn about x (z goes to -y); outer: a quarter turn about z (-y goes
  // to +x), then a shift that a normal ignores.
  RQ::Instance* inner = nullptr;
  ASSERT_EQ(RQ::Instance::Create(RQ::EntityList<Entity>(face.face), &inner), Error::No_errors);
  ASSERT_EQ(inner->Apply_Transform(RQ::TransformMatrix::Rotation(90.0, Vector3D(1, 0, 0), Vector3D(0, 0, 0))),
            Error::No_errors);
  RQ::Instance* outer = nullptr;
  ASSERT_EQ(RQ::Instance::Create(RQ::EntityList<Entity>(inner), &outer), Error::No_errors);
  ASSERT_EQ(outer->Apply_Transform(RQ::TransformMatrix::Rotation(90.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0))),
            Error::No_errors);
  ASSERT_EQ(outer->Apply_Transform(RQ::TransformMatrix::Translation(Vector3D(0, 0, 10))), Error::No_errors);
  ASSERT_NE(inner->Inquire_Transform(), nullptr);
  ASSERT_NE(outer->Inquire_Transform(), nullptr);
  // Check the placements the cases rely on.
  Vector3D turned(0, 0, 1);
  inner->Inquire_Transform()->Transform_Normal3D(turned, true);
  Expect_Vector(turned, Vector3D(0, -1, 0), "inner placement");
  outer->Inquire_Transform()->Transform_Normal3D(turned, true);
  Expect_Vector(turned, Vector3D(1, 0, 0), "outer placement");

  RQ::Group* plain = nullptr;
  ASSERT_EQ(RQ::Group::Create(&plain), Error::No_errors);
  RQ::Instance* still = nullptr;
  ASSERT_EQ(RQ::Instance::Create(&still), Error::No_errors);

  struct Case
  {
    char const* what;
    std::vector<RQ::Group*> path;
    Vector3D normal;
  };
  std::vector<Case> const cases = {
    {"no path", {}, Vector3D(0, 0, 1)},
    {"inner only", {inner}, Vector3D(0, -1, 0)},
    {"inner then outer", {inner, outer}, Vector3D(1, 0, 0)},
    // The other order gives another answer: z about z stays z, then about x to -y.
    {"outer then inner", {outer, inner}, Vector3D(0, -1, 0)},
    {"plain group and untransformed instance", {plain, still}, Vector3D(0, 0, 1)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::IsectProjPointEnd end;
    end.entity = face.face;
    end.s[0] = 0.5;
    end.s[1] = 0.5;
    for (RQ::Group* g : c.path)
      end.groups.Append(g);
    Vector3D normal;
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(end, normal, nullptr, nullptr),
              Error::No_errors);
    Expect_Vector(normal, c.normal, "normal");
  }

  // Through a real query: the tree over the outer instance answers on the face inside,
  // and the normal at that answer is the placed one.
  {
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, outer), Error::No_errors);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    RQ::IsectProjPoint hit;
    // The face lands in the plane x = 0 (y and z from its x and y, shifted by 10 in z).
    Vector3D corner(0.5, 0.5, 0.0);
    inner->Inquire_Transform()->Transform_Point3D(corner);
    outer->Inquire_Transform()->Transform_Point3D(corner);
    Vector3D query = corner;
    query[0] += 2.0;
    EXPECT_EQ(tree.Compute_CoordMinimumDistance(query, nullptr, nullptr, &hit), Error::No_errors);
    ASSERT_EQ(hit.end1.entity, face.face);
    ASSERT_EQ(hit.end1.groups.Size(), 2);
    EXPECT_EQ(hit.end1.groups[0], inner);
    EXPECT_EQ(hit.end1.groups[1], outer);
    EXPECT_NEAR(hit.distance, 2.0, 1e-9);
    Vector3D normal;
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(hit.end1, normal, nullptr, nullptr),
              Error::No_errors);
    Expect_Vector(normal, Vector3D(1, 0, 0), "normal at the answer");
  }

  // The outer instance alone binds the inner one, which goes with it.
  EXPECT_EQ(outer->Delete(), Error::No_errors);
  EXPECT_EQ(still->Delete(), Error::No_errors);
  EXPECT_EQ(plain->Delete(), Error::No_errors);
}

// A torus whose radii are equal (119) in an instance sheared (x += k y) and turned: its
// tube circle ends at the centre on the axis, tangent to it, and was refused as crossing
// the axis, so that the tree could not be built. The images of surface points, the centre
// among them, are their own nearest points.
TEST(TopologyProjectionBSPTreeWrapper, AShearedHornTorusInstanceBuildsItsTreeAndAnswersOnIt)
{
  RQ::BSplineServices::Install();
  // The axes as they are (orthonormal to rounding): made orthonormal again they change in
  // their last bits, and the extreme distance of the tube circle lands elsewhere.
  RQ::Frame frame;
  frame.Origin() = Vector3D(-364.19390601887278, -356.59060363920918, 402.3852420530597);
  frame.ZAxis() = Vector3D(-0.82148821141915052, 0.16718782694919648, -0.54516543270769713);
  frame.XAxis() = Vector3D(-0.12564292745090155, 0.87948559193024456, 0.45904133623092663);
  frame.YAxis() = frame.ZAxis().CrossProduct(frame.XAxis());
  double const radius = 119.09868521008057;
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(frame, radius, radius, &torus), Error::No_errors);
  RQ::TransformMatrix placement =
    RQ::TransformMatrix::Translation(Vector3D(191.86826892292012, -25.136708951524582, -73.641260608390724));
  placement.Concatenate(RQ::TransformMatrix::Rotation(
    -0.84911594680403368, Vector3D(-0.31060476080816668, 0.47909460101402801, 0.82097079475612955), Vector3D(0, 0, 0)));
  RQ::TransformMatrix shear = RQ::TransformMatrix::Identity();
  shear[4] = -0.95284366602318338;
  placement.Concatenate(shear);
  RQ::Instance* instance = nullptr;
  ASSERT_EQ(RQ::Instance::Create(RQ::EntityList<Entity>(torus), &instance), Error::No_errors);
  ASSERT_EQ(instance->Apply_Transform(placement), Error::No_errors);
  {
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, instance), Error::No_errors);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    // Within 1e-9 of the model size (1000) of the query.
    double const tol = 1e-6;
    for (Vector2D const uv : {Vector2D(0.0, 180.0), Vector2D(40.0, 0.0), Vector2D(200.0, 90.0), Vector2D(300.0, -150.0),
                              Vector2D(120.0, 179.0)})
    {
      SCOPED_TRACE(testing::Message() << "at (" << uv.U() << ", " << uv.V() << ")");
      Vector3D q;
      ASSERT_EQ(torus->Evaluate(uv, q), Error::No_errors);
      placement.Transform_Point3D(q);
      RQ::IsectProjPoint hit;
      ASSERT_EQ(tree.Compute_CoordMinimumDistance(q, nullptr, nullptr, &hit), Error::No_errors);
      EXPECT_EQ(hit.end1.entity, torus);
      EXPECT_LE(hit.distance, tol);
      EXPECT_LE(hit.end1.P.Distance(q), tol);
    }
  }
  // The instance binds the torus, which goes with it.
  EXPECT_EQ(instance->Delete(), Error::No_errors);
}

} // namespace
