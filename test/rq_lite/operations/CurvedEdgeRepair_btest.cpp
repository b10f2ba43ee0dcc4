// The repair of one curved edge on a plane: an edge that needs nothing; an edge whose
// kinked curve and surface curves split into three pieces each (edges and vertices made,
// pieces along every loop); a surface curve with the wrong number of pieces; edges without
// a curve rebuilt from the surface curve with most pieces (ties to the first); surface
// curves leading on a one-sided edge; missing geometry; old geometry put back on the part
// of its curve that was used; the conditioning of one coedge (no surface, an intersection
// curve, a surface curve without a curve); the separation of a one-edge wire string; and a
// failing vertex update that must not be reported as success.
#include "rq/operations/CurvedEdgeRepair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Loop.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurveRepairTestTools.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;

namespace
{

constexpr double Close = 1e-6;

using Path = std::vector<Vector3D>;

Path Reversed(Path path)
{
  return Path(path.rbegin(), path.rend());
}

// A degree-1 B-spline through the corners (3-D, or 2-D in a plane's (u,v) = (x,y)).
RQ::BSplineCurve* Polyline(Path const& corners, bool parameterSpace)
{
  std::vector<double> knots{0.0};
  for (std::size_t i = 0; i < corners.size(); ++i)
    knots.push_back(static_cast<double>(i));
  knots.push_back(static_cast<double>(corners.size() - 1));
  return RQTest::Spline(1, knots, corners, parameterSpace);
}

bool HasText(std::vector<std::string> const& texts, std::string const& text)
{
  for (std::string const& t : texts)
    if (t == text)
      return true;
  return false;
}

std::string Finished(CurvedEdge const* edge, char const* reason)
{
  return RQ::CharString::Sprintf("-------- Finished repairing CurvedEdge %p%s --------\n",
                                 static_cast<void const*>(edge), reason)
    .ConstData();
}

// One use of an edge in a loop: the edge, the loop's direction on it, and the coedge's
// surface curve (null: none) with its sense.
struct Use
{
  CurvedEdge* edge;
  unsigned char sense;
  RQ::SurfaceCurve* curve;
  unsigned char curveSense;
};

// A curved model of one sheet whose faces lie on the plane z = 0, (u,v) = (x,y), made on
// first use. Deleted with everything its topology binds.
class PlanarScene
{
public:
  RQ::CurvedModel* model = nullptr;
  RQ::CurvedSheet* sheet = nullptr;

  PlanarScene()
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), Error::No_errors);
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
  }
  ~PlanarScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  PlanarScene(PlanarScene const&) = delete;
  PlanarScene& operator=(PlanarScene const&) = delete;

  RQ::Plane* Plane()
  {
    if (!plane_)
    {
      EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane_), Error::No_errors);
    }
    return plane_;
  }

  CurvedVertex* Vertex(double x, double y)
  {
    CurvedVertex* vertex = nullptr;
    EXPECT_EQ(CurvedVertex::Op_Create(model, Vector3D(x, y, 0), &vertex), Error::No_errors);
    return vertex;
  }

  CurvedEdge* Edge(CurvedVertex* start, CurvedVertex* end, RQ::Curve* curve, unsigned char sense,
                   RQ::CurvedString* string = nullptr)
  {
    CurvedEdge* edge = nullptr;
    EXPECT_EQ(CurvedEdge::Op_Create(string, start, end, curve, sense, nullptr, &edge), Error::No_errors);
    return edge;
  }

  // An edge from `start` to `end` over `part`, the middle third of the line from (0, 0) to
  // (3, 0), which `line` receives.
  CurvedEdge* EdgeOnMiddleThirdOfLine(CurvedVertex* start, CurvedVertex* end, RQ::Line** line, RQ::Interval* part)
  {
    EXPECT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(3, 0, 0), 0.0, line), Error::No_errors);
    RQ::Interval const whole = RQTest::LimitsOf(*line);
    *part = RQ::Interval(whole.Interpolate(1.0 / 3.0), whole.Interpolate(2.0 / 3.0));
    CurvedEdge* const edge = Edge(start, end, nullptr, 0);
    EXPECT_EQ(edge->Attach_Curve(*line, 0, part), Error::No_errors);
    return edge;
  }

  CurvedEdge* LineEdge(CurvedVertex* start, CurvedVertex* end)
  {
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(start->Inquire_Point(), end->Inquire_Point(), 0.0, &line), Error::No_errors);
    return Edge(start, end, line, 0);
  }

  // The straight surface curve from the point of `from` to that of `to`.
  RQ::SurfaceCurve* Straight(CurvedVertex const* from, CurvedVertex const* to)
  {
    Vector3D const a = from->Inquire_Point();
    Vector3D const b = to->Inquire_Point();
    RQ::PSpaceCurve* curve = nullptr;
    EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(Plane(), RQ::Vector2D(a[0], a[1]), RQ::Vector2D(b[0], b[1]), &curve),
              Error::No_errors);
    return curve;
  }

  RQ::SurfaceCurve* Kinked(Path const& corners)
  {
    RQ::PSpaceCurve* curve = nullptr;
    EXPECT_EQ(RQ::PSpaceCurve::Create(Polyline(corners, true), Plane(), &curve), Error::No_errors);
    return curve;
  }

  // A straight use of a line edge, its surface curve running with the coedge.
  Use StraightUse(CurvedEdge* edge, unsigned char sense)
  {
    CurvedVertex* const s = static_cast<CurvedVertex*>(edge->Inquire_StartVertex());
    CurvedVertex* const e = static_cast<CurvedVertex*>(edge->Inquire_EndVertex());
    return {edge, sense, sense ? Straight(e, s) : Straight(s, e), 0};
  }

  // A face whose loop runs along `use` (its edge, forward, from a to b) and back through f
  // and g by line edges b-f, f-g and g-a; its coedges in that order.
  EntityList<CurvedCoedge> FaceAlong(Use const& use, CurvedVertex* f, CurvedVertex* g)
  {
    CurvedVertex* const a = static_cast<CurvedVertex*>(use.edge->Inquire_StartVertex());
    CurvedVertex* const b = static_cast<CurvedVertex*>(use.edge->Inquire_EndVertex());
    return Face({use, StraightUse(LineEdge(b, f), 0), StraightUse(LineEdge(f, g), 0), StraightUse(LineEdge(g, a), 0)});
  }

  // A face of the sheet with one outer loop of the uses; its coedges in use order.
  EntityList<CurvedCoedge> Face(std::vector<Use> const& uses)
  {
    CurvedFace* face = nullptr;
    EXPECT_EQ(CurvedFace::Op_Create(sheet, Plane(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                    nullptr),
              Error::No_errors);
    EntityList<CurvedEdge> edges;
    RQ::Array<unsigned char> senses;
    EntityList<RQ::SurfaceCurve> curves;
    RQ::Array<unsigned char> curveSenses;
    for (Use const& use : uses)
    {
      edges.Append(use.edge);
      senses.Append(use.sense);
      curves.Append(use.curve);
      curveSenses.Append(use.curveSense);
    }
    RQ::CurvedLoop* loop = nullptr;
    EntityList<CurvedCoedge> made;
    EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &senses, nullptr, &curves, nullptr, &curveSenses, &loop,
                                        &made),
              Error::No_errors);
    return made;
  }

  int EdgeCount() const
  {
    int count = 0;
    model->Inquire_Edges(nullptr, &count);
    return count;
  }
  int VertexCount() const
  {
    int count = 0;
    model->Inquire_Vertices(nullptr, &count);
    return count;
  }
  int StringCount() const
  {
    int count = 0;
    model->Inquire_Strings(nullptr, &count);
    return count;
  }
  bool HasVertexAt(Vector3D const& p) const
  {
    EntityList<RQ::Vertex> vertices;
    model->Inquire_Vertices(&vertices, nullptr);
    for (RQ::Vertex const* v : vertices)
      if (v->Inquire_Point().Is_Equal(p, Close))
        return true;
    return false;
  }

private:
  RQ::Plane* plane_ = nullptr;
};

// The ends of a curve over its limits, in the direction of the topology that holds it.
void Ends(RQ::Curve const* curve, RQ::Interval const& limits, unsigned char sense, Vector3D& start, Vector3D& end)
{
  start = RQTest::At(curve, sense ? limits.Max() : limits.Min());
  end = RQTest::At(curve, sense ? limits.Min() : limits.Max());
}

// Every edge's curve and every coedge's surface curve of the model end at their vertices.
void Expect_GeometryMeetsVertices(RQ::CurvedModel const* model)
{
  EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  for (RQ::Edge* e : edges)
  {
    CurvedEdge* const edge = CurvedEdge::Downcast(e);
    unsigned char sense = 0;
    RQ::Curve const* const curve = edge->Inquire_Curve(&sense);
    ASSERT_NE(curve, nullptr);
    RQ::Interval limits;
    ASSERT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
    Vector3D start, end;
    Ends(curve, limits, sense, start, end);
    EXPECT_TRUE(start.Is_Equal(edge->Inquire_StartVertex()->Inquire_Point(), Close));
    EXPECT_TRUE(end.Is_Equal(edge->Inquire_EndVertex()->Inquire_Point(), Close));
    EntityList<RQ::Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    for (RQ::Coedge* c : coedges)
    {
      CurvedCoedge* const coedge = CurvedCoedge::Downcast(c);
      unsigned char curveSense = 0;
      RQ::SurfaceCurve const* const surfaceCurve = coedge->Inquire_SurfaceCurve(&curveSense);
      ASSERT_NE(surfaceCurve, nullptr);
      ASSERT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
      Ends(surfaceCurve, limits, curveSense, start, end);
      EXPECT_TRUE(start.Is_Equal(coedge->Inquire_StartVertex()->Inquire_Point(), Close));
      EXPECT_TRUE(end.Is_Equal(coedge->Inquire_EndVertex()->Inquire_Point(), Close));
    }
  }
}

int LoopSize(CurvedCoedge const* coedge)
{
  EntityList<RQ::Coedge> coedges;
  static_cast<RQ::Loop const*>(coedge->Inquire_Loop())->Inquire_Coedges(&coedges, nullptr);
  return coedges.Size();
}

// Two faces side by side on the plane sharing the edge E from A = (0, 0) to B = (3, 0):
// the upper face (y > 0) uses E forward, the lower face (y < 0) backward.
struct SharedEdge
{
  PlanarScene scene;
  CurvedVertex* a;
  CurvedVertex* b;
  CurvedEdge* edge;
  CurvedCoedge* upper = nullptr;
  CurvedCoedge* lower = nullptr;

  // `curve` (may be null) becomes E's curve with `curveSense`; the surface curves of the
  // two uses are made by `upperCurve` and `lowerCurve` (null: none).
  template<class MakeUpper, class MakeLower>
  SharedEdge(RQ::Curve* curve, unsigned char curveSense, MakeUpper upperCurve, MakeLower lowerCurve)
  {
    a = scene.Vertex(0, 0);
    b = scene.Vertex(3, 0);
    CurvedVertex* const c = scene.Vertex(3, -1);
    CurvedVertex* const d = scene.Vertex(0, -1);
    CurvedVertex* const f = scene.Vertex(3, 2);
    CurvedVertex* const g = scene.Vertex(0, 2);
    edge = scene.Edge(a, b, curve, curveSense);
    unsigned char upperSense = 0;
    RQ::SurfaceCurve* const forUpper = upperCurve(scene, &upperSense);
    upper = scene.FaceAlong({edge, 0, forUpper, upperSense}, f, g)[0];
    unsigned char lowerSense = 0;
    RQ::SurfaceCurve* const forLower = lowerCurve(scene, &lowerSense);
    lower = scene.Face({scene.StraightUse(scene.LineEdge(d, c), 0), scene.StraightUse(scene.LineEdge(c, b), 0),
                        {edge, 1, forLower, lowerSense}, scene.StraightUse(scene.LineEdge(a, d), 0)})[2];
  }
};

// A kinked path from A to B with corners of 26.6 and 53.1 degrees (three pieces) and one
// with a single corner (two pieces).
Path const ThreePieces{Vector3D(0, 0, 0), Vector3D(1, 0.5, 0), Vector3D(2, 0, 0), Vector3D(3, 0, 0)};
Path const OtherThreePieces{Vector3D(0, 0, 0), Vector3D(1.5, 0.5, 0), Vector3D(2.5, 0, 0), Vector3D(3, 0, 0)};
Path const TwoPieces{Vector3D(0, 0, 0), Vector3D(1.5, 0.4, 0), Vector3D(3, 0, 0)};

// The surface curve of a use along `path` (given from A to B): either drawn the way the
// coedge runs with sense 0, or drawn from A to B with the sense that says how it runs.
auto Along(Path const& path, unsigned char coedgeSense, bool withCoedge)
{
  return [=](PlanarScene& scene, unsigned char* sense) {
    *sense = withCoedge ? 0 : coedgeSense;
    return scene.Kinked(withCoedge && coedgeSense ? Reversed(path) : path);
  };
}

auto None()
{
  return [](PlanarScene&, unsigned char* sense) -> RQ::SurfaceCurve* {
    *sense = 0;
    return nullptr;
  };
}

// ---- whole repairs ---------------------------------------------------------------------

TEST(CurvedEdgeRepair, EdgeThatNeedsNothingIsUntouchedAndLogsNothing)
{
  // E on a straight curve, both uses on the isoparameter line v = 0 of the plane.
  auto isoparameterLine = [](unsigned char lineSense) {
    return [=](PlanarScene& scene, unsigned char* sense) -> RQ::SurfaceCurve* {
      *sense = lineSense;
      RQ::Interval const limits(0, 3);
      RQ::IsoparameterCurve* curve = nullptr;
      EXPECT_EQ(RQ::IsoparameterCurve::Create(scene.Plane(), 1, 0.0, &limits, &curve), Error::No_errors);
      return curve;
    };
  };
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(3, 0, 0), 0.0, &line), Error::No_errors);
  SharedEdge shared(line, 0, isoparameterLine(0), isoparameterLine(1));
  RQ::SurfaceCurve* const upperCurve = shared.upper->Inquire_SurfaceCurve(nullptr);
  RQ::SurfaceCurve* const lowerCurve = shared.lower->Inquire_SurfaceCurve(nullptr);
  int const edges = shared.scene.EdgeCount();

  RecordingErrorHandler handler;
  EXPECT_EQ(CurvedEdgeRepair::Repair(shared.edge, 0), Error::No_errors);

  EXPECT_TRUE(handler.Messages().empty());
  EXPECT_EQ(shared.scene.EdgeCount(), edges);
  EXPECT_EQ(shared.edge->Inquire_Curve(nullptr), line);
  EXPECT_EQ(shared.upper->Inquire_SurfaceCurve(nullptr), upperCurve);
  EXPECT_EQ(shared.lower->Inquire_SurfaceCurve(nullptr), lowerCurve);
}

TEST(CurvedEdgeRepair, CurveAndSurfaceCurvesInThreePiecesGiveThreeEdgesAlongEveryLoop)
{
  struct Case
  {
    char const* name;
    unsigned char curveSense; // the curve runs from B to A when 1
    bool lowerWithCoedge;     // the lower use's surface curve is drawn from B to A
  } const cases[] = {
    {"curve with the edge, lower surface curve with its coedge", 0, true},
    {"curve with the edge, lower surface curve against its coedge", 0, false},
    {"curve against the edge, lower surface curve with its coedge", 1, true},
    {"curve against the edge, lower surface curve against its coedge", 1, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Curve* const curve = Polyline(c.curveSense ? Reversed(ThreePieces) : ThreePieces, false);
    SharedEdge shared(curve, c.curveSense, Along(ThreePieces, 0, true), Along(ThreePieces, 1, c.lowerWithCoedge));
    int const edges = shared.scene.EdgeCount();
    int const vertices = shared.scene.VertexCount();

    // The stages before conditioning, which would hide misplaced pieces by rebuilding them.
    CurvedEdgeRepair repair(shared.edge);
    bool changed = false;
    EXPECT_EQ(repair.Edge_Repair_Geometry(0, &changed), Error::No_errors);
    EXPECT_TRUE(changed);
    ASSERT_EQ(repair.coedgeRecords.Size(), 2);
    EXPECT_EQ(repair.Inquire_CurveCount(), 3);
    EntityList<RQ::SurfaceCurve> pieces;
    for (int i = 0; i < 2; ++i)
    {
      EXPECT_TRUE(repair.coedgeRecords[i].compatible);
      EXPECT_EQ(repair.coedgeRecords[i].newSurfaceCurves.Size(), 3);
      pieces += repair.coedgeRecords[i].newSurfaceCurves;
    }
    EntityList<CurvedEdge> newEdges;
    EntityList<CurvedVertex> newVertices;
    EXPECT_EQ(repair.Edge_Replace_Geometry(&newEdges, &newVertices), Error::No_errors);

    EXPECT_EQ(newEdges.Size(), 2);
    ASSERT_EQ(newVertices.Size(), 2);
    EXPECT_EQ(shared.scene.EdgeCount(), edges + 2);
    EXPECT_EQ(shared.scene.VertexCount(), vertices + 2);
    EXPECT_TRUE(shared.scene.HasVertexAt(Vector3D(1, 0.5, 0)));
    EXPECT_TRUE(shared.scene.HasVertexAt(Vector3D(2, 0, 0)));
    EXPECT_EQ(LoopSize(shared.upper), 6);
    EXPECT_EQ(LoopSize(shared.lower), 6);
    // Every coedge of the three edges carries one of the pieces, and each piece ends where
    // its coedge does.
    for (CurvedEdge* e : {shared.edge, newEdges[0], newEdges[1]})
    {
      EntityList<RQ::Coedge> coedges;
      e->Inquire_Coedges(&coedges, nullptr);
      for (RQ::Coedge* coedge : coedges)
        EXPECT_GE(pieces.IndexOf(CurvedCoedge::Downcast(coedge)->Inquire_SurfaceCurve(nullptr)), 0);
    }
    Expect_GeometryMeetsVertices(shared.scene.model);
  }
}

TEST(CurvedEdgeRepair, CoedgeWithTheWrongNumberOfPiecesLosesItsSurfaceCurveAndGetsNewOnes)
{
  SharedEdge shared(Polyline(ThreePieces, false), 0, Along(ThreePieces, 0, true), Along(TwoPieces, 1, true));
  int const edges = shared.scene.EdgeCount();

  RecordingErrorHandler handler;
  EXPECT_EQ(CurvedEdgeRepair::Repair(shared.edge, 0), Error::No_errors);

  EXPECT_TRUE(HasText(handler.Texts("info"), "Deleting 2 support SurfaceCurves for a single CurvedCoedge, due to "
                                             "incompatible quantity of 3 support Curves with associated "
                                             "CurvedEdge\n"));
  EXPECT_TRUE(HasText(handler.Texts("info"), Finished(shared.edge, "")));
  EXPECT_EQ(shared.scene.EdgeCount(), edges + 2);
  EXPECT_TRUE(shared.scene.HasVertexAt(Vector3D(1, 0.5, 0)));
  EXPECT_TRUE(shared.scene.HasVertexAt(Vector3D(2, 0, 0)));
  EXPECT_EQ(LoopSize(shared.lower), 6);
  // Conditioning rebuilt a surface curve for each of the lower face's three coedges.
  Expect_GeometryMeetsVertices(shared.scene.model);
}

TEST(CurvedEdgeRepair, EdgeWithoutCurveIsRebuiltFromTheSurfaceCurveWithMostPieces)
{
  struct Case
  {
    char const* name;
    Path first;  // path of the use listed first around the edge
    Path second; // and of the other
    Path picked;
    int incompatiblePieces; // pieces of the use that loses its surface curve (0: none)
  } const cases[] = {
    {"second has more", TwoPieces, ThreePieces, ThreePieces, 2},
    {"first has more", ThreePieces, TwoPieces, ThreePieces, 2},
    {"a tie goes to the first", OtherThreePieces, ThreePieces, OtherThreePieces, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Which use comes first around the edge is the topology's choice: look it up, then
    // draw the paths.
    SharedEdge shared(nullptr, 0, None(), None());
    EntityList<RQ::Coedge> order;
    shared.edge->Inquire_Coedges(&order, nullptr);
    ASSERT_EQ(order.Size(), 2);
    for (int i = 0; i < 2; ++i)
    {
      CurvedCoedge* const coedge = CurvedCoedge::Downcast(order[i]);
      Path const& path = i == 0 ? c.first : c.second;
      unsigned char const sense = coedge->Inquire_Orientation();
      ASSERT_EQ(coedge->Attach_SurfaceCurve(shared.scene.Kinked(sense ? Reversed(path) : path), 0, nullptr),
                Error::No_errors);
    }
    int const edges = shared.scene.EdgeCount();

    RecordingErrorHandler handler;
    EXPECT_EQ(CurvedEdgeRepair::Repair(shared.edge, 0), Error::No_errors);

    std::vector<std::string> const info = handler.Texts("info");
    EXPECT_TRUE(HasText(info, "Generated 3 support Curves from SurfaceCurves for a single CurvedEdge\n"));
    EXPECT_EQ(HasText(info, "Deleting 2 support SurfaceCurves for a single CurvedCoedge, due to incompatible "
                            "quantity of 3 support Curves with associated CurvedEdge\n"),
              c.incompatiblePieces == 2);
    EXPECT_EQ(shared.scene.EdgeCount(), edges + 2);
    EXPECT_TRUE(shared.scene.HasVertexAt(c.picked[1]));
    EXPECT_TRUE(shared.scene.HasVertexAt(c.picked[2]));
    Expect_GeometryMeetsVertices(shared.scene.model);
  }
}

TEST(CurvedEdgeRepair, EdgeWithoutAnyGeometryFailsWithNothingChanged)
{
  SharedEdge shared(nullptr, 0, None(), None());
  int const edges = shared.scene.EdgeCount();

  RecordingErrorHandler handler;
  EXPECT_EQ(CurvedEdgeRepair::Repair(shared.edge, 0), Error::Missing_geometry);

  EXPECT_EQ(shared.scene.EdgeCount(), edges);
  EXPECT_EQ(shared.edge->Inquire_Curve(nullptr), nullptr);
  EXPECT_EQ(shared.upper->Inquire_SurfaceCurve(nullptr), nullptr);
  EXPECT_EQ(shared.lower->Inquire_SurfaceCurve(nullptr), nullptr);
  EXPECT_TRUE(HasText(handler.Texts("info"), Finished(shared.edge, " (Topology is missing support Geometry)")));
}

TEST(CurvedEdgeRepair, OneSidedEdgeFollowsItsSurfaceCurveWhenSurfaceCurvesLead)
{
  struct Case
  {
    char const* name;
    int flags;
    int newEdges;
    std::vector<std::string> info;
  } const cases[] = {
    {"curve leads: split in two, the straight surface curve replaced", 0, 1,
     {"Deleting 1 support SurfaceCurves for a single CurvedCoedge, due to incompatible quantity of 2 support "
      "Curves with associated CurvedEdge\n"}},
    {"surface curve leads: one straight curve", CurvedEdgeRepair::Flag_SurfaceCurvesLead, 0,
     {"Deleting 2 support Curves for a single CurvedEdge, due to incompatible quantity of 1 support SurfaceCurves "
      "with associated CurvedCoedge\n",
      "Generated 1 support Curves from SurfaceCurves for a single CurvedEdge\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlanarScene scene;
    CurvedVertex* const a = scene.Vertex(0, 0);
    CurvedVertex* const b = scene.Vertex(3, 0);
    CurvedVertex* const f = scene.Vertex(3, 2);
    CurvedVertex* const g = scene.Vertex(0, 2);
    CurvedEdge* const edge = scene.Edge(a, b, Polyline(TwoPieces, false), 0);
    scene.FaceAlong({edge, 0, scene.Straight(a, b), 0}, f, g);
    int const edges = scene.EdgeCount();

    RecordingErrorHandler handler;
    EXPECT_EQ(CurvedEdgeRepair::Repair(edge, c.flags), Error::No_errors);

    for (std::string const& text : c.info)
      EXPECT_TRUE(HasText(handler.Texts("info"), text)) << text;
    EXPECT_EQ(scene.EdgeCount(), edges + c.newEdges);
    EXPECT_EQ(scene.HasVertexAt(TwoPieces[1]), c.newEdges == 1);
    Expect_GeometryMeetsVertices(scene.model);
    if (c.newEdges == 0)
    {
      RQ::Interval limits;
      ASSERT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
      EXPECT_TRUE(RQTest::At(edge->Inquire_Curve(nullptr), limits.Interpolate(0.5)).Is_Equal(Vector3D(1.5, 0, 0), Close));
    }
  }
}

TEST(CurvedEdgeRepair, OneEdgeWireStringIsSeparatedWhereItsCurveWasSplit)
{
  struct Case
  {
    char const* name;
    bool secondEdge; // the string holds a second edge
    bool independentEnds;
    bool kinked;
    int strings;
  } const cases[] = {
    {"the string's only edge", false, true, true, 2},
    {"one of two edges", true, true, true, 1},
    {"the only edge, its ends not yet independent", false, false, true, 2},
    {"a straight only edge, its ends not yet independent", false, false, false, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlanarScene scene;
    RQ::CurvedString* string = nullptr;
    ASSERT_EQ(RQ::CurvedString::Op_Create(scene.model, &string), Error::No_errors);
    CurvedVertex* const a = scene.Vertex(0, 0);
    CurvedVertex* const b = scene.Vertex(2, 0.5);
    Vector3D const middle = c.kinked ? Vector3D(1, 0, 0) : Vector3D(1, 0.25, 0);
    CurvedEdge* const edge = scene.Edge(a, b, Polyline({Vector3D(0, 0, 0), middle, Vector3D(2, 0.5, 0)}, false), 0, string);
    CurvedVertex* last = b;
    if (c.secondEdge)
    {
      RQ::Line* line = nullptr;
      ASSERT_EQ(RQ::Line::Create(Vector3D(2, 0.5, 0), Vector3D(3, 0.5, 0), 0.0, &line), Error::No_errors);
      last = scene.Vertex(3, 0.5);
      scene.Edge(b, last, line, 0, string);
    }
    // The string's ends are independent vertices, as in a finished model, or still the
    // string's own, as while a model is built.
    if (c.independentEnds)
    {
      ASSERT_EQ(a->Assign_IndependentBoundary(false), Error::No_errors);
      ASSERT_EQ(last->Assign_IndependentBoundary(false), Error::No_errors);
    }
    ASSERT_EQ(scene.StringCount(), 1);

    EXPECT_EQ(CurvedEdgeRepair::Repair(edge, 0), Error::No_errors);

    EXPECT_EQ(scene.StringCount(), c.strings);
    EXPECT_EQ(scene.HasVertexAt(Vector3D(1, 0, 0)), c.kinked);
    Expect_GeometryMeetsVertices(scene.model);
  }
}

TEST(CurvedEdgeRepair, FailedStartVertexUpdateIsNotHiddenBySuccessAtTheEnd)
{
  PlanarScene scene;
  CurvedVertex* const a = scene.Vertex(0, 0);
  CurvedVertex* const b = scene.Vertex(2, 0.5);
  CurvedEdge* const edge =
    scene.Edge(a, b, Polyline({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(2, 0.5, 0)}, false), 0);
  RQTest::ProbeAttribute* const refusing = RQTest::ProbeAttribute::Create(a);
  refusing->changeResult = Error::Invalid_entity;
  int endChanges = 0;
  RQTest::ProbeAttribute* const watching = RQTest::ProbeAttribute::Create(b);
  watching->onChange = [&](RQ::ChangeEvent const*) { ++endChanges; };

  RecordingErrorHandler handler;
  Error const error = CurvedEdgeRepair::Repair(edge, 0);

  EXPECT_EQ(error, Error::Invalid_entity);
  EXPECT_GE(endChanges, 1); // the end vertex was still updated
  std::string const reason = " (" + std::string(Error(Error::Invalid_entity).ToCharString().ConstData()) + ")";
  EXPECT_TRUE(HasText(handler.Texts("info"), Finished(edge, reason.c_str())));
}

TEST(CurvedEdgeRepair, GeometryPutBackKeepsThePartOfItsCurveThatWasUsed)
{
  // E from (1, 0) to (2, 0) on the middle third of a line from (0, 0) to (3, 0); its
  // coedge on the middle third of the straight surface curve along the same line.
  PlanarScene scene;
  CurvedVertex* const a = scene.Vertex(1, 0);
  CurvedVertex* const b = scene.Vertex(2, 0);
  CurvedVertex* const f = scene.Vertex(2, 1);
  CurvedVertex* const g = scene.Vertex(1, 1);
  RQ::Line* line = nullptr;
  RQ::Interval curvePart;
  CurvedEdge* const edge = scene.EdgeOnMiddleThirdOfLine(a, b, &line, &curvePart);
  CurvedCoedge* const coedge = scene.FaceAlong({edge, 0, nullptr, 0}, f, g)[0];
  RQ::PSpaceCurve* surfaceCurve = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(scene.Plane(), RQ::Vector2D(0, 0), RQ::Vector2D(3, 0), &surfaceCurve),
            Error::No_errors);
  RQ::Interval const surfacePart(1.0 / 3.0, 2.0 / 3.0);
  ASSERT_EQ(coedge->Attach_SurfaceCurve(surfaceCurve, 0, &surfacePart), Error::No_errors);

  // Put the geometry back as a repair does when only some other coedge's surface curve
  // changed.
  CurvedEdgeRepair repair(edge);
  bool changed = true;
  EXPECT_EQ(repair.Edge_Repair_Geometry(0, &changed), Error::No_errors);
  EXPECT_FALSE(changed);
  EntityList<CurvedEdge> newEdges;
  EntityList<CurvedVertex> newVertices;
  EXPECT_EQ(repair.Edge_Replace_Geometry(&newEdges, &newVertices), Error::No_errors);

  EXPECT_EQ(newEdges.Size(), 0);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), line);
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(nullptr), surfaceCurve);
  RQ::Interval limits;
  ASSERT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
  EXPECT_NEAR(limits.Min(), curvePart.Min(), Close);
  EXPECT_NEAR(limits.Max(), curvePart.Max(), Close);
  ASSERT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
  EXPECT_NEAR(limits.Min(), surfacePart.Min(), Close);
  EXPECT_NEAR(limits.Max(), surfacePart.Max(), Close);
  Expect_GeometryMeetsVertices(scene.model);
}

TEST(CurvedEdgeRepair, EdgeOnPartOfAKinkedCurveIsRepairedOverThatPartOnly)
{
  // A wire edge from (0.5, 0) to (1.5, 0.25) on the middle half of a polyline with its
  // corner at (1, 0): the repair cuts the edge at the corner, and its ends stay where they
  // are.
  PlanarScene scene;
  CurvedVertex* const a = scene.Vertex(0.5, 0);
  CurvedVertex* const b = scene.Vertex(1.5, 0.25);
  RQ::BSplineCurve* const kinked = Polyline({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(2, 0.5, 0)}, false);
  CurvedEdge* const edge = scene.Edge(a, b, nullptr, 0);
  RQ::Interval const used(0.5, 1.5);
  ASSERT_EQ(edge->Attach_Curve(kinked, 0, &used), Error::No_errors);

  EXPECT_EQ(CurvedEdgeRepair::Repair(edge, 0), Error::No_errors);

  EXPECT_TRUE(a->Inquire_Point().Is_Equal(Vector3D(0.5, 0, 0), Close));
  EXPECT_TRUE(b->Inquire_Point().Is_Equal(Vector3D(1.5, 0.25, 0), Close));
  EXPECT_TRUE(scene.HasVertexAt(Vector3D(1, 0, 0)));
  EXPECT_FALSE(scene.HasVertexAt(Vector3D(0, 0, 0)));
  EXPECT_FALSE(scene.HasVertexAt(Vector3D(2, 0.5, 0)));
  EXPECT_EQ(edge->Inquire_StartVertex(), a);
  Expect_GeometryMeetsVertices(scene.model);
}

TEST(CurvedEdgeRepair, BSplineCopyOfAnEdgeOnPartOfALineCoversThatPart)
{
  // A wire edge from (1, 0) to (2, 0) on the middle third of a line from (0, 0) to (3, 0),
  // repaired with the B-spline copy: the edge gets a B-spline over its own part.
  PlanarScene scene;
  CurvedVertex* const a = scene.Vertex(1, 0);
  CurvedVertex* const b = scene.Vertex(2, 0);
  RQ::Line* line = nullptr;
  RQ::Interval used;
  CurvedEdge* const edge = scene.EdgeOnMiddleThirdOfLine(a, b, &line, &used);

  EXPECT_EQ(CurvedEdgeRepair::Repair(edge, CurvedEdgeRepair::Flag_BSplineCopy), Error::No_errors);

  RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
  EXPECT_NE(RQ::BSplineCurve::Downcast(curve), nullptr);
  EXPECT_TRUE(a->Inquire_Point().Is_Equal(Vector3D(1, 0, 0), Close));
  EXPECT_TRUE(b->Inquire_Point().Is_Equal(Vector3D(2, 0, 0), Close));
  EXPECT_EQ(scene.EdgeCount(), 1);
  Expect_GeometryMeetsVertices(scene.model);
}

TEST(CurvedEdgeRepair, SharedEdgeOnPartOfItsGeometryKeepsItsEnds)
{
  // E from A = (0, 0) to B = (3, 0) uses parameters [1, 4] of a path that goes on beyond
  // both: kinked at A (which the part leaves out) and at (1, 0.5) and (2, 0) inside.
  Path const beyond{Vector3D(-1, 0, 0), Vector3D(0, 0, 0), Vector3D(1, 0.5, 0),
                    Vector3D(2, 0, 0),  Vector3D(3, 0, 0), Vector3D(4, 0, 0)};
  RQ::Interval const used(1.0, 4.0);
  struct Case
  {
    char const* name;
    bool curve;          // E has the 3-D curve over the part
    bool surfaceCurves;  // both coedges have the kinked surface curve over the part
    bool kinked;         // false: straight geometry from (-1, 0) to (4, 0) instead
    int pieces;
  } const cases[] = {
    {"curve and surface curves", true, true, true, 3},
    {"curve only; the surface curves come from it", true, false, true, 3},
    {"surface curves only; the curves come from their pieces", false, true, true, 3},
    {"straight surface curves only; the curve comes from the part used", false, true, false, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SharedEdge shared(nullptr, 0, None(), None());
    if (c.curve)
    {
      ASSERT_EQ(shared.edge->Attach_Curve(Polyline(beyond, false), 0, &used), Error::No_errors);
    }
    if (c.surfaceCurves)
      for (CurvedCoedge* coedge : {shared.upper, shared.lower})
      {
        RQ::SurfaceCurve* surfaceCurve = nullptr;
        RQ::Interval part = used;
        if (c.kinked)
          surfaceCurve = shared.scene.Kinked(beyond);
        else
        {
          RQ::PSpaceCurve* line = nullptr;
          ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(shared.scene.Plane(), RQ::Vector2D(-1, 0), RQ::Vector2D(4, 0), &line),
                    Error::No_errors);
          surfaceCurve = line;
          part = RQ::Interval(0.2, 0.8);
        }
        // Drawn from A to B: the lower coedge, which runs from B to A, uses it backwards.
        ASSERT_EQ(coedge->Attach_SurfaceCurve(surfaceCurve, coedge == shared.lower ? 1 : 0, &part), Error::No_errors);
      }
    int const edges = shared.scene.EdgeCount();

    RecordingErrorHandler handler;
    EXPECT_EQ(CurvedEdgeRepair::Repair(shared.edge, 0), Error::No_errors);

    // The pieces of a surface curve stay on the face's own surface.
    EXPECT_FALSE(HasText(handler.Texts("warning"), "SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not lie on Surface\n"));
    EXPECT_TRUE(shared.a->Inquire_Point().Is_Equal(Vector3D(0, 0, 0), Close));
    EXPECT_TRUE(shared.b->Inquire_Point().Is_Equal(Vector3D(3, 0, 0), Close));
    EXPECT_FALSE(shared.scene.HasVertexAt(Vector3D(-1, 0, 0)));
    EXPECT_FALSE(shared.scene.HasVertexAt(Vector3D(4, 0, 0)));
    EXPECT_EQ(shared.scene.EdgeCount(), edges + c.pieces - 1);
    if (c.pieces == 3)
    {
      EXPECT_TRUE(shared.scene.HasVertexAt(Vector3D(1, 0.5, 0)));
      EXPECT_TRUE(shared.scene.HasVertexAt(Vector3D(2, 0, 0)));
    }
    EXPECT_EQ(LoopSize(shared.upper), 3 + c.pieces);
    EXPECT_EQ(LoopSize(shared.lower), 3 + c.pieces);
    Expect_GeometryMeetsVertices(shared.scene.model);
  }
}

TEST(CurvedEdgeRepair, EdgeWithoutCurveOnPartOfAnIsoparameterLineKeepsItsEnds)
{
  // E from A = (0, 0) to B = (3, 0) has no curve; its one coedge uses [0, 3] of the
  // isoparameter line v = 0 over [-1, 4], a kind of surface curve that is not cut into a
  // part of its own. The curve made for E must span the part, not the whole line.
  PlanarScene scene;
  CurvedVertex* const a = scene.Vertex(0, 0);
  CurvedVertex* const b = scene.Vertex(3, 0);
  CurvedVertex* const f = scene.Vertex(3, 2);
  CurvedVertex* const g = scene.Vertex(0, 2);
  CurvedEdge* const edge = scene.Edge(a, b, nullptr, 0);
  CurvedCoedge* const coedge = scene.FaceAlong({edge, 0, nullptr, 0}, f, g)[0];
  RQ::Interval const whole(-1, 4);
  RQ::IsoparameterCurve* line = nullptr;
  ASSERT_EQ(RQ::IsoparameterCurve::Create(scene.Plane(), 1, 0.0, &whole, &line), Error::No_errors);
  RQ::Interval const used(0, 3);
  ASSERT_EQ(coedge->Attach_SurfaceCurve(line, 0, &used), Error::No_errors);

  EXPECT_EQ(CurvedEdgeRepair::Repair(edge, 0), Error::No_errors);

  EXPECT_TRUE(a->Inquire_Point().Is_Equal(Vector3D(0, 0, 0), Close));
  EXPECT_TRUE(b->Inquire_Point().Is_Equal(Vector3D(3, 0, 0), Close));
  EXPECT_EQ(scene.EdgeCount(), 4);
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(nullptr), line);
  Expect_GeometryMeetsVertices(scene.model);
}

TEST(CurvedEdgeRepair, FailedReplacementLeavesNoPiecesBehind)
{
  // The kinked edge of three pieces, where taking the old geometry off the topology is
  // refused (a change event answered with an error) on the edge or on one of its coedges.
  struct Case
  {
    char const* name;
    bool onEdge;
  } const cases[] = {
    {"the edge refuses", true},
    {"the lower coedge refuses", false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SharedEdge shared(Polyline(ThreePieces, false), 0, Along(ThreePieces, 0, true), Along(ThreePieces, 1, true));
    RQ::Entity* const refusing = c.onEdge ? static_cast<RQ::Entity*>(shared.edge) : shared.lower;
    RQTest::ProbeAttribute::Create(refusing)->changeResult = Error::Invalid_entity;

    EXPECT_EQ(CurvedEdgeRepair::Repair(shared.edge, 0), Error::Invalid_entity);

    // No surface-curve piece is left on the plane with nothing holding it.
    EntityList<RQ::SurfaceCurve> onPlane;
    shared.scene.Plane()->Inquire_SurfaceCurves(&onPlane);
    for (RQ::SurfaceCurve const* curve : onPlane)
      EXPECT_TRUE(curve->Inquire_Bound()) << curve;
  }
}

// ---- coedge conditioning ---------------------------------------------------------------

TEST(CurvedEdgeRepair, CoedgeConditioning)
{
  enum class Setup
  {
    FaceWithoutSurface,
    IntersectionCurve,
    SurfaceCurveWithoutCurve,
  };
  struct Case
  {
    char const* name;
    Setup setup;
    Error error;
    bool changed;
  } const cases[] = {
    {"a face without a surface", Setup::FaceWithoutSurface, Error::Missing_geometry, false},
    {"an intersection curve is left alone", Setup::IntersectionCurve, Error::No_errors, false},
    {"a surface curve gives its edge a curve", Setup::SurfaceCurveWithoutCurve, Error::No_errors, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlanarScene scene;
    CurvedVertex* const a = scene.Vertex(0, 0);
    CurvedVertex* const b = scene.Vertex(3, 0);
    CurvedVertex* const f = scene.Vertex(3, 2);
    CurvedVertex* const g = scene.Vertex(0, 2);
    CurvedEdge* const edge = scene.Edge(a, b, nullptr, 0);
    RQ::SurfaceCurve* surfaceCurve = nullptr;
    if (c.setup == Setup::IntersectionCurve)
    {
      // The line y = z = 0, 0 <= x <= 3, where the plane meets the wall y = 0 (which goes
      // with the model, as a support of the curve).
      RQ::Plane* wall = nullptr;
      ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 1, 0), Vector3D(1, 0, 0), &wall), Error::No_errors);
      Path const ends{Vector3D(0, 0, 0), Vector3D(3, 0, 0)};
      RQ::IntersectionCurve* made = nullptr;
      ASSERT_EQ(RQ::IntersectionCurve::Create(scene.Plane(), wall, RQTest::Spline(1, {0, 0, 3, 3}, ends, true),
                                              RQTest::Spline(1, {0, 0, 3, 3}, ends, true),
                                              RQTest::Spline(1, {0, 0, 3, 3}, ends), 1e-6, &made),
                Error::No_errors);
      surfaceCurve = made;
    }
    else if (c.setup == Setup::SurfaceCurveWithoutCurve)
      surfaceCurve = scene.Straight(a, b);
    CurvedCoedge* const coedge = scene.FaceAlong({edge, 0, surfaceCurve, 0}, f, g)[0];
    if (c.setup == Setup::FaceWithoutSurface)
    {
      ASSERT_EQ(coedge->Inquire_Face()->Detach_Surface(), Error::No_errors);
    }

    bool changed = !c.changed;
    EXPECT_EQ(CurvedEdgeRepair::Coedge_Condition_Curve(coedge, 0, &changed), c.error);

    EXPECT_EQ(changed, c.changed);
    RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
    EXPECT_EQ(curve != nullptr, c.changed);
    if (c.changed)
      Expect_GeometryMeetsVertices(scene.model);
    else
      EXPECT_EQ(coedge->Inquire_SurfaceCurve(nullptr), surfaceCurve);
  }
}

} // namespace
