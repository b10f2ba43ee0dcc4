// Constrained Delaunay triangulation of planar polygons (with holes, by nesting depth)
// and its refinement by vertex insertion, as the face tessellator asks for it.
#include "kvTriangulate.h"

#include <cmath>
#include <list>
#include <unordered_set>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

namespace kvl
{

namespace
{

struct VInfo
{
  int id = -1;
};
// A face's nesting depth, and the corners and constrained sides it was last judged with:
// a triangle the last pass left as it was keeps its verdict and is not judged again.
struct FInfo
{
  int nesting = -1;
  int judged[3] = {-1, -1, -1};
  int judgedMask = -1;
  bool inDomain() const { return nesting % 2 == 1; }
  bool unchangedSince(const int* id, int mask) const
  {
    return mask == judgedMask && id[0] == judged[0] && id[1] == judged[1] && id[2] == judged[2];
  }
};
typedef CGAL::Exact_predicates_inexact_constructions_kernel K;
typedef CGAL::Triangulation_vertex_base_with_info_2<VInfo, K> Vb;
typedef CGAL::Triangulation_face_base_with_info_2<FInfo, K> Fbi;
typedef CGAL::Constrained_triangulation_face_base_2<K, Fbi> Fb;
typedef CGAL::Triangulation_data_structure_2<Vb, Fb> Tds;
typedef CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag> CDT;

void markFrom(CDT& cdt, CDT::Face_handle start, int level, std::list<CDT::Edge>& border)
{
  if (start->info().nesting != -1) return;
  std::list<CDT::Face_handle> queue;
  queue.push_back(start);
  while (!queue.empty())
  {
    CDT::Face_handle fh = queue.front();
    queue.pop_front();
    if (fh->info().nesting != -1) continue;
    fh->info().nesting = level;
    for (int i = 0; i < 3; i++)
    {
      CDT::Edge e(fh, i);
      CDT::Face_handle n = fh->neighbor(i);
      if (n->info().nesting == -1)
      {
        if (cdt.is_constrained(e))
          border.push_back(e);
        else
          queue.push_back(n);
      }
    }
  }
}

void markDomains(CDT& cdt)
{
  for (CDT::Face_handle f : cdt.all_face_handles()) f->info().nesting = -1;
  std::list<CDT::Edge> border;
  markFrom(cdt, cdt.infinite_face(), 0, border);
  while (!border.empty())
  {
    CDT::Edge e = border.front();
    border.pop_front();
    CDT::Face_handle n = e.first->neighbor(e.second);
    if (n->info().nesting == -1) markFrom(cdt, n, e.first->info().nesting + 1, border);
  }
}

// True when q is too close to a vertex or to a polygon side of the face it lies in.
bool crowded(const CDT::Face_handle& f, const K::Point_2& q)
{
  for (int i = 0; i < 3; i++)
  {
    const K::Point_2& a = f->vertex((i + 1) % 3)->point();
    const K::Point_2& b = f->vertex((i + 2) % 3)->point();
    double dx = b.x() - a.x(), dy = b.y() - a.y();
    double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0)) return true;
    if (f->is_constrained(i) && std::fabs(dx * (q.y() - a.y()) - dy * (q.x() - a.x())) / len < 1e-9 * len)
      return true;
    double qx = q.x() - f->vertex(i)->point().x(), qy = q.y() - f->vertex(i)->point().y();
    if (std::sqrt(qx * qx + qy * qy) < 1e-9 * len) return true;
  }
  return false;
}

// Inserts the polygons as constraints, their vertices numbered in order: 1 when two
// vertices coincide, 2 when polygons cross (the crossing makes a vertex of its own).
int insertPolygons(CDT& cdt, PlanarMesh& mesh)
{
  for (const auto& poly : mesh.polygons)
  {
    std::vector<CDT::Vertex_handle> vh;
    for (const auto& p : poly)
    {
      CDT::Vertex_handle v = cdt.insert(K::Point_2(p[0], p[1]));
      if (v->info().id != -1) return 1;
      v->info().id = static_cast<int>(mesh.points.size());
      mesh.points.push_back(p);
      vh.push_back(v);
    }
    if (vh.size() < 2) continue;  // a lone vertex bounds nothing
    for (std::size_t i = 0; i < vh.size(); i++) cdt.insert_constraint(vh[i], vh[(i + 1) % vh.size()]);
  }
  for (CDT::Vertex_handle v : cdt.finite_vertex_handles())
    if (v->info().id < 0) return 2;
  return 0;
}

// A point to add, and a vertex near it (of the triangle that asked for it: vertices stay
// while triangles come and go) to start looking for it from.
struct Refinement
{
  K::Point_2 at;
  CDT::Vertex_handle near;
};

// The points that the judgement asks for in one pass over the triangles of the domain
// (domains marked): side middles, each side once, and centroids.  Only the triangles that
// the last pass made or changed are judged: the others were judged good, or asked for a
// point that could not be added and would again not be.
std::vector<Refinement> refinementPoints(CDT& cdt, const std::function<int(const int*, int)>& judge)
{
  std::vector<Refinement> adds;
  std::unordered_set<long long> split;  // sides asked for, by their corners
  for (CDT::Face_handle f : cdt.finite_face_handles())
  {
    if (!f->info().inDomain()) continue;
    int id[3], mask = 0;
    for (int i = 0; i < 3; i++)
    {
      id[i] = f->vertex(i)->info().id;
      if (f->is_constrained(i)) mask |= 1 << i;
    }
    FInfo& info = f->info();
    if (info.unchangedSince(id, mask)) continue;
    std::copy(id, id + 3, info.judged);
    info.judgedMask = mask;
    int verdict = judge(id, mask);
    if (verdict < 0) continue;
    const K::Point_2 &a = f->vertex(0)->point(), &b = f->vertex(1)->point(), &c = f->vertex(2)->point();
    if (verdict < 3 && !(mask & (1 << verdict)))
    {
      int s = id[(verdict + 1) % 3], t = id[(verdict + 2) % 3];
      if (!split.insert(static_cast<long long>(std::min(s, t)) << 32 | std::max(s, t)).second) continue;
      const K::Point_2 &p = f->vertex((verdict + 1) % 3)->point(), &q = f->vertex((verdict + 2) % 3)->point();
      adds.push_back({K::Point_2(0.5 * (p.x() + q.x()), 0.5 * (p.y() + q.y())), f->vertex(0)});
    }
    else
      adds.push_back({K::Point_2((a.x() + b.x() + c.x()) / 3.0, (a.y() + b.y() + c.y()) / 3.0), f->vertex(0)});
  }
  return adds;
}

// Inserts the points that fall inside the triangulation away from its vertices and
// polygon sides, up to maxPoints vertices, telling added() of each; false when maxPoints
// stops it before the last point.  A point goes into a triangle of the domain and the
// triangles it makes are those around it: they take that triangle's nesting, so that the
// domains stay marked.
bool insertPoints(CDT& cdt, PlanarMesh& mesh, const std::vector<Refinement>& adds,
                  const std::function<void(int, double, double)>& added, std::size_t maxPoints)
{
  for (const Refinement& r : adds)
  {
    if (mesh.points.size() >= maxPoints) return false;
    const K::Point_2& q = r.at;
    CDT::Face_handle loc = cdt.locate(q, r.near->face());
    if (loc == nullptr || cdt.is_infinite(loc) || crowded(loc, q)) continue;
    const int nesting = loc->info().nesting;
    CDT::Vertex_handle v = cdt.insert(q, loc);
    if (v->info().id != -1) continue;
    CDT::Face_circulator f = cdt.incident_faces(v), first = f;
    do
      f->info().nesting = nesting;
    while (++f != first);
    v->info().id = static_cast<int>(mesh.points.size());
    mesh.points.push_back({q.x(), q.y()});
    added(v->info().id, q.x(), q.y());
  }
  return true;
}

// True when a triangle of the domain that the last pass made or changed asks for a point.
// (A triangle the pass left as it was asked for a point that could not be added, or for
// none.)
bool pointsWanted(CDT& cdt, const std::function<int(const int*, int)>& judge)
{
  for (CDT::Face_handle f : cdt.finite_face_handles())
  {
    if (!f->info().inDomain()) continue;
    int id[3], mask = 0;
    for (int i = 0; i < 3; i++)
    {
      id[i] = f->vertex(i)->info().id;
      if (f->is_constrained(i)) mask |= 1 << i;
    }
    if (!f->info().unchangedSince(id, mask) && judge(id, mask) >= 0) return true;
  }
  return false;
}

}  // namespace

int triangulatePolygons(PlanarMesh& mesh, const std::function<int(const int*, int)>& judge,
                        const std::function<void(int, double, double)>& added, std::size_t maxPoints,
                        int maxPasses)
{
  CDT cdt;
  mesh.points.clear();
  mesh.tris.clear();
  std::size_t nvert = 0;
  for (const auto& poly : mesh.polygons) nvert += poly.size();
  if (nvert > maxPoints) return 3;
  int st = insertPolygons(cdt, mesh);
  if (st != 0) return st;
  // Polygons of fewer than three vertices, or all on one line, make a triangulation of no
  // faces: nothing to mark, judge or hand back.
  if (cdt.dimension() < 2) return 4;
  markDomains(cdt);
  bool ended = maxPasses <= 0;  // every triangle good, or no point left that can be added
  for (int pass = 0; pass < maxPasses && !ended; pass++)
  {
    std::vector<Refinement> adds = refinementPoints(cdt, judge);
    std::size_t before = mesh.points.size();
    if (!insertPoints(cdt, mesh, adds, added, maxPoints)) return 3;
    ended = mesh.points.size() == before;
  }
  if (!ended && pointsWanted(cdt, judge)) return 5;
  markDomains(cdt);
  for (CDT::Vertex_handle v : cdt.finite_vertex_handles())
    if (v->info().id < 0) return 2;
  for (CDT::Face_handle f : cdt.finite_face_handles())
    if (f->info().inDomain())
      for (int i = 0; i < 3; i++) mesh.tris.push_back(f->vertex(i)->info().id);
  return 0;
}

}  // namespace kvl
