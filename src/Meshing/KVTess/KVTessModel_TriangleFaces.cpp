// Re-triangulation of the faces marked "->Triangle": the floating edges of other bodies
// that lie in a face, the face's planar straight-line graph in (u, v) (its loop points and
// segments, then the floating edges' nodes and points), two triangulations (the first
// finds the holes), and the new face tessellation with the model numbers of its inserted
// points left on the face for the gathering.
#include "Meshing/KVTess/KVTessModel.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "Meshing/Kelvane/KVStatus.h"
#include "triangle/triangle.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
struct FaceTess
{
  int np = 0, nt = 0, nloop = 0;
  const double *xyz = nullptr, *uv = nullptr;
  const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr, *loopEnds = nullptr;

  FaceTess(kvo tess, int face)
  {
    checkStatus(KV_getTessLoops(tess, face, &nloop, &loopEnds));
    checkStatus(KV_getTessFace(tess, face, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  }
  // The ends are cumulative: loops of 4 and 3 points give ends 4 and 7, and the last is the total.
  // The loop points are the first points of the face, so a test p < L picks them out.
  int loopPoints() const { return nloop > 0 ? loopEnds[nloop - 1] : 0; }
};

// The arrays a triangulation allocates, released together.
struct TriangleOutput
{
  // Triangle allocates an output array where it finds a null pointer, so the zeroing is needed;
  // arrays it never fills stay null for the destructor.
  triangulateio io{};
  ~TriangleOutput()
  {
    trifree(io.pointlist);
    trifree(io.pointattributelist);
    trifree(io.trianglelist);
    trifree(io.segmentlist);
  }
};

void runTriangle(const std::string& switches, triangulateio& in, TriangleOutput& out, int body, int face)
{
  const int status = triangulate(switches.c_str(), &in, &out.io, nullptr);
  if (status != 0)
    VARN_RUNTIME_EXCEPTION("Triangulation \"%s\" of face %d of body %d failed: %s", switches.c_str(), face + 1,
                           body + 1, trierror());
}
} // namespace

// Points come in three blocks: the L loop points, the floating nodes that are not loop points,
// then the inner points of each floating edge. Segments hold zero-based point numbers. Loop points
// keep their index within the body, while floating points get one-based model numbers;
// triangulateFace relies on this order to tell the two apart.
void KVTessModel::faceEdgeSegments(int c, int d, const std::vector<KVBody<3>>& bodies, const std::vector<kvo>& tess,
                                   const std::vector<std::pair<int, int>>& bodyKind, const FloatingEdgeMap& floating,
                                   std::vector<double>& xyz, std::vector<double>& uv, std::vector<int>& segments,
                                   std::vector<int>& pindex, std::vector<int>& ptype) const
{
  const IndexMap* nodeMaps[2] = {&solidNodeIndex_, &sheetNodeIndex_};
  const IndexMap* edgeMaps[2] = {&solidEdgeIndex_, &sheetEdgeIndex_};
  const std::vector<std::pair<int, int>>& F = floating.at(c).at(d);
  const FaceTess ft(tess.at(c), d + 1);
  const int L = ft.loopPoints();
  const KVFace<3> face = bodies[c].getFaces().at(d);

  // The floating edges with their nodes' model numbers and discretisations.
  struct Floating
  {
    KVEdge<3> edge;
    int first, last, number, n;
    const double *exyz, *t;
  };
  std::vector<Floating> edges;
  std::set<int> newNodes;
  for (const std::pair<int, int>& ge : F)
  {
    const KVBody<3>& body = bodies.at(ge.first);
    const std::pair<int, int> kind = bodyKind.at(ge.first);
    const KVEdge<3> edge = body.getEdges().at(ge.second);
    const std::vector<KVNode<3>> ends = edge.getNodes();
    int nodes[2];
    for (int k = 0; k < 2; ++k)
    {
      // An edge with one node has no second end, so k = 1 falls back to the first and both entries
      // name the same node.
      const int index = body.getBodyIndex(ends.at(k < (int)ends.size() ? k : 0));
      checkStatus(index);
      nodes[k] = nodeMaps[kind.first]->at(kind.second).at(index - 1);
    }
    Floating f{edge, nodes[0], nodes[1], edgeMaps[kind.first]->at(kind.second).at(ge.second), 0, nullptr, nullptr};
    checkStatus(KV_getTessEdge(tess.at(ge.first), ge.second + 1, &f.n, &f.exyz, &f.t));
    // A degenerate edge is one point: it adds neither a point nor a segment.
    if (edge.isDegenerate() || f.n < 2)
      continue;
    // Comes after the skip, so that a degenerate edge adds no node. The set keeps a node shared by
    // several floating edges to one point.
    newNodes.insert(nodes[0]);
    newNodes.insert(nodes[1]);
    edges.push_back(f);
  }

  // Floating nodes that are loop points use them; the others follow the loop points.
  std::map<int, int> nodePoint;
  const std::pair<int, int> own = bodyKind.at(c);
  for (int p = 0; p < L; ++p)
    if (ft.ptype[p] == 0)
    {
      const int number = nodeMaps[own.first]->at(own.second).at(ft.pindex[p] - 1);
      // The erase both tests and removes, so a node that occurs twice on the loops keeps its first
      // point, and the nodes left in newNodes need points of their own.
      if (newNodes.erase(number) > 0)
        nodePoint[number] = p;
    }
  int next = L;
  // With L = 7 and new nodes 12 and 30, they get points 7 and 8, and next = 9 becomes the first
  // inner edge point.
  for (int number : newNodes)
    nodePoint[number] = next++;

  // Exactly what is emitted below: every point once, every segment once.
  int npoints = next, nsegments = L;
  for (const Floating& f : edges)
  {
    npoints += std::max(f.n - 2, 0);
    nsegments += std::max(f.n - 1, 0);
  }
  xyz.assign(3 * (std::size_t)npoints, 0.0);
  uv.assign(2 * (std::size_t)npoints, 0.0);
  pindex.assign(npoints, 0);
  ptype.assign(npoints, 0);
  segments.assign(2 * (std::size_t)nsegments, 0);

  int ipnt = 0, seg = 0;
  const auto fill = [&](int p, const double* X, int kind, int index) {
    VARN_ASSERT(p < npoints);
    // The edge discretisation gives only coordinates and t, so the (u, v) that Triangle works in
    // must come from the face itself.
    const KVFace<3>::ParamCoord at = face(KVFace<3>::CartCoord{X[0], X[1], X[2]});
    for (int k = 0; k < 3; ++k)
      xyz[3 * p + k] = X[k];
    uv[2 * p] = at[0];
    uv[2 * p + 1] = at[1];
    ptype[p] = kind;
    pindex[p] = index;
  };
  const auto segment = [&](int a, int b) {
    VARN_ASSERT(seg < nsegments);
    segments[2 * seg] = a;
    segments[2 * seg + 1] = b;
    ++seg;
  };
  int start = 0;
  for (int l = 0; l < ft.nloop; ++l)
  {
    const int end = ft.loopEnds[l];
    for (int p = start; p < end; ++p, ++ipnt)
    {
      VARN_ASSERT(ipnt < npoints);
      for (int k = 0; k < 3; ++k)
        xyz[3 * p + k] = ft.xyz[3 * p + k];
      uv[2 * p] = ft.uv[2 * p];
      uv[2 * p + 1] = ft.uv[2 * p + 1];
      ptype[p] = ft.ptype[p];
      pindex[p] = ft.pindex[p];
      // The last point of a loop joins back to its start: ends 4 and 7 give 3-0 and 6-4 as closing
      // segments.
      segment(p, p + 1 < end ? p + 1 : start);
    }
    start = end;
  }
  ipnt = next;
  std::set<int> placed;
  for (const Floating& f : edges)
  {
    // A new floating node takes its point where an edge first names it.
    const auto node = [&](int number, const double* X) {
      const int p = nodePoint.at(number);
      // Loop points were copied above, and placed lets only the first edge at a node write it;
      // later edges just join to the existing point.
      if (p >= L && placed.insert(number).second)
        fill(p, X, 0, number + 1);
      return p;
    };
    int previous = node(f.first, f.exyz);
    // k is the one-based position along the edge and becomes the point's kind; mergeVertices reads
    // a positive kind as an edge point. With 2 points the loop is empty and one segment joins the
    // ends.
    for (int k = 2; k <= f.n - 1; ++k)
    {
      fill(ipnt, &f.exyz[3 * (k - 1)], k, f.number + 1);
      segment(previous, ipnt);
      previous = ipnt++;
    }
    segment(previous, node(f.last, &f.exyz[3 * (f.n - 1)]));
  }
  VARN_ASSERT(ipnt == npoints);
  VARN_ASSERT(seg == nsegments);
}

// Entry [b][f] lists the zero-based (body, edge) pairs that lie in face f of body b. Target faces
// also get the "->Triangle" mark here, so TriangleFaces must call this before it looks for marked
// faces.
KVTessModel::FloatingEdgeMap KVTessModel::floatingEdges(const std::vector<KVBody<3>>& bodies) const
{
  FloatingEdgeMap floatingEdges(bodies.size());
  std::vector<std::vector<KVFace<3>>> faces(bodies.size());
  for (std::size_t b = 0; b < bodies.size(); ++b)
  {
    faces[b] = bodies[b].getFaces();
    floatingEdges[b].resize(faces[b].size());
  }
  for (std::size_t k = 0; k < bodies.size(); ++k)
    for (const KVFace<3>& face : faces[k])
      for (const KVLoop<3>& loop : face.getLoops())
        for (const KVEdge<3>& edge : loop.getEdges())
        {
          if (!edge.hasAttribute("->Floating"))
            continue;
          int type = 0, length = 0;
          const int* bodyface = nullptr;
          const double* reals = nullptr;
          const char* str = nullptr;
          edge.getAttribute("->Floating", type, length, bodyface, reals, str, KV_ATTRINT, 2);
          VARN_ASSERT(bodyface[0] > 0 && bodyface[0] <= (int)bodies.size());
          VARN_ASSERT_MSG(bodyface[1] > 0 && bodyface[1] <= (int)floatingEdges[bodyface[0]-1].size(),
                          "bodyface[1]=%d, floatingEdges[%d].size()=%d", bodyface[1], bodyface[0] - 1,
                          (int)floatingEdges[bodyface[0] - 1].size());
          KVFace<3>& target = faces[bodyface[0] - 1][bodyface[1] - 1];
          const int b = bodyface[0] - 1, f = bodyface[1] - 1;
          if (!target.hasAttribute("->Triangle"))
            target.addAttribute("->Triangle", 28.5);
          const int index = bodies[k].getBodyIndex(edge);
          checkStatus(index);
          floatingEdges[b][f].emplace_back((int)k, index - 1);
        }
  return floatingEdges;
}

void KVTessModel::TriangleFaces(const std::vector<KVBody<3>>& bodies, std::vector<kvo>& tess)
{
  // Inverse of the two body lists: solids {0, 2} and sheet {1} give (0, 0), (1, 0), (0, 1).
  std::vector<std::pair<int, int>> bodyKind(bodies.size(), std::make_pair(-1, -1));
  for (std::size_t k = 0; k < solidBodies_.size(); ++k)
    bodyKind.at(solidBodies_[k]) = std::make_pair(0, (int)k);
  for (std::size_t k = 0; k < sheetBodies_.size(); ++k)
    bodyKind.at(sheetBodies_[k]) = std::make_pair(1, (int)k);
  const FloatingEdgeMap floating = floatingEdges(bodies);

  for (std::size_t i = 0; i < bodies.size(); ++i)
  {
    checkStatus(KV_openTessBody(tess.at(i)));
    std::vector<KVFace<3>> faces = bodies[i].getFaces();
    for (std::size_t f = 0; f < faces.size(); ++f)
      if (faces[f].hasAttribute("->Triangle"))
        triangulateFace((int)i, (int)f, faces[f], bodies, tess, bodyKind, floating);
    kvo body = nullptr;
    int state = 0, npts = 0;
    checkStatus(KV_statusTessBody(tess[i], &body, &state, &npts));
  }
}

// Input points keep their numbers: Triangle writes them first, in the same order, and appends the
// points it inserts. So in the output p < L is a loop point, p < n any input point, and the rest
// are new.
void KVTessModel::triangulateFace(int i, int f, KVFace<3>& face, const std::vector<KVBody<3>>& bodies,
                                  std::vector<kvo>& tess, const std::vector<std::pair<int, int>>& bodyKind,
                                  const FloatingEdgeMap& floating)
{
  double angle = 0;
  face.getAttribute("->Triangle", angle);
  const FaceTess ft(tess[i], f + 1);
  const int L = ft.loopPoints();

  std::vector<double> xyz, uv;
  std::vector<int> segments, pindex, ptype;
  faceEdgeSegments(i, f, bodies, tess, bodyKind, floating, xyz, uv, segments, pindex, ptype);
  const int n = (int)ptype.size();
  std::vector<double> attributes(2 * (std::size_t)n);
  for (int p = 0; p < n; ++p)
  {
    attributes[2 * p] = ptype[p];
    attributes[2 * p + 1] = pindex[p];
  }
  // Triangle counts from 1 unless a z switch says otherwise, while the segments were built from 0.
  for (int& s : segments)
    ++s;
  triangulateio in{};
  in.pointlist = uv.data();
  in.numberofpoints = n;
  in.pointattributelist = attributes.data();
  in.numberofpointattributes = 2;
  in.segmentlist = segments.data();
  in.numberofsegments = (int)segments.size() / 2;

  // Triangles whose centroid lies outside the face mark the holes.
  std::vector<double> holes;
  {
    TriangleOutput first;
    // Without q this run adds no points for quality. The p switch removes what lies outside the
    // outer segments but leaves inner loops filled, and those fillings are what the centroid test
    // looks for.
    runTriangle("pYYQ", in, first, i, f);
    for (int t = 0; t < first.io.numberoftriangles; ++t)
    {
      KVFace<3>::ParamCoord centroid = 0;
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 2; ++k)
          centroid[k] += first.io.pointlist[2 * (first.io.trianglelist[3 * t + c] - 1) + k] / 3;
      if (!face.inFace(centroid))
      {
        holes.push_back(centroid[0]);
        holes.push_back(centroid[1]);
      }
    }
  }
  in.holelist = holes.empty() ? nullptr : holes.data();
  in.numberofholes = (int)holes.size() / 2;
  std::ostringstream switches;
  // YY keeps Triangle from splitting segments, so the loops and floating edges keep the points
  // they share with other tessellations. An angle of 28.5 gives "pYYQq28.5".
  switches << "pYYQq" << angle;
  TriangleOutput out;
  runTriangle(switches.str(), in, out, i, f);

  // New face points: loop points as the kernel had them, the others evaluated; input
  // points keep their kind and give minus their index.
  const int N = out.io.numberofpoints;
  std::vector<double> coords(3 * (std::size_t)N, 0.0);
  std::vector<int> kinds(N, -1), indexes(N, -1);
  for (int p = 0; p < N; ++p)
  {
    if (p < L)
    {
      for (int k = 0; k < 3; ++k)
        coords[3 * p + k] = ft.xyz[3 * p + k];
      kinds[p] = ft.ptype[p];
      indexes[p] = ft.pindex[p];
      continue;
    }
    const KVFace<3>::CartCoord X = face(KVFace<3>::ParamCoord{out.io.pointlist[2 * p], out.io.pointlist[2 * p + 1]});
    for (int k = 0; k < 3; ++k)
      coords[3 * p + k] = X[k];
    if (p < n)
    {
      // Kind and index travelled through Triangle as point attributes. The minus sign marks a
      // model number rather than an index within the body: floating node 11, stored as 12, becomes
      // -12, and mergeVertices turns it back into 12.
      kinds[p] = (int)out.io.pointattributelist[2 * p];
      indexes[p] = -(int)out.io.pointattributelist[2 * p + 1];
    }
  }
  std::vector<int> tris(out.io.trianglelist, out.io.trianglelist + 3 * (std::size_t)out.io.numberoftriangles);
  int oclass = 0, sense = 0, nchild = 0;
  kvo geom = nullptr;
  kvo* children = nullptr;
  int* senses = nullptr;
  double limits[4];
  checkStatus(KV_getTopology(face.obj(), &geom, &oclass, &sense, limits, &nchild, &children, &senses));
  // Triangle lists corners counterclockwise in (u, v), so a reversed face needs the opposite turn:
  // 4 7 9 becomes 7 4 9.
  if (sense == KV_SREVERSE)
    for (std::size_t t = 0; t < tris.size(); t += 3)
      std::swap(tris[t], tris[t + 1]);
  // ft points into the tessellation that this call replaces, so nothing may be read through it
  // afterwards.
  checkStatus(KV_setTessFace(tess[i], f + 1, N, coords.data(), out.io.pointlist, out.io.numberoftriangles,
                             tris.data()));
  if (!floating[i][f].empty())
  {
    face.addAttribute("->type", kinds);
    face.addAttribute("->index", indexes);
  }
}

} // namespace Kelvane
} // namespace VARN
