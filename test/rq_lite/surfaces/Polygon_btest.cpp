// Polygon triangulation and the point-ring operations: the triangles of a triangle, of
// convex polygons (each with an empty circumcircle), of a cocircular square, of a polygon
// with a slit through a repeated vertex and with a thin spike; the refusal of two points;
// the failure paths that still deliver every triangle; the datum carried through the
// first argument; the notifier; point classification, orientation and reversal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/surfaces/Polygon.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

void const* Datum(unsigned i)
{
  return reinterpret_cast<void const*>(static_cast<std::uintptr_t>(i));
}

unsigned Index(void const* d)
{
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(d));
}

struct Triangle
{
  unsigned a, b, c; // previous, tip, next
};

// Records every triangle as vertex indices; refuses the call numbered refuseAt (from 0).
class RecordingPolygon : public Polygon
{
public:
  explicit RecordingPolygon(int refuseAt = -1) : refuseAt_(refuseAt) {}
  bool Save_Triangle(void const** previous, void const* tip, void const* next) override
  {
    triangles.push_back({Index(*previous), Index(tip), Index(next)});
    return static_cast<int>(triangles.size()) - 1 != refuseAt_;
  }
  std::vector<Triangle> triangles;

private:
  int refuseAt_;
};

// Triangulates with the index of each point as datum and ids (identity i when ids is empty).
Error TriangulateRing(Polygon& polygon, std::vector<Vector2D> const& points, std::vector<unsigned> ids = {})
{
  std::vector<void const*> data, identities;
  for (unsigned i = 0; i < points.size(); i++)
  {
    data.push_back(Datum(i));
    identities.push_back(Datum(ids.empty() ? i : ids[i]));
  }
  return polygon.Triangulate(points.data(), data.data(), identities.data(), static_cast<int>(points.size()));
}

double Cross(Vector2D const& o, Vector2D const& a, Vector2D const& b)
{
  return (a.U() - o.U()) * (b.V() - o.V()) - (a.V() - o.V()) * (b.U() - o.U());
}

double RingArea(std::vector<Vector2D> const& p)
{
  double area = 0.0;
  for (std::size_t i = 2; i < p.size(); i++)
    area += 0.5 * Cross(p[0], p[i - 1], p[i]);
  return area;
}

// n - 2 counter-clockwise triangles of ring vertices covering the ring's area.
void ExpectTiling(std::vector<Triangle> const& triangles, std::vector<Vector2D> const& p, std::string const& what)
{
  ASSERT_EQ(triangles.size(), p.size() - 2) << what;
  double area = 0.0;
  for (Triangle const& t : triangles)
  {
    ASSERT_LT(t.a, p.size());
    ASSERT_LT(t.b, p.size());
    ASSERT_LT(t.c, p.size());
    double const a = 0.5 * Cross(p[t.a], p[t.b], p[t.c]);
    EXPECT_GE(a, -1e-12) << what << ": triangle " << t.a << " " << t.b << " " << t.c;
    area += a;
  }
  EXPECT_NEAR(area, RingArea(p), 1e-9 * (1.0 + std::fabs(RingArea(p)))) << what;
}

std::vector<Vector2D> Ellipse(int n, double a, double b, double phase)
{
  std::vector<Vector2D> p;
  for (int i = 0; i < n; i++)
  {
    double const t = phase + 2.0 * M_PI * (i + 0.13 * std::sin(3.0 * i)) / n;
    p.emplace_back(a * std::cos(t), b * std::sin(t));
  }
  return p;
}

class RecordingNotifier : public Polygon::TriangulationNotifier
{
public:
  RecordingNotifier() { Polygon::Register_TriangulationNotifier(this); }
  ~RecordingNotifier() override { Polygon::Register_TriangulationNotifier(nullptr); }
  void Vertex_Created(Vector2D const& p) override { vertices.push_back(p); }
  void Edge_Created(Vector2D const& a, Vector2D const& b) override { edges.push_back({a, b}); }
  std::vector<Vector2D> vertices;
  std::vector<std::pair<Vector2D, Vector2D>> edges;
};

// The slit ring: a 4 x 4 square whose top edge has a slit down to (2, 2); vertex 5 is
// vertex 3 met again.
std::vector<Vector2D> const slit = {Vector2D(0, 0), Vector2D(4, 0), Vector2D(4, 4), Vector2D(2, 4),
                                    Vector2D(2, 2), Vector2D(2, 4), Vector2D(0, 4)};

} // namespace

TEST(Polygon, ATriangleIsSavedOnceAsConsecutiveVertices)
{
  std::vector<Vector2D> const p = {Vector2D(0, 0), Vector2D(3, 0), Vector2D(1, 2)};
  RecordingPolygon polygon;
  RecordingErrorHandler handler;
  EXPECT_EQ(TriangulateRing(polygon, p), Error::No_errors);
  ASSERT_EQ(polygon.triangles.size(), 1u);
  Triangle const t = polygon.triangles[0];
  EXPECT_EQ(t.b, (t.a + 1) % 3);
  EXPECT_EQ(t.c, (t.b + 1) % 3);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(Polygon, ConvexPolygonsGiveNMinusTwoTrianglesWithEmptyCircumcircles)
{
  // The kite's two sharpest vertices have ears whose circles hold the opposite vertex, so
  // only the circle pass finds its Delaunay diagonal.
  std::vector<std::vector<Vector2D>> const rings = {
      {Vector2D(0, 0), Vector2D(4, -1), Vector2D(4.2, 0), Vector2D(4, 1)},
      Ellipse(4, 2.0, 1.0, 0.1), Ellipse(5, 1.0, 0.8, 0.3), Ellipse(9, 3.0, 1.0, 0.0), Ellipse(24, 5.0, 2.0, 0.7)};
  for (std::vector<Vector2D> const& p : rings)
  {
    RecordingPolygon polygon;
    std::string const what = std::to_string(p.size()) + " vertices from (" + std::to_string(p[0].U()) + ", " +
                             std::to_string(p[0].V()) + ")";
    EXPECT_EQ(TriangulateRing(polygon, p), Error::No_errors) << what;
    ExpectTiling(polygon.triangles, p, what);
    // Points in convex general position: every clipped ear is a Delaunay triangle.
    for (Triangle const& t : polygon.triangles)
    {
      Vector2D const& A = p[t.a];
      Vector2D const& B = p[t.b];
      Vector2D const& C = p[t.c];
      double const d = 2.0 * (A.U() * (B.V() - C.V()) + B.U() * (C.V() - A.V()) + C.U() * (A.V() - B.V()));
      double const ux = (A.SquaredMagnitude() * (B.V() - C.V()) + B.SquaredMagnitude() * (C.V() - A.V()) +
                         C.SquaredMagnitude() * (A.V() - B.V())) / d;
      double const uy = (A.SquaredMagnitude() * (C.U() - B.U()) + B.SquaredMagnitude() * (A.U() - C.U()) +
                         C.SquaredMagnitude() * (B.U() - A.U())) / d;
      Vector2D const centre(ux, uy);
      double const r = centre.Distance(A);
      for (unsigned k = 0; k < p.size(); k++)
      {
        if (k != t.a && k != t.b && k != t.c)
        {
          EXPECT_GT(centre.Distance(p[k]), r * (1.0 + 1e-9))
              << what << ": vertex " << k << " inside the circle of " << t.a << " " << t.b << " " << t.c;
        }
      }
    }
  }
}

TEST(Polygon, ACocircularSquareStillGivesTwoTriangles)
{
  std::vector<Vector2D> const p = {Vector2D(0, 0), Vector2D(1, 0), Vector2D(1, 1), Vector2D(0, 1)};
  RecordingPolygon polygon;
  RecordingErrorHandler handler;
  EXPECT_EQ(TriangulateRing(polygon, p), Error::No_errors);
  ExpectTiling(polygon.triangles, p, "square");
  EXPECT_TRUE(handler.Texts("warning").empty());
}

TEST(Polygon, ARepeatedVertexOfASlitDoesNotBlockEarsAtItsOtherOccurrence)
{
  RecordingPolygon same, distinct;
  {
    RecordingErrorHandler handler;
    EXPECT_EQ(TriangulateRing(same, slit, {0, 1, 2, 3, 4, 3, 6}), Error::No_errors);
    EXPECT_TRUE(handler.Texts("warning").empty());
  }
  ExpectTiling(same.triangles, slit, "slit, shared identity");
  // As separate vertices, each occurrence lies on the other's ears: no valid ear is left,
  // and every triangle is still delivered.
  RecordingErrorHandler handler;
  EXPECT_EQ(TriangulateRing(distinct, slit), Error::Unable_to_triangulate);
  EXPECT_EQ(distinct.triangles.size(), slit.size() - 2);
  EXPECT_EQ(handler.Texts("warning"),
            std::vector<std::string>{"Polygon::Triangulate:  Cannot triangulate polygon!!!\n"});
}

TEST(Polygon, AThinSpikeBetweenTwoOccurrencesOfOneVertexStaysBlocked)
{
  // A spike of inner angle about 0.001 radian on top of a square. Its tip is the sharpest
  // convex vertex and its own ear is empty, so with distinct neighbours it is clipped in
  // the circle pass; with neighbours of one identity it is never an ear's tip.
  std::vector<Vector2D> const p = {Vector2D(0, 0), Vector2D(4, 0), Vector2D(4, 4), Vector2D(2.001, 4),
                                   Vector2D(2, 6), Vector2D(1.999, 4), Vector2D(0, 4)};
  RecordingPolygon distinct, same;
  EXPECT_EQ(TriangulateRing(distinct, p), Error::No_errors);
  ExpectTiling(distinct.triangles, p, "distinct neighbours");
  bool clippedAtTip = false;
  for (Triangle const& t : distinct.triangles)
    clippedAtTip = clippedAtTip || t.b == 4;
  EXPECT_TRUE(clippedAtTip);

  RecordingErrorHandler handler;
  TriangulateRing(same, p, {0, 1, 2, 3, 4, 3, 6});
  ASSERT_EQ(same.triangles.size(), p.size() - 2);
  for (std::size_t i = 0; i + 1 < same.triangles.size(); i++)
    EXPECT_NE(same.triangles[i].b, 4u) << "triangle " << i << " clipped the spike";
}

TEST(Polygon, FewerThanThreePointsAreRefusedWithAWarning)
{
  struct Case
  {
    int n;
    char const* text;
  } const cases[] = {{2, "Polygon::Triangulate:  Cannot triangulate polygon with 2 vertices!!!\n"},
                     {0, "Polygon::Triangulate:  Cannot triangulate polygon with 0 vertices!!!\n"}};
  std::vector<Vector2D> const p = {Vector2D(0, 0), Vector2D(1, 0)};
  for (Case const& c : cases)
  {
    RecordingErrorHandler handler;
    RecordingNotifier notifier;
    RecordingPolygon polygon;
    std::vector<Vector2D> const points(p.begin(), p.begin() + c.n);
    EXPECT_EQ(TriangulateRing(polygon, points), Error::Invalid_specification);
    EXPECT_TRUE(polygon.triangles.empty());
    EXPECT_TRUE(notifier.vertices.empty());
    EXPECT_EQ(handler.Texts("warning"), std::vector<std::string>{c.text});
  }
  Array<Vector2D> two;
  two.Append(Vector2D(0, 0));
  two.Append(Vector2D(1, 0));
  Error error = Error::No_errors;
  RecordingErrorHandler handler;
  EXPECT_TRUE(Polygon::Triangulate(two, &error).IsEmpty());
  EXPECT_EQ(error, Error::Invalid_specification);
}

TEST(Polygon, ARefusedTriangleGivesOneAndTheTriangulationCompletes)
{
  std::vector<Vector2D> const p = Ellipse(7, 2.0, 1.0, 0.2);
  for (int refuse : {0, 2, 4})
  {
    RecordingErrorHandler handler;
    RecordingPolygon polygon(refuse);
    EXPECT_EQ(TriangulateRing(polygon, p), Error::General_unknown) << "refused call " << refuse;
    ExpectTiling(polygon.triangles, p, "refused call " + std::to_string(refuse));
    EXPECT_EQ(handler.Texts("warning"),
              std::vector<std::string>{"Polygon::Triangulate:  Cannot triangulate polygon!!!\n"});
  }
}

TEST(Polygon, ADatumStoredThroughTheFirstArgumentIsCarriedIntoLaterTriangles)
{
  // Every triangle renames its previous vertex 100 + the triangle's number; the name
  // shows up in a later triangle that uses that vertex.
  class Renaming : public Polygon
  {
  public:
    bool Save_Triangle(void const** previous, void const* tip, void const* next) override
    {
      seen.push_back({Index(*previous), Index(tip), Index(next)});
      *previous = Datum(100 + static_cast<unsigned>(seen.size()) - 1);
      return true;
    }
    std::vector<Triangle> seen;
  } polygon;
  std::vector<Vector2D> const p = Ellipse(6, 2.0, 1.0, 0.4);
  ASSERT_EQ(TriangulateRing(polygon, p), Error::No_errors);
  ASSERT_EQ(polygon.seen.size(), 4u);
  bool carried = false;
  for (std::size_t i = 1; i < polygon.seen.size(); i++)
    for (unsigned v : {polygon.seen[i].a, polygon.seen[i].b, polygon.seen[i].c})
      if (v >= 100)
      {
        EXPECT_LT(v - 100, i) << "a name from an earlier triangle";
        carried = true;
      }
  EXPECT_TRUE(carried);
}

TEST(Polygon, TheStaticOverloadListsThreeIndicesPerTriangle)
{
  std::vector<Vector2D> const p = Ellipse(8, 3.0, 2.0, 0.5);
  Array<Vector2D> points;
  for (Vector2D const& v : p)
    points.Append(v);
  Error error = Error::Invalid_entity;
  Array<unsigned int> const indices = Polygon::Triangulate(points, &error);
  EXPECT_EQ(error, Error::No_errors);
  ASSERT_EQ(indices.Size(), 3 * 6);
  std::vector<Triangle> triangles;
  for (int i = 0; i < indices.Size(); i += 3)
    triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
  ExpectTiling(triangles, p, "static overload");
}

TEST(Polygon, TheNotifierSeesTheVerticesAndAfterAFailureTheLastTriangle)
{
  {
    RecordingNotifier notifier;
    RecordingPolygon polygon;
    std::vector<Vector2D> const p = Ellipse(5, 1.0, 1.0, 0.0);
    ASSERT_EQ(TriangulateRing(polygon, p), Error::No_errors);
    ASSERT_EQ(notifier.vertices.size(), p.size());
    for (std::size_t i = 0; i < p.size(); i++)
      EXPECT_EQ(notifier.vertices[i].Distance(p[i]), 0.0) << "vertex " << i << " in ring order";
    EXPECT_TRUE(notifier.edges.empty());
  }
  RecordingErrorHandler handler;
  RecordingNotifier notifier;
  RecordingPolygon polygon;
  ASSERT_EQ(TriangulateRing(polygon, slit), Error::Unable_to_triangulate);
  ASSERT_EQ(notifier.vertices.size(), slit.size() + 3);
  ASSERT_EQ(notifier.edges.size(), 3u);
  // The last triangle's ring: each edge ends where the next begins, and its vertices are
  // those of the last triangle saved.
  Triangle const last = polygon.triangles.back();
  for (std::size_t i = 0; i < 3; i++)
  {
    EXPECT_EQ(notifier.edges[i].second.Distance(notifier.edges[(i + 1) % 3].first), 0.0);
    EXPECT_EQ(notifier.edges[i].first.Distance(notifier.vertices[slit.size() + i]), 0.0);
    bool const ofLast = notifier.edges[i].first.Distance(slit[last.a]) == 0.0 ||
                        notifier.edges[i].first.Distance(slit[last.b]) == 0.0 ||
                        notifier.edges[i].first.Distance(slit[last.c]) == 0.0;
    EXPECT_TRUE(ofLast) << "edge " << i;
  }
}

TEST(Polygon, ClassifyPointByTheEvenOddRule)
{
  // A diamond (vertices at the heights of the test points) and an L-shaped ring.
  std::vector<Vector2D> const diamond = {Vector2D(1, 0), Vector2D(2, 1), Vector2D(1, 2), Vector2D(0, 1)};
  std::vector<Vector2D> const ell = {Vector2D(0, 0), Vector2D(3, 0), Vector2D(3, 1),
                                     Vector2D(1, 1), Vector2D(1, 3), Vector2D(0, 3)};
  struct Case
  {
    std::vector<Vector2D> const* ring;
    Vector2D point;
    SetClassification expected;
  } const cases[] = {
      {&diamond, Vector2D(1, 1), SetClassification_In},   {&diamond, Vector2D(0.5, 1), SetClassification_In},
      {&diamond, Vector2D(1.9, 1), SetClassification_In}, {&diamond, Vector2D(-1, 1), SetClassification_Out},
      {&diamond, Vector2D(3, 1), SetClassification_Out},  {&diamond, Vector2D(1, 2.5), SetClassification_Out},
      {&diamond, Vector2D(1.8, 1.8), SetClassification_Out}, {&ell, Vector2D(0.5, 2), SetClassification_In},
      {&ell, Vector2D(2, 0.5), SetClassification_In},     {&ell, Vector2D(2, 2), SetClassification_Out},
      {&ell, Vector2D(0.5, 1), SetClassification_In},     {&ell, Vector2D(-0.5, 1), SetClassification_Out},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Polygon::Classify_Point(c.ring->data(), static_cast<int>(c.ring->size()), c.point), c.expected)
        << "(" << c.point.U() << ", " << c.point.V() << ")";
  EXPECT_EQ(Polygon::Classify_Point(diamond.data(), 0, Vector2D(1, 1)), SetClassification_Out);
}

TEST(Polygon, ClassifyPointOnTheLoopIsInOrOutNeverOn)
{
  // On the boundary the comparisons decide: a vertex at the point's height counts as
  // lying at or above it, so no edge of the square's bottom is crossed, while a point on
  // one of the other edges takes that edge's crossing test as met.
  std::vector<Vector2D> const square = {Vector2D(0, 0), Vector2D(2, 0), Vector2D(2, 2), Vector2D(0, 2)};
  struct Case
  {
    Vector2D point;
    SetClassification expected;
  } const cases[] = {{Vector2D(1, 0), SetClassification_Out}, {Vector2D(1, 2), SetClassification_In},
                     {Vector2D(0, 1), SetClassification_In},  {Vector2D(2, 1), SetClassification_In},
                     {Vector2D(0, 0), SetClassification_Out}, {Vector2D(2, 2), SetClassification_In}};
  for (Case const& c : cases)
    EXPECT_EQ(Polygon::Classify_Point(square.data(), 4, c.point), c.expected)
        << "(" << c.point.U() << ", " << c.point.V() << ")";
}

TEST(Polygon, OrientationFollowsTheSignedAreaAndReversalFlipsIt)
{
  auto make = [](std::vector<Vector2D> const& v) {
    Array<Vector2D> a;
    for (Vector2D const& p : v)
      a.Append(p);
    return a;
  };
  struct Case
  {
    std::vector<Vector2D> points;
    bool counterClockwise;
  } const cases[] = {
      {{Vector2D(0, 0), Vector2D(1, 0), Vector2D(1, 1), Vector2D(0, 1)}, true},
      {{Vector2D(0, 0), Vector2D(0, 1), Vector2D(1, 1), Vector2D(1, 0)}, false},
      {{Vector2D(0, 0), Vector2D(3, 0), Vector2D(3, 1), Vector2D(1, 1), Vector2D(1, 3)}, true},
      {{Vector2D(0, 0), Vector2D(1, 1), Vector2D(2, 2)}, true},
      {{Vector2D(0, 0), Vector2D(0, 1)}, true},
  };
  for (Case const& c : cases)
  {
    Array<Vector2D> points = make(c.points);
    EXPECT_EQ(Polygon::Inquire_CounterClockwise(points), c.counterClockwise) << c.points.size() << " points";
    Array<Vector2D> const original = points; // shares the storage until the reversal
    Polygon::Reverse_Orientation(points);
    int const n = points.Size();
    for (int i = 0; i < n; i++)
    {
      EXPECT_EQ(points[i].Distance(c.points[n - 1 - i]), 0.0) << "reversed entry " << i;
      EXPECT_EQ(original[i].Distance(c.points[i]), 0.0) << "the shared copy is left alone";
    }
    if (RingArea(c.points) != 0.0 && n >= 3)
    {
      EXPECT_NE(Polygon::Inquire_CounterClockwise(points), c.counterClockwise);
    }
  }
}
