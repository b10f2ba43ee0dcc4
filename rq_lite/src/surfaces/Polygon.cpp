// Polygon: ear clipping over a priority queue of half-edges with a projection tree of the
// vertices, the notifier, and the point-ring operations.
#include "rq/surfaces/Polygon.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/PriorityQueue.h"
#include "rq/base/Tolerance.h"
#include "rq/surfaces/PolygonHalfEdge.h"
#include "rq/surfaces/PolygonStaticTriangulator.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace RQ
{

// Cuts a polygon into triangles by clipping ears, and answers simple questions about rings of
// points. Triangulate links the vertices into a ring of half-edges, weighs each corner and fills
// the projection tree; Triangulate_Subset then takes corners from a priority queue, tests them
// against nearby vertices from the tree and clips them until three remain. Ring, queue and tree
// describe the same remaining vertices, so a clip must update the three together. The corner tests
// expect a counter-clockwise ring.
Polygon::TriangulationNotifier* Polygon::triangulationNotifier_ = nullptr;

namespace
{

// The cosine of pi - 0.01: a turn at least this sharp is a spike of inner angle below
// 0.01 radian.
constexpr double spikeCosine = -0.9999500004166653;

// The circle test accepts an ear only if its circumcircle holds no other vertex, which favours
// well-shaped triangles. The triangle test is the fallback and asks only that the ear itself be
// empty.
enum class EarTest
{
  circle,
  triangle
};

void Block(PolygonHalfEdge* e)
{
  // Unblocked corners weigh more than 0, so -1 puts a blocked one below them. The queue does not
  // notice the change by itself; the caller must reprioritize the entry.
  e->blocked_ = true;
  e->weight_ = -1.0;
}

// The unit left normal of a -> b (left unnormalised when it is too short) and the midpoint.
void CalculateVoronoiPointAndEdge(Vector2D const& a, Vector2D const& b, Vector2D& normal, Vector2D& midpoint)
{
  // For a = (0, 0) and b = (2, 0) the normal is (0, 1) and the midpoint (1, 0). Together they
  // describe the perpendicular bisector that TestHE intersects.
  normal = Vector2D(-(b.V() - a.V()), b.U() - a.U());
  double const length = normal.Magnitude();
  if (length > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    normal /= length;
  // Halving before adding keeps the sum of two very large coordinates from overflowing.
  midpoint = Vector2D(a.U() / 2.0 + b.U() / 2.0, a.V() / 2.0 + b.V() / 2.0);
}

// The weight and the blocked flag of the vertex of e from the normals of its two edges.
void CalculateAngle(PolygonHalfEdge* e)
{
  PolygonHalfEdge const* p = e->previous_;
  // The corner has new neighbours, so an earlier conflict no longer counts and the circle test may
  // try it again.
  e->conflict_ = nullptr;
  // On a counter-clockwise ring a cross product of zero or less means a straight or reflex corner,
  // which cannot be an ear.
  if (p->normal_.CrossProduct(e->normal_) <= 0.0)
  {
    Block(e);
    return;
  }
  double const c = p->normal_.DotProduct(e->normal_);
  // Sharper corners weigh more: a square corner has c = 0 and weight 0.5, an equilateral one c =
  // -0.5 and weight 0.75, and a nearly straight one is close to 0.
  e->weight_ = (1.0 - c) / 2.0;
  e->blocked_ = e->weight_ <= 0.0;
  // A spike whose two neighbours are the same vertex runs out and back along one line, so clipping
  // it would give a triangle without area.
  if (e->weight_ > 0.0 && c <= spikeCosine && p->vertexId_ == e->next_->vertexId_)
    e->blocked_ = true;
  if (e->blocked_)
    e->weight_ = -1.0;
}

// The queue order: the entry with the larger weight lies above.
bool HeavierHE(void* const& a, void* const& b)
{
  return static_cast<PolygonHalfEdge const*>(a)->weight_ < static_cast<PolygonHalfEdge const*>(b)->weight_;
}

ProjectionBSPTree* TreeOf(PolygonHalfEdge const* e)
{
  return e->Inquire_Tree();
}

// Tests the ear at e (tip V, previous Q, next N); on acceptance the normal and midpoint
// of the diagonal Q -> N are in the outputs.
bool TestHE(PolygonHalfEdge* e, EarTest mode, Vector2D& newNormal, Vector2D& newMidpoint, double tolerance)
{
  PolygonHalfEdge* const q = e->previous_;
  PolygonHalfEdge* const nx = e->next_;
  Vector2D const& Q = *q->point_;
  Vector2D const& V = *e->point_;
  Vector2D const& N = *nx->point_;

  Vector2D centre;
  // The bisectors of Q-V and V-N meet at the circumcentre. For Q (0, 0), V (2, 0), N (2, 2) that
  // is (1, 1). No meeting point means the corners are in line, which blocks the ear unless V and N
  // practically coincide; then it is clipped without further tests.
  if (!Vector2D::Intersect(q->midpoint_, q->normal_, e->midpoint_, e->normal_, centre))
  {
    if (V.Distance(N) >= tolerance)
    {
      Block(e);
      return false;
    }
    CalculateVoronoiPointAndEdge(Q, N, newNormal, newMidpoint);
    return true;
  }

  double radius = 0.0;
  double k = 0.0;
  IntervalVector3D box;
  if (mode == EarTest::circle)
  {
    radius = V.Distance(centre);
    double const half = radius + tolerance;
    box = IntervalVector3D(Interval(centre.U() - half, centre.U() + half),
                           Interval(centre.V() - half, centre.V() + half), Interval(0.0));
  }
  else
  {
    CalculateVoronoiPointAndEdge(Q, N, newNormal, newMidpoint);
    // k places the line of the diagonal: points with newNormal · p <= k lie on the ear's side of
    // it.
    k = newNormal.DotProduct(newMidpoint);
    box = IntervalVector3D(Interval(std::fmin(V.U(), std::fmin(N.U(), Q.U())) - tolerance,
                                    std::fmax(V.U(), std::fmax(N.U(), Q.U())) + tolerance),
                           Interval(std::fmin(V.V(), std::fmin(N.V(), Q.V())) - tolerance,
                                    std::fmax(V.V(), std::fmax(N.V(), Q.V())) + tolerance),
                           Interval(0.0));
  }

  ProjectionBSPTree const* tree = TreeOf(e);
  Array<ProjectionObject*> ignored;
  ignored.Append(e);
  ignored.Append(q);
  ignored.Append(nx);
  // The ear's own corners lie in the box and would show up as obstacles, so they are excluded
  // before the query.
  tree->Ignore_Objects(ignored);
  Array<ProjectionObject*> candidates;
  tree->Intersect_Box(box, candidates);

  for (ProjectionObject* object : candidates)
  {
    PolygonHalfEdge* const h = static_cast<PolygonHalfEdge*>(object);
    // Separate half-edges can carry the same vertex, so the corners are also recognised by id.
    if (h->vertexId_ == nx->vertexId_ || h->vertexId_ == e->vertexId_ || h->vertexId_ == q->vertexId_)
      continue;
    Vector2D const& H = *h->point_;
    if (mode == EarTest::circle)
    {
      double const d = H.Distance(centre);
      // A vertex in or near the circle records a conflict but does not block: the corner keeps its
      // weight, later circle passes skip it, and the triangle test may still take it. With centre
      // (1, 1) and radius 1.414, H (1, 2) is at distance 1 and conflicts.
      if (std::fabs(radius - d) < tolerance || d < radius)
      {
        e->conflict_ = h;
        return false;
      }
    }
    else
    {
      Vector2D const toN(N.U() - H.U(), N.V() - H.V());
      Vector2D const toV(V.U() - H.U(), V.V() - H.V());
      Vector2D const toQ(Q.U() - H.U(), Q.V() - H.V());
      // H is inside when it lies on the ear's side of the diagonal and on the inner side of both
      // edges; the border counts as inside. For Q (0, 0), V (2, 0), N (2, 2), the point (1.5, 0.5)
      // gives -1 for both cross products and blocks the ear.
      if (newNormal.DotProduct(H) <= k + tolerance && toN.CrossProduct(toV) <= 0.0 && toV.CrossProduct(toQ) <= 0.0)
      {
        Block(e);
        return false;
      }
    }
  }
  if (mode == EarTest::circle)
    CalculateVoronoiPointAndEdge(Q, N, newNormal, newMidpoint);
  return true;
}

// Clips the ear at e: the ring, the queue and the tree's cells lose it, and its
// neighbours are weighed again.
void SavePolygonFacet(PriorityQueue& queue, PolygonHalfEdge* e, Vector2D const& normal, Vector2D const& midpoint)
{
  PolygonHalfEdge* const p = e->previous_;
  PolygonHalfEdge* const nx = e->next_;
  p->next_ = nx;
  nx->previous_ = p;
  // The edge leaving p is now the diagonal. Its normal must be in place before the angles are
  // computed, since both neighbours' corners use it.
  p->normal_ = normal;
  p->midpoint_ = midpoint;
  queue.RemoveEntry(e->queueEntry_);
  e->queueEntry_ = -1;
  CalculateAngle(p);
  queue.ReprioritizeModifiedEntry(p->queueEntry_);
  CalculateAngle(nx);
  queue.ReprioritizeModifiedEntry(nx->queueEntry_);
  TreeOf(e)->Remove_Object(e);
}

} // namespace

Polygon::TriangulationNotifier::~TriangulationNotifier() = default;

void Polygon::TriangulationNotifier::Edge_Created(Vector2D const&, Vector2D const&) {}

void Polygon::TriangulationNotifier::Vertex_Created(Vector2D const&) {}

void Polygon::TriangulationNotifier::Enumerate_Polygon(bool vertices, bool edges, PolygonHalfEdge const* start)
{
  if (!start)
    return;
  PolygonHalfEdge const* e = start;
  do
  {
    if (vertices)
      Vertex_Created(*e->point_);
    if (edges)
      Edge_Created(*e->point_, *e->next_->point_);
    e = e->next_;
  } while (e && e != start);
}

Polygon::~Polygon() = default;

// One pointer serves all polygons. A new registration replaces the old one, and null switches the
// notifications off.
void Polygon::Register_TriangulationNotifier(TriangulationNotifier* notifier)
{
  triangulationNotifier_ = notifier;
}

Error Polygon::Triangulate_Subset(PolygonHalfEdge** first, int n, double tolerance)
{
  PriorityQueue queue(&HeavierHE);
  {
    PolygonHalfEdge* e = *first;
    for (int i = 0; i < n; i++, e = e->next_)
    {
      int const id = queue.AddEntry(e, i == n - 1);
      if (id == -1)
        break;
      e->queueEntry_ = id;
    }
  }
  // Fewer than three vertices enclose nothing: success with no triangle and a null ring.
  if (n < 3)
  {
    *first = nullptr;
    return Error::No_errors;
  }

  Error result = Error::No_errors;
  Vector2D normal, midpoint;
  auto clip = [&](PolygonHalfEdge* e) {
    bool const saved = Save_Triangle(&e->previous_->vertexData_, e->vertexData_, e->next_->vertexData_);
    SavePolygonFacet(queue, e, normal, midpoint);
    n--;
    if (!saved)
      result = Error::General_unknown;
  };

  // Each clip removes one vertex and saves one triangle, so n vertices give n - 2: five take two
  // clips here plus the final triangle below.
  while (n > 3 && result == Error::No_errors)
  {
    bool clipped = false;
    for (int i = 0; i < n && i < queue.Size(); i++)
    {
      // Candidates are tried from the heaviest down, so the sharpest corner with an empty circle
      // is clipped.
      PolygonHalfEdge* const e = static_cast<PolygonHalfEdge*>(queue.GetNthEntry(i));
      if (e->blocked_ || e->conflict_)
        continue;
      if (TestHE(e, EarTest::circle, normal, midpoint, tolerance))
      {
        clip(e);
        clipped = true;
        break;
      }
      if (e->blocked_)
        queue.ReprioritizeModifiedEntry(e->queueEntry_);
    }
    if (clipped)
      continue;
    if (n == 3)
      break;
    // No corner passed the circle test, so the weaker test is used for one clip. In this mode a
    // refusal also blocks the corner and sinks it, so the loop ends either with a clip or with a
    // blocked corner on top, meaning that none is left to try.
    for (;;)
    {
      PolygonHalfEdge* const e = static_cast<PolygonHalfEdge*>(queue.GetTopEntry());
      if (TestHE(e, EarTest::triangle, normal, midpoint, tolerance))
      {
        clip(e);
        break;
      }
      if (e->blocked_)
        queue.ReprioritizeModifiedEntry(e->queueEntry_);
      if (static_cast<PolygonHalfEdge*>(queue.GetTopEntry())->blocked_)
      {
        result = Error::Unable_to_triangulate;
        break;
      }
    }
  }

  // The last triangle, and after a failure every remaining ear in queue order.
  Vector2D const zero(0.0, 0.0);
  PolygonHalfEdge* top = nullptr;
  for (;;)
  {
    top = static_cast<PolygonHalfEdge*>(queue.GetTopEntry());
    if (!Save_Triangle(&top->previous_->vertexData_, top->vertexData_, top->next_->vertexData_))
      result = Error::General_unknown;
    if (n == 3)
      break;
    // After a failure the ears go untested, so the caller still receives n - 2 triangles along
    // with the error. The zero normal gives zero cross products, which leaves both neighbours
    // blocked.
    SavePolygonFacet(queue, top, zero, zero);
    n--;
  }
  *first = top;
  return result;
}

Error Polygon::Triangulate(Vector2D const* points, void const** vertexData, void const** vertexIds, int n)
{
  if (n <= 2)
  {
    ErrorLoggerBase::LogWarning(
        CharString::Sprintf("Polygon::Triangulate:  Cannot triangulate polygon with %d vertices!!!\n", n));
    return Error::Invalid_specification;
  }
  auto const tree = std::make_unique<ProjectionBSPTree>(false, true);
  PolygonHalfEdge* first = nullptr;
  PolygonHalfEdge* last = nullptr;
  for (int i = 0; i < n; i++)
  {
    auto* e = new PolygonHalfEdge(&points[i], vertexData[i], vertexIds[i]);
    e->Compute_Geometry();
    Error const added = tree->Add_Object(e);
    if (added != Error::No_errors)
      return added;
    if (last)
    {
      last->next_ = e;
      e->previous_ = last;
    }
    else
      first = e;
    last = e;
  }
  last->next_ = first;
  first->previous_ = last;

  // The corner of the first vertex needs the normal of the edge arriving from the last one, so
  // that edge is computed before the loop.
  CalculateVoronoiPointAndEdge(*last->point_, *first->point_, last->normal_, last->midpoint_);
  PolygonHalfEdge* e = first;
  do
  {
    CalculateVoronoiPointAndEdge(*e->point_, *e->next_->point_, e->normal_, e->midpoint_);
    CalculateAngle(e);
    e = e->next_;
  } while (e != first);

  if (tree->Build_BSPTree(0, 0) != Error::No_errors)
    return Error::Insufficient_memory;
  if (triangulationNotifier_)
    triangulationNotifier_->Enumerate_Polygon(true, false, first);

  Error const result = Triangulate_Subset(&first, n, Tolerance::SamePoint_);
  if (result != Error::No_errors)
  {
    ErrorLoggerBase::LogWarning("Polygon::Triangulate:  Cannot triangulate polygon!!!\n");
    // The subset call has moved first to a half-edge still in the ring, so this walk shows what
    // was left.
    if (triangulationNotifier_)
      triangulationNotifier_->Enumerate_Polygon(true, true, first);
  }
  return result;
}

Array<unsigned int> Polygon::Triangulate(Array<Vector2D> const& points, Error* error)
{
  *error = Error::No_errors;
  Array<unsigned int> result;
  int const n = points.Size();
  std::vector<void const*> indices(static_cast<std::size_t>(n > 0 ? n : 0));
  // Each index travels as a pointer value, 3 as the pointer 3, and serves as both data and id; it
  // is a number and not an address to read through.
  for (int i = 0; i < n; i++)
    indices[static_cast<std::size_t>(i)] = reinterpret_cast<void const*>(static_cast<std::uintptr_t>(i));
  PolygonStaticTriangulator triangulator(&result);
  *error = triangulator.Triangulate(points.ConstData(), indices.data(), indices.data(), n);
  return result;
}

SetClassification Polygon::Classify_Point(Vector2D const* points, int n, Vector2D const& p)
{
  // An empty ring contains nothing, and the check also protects the read of the last point below.
  if (n < 1)
    return SetClassification_Out;
  bool inside = false;
  Vector2D prev = points[n - 1];
  bool flag0 = p.V() <= prev.V();
  for (int i = 0; i < n; i++)
  {
    Vector2D const& cur = points[i];
    bool const flag1 = p.V() <= cur.V();
    // Even-odd rule for a ray towards +U. An edge counts only if its ends lie on different sides
    // of the ray's height, so level edges are skipped and a shared vertex is not counted twice.
    // For the square from (0, 0) to (2, 2) and p (1, 1), only the right edge toggles, giving In.
    // Cross-multiplying avoids a division.
    if (flag1 != flag0 &&
        flag1 == ((cur.U() - p.U()) * (prev.V() - cur.V()) <= (cur.V() - p.V()) * (prev.U() - cur.U())))
      inside = !inside;
    prev = cur;
    flag0 = flag1;
  }
  return inside ? SetClassification_In : SetClassification_Out;
}

bool Polygon::Inquire_CounterClockwise(Array<Vector2D> const& points)
{
  int const n = points.Size();
  if (n < 3)
    return true;
  Vector2D const& o = points[0];
  double area = 0.0;
  for (int i = 2; i < n; i++)
  {
    // Measuring from the first point keeps the products small for rings far from the origin. The
    // unit square gives 0.5 + 0.5 = 1, so true; a zero area also counts as counter-clockwise.
    Vector2D const a(points[i - 1].U() - o.U(), points[i - 1].V() - o.V());
    Vector2D const b(points[i].U() - o.U(), points[i].V() - o.V());
    area += 0.5 * a.CrossProduct(b);
  }
  return area >= 0.0;
}

void Polygon::Reverse_Orientation(Array<Vector2D>& points)
{
  int const n = points.Size();
  Vector2D* data = points.Data();
  // Half the length is enough, since each step swaps a pair: with five points 0-4 and 1-3 change
  // places and 2 stays. The ring then starts at the former last point.
  for (int i = 0; i < n / 2; i++)
  {
    Vector2D const t = data[i];
    data[i] = data[n - 1 - i];
    data[n - 1 - i] = t;
  }
}

} // namespace RQ
