// Kelvane body tessellation: tessellation records made in one go or edge by edge and
// face by face, their global point numbering, the queries on them and point-in-triangle
// weights.
#include "kvOperations.h"
#include "kvTessInternal.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

namespace kvl
{

namespace
{

// A null return leaves the reason in status: what lookup reported, or KV_NOTTESS when the handle
// names an object of another class.
Tess* asTess(kvo h, int& status)
{
  Object* o = lookup(h, status);
  if (o == nullptr) return nullptr;
  if (o->oclass() != KV_TESSELLATION)
  {
    status = KV_NOTTESS;
    return nullptr;
  }
  Tess* t = dynamic_cast<Tess*>(o);
  if (t == nullptr || t->body == nullptr) status = KV_NOTTESS;
  return t;
}

// i counts from 1 and is not checked here, so callers must have it in range already.
const TopoDS_Edge& bodyEdge(const Body* b, int i) { return TopoDS::Edge(static_cast<Topo*>(b->lists[1][i - 1])->shape); }

// Gives one slot to each edge and face of the body and takes a hold on the body. The caller must
// then either pass the record to giveToUser or discard it with hold and release.
Tess* newTess(Body* body)
{
  Tess* t = new Tess;
  t->body = body;
  hold(body);
  adopt(body->ctx, t, KV_TESSELLATION, 0);
  t->hdr->tess = &t->data;
  t->hdr->source = body->hdr;
  t->data.edges.resize(body->lists[1].size());
  t->data.faces.resize(body->lists[3].size());
  for (size_t i = 0; i < body->lists[1].size(); i++)
  {
    const TopoDS_Edge& e = bodyEdge(body, static_cast<int>(i + 1));
    // A degenerated edge, such as the pole of a sphere, is one point in space. It is filled here
    // because KV_setTessEdge stores nothing for such an edge, and closeTess would otherwise wait
    // for it without end.
    if (!BRep_Tool::Degenerated(e)) continue;
    TessEdge& te = t->data.edges[i];
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(e, v1, v2);
    gp_Pnt p = BRep_Tool::Pnt(v1);
    double t0, t1;
    BRep_Tool::Range(e, t0, t1);
    te.xyz = {p.X(), p.Y(), p.Z()};
    te.t = {t0};
    te.set = true;
  }
  return t;
}

// ---- parameters -----------------------------------------------------------------------

Limits limitsOf(const double* p)
{
  Limits l;
  // The sign of the length is a request and not a size, so -2 gives a limit of 2. In all three
  // fields zero means no limit.
  l.len = std::fabs(p[0]);
  l.sag = p[1] > 0 ? p[1] : 0;
  // Degrees come in and radians are kept: 30 becomes about 0.524.
  l.ang = p[2] > 0 ? p[2] * M_PI / 180.0 : 0;
  return l;
}

// The angle a face is refined to when none of its limits is set, so that a curved face
// (a sphere, whose loop points are its poles and its seam) is still covered.
constexpr double coverAngle = 30.0 * M_PI / 180.0;

// Why limits cannot be used ("" when they can): a value that is not finite, or a negative
// sag or angle (a negative length is the edges-only request).
std::string limitsFault(const double* p)
{
  const char* names[3] = {"the maximum edge length", "the maximum sag", "the maximum angle"};
  for (int i = 0; i < 3; i++)
  {
    // This test has to catch NaN, since the comparison with zero below is false for it and would
    // let it through.
    if (!std::isfinite(p[i])) return textOf("%s %g is not a finite number", names[i], p[i]);
    if (i > 0 && p[i] < 0) return textOf("%s %g is negative", names[i], p[i]);
  }
  return std::string();
}

// Zero stands for no limit, so a plain minimum would let it beat a real one. tighter(0, 0.5) gives
// 0.5, tighter(0.2, 0.5) gives 0.2, and two zeros give 0.
double tighter(double a, double b)
{
  if (a <= 0) return b;
  if (b <= 0) return a;
  return std::min(a, b);
}

// Builds the global numbering once every edge and face is set; until then it returns false and
// changes nothing. Numbers count from 1 and run through the vertices, then the inner points of the
// edges, then the inner points of the faces. Local points of type 0 or above reuse the first two
// groups, which is how neighbouring faces come to share points.
bool closeTess(Tess* tess)
{
  TessData& d = tess->data;
  for (const TessEdge& e : d.edges)
    if (!e.set) return false;
  for (const TessFace& f : d.faces)
    if (!f.set) return false;
  const Body* body = tess->body;
  d.gtype.clear();
  d.gindex.clear();
  d.gxyz.clear();
  for (size_t i = 0; i < body->lists[0].size(); i++)
  {
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(static_cast<Topo*>(body->lists[0][i])->shape));
    // Vertices must come first and in body order: vertex i then has global number i, which the
    // type 0 case below relies on.
    d.gtype.push_back(0);
    d.gindex.push_back(static_cast<int>(i + 1));
    d.gxyz.insert(d.gxyz.end(), {p.X(), p.Y(), p.Z()});
  }
  std::vector<int> edgeOffset(d.edges.size(), 0);
  for (size_t i = 0; i < d.edges.size(); i++)
  {
    // The number of global points that precede this edge's first inner point.
    edgeOffset[i] = static_cast<int>(d.gtype.size());
    const TessEdge& e = d.edges[i];
    // Both ends are vertices and already numbered, so an edge of 5 points adds 3. Writing k + 1 <
    // size, not k < size - 1, avoids unsigned wrap on an empty edge and adds nothing for a
    // one-point edge.
    for (size_t k = 1; k + 1 < e.t.size(); k++)
    {
      // The type of an edge point is its position on the edge counted from 1, so inner points
      // start at 2.
      d.gtype.push_back(static_cast<int>(k + 1));
      d.gindex.push_back(static_cast<int>(i + 1));
      d.gxyz.insert(d.gxyz.end(), e.xyz.begin() + 3 * k, e.xyz.begin() + 3 * k + 3);
    }
  }
  for (size_t f = 0; f < d.faces.size(); f++)
  {
    TessFace& tf = d.faces[f];
    tf.l2g.assign(tf.ptype.size(), 0);
    for (size_t j = 0; j < tf.ptype.size(); j++)
    {
      // Type 0 gives the vertex number itself. A positive k is point k of edge idx: with 8
      // vertices, point 2 of the first edge becomes 8 + 0 + 1 = 9. A negative type belongs to this
      // face alone and gets a new number.
      int k = tf.ptype[j], idx = tf.pindex[j];
      if (k == 0)
        tf.l2g[j] = idx;
      else if (k > 0)
        tf.l2g[j] = edgeOffset[idx - 1] + (k - 2) + 1;
      else
      {
        d.gtype.push_back(-1);
        d.gindex.push_back(static_cast<int>(f + 1));
        d.gxyz.insert(d.gxyz.end(), tf.xyz.begin() + 3 * j, tf.xyz.begin() + 3 * j + 3);
        // The size after the push is the number counted from 1 of the point just added.
        tf.l2g[j] = static_cast<int>(d.gtype.size());
      }
    }
  }
  d.state = 1;
  return true;
}

// Drops the numbering but keeps the points and their set flags, so a record reopened and left
// unchanged closes again at the next KV_statusTessBody.
void openTess(Tess* tess)
{
  tess->data.state = 0;
  tess->data.gtype.clear();
  tess->data.gindex.clear();
  tess->data.gxyz.clear();
  for (TessFace& f : tess->data.faces) f.l2g.clear();
}

// Settles the limits of faces, then of edges, checks the expected size, cuts the edges and meshes
// the faces. Each step uses the results of the one before. On failure, out still holds the
// unfinished record, and the caller has to discard it.
int makeTess(Body* body, const double* params, Tess*& out)
{
  Tess* tess = newTess(body);
  out = tess;
  Limits bodyLim = limitsOf(params);
  size_t nf = body->lists[3].size(), ne = body->lists[1].size();
  std::vector<Limits> faceLim(nf, bodyLim);
  // A face's own limits replace all three of the body's and are not merged with them. An attribute
  // that is not real or has fewer than three values is ignored.
  for (size_t f = 0; f < nf; f++)
    if (const Attribute* a = findAttribute(body->lists[3][f], ".tParam"))
      if (a->type == KV_ATTRREAL && a->reals.size() >= 3)
      {
        const std::string fault = limitsFault(a->reals.data());
        if (!fault.empty())
        {
          body->ctx->failure = faceText(tess, static_cast<int>(f + 1)) + ": " + fault;
          return KV_RANGERR;
        }
        // A negative length on a face counts by its magnitude; the edges-only request is read from
        // the body's params[0].
        faceLim[f] = limitsOf(a->reals.data());
      }
  // A limit that constrains nothing is no limit: an angle of 180 degrees or more, a length
  // or a sag beyond the body's diagonal.
  Bnd_Box box;
  BRepBndLib::Add(body->shape, box);
  // An empty box gives 0, which switches off the two comparisons with the diagonal below.
  const double diagonal = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
  for (Limits& l : faceLim)
  {
    if (l.ang >= M_PI) l.ang = 0;
    if (diagonal > 0 && l.len > diagonal) l.len = 0;
    if (diagonal > 0 && l.sag > diagonal) l.sag = 0;
  }
  // A curved face without limits is refined, with its edges, to the covering angle.
  for (size_t f = 0; f < nf; f++)
  {
    // This has to follow the pruning above. A sphere of diagonal 10 with a length limit of 1000
    // has just lost that limit, and without the covering angle it would be left with none.
    Limits& l = faceLim[f];
    if (l.len == 0 && l.sag == 0 && l.ang == 0 &&
        BRepAdaptor_Surface(TopoDS::Face(static_cast<Topo*>(body->lists[3][f])->shape)).GetType() != GeomAbs_Plane)
      l.ang = coverAngle;
  }
  std::vector<bool> edgeSeen(ne, false);
  std::vector<Limits> edgeLim(ne);
  for (size_t f = 0; f < nf; f++)
  {
    const TopoDS_Shape& fs = static_cast<Topo*>(body->lists[3][f])->shape;
    // A seam edge turns up twice in its face, which is harmless because tightening by the same
    // limits changes nothing.
    for (TopExp_Explorer ex(fs, TopAbs_EDGE); ex.More(); ex.Next())
    {
      int ei = edgeIndex(body, ex.Current());
      if (ei < 1) continue;
      Limits& el = edgeLim[ei - 1];
      if (!edgeSeen[ei - 1])
      {
        el = faceLim[f];
        edgeSeen[ei - 1] = true;
        continue;
      }
      // An edge is cut once for all its faces, so it must meet the strictest of them: sags of 0.1
      // and 0.02 give 0.02.
      el.len = tighter(el.len, faceLim[f].len);
      el.sag = tighter(el.sag, faceLim[f].sag);
      el.ang = tighter(el.ang, faceLim[f].ang);
    }
  }
  // Edges that no face uses take the body's limits as given, without the pruning or the covering
  // angle, which change faceLim alone.
  for (size_t e = 0; e < ne; e++)
    if (!edgeSeen[e]) edgeLim[e] = bodyLim;
  // limits that need more points than the caps allow are refused before any point is made
  const bool faces = params[0] >= 0;
  int st = checkBodySize(tess, edgeLim, faceLim, faces);
  if (st != KV_SUCCESS) return st;
  // Running count of the global points made so far, from which each face's remaining allowance is
  // worked out.
  std::size_t used = body->lists[0].size();
  for (size_t e = 0; e < ne; e++)
  {
    st = discretiseEdge(tess, static_cast<int>(e + 1), edgeLim[e]);
    if (st != KV_SUCCESS) return st;
    // Adds the inner points. Raising the size to 2 first keeps the unsigned subtraction from
    // wrapping: a one-point edge adds 0, an edge of 5 points adds 3.
    used += std::max<std::size_t>(tess->data.edges[e].t.size(), 2) - 2;
  }
  for (size_t f = 0; f < nf; f++)
  {
    TessFace& tf = tess->data.faces[f];
    if (!faces)
    {
      // In an edges-only request the face is empty yet set, since closeTess refuses a record with
      // an unset face.
      tf = TessFace();
      tf.set = true;
      continue;
    }
    // The allowance stops at 0 once the cap is reached; the unsigned difference would otherwise
    // wrap to a huge number.
    st = triangulateFace(tess, static_cast<int>(f + 1), faceLim[f], used < maxBodyPoints ? maxBodyPoints - used : 0);
    if (st != KV_SUCCESS) return st;
    if (tf.tris.empty())
    {
      body->ctx->failure = faceText(tess, static_cast<int>(f + 1)) + ": its triangulation has no triangles";
      return KV_DEGEN;
    }
    // Loop points have types of 0 or above and were counted with the vertices and edges, so just
    // the face's own points are added.
    for (int k : tf.ptype) used += k < 0;
  }
  closeTess(tess);
  return KV_SUCCESS;
}

// Diagonal of the bounding box, with 1 in place of an empty or zero box so that a tolerance scaled
// by it stays positive.
double bodySize(const Body* body)
{
  Bnd_Box box;
  BRepBndLib::Add(body->shape, box);
  if (box.IsVoid()) return 1.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  double d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  return d > 0 ? d : 1.0;
}

// The given point that stands for each loop point: within tol of it in space and the
// nearest of those in (u, v), each given point standing for one loop point at most.
// newOf (the face point of each given point) takes the loop points' numbers; KV_TOPOERR
// when a loop point has none.
int matchLoopPoints(const FaceLoops& fl, int npts, const double* xyz, const double* uv, double tol,
                    std::vector<int>& newOf, std::vector<int>& given)
{
  // Loop points choose in order, and a given point once taken is out of reach for later ones.
  // newOf must arrive filled with -1 and given must arrive empty.
  for (const LoopPoint& lp : fl.points)
  {
    int best = -1;
    double bestUV = 0;
    for (int i = 0; i < npts; i++)
    {
      if (newOf[i] >= 0) continue;
      gp_Pnt p(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
      if (p.Distance(lp.xyz) > tol) continue;
      // Distance in space cannot tell apart the two sides of a seam, where given points share one
      // position. The parameters do: the loop point at u = 0 takes the given point at u = 0 and
      // leaves the one at the far end of the period.
      double d = gp_Pnt2d(uv[2 * i], uv[2 * i + 1]).Distance(lp.uv);
      if (best < 0 || d < bestUV)
      {
        best = i;
        bestUV = d;
      }
    }
    if (best < 0) return KV_TOPOERR;
    // The size before the push is the index of the loop point, so newOf and given stay inverse to
    // each other.
    newOf[best] = static_cast<int>(given.size());
    given.push_back(best);
  }
  return KV_SUCCESS;
}

}  // namespace
}  // namespace kvl

using namespace kvl;

// The result is nulled before the other checks, so a failed call leaves no stale handle. When
// limits are refused, KV_lastFailure has the text.
extern "C" int KV_makeTessBody(kvo body, const double* params, kvo* tess)
{
  if (tess == nullptr) return KV_NODATA;
  *tess = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  if (params == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  b->ctx->failure = limitsFault(params);
  // An empty text means usable limits, and storing it has also wiped the message of an earlier
  // failure.
  if (!b->ctx->failure.empty()) return KV_RANGERR;
  Tess* t = nullptr;
  int st = makeTess(b, params, t);
  if (st != KV_SUCCESS)
  {
    if (t != nullptr)
    {
      // The unfinished record was not given to the user, so a hold is taken just to let release
      // dispose of it in the ordinary way.
      hold(t);
      release(t);
    }
    return st;
  }
  *tess = giveToUser(t);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// The text belongs to the context, and a later call such as KV_makeTessBody overwrites it. Callers
// that need it longer must copy it. It is empty when the last such call recorded no failure.
extern "C" int KV_lastFailure(kvo object, const char** text)
{
  if (text == nullptr) return KV_NODATA;
  *text = nullptr;
  int status;
  Context* ctx = contextOf(object, status);
  if (ctx == nullptr) return status;
  *text = ctx->failure.c_str();
  return KV_SUCCESS;
}

// Starts a record to be filled by hand: KV_setTessEdge for the edges, then KV_setTessFace for the
// faces that use them, then KV_statusTessBody to close it.
extern "C" int KV_initTessBody(kvo body, kvo* tess)
{
  if (tess == nullptr) return KV_NODATA;
  *tess = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  KV_GUARD_BEGIN
  *tess = giveToUser(newTess(b));
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_setTessEdge(kvo tess, int eIndex, int npts, const double* xyz, const double* t)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  // A closed record has a global numbering that new points would make wrong, so it must be
  // reopened first.
  if (ts->data.state != 0) return KV_TESSSTATE;
  if (eIndex < 1 || eIndex > static_cast<int>(ts->data.edges.size())) return KV_INDEXERR;
  if (xyz == nullptr || t == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  const TopoDS_Edge& e = bodyEdge(ts->body, eIndex);
  // newTess has already stored the point of a degenerated edge; a single point is accepted and its
  // values are not used.
  if (BRep_Tool::Degenerated(e)) return npts == 1 ? KV_SUCCESS : KV_DEGEN;
  if (npts < 2) return KV_RANGERR;
  if (!allFinite(xyz, 3 * static_cast<size_t>(npts)) || !allFinite(t, npts)) return KV_RANGERR;
  for (int i = 1; i < npts; i++)
    if (!(t[i] > t[i - 1])) return KV_RANGERR;
  // The loop points of a finished face were matched against this edge, so the edge may not change
  // under it. An empty face does not block: setting the face with npts 0 first frees its edges.
  for (size_t f = 0; f < ts->data.faces.size(); f++)
  {
    if (!ts->data.faces[f].set || ts->data.faces[f].ptype.empty()) continue;
    const TopoDS_Shape& fs = static_cast<Topo*>(ts->body->lists[3][f])->shape;
    for (TopExp_Explorer ex(fs, TopAbs_EDGE); ex.More(); ex.Next())
      if (ex.Current().IsSame(e)) return KV_TESSSTATE;
  }
  TessEdge& te = ts->data.edges[eIndex - 1];
  te.xyz.assign(xyz, xyz + 3 * npts);
  te.t.assign(t, t + npts);
  te.set = true;
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

// Takes points in whatever order the caller has them and stores the loop points first, in loop
// order, then the rest. The triangles are renumbered to match.
extern "C" int KV_setTessFace(kvo tess, int fIndex, int npts, const double* xyz, const double* uv,
                              int ntri, const int* tris)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 0) return KV_TESSSTATE;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  if (npts < 0 || ntri < 0) return KV_RANGERR;
  if ((npts > 0 && (xyz == nullptr || uv == nullptr)) || (ntri > 0 && tris == nullptr)) return KV_NODATA;
  if (!allFinite(xyz, 3 * static_cast<size_t>(npts)) || !allFinite(uv, 2 * static_cast<size_t>(npts))) return KV_RANGERR;
  for (int i = 0; i < 3 * ntri; i++)
    if (tris[i] < 1 || tris[i] > npts) return KV_INDEXERR;
  KV_GUARD_BEGIN
  TessFace& tf = ts->data.faces[fIndex - 1];
  // Zero points mark the face as done without a mesh. Triangles cannot come with them, since any
  // index would have failed the range test above.
  if (npts == 0)
  {
    tf = TessFace();
    tf.set = true;
    return KV_SUCCESS;
  }
  FaceLoops fl;
  int st = faceLoops(ts, fIndex, fl, M_PI / 8);
  if (st != KV_SUCCESS) return st;
  std::vector<int> newOf(npts, -1);
  std::vector<int> given;  // loop point -> given point
  // The tolerance follows the size of the body: a diagonal of 200 allows 2e-4 between a loop point
  // and the given point.
  st = matchLoopPoints(fl, npts, xyz, uv, 1e-6 * bodySize(ts->body), newOf, given);
  if (st != KV_SUCCESS) return st;
  auto point = [&](int i) { return gp_Pnt(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]); };
  auto param = [&](int i) { return gp_Pnt2d(uv[2 * i], uv[2 * i + 1]); };
  TessFace nf;
  // Type and index come from the loops, while position and parameters are the caller's own.
  for (size_t k = 0; k < fl.points.size(); k++)
    addFacePoint(nf, point(given[k]), param(given[k]), fl.points[k].kind, fl.points[k].index);
  // The remaining points follow in the order given: with 4 loop points among 6, the other two
  // become 4 and 5, counted from 0.
  int next = static_cast<int>(fl.points.size());
  for (int i = 0; i < npts; i++)
  {
    if (newOf[i] >= 0) continue;
    newOf[i] = next++;
    addFacePoint(nf, point(i), param(i), -1, fIndex);
  }
  std::vector<int> tr(3 * static_cast<size_t>(ntri));
  // Goes from the caller's numbers counted from 1 to the new ones counted from 0.
  for (int i = 0; i < 3 * ntri; i++) tr[i] = newOf[tris[i] - 1];
  finishFace(nf, fl, tr);
  // The face is replaced as the last step, so any failure above leaves its earlier mesh in place.
  tf = nf;
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_openTessBody(kvo tess)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 1) return KV_TESSSTATE;
  openTess(ts);
  return KV_SUCCESS;
}

// More than a query: an open record is closed here if it is complete. If an edge or face is still
// unset, the result is KV_OUTSIDE with state 0 and no global points.
extern "C" int KV_statusTessBody(kvo tess, kvo* body, int* state, int* nglobal)
{
  if (body) *body = nullptr;
  if (state) *state = 0;
  if (nglobal) *nglobal = 0;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  KV_GUARD_BEGIN
  if (body) *body = ts->body->hdr;
  int result = KV_SUCCESS;
  if (ts->data.state == 0 && !closeTess(ts)) result = KV_OUTSIDE;
  if (state) *state = ts->data.state;
  if (nglobal) *nglobal = ts->data.state == 1 ? static_cast<int>(ts->data.gtype.size()) : 0;
  return result;
  KV_GUARD_END(KV_MALLOC)
}

// Works on open and closed records alike. The pointers lead into the record's own arrays, so
// setting the edge again makes them stale.
extern "C" int KV_getTessEdge(kvo tess, int eIndex, int* npts, const double** xyz, const double** t)
{
  if (npts) *npts = 0;
  if (xyz) *xyz = nullptr;
  if (t) *t = nullptr;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (eIndex < 1 || eIndex > static_cast<int>(ts->data.edges.size())) return KV_INDEXERR;
  const TessEdge& te = ts->data.edges[eIndex - 1];
  if (!te.set) return KV_NOTTESS;
  if (npts) *npts = static_cast<int>(te.t.size());
  if (xyz) *xyz = te.xyz.data();
  if (t) *t = te.t.data();
  return KV_SUCCESS;
}

// Lends the record's own arrays, which go stale when the face is set again. An empty face succeeds
// with zero counts, while an unset one gives KV_NOTTESS.
extern "C" int KV_getTessFace(kvo tess, int fIndex, int* npts, const double** xyz, const double** uv,
                              const int** ptype, const int** pindex, int* ntri, const int** tris,
                              const int** tric)
{
  if (npts) *npts = 0;
  if (xyz) *xyz = nullptr;
  if (uv) *uv = nullptr;
  if (ptype) *ptype = nullptr;
  if (pindex) *pindex = nullptr;
  if (ntri) *ntri = 0;
  if (tris) *tris = nullptr;
  if (tric) *tric = nullptr;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  const TessFace& tf = ts->data.faces[fIndex - 1];
  if (!tf.set) return KV_NOTTESS;
  if (npts) *npts = static_cast<int>(tf.ptype.size());
  if (xyz) *xyz = tf.xyz.data();
  if (uv) *uv = tf.uv.data();
  if (ptype) *ptype = tf.ptype.data();
  if (pindex) *pindex = tf.pindex.data();
  if (ntri) *ntri = static_cast<int>(tf.tris.size() / 3);
  if (tris) *tris = tf.tris.data();
  if (tric) *tric = tf.tric.data();
  return KV_SUCCESS;
}

extern "C" int KV_getTessLoops(kvo tess, int fIndex, int* nloop, const int** lIndex)
{
  if (nloop) *nloop = 0;
  if (lIndex) *lIndex = nullptr;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  const TessFace& tf = ts->data.faces[fIndex - 1];
  if (!tf.set) return KV_NOTTESS;
  if (nloop) *nloop = static_cast<int>(tf.loops.size());
  if (lIndex) *lIndex = tf.loops.data();
  return KV_SUCCESS;
}

// Needs a closed record, because closeTess fills the table and openTess empties it. Both numbers
// count from 1.
extern "C" int KV_localToGlobal(kvo tess, int fIndex, int local, int* global)
{
  if (global) *global = 0;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 1) return KV_TESSSTATE;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  const TessFace& tf = ts->data.faces[fIndex - 1];
  if (local < 1 || local > static_cast<int>(tf.l2g.size())) return KV_INDEXERR;
  if (global == nullptr) return KV_NODATA;
  *global = tf.l2g[local - 1];
  return KV_SUCCESS;
}

// The type tells how to read the index: 0 for a vertex, a positive position on the edge of that
// index, -1 for an inner point of that face. The coordinates are copied out, unlike those of the
// edge and face queries.
extern "C" int KV_getGlobal(kvo tess, int global, int* ptype, int* pindex, double* xyz)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 1) return KV_TESSSTATE;
  if (global < 1 || global > static_cast<int>(ts->data.gtype.size())) return KV_INDEXERR;
  if (ptype) *ptype = ts->data.gtype[global - 1];
  if (pindex) *pindex = ts->data.gindex[global - 1];
  if (xyz)
    for (int i = 0; i < 3; i++) xyz[i] = ts->data.gxyz[3 * (global - 1) + i];
  return KV_SUCCESS;
}

extern "C" int KV_inTriExact(const double* t1, const double* t2, const double* t3, const double* p,
                             double* w)
{
  if (w == nullptr) return KV_NODATA;
  w[0] = w[1] = w[2] = 0;
  if (t1 == nullptr || t2 == nullptr || t3 == nullptr || p == nullptr) return KV_NODATA;
  if (!allFinite(t1, 2) || !allFinite(t2, 2) || !allFinite(t3, 2) || !allFinite(p, 2)) return KV_RANGERR;
  // Twice the signed area. Dividing by it cancels the orientation, so clockwise triangles give the
  // same weights.
  double d = (t2[0] - t1[0]) * (t3[1] - t1[1]) - (t2[1] - t1[1]) * (t3[0] - t1[0]);
  if (d == 0 || !std::isfinite(d)) return KV_DEGEN;
  // Each weight is the share of the triangle facing its corner. For (0,0), (4,0), (0,4) and p =
  // (1,1), d is 16 and the weights are 8/16, 4/16 and the remaining 0.25.
  w[0] = ((t2[0] - p[0]) * (t3[1] - p[1]) - (t2[1] - p[1]) * (t3[0] - p[0])) / d;
  w[1] = ((t3[0] - p[0]) * (t1[1] - p[1]) - (t3[1] - p[1]) * (t1[0] - p[0])) / d;
  // Taken as the remainder so that the three weights add up to 1 within rounding.
  w[2] = 1.0 - w[0] - w[1];
  // There is no tolerance: a point on a side has a zero weight and counts as inside. For a point
  // outside, the weights are still returned, and a negative one shows which side it lies beyond.
  return (w[0] >= 0 && w[1] >= 0 && w[2] >= 0) ? KV_SUCCESS : KV_OUTSIDE;
}
