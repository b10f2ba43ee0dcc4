// The TetGen input made from the tessellated model and the TetGen run: sheet edge
// and node flags, the Kutta faces and nodes, the PLC with its markers and point sizes,
// the duplication set, the hole points found from the solid shells, the quality run, and
// the tet centres that split the tets whose corners all lie on the surface.
#include "Meshing/TetGen/makeTetGenModel.h"
#include "Meshing/TetGen/wakeModelFlags.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

TetGenException::TetGenException(int code) : code_(code)
{
  message_ += "TetGen failed: " + errorText(code) + " (error " + std::to_string(code) + ")";
}

TetGenException::~TetGenException() noexcept = default;

std::string TetGenException::errorText(int code)
{
  switch (code)
  {
  case 1: return "Out of memory.";
  case 2: return "Internal error.";
  case 3: return "A self-intersection was detected.";
  case 4: return "A very small input feature size was detected.";
  case 5: return "Two very close input facets were detected.";
  case 10: return "An input error was detected.";
  default: return "Unknown error.";
  }
}

// TetGenTerminate.cpp: TetGen's error exit without its double release.
void tetGenTerminateLinked();

namespace
{
std::atomic<std::int64_t> tetGenNanoseconds{0};
std::atomic<TetGenRunObserver> tetGenObserver{nullptr};

// Adds the time from its making to its end to tetGenNanoseconds; tells the observer, if
// any, of the start after the clock starts and of the end before it stops.
class TetGenClock
{
public:
  TetGenClock() : start_(std::chrono::steady_clock::now())
  {
    if (const TetGenRunObserver observer = tetGenObserver.load())
      observer(true);
  }
  TetGenClock(const TetGenClock&) = delete;
  TetGenClock& operator=(const TetGenClock&) = delete;
  ~TetGenClock()
  {
    if (const TetGenRunObserver observer = tetGenObserver.load())
      observer(false);
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    tetGenNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
  }

private:
  std::chrono::steady_clock::time_point start_;
};
} // namespace

double tetGenSeconds() { return tetGenNanoseconds.load() * 1e-9; }

void setTetGenRunObserver(TetGenRunObserver observer) { tetGenObserver = observer; }

void runTetGen(const std::string& switches, tetgenio& in, tetgenio& out)
{
  tetGenTerminateLinked();
  std::vector<char> text(switches.begin(), switches.end());
  text.push_back('\0');
  const TetGenClock clock;
  try
  {
    tetrahedralize(text.data(), &in, &out);
  }
  catch (int code)
  {
    VARN_THROW(TetGenException(code));
  }
}

std::string tetGenSwitches(Real maxRadiusEdge, Real minDihedral)
{
  std::ostringstream a, b;
  a << maxRadiusEdge;
  b << minDihedral;
  return "pYfnnq" + a.str() + "/" + b.str() + "m";
}

namespace
{

typedef std::array<double, 3> Point;
typedef WakeModelFlags Flags;

int bodyIndex(const KVBody<3>& body, const KVTopologyBase& entity)
{
  const int index = body.getBodyIndex(entity);
  checkStatus(index);
  return index;
}

} // namespace

// Edge flags cleared on free, non-floating sheet edges; node flags cleared on sheet nodes
// that touch such an edge.
Flags sheetFlags(const KVTessModel& tess, const std::vector<KVBody<3>>& bodies, int nEdge, int nNode)
{
  Flags flags{std::vector<bool>(nEdge, true), std::vector<bool>(nNode, true)};
  int offset = 0;
  for (int position : tess.solidBodies_)
    offset += bodies.at(position).nTopos(KV_EDGE);
  for (int position : tess.sheetBodies_)
  {
    const KVBody<3>& body = bodies.at(position);
    const std::vector<KVEdge<3>> edges = body.getEdges();
    for (std::size_t i = 0; i < edges.size(); ++i)
      if (body.getFaces(edges[i]).size() == 1 && !edges[i].hasAttribute("->Floating"))
        flags.edges.at(offset + i) = false;
    offset += (int)edges.size();
  }
  for (std::size_t s = 0; s < tess.sheetBodies_.size(); ++s)
  {
    const KVBody<3>& body = bodies.at(tess.sheetBodies_[s]);
    for (const KVNode<3>& node : body.getNodes())
    {
      const int b = bodyIndex(body, node);
      const int n = tess.sheetNodeIndex_.at(s).at(b - 1);
      for (const KVEdge<3>& edge : body.getEdges(node))
      {
        const int g = bodyIndex(body, edge);
        flags.nodes.at(n) = flags.nodes.at(n) && flags.edges.at(tess.sheetEdgeIndex_.at(s).at(g - 1));
      }
    }
  }
  return flags;
}

// Face flags of the solid faces at a Kutta edge; "Wake" on the solid nodes that end one.
void kuttaFacesAndNodes(const KVTessModel& tess, const std::vector<KVBody<3>>& bodies, const Flags& flags,
                        std::vector<bool>& faceFlags)
{
  for (std::size_t k = 0; k < tess.solidBodies_.size(); ++k)
  {
    const KVBody<3>& body = bodies.at(tess.solidBodies_[k]);
    for (KVNode<3> node : body.getNodes())
    {
      bool kutta = false;
      std::string wake;
      for (const KVEdge<3>& edge : body.getEdges(node))
      {
        if (!edge.hasAttribute("Wake"))
          continue;
        edge.getAttribute("Wake", wake);
        kutta = true;
        for (const KVFace<3>& face : body.getFaces(edge))
          faceFlags.at(tess.solidFaceIndex_.at(k).at(bodyIndex(body, face) - 1)) = true;
      }
      if (kutta && flags.nodes.at(tess.solidNodeIndex_.at(k).at(bodyIndex(body, node) - 1)))
        node.addAttribute("Wake", wake);
    }
  }
}

// Whether vertex v of a collecting face is duplicated.
bool duplicated(const KVTessModel& tess, const Flags& flags, int v)
{
  const int type = tess.modelTopoType_.at(v);
  if (type < 0)
    return true;
  const int index = tess.modelTopoIndex_.at(v) - 1;
  return type == 0 ? flags.nodes.at(index) : flags.edges.at(index);
}

namespace
{

// The PLC: every vertex a point, every surface triangle a facet with its face's marker;
// the point sizes are the shortest triangle side at each point.
void makePLC(const KVTessModel& tess, const std::vector<KVBody<3>>& bodies, const Flags& flags,
             std::set<int>& dupPoints, tetgenio& in)
{
  const int V = (int)tess.xyzs_.size(), T = tess.nTriangles_;
  in.firstnumber = 0;
  in.pointlist = new REAL[3 * V];
  in.numberofpoints = V;
  in.pointmtrlist = new REAL[V];
  in.numberofpointmtrs = 1;
  for (int v = 0; v < V; ++v)
  {
    for (int d = 0; d < 3; ++d)
      in.pointlist[3 * v + d] = tess.xyzs_[v][d];
    in.pointmtrlist[v] = DBL_MAX;
  }
  in.facetlist = new tetgenio::facet[T]();
  in.numberoffacets = T;
  in.facetmarkerlist = new int[T];

  int positive = 1, negative = 1, facet = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int position : pass == 0 ? tess.solidBodies_ : tess.sheetBodies_)
    {
      const std::vector<KVFace<3>> faces = bodies.at(position).getFaces();
      for (std::size_t f = 0; f < faces.size(); ++f)
      {
        const bool named = pass == 1 && faces[f].hasAttribute("BCName");
        const int marker = (pass == 0 || named) ? positive++ : -(negative++);
        for (const std::array<int, 3>& tri : tess.faceTriangles_.at(position).at(f))
        {
          VARN_ASSERT(facet < T);
          tetgenio::facet& plcFacet = in.facetlist[facet];
          plcFacet.polygonlist = new tetgenio::polygon[1];
          plcFacet.numberofpolygons = 1;
          plcFacet.polygonlist[0].vertexlist = new int[3];
          plcFacet.polygonlist[0].numberofvertices = 3;
          std::copy(tri.begin(), tri.end(), plcFacet.polygonlist[0].vertexlist);
          in.facetmarkerlist[facet] = marker;
          ++facet;
          static const int sides[3][2] = {{1, 2}, {2, 0}, {0, 1}};
          for (const auto& side : sides)
          {
            const int a = tri[side[0]], b = tri[side[1]];
            double length2 = 0;
            for (int d = 0; d < 3; ++d)
              length2 += std::pow(tess.xyzs_[a][d] - tess.xyzs_[b][d], 2);
            const double length = std::sqrt(length2);
            in.pointmtrlist[a] = std::min(in.pointmtrlist[a], length);
            in.pointmtrlist[b] = std::min(in.pointmtrlist[b], length);
          }
          if (named)
            for (int c : tri)
              if (duplicated(tess, flags, c))
                dupPoints.insert(c);
        }
      }
    }
  VARN_ASSERT(facet == T);
}

typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> FaceInTet;

int canonicalFace(const int* face, const int* tet)
{
  return FaceInTet::getCanonicalTrace(face, 3, tet, 4).trace;
}

template<class T>
T* copyOf(const T* from, std::size_t n, std::size_t size)
{
  T* to = new T[size];
  std::copy(from, from + n, to);
  return to;
}

// Tet t of the second run, the k-th split, into four tets around its centroid: t and
// three new tets after the second run's, six new inner faces after its faces.
void splitTet(const tetgenio& second, tetgenio& out, int t, int k, const std::vector<int>& faceOfTet)
{
  const int P = second.numberofpoints, M = second.numberoftetrahedra, Fc = second.numberoftrifaces;
  const int p = P + k, A = M + 3 * k, B = A + 1, C = A + 2;
  const int* corner = second.tetrahedronlist + 4 * t;
  const int a = corner[0], b = corner[1], c = corner[2], d = corner[3];
  for (int x = 0; x < 3; ++x)
    out.pointlist[3 * p + x] = (second.pointlist[3 * a + x] + second.pointlist[3 * b + x] +
                                second.pointlist[3 * c + x] + second.pointlist[3 * d + x]) / 4;
  const int tets[4][4] = {{p, b, c, d}, {a, p, c, d}, {a, b, p, d}, {a, b, c, p}};
  const int number[4] = {t, A, B, C};
  for (int i = 0; i < 4; ++i)
    std::copy(tets[i], tets[i] + 4, out.tetrahedronlist + 4 * number[i]);
  for (int j = 1; j < 4; ++j)
  {
    int* adj = out.adjtetlist + 2 * faceOfTet[4 * t + j];
    if (adj[0] == t)
      adj[0] = number[j];
    else if (adj[1] == t)
      adj[1] = number[j];
    else
      VARN_ASSERT(false);
  }
  const int faces[6][5] = {{a, p, d, A, B}, {b, p, d, t, B}, {c, p, b, t, C},
                           {a, p, c, A, C}, {a, p, b, C, B}, {c, p, d, A, t}};
  for (int i = 0; i < 6; ++i)
  {
    const int f = Fc + 6 * k + i;
    std::copy(faces[i], faces[i] + 3, out.trifacelist + 3 * f);
    out.adjtetlist[2 * f] = faces[i][3];
    out.adjtetlist[2 * f + 1] = faces[i][4];
    out.trifacemarkerlist[f] = 0;
  }
  const int* N = second.neighborlist + 4 * t;
  const int neighbours[4][4] = {{N[0], A, B, C}, {t, N[1], B, C}, {t, A, N[2], C}, {t, A, B, N[3]}};
  for (int i = 0; i < 4; ++i)
    std::copy(neighbours[i], neighbours[i] + 4, out.neighborlist + 4 * number[i]);
}

// The second run's mesh into out, each tet whose corners are all input points split
// into four around its centroid (six new inner faces with marker 0).
void addTetCentres(tetgenio& second, int V, tetgenio& out)
{
  const int P = second.numberofpoints, M = second.numberoftetrahedra, Fc = second.numberoftrifaces;
  std::vector<int> split;
  std::vector<bool> isSplit(M, false);
  for (int t = 0; t < M; ++t)
    if (*std::max_element(second.tetrahedronlist + 4 * t, second.tetrahedronlist + 4 * t + 4) < V)
    {
      split.push_back(t);
      isSplit[t] = true;
    }
  const int K = (int)split.size();

  out.firstnumber = 0;
  out.pointlist = copyOf(second.pointlist, 3 * P, 3 * (P + K));
  out.numberofpoints = P + K;
  out.tetrahedronlist = copyOf(second.tetrahedronlist, 4 * M, 4 * (M + 3 * K));
  out.neighborlist = copyOf(second.neighborlist, 4 * M, 4 * (M + 3 * K));
  out.numberoftetrahedra = M + 3 * K;
  out.numberofcorners = 4;
  out.trifacelist = copyOf(second.trifacelist, 3 * Fc, 3 * (Fc + 6 * K));
  out.adjtetlist = copyOf(second.adjtetlist, 2 * Fc, 2 * (Fc + 6 * K));
  out.trifacemarkerlist = copyOf(second.trifacemarkerlist, Fc, Fc + 6 * K);
  out.numberoftrifaces = Fc + 6 * K;

  // The faces of the split tets, by canonical face.
  std::vector<int> faceOfTet(4 * M, -1);
  for (int f = 0; f < Fc; ++f)
    for (int side = 0; side < 2; ++side)
    {
      const int t = second.adjtetlist[2 * f + side];
      if (t != -1 && isSplit[t])
        faceOfTet[4 * t + canonicalFace(second.trifacelist + 3 * f, second.tetrahedronlist + 4 * t)] = f;
    }

  std::cout << "Adding " << K << " tet centers" << std::endl;

  for (int k = 0; k < K; ++k)
    for (int j = 1; j < 4; ++j)
    {
      const int t = split[k], u = second.neighborlist[4 * t + j];
      if (u == -1)
        continue;
      for (int i = 0; i < 4; ++i)
        if (second.neighborlist[4 * u + i] == t)
          out.neighborlist[4 * u + i] = M + 3 * k + j - 1;
    }
  for (int t : split)
    std::copy(out.neighborlist + 4 * t, out.neighborlist + 4 * t + 4, second.neighborlist + 4 * t);

  for (int k = 0; k < K; ++k)
    splitTet(second, out, split[k], k, faceOfTet);
}

} // namespace

namespace
{

Point difference(const double* a, const double* b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }

Point cross(const Point& a, const Point& b)
{
  return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}

double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The solid triangles of a PLC (facet polygons fanned into triangles) and the closed
// shells they form: the triangles joined by shared points.
struct SolidSurface
{
  const double* x = nullptr;
  std::vector<std::array<int, 3>> triangles;
  std::vector<int> faceOf, shellOf;
  int nShell = 0;

  const double* at(int p) const { return x + 3 * p; }
};

int root(std::vector<int>& parent, int p)
{
  while (parent[p] != p)
    p = parent[p] = parent[parent[p]];
  return p;
}

SolidSurface solidSurface(int nSolidFace, const tetgenio& in)
{
  SolidSurface surface;
  surface.x = in.pointlist;
  for (int f = 0; f < in.numberoffacets; ++f)
  {
    if (in.facetmarkerlist[f] < 1 || in.facetmarkerlist[f] > nSolidFace)
      continue;
    const tetgenio::facet& facet = in.facetlist[f];
    for (int k = 0; k < facet.numberofpolygons; ++k)
    {
      const tetgenio::polygon& polygon = facet.polygonlist[k];
      for (int j = 2; j < polygon.numberofvertices; ++j)
      {
        surface.triangles.push_back(
            {{polygon.vertexlist[0], polygon.vertexlist[j - 1], polygon.vertexlist[j]}});
        surface.faceOf.push_back(in.facetmarkerlist[f]);
      }
    }
  }
  std::vector<int> parent(in.numberofpoints);
  for (int p = 0; p < in.numberofpoints; ++p)
    parent[p] = p;
  for (const std::array<int, 3>& t : surface.triangles)
    for (int k = 1; k < 3; ++k)
      parent[root(parent, t[k])] = root(parent, t[0]);
  std::vector<int> number(in.numberofpoints, -1);
  for (const std::array<int, 3>& t : surface.triangles)
  {
    int& n = number[root(parent, t[0])];
    if (n < 0)
      n = surface.nShell++;
    surface.shellOf.push_back(n);
  }
  return surface;
}

// Whether the ray from p along d crosses an odd number of the given shell's triangles
// (every shell's when shell is negative): 1 for odd, 0 for even, -1 when the ray passes
// too near a triangle's edge or plane, or starts too near a triangle, to tell.
int crossingParity(const SolidSurface& surface, int shell, const Point& p, const Point& d)
{
  const double eps = 1e-9;
  int crossings = 0;
  for (std::size_t t = 0; t < surface.triangles.size(); ++t)
  {
    if (shell >= 0 && surface.shellOf[t] != shell)
      continue;
    const double* a = surface.at(surface.triangles[t][0]);
    const Point e1 = difference(surface.at(surface.triangles[t][1]), a);
    const Point e2 = difference(surface.at(surface.triangles[t][2]), a);
    const Point h = cross(d, e2);
    const double det = dot(e1, h);
    const Point s = difference(p.data(), a);
    const Point q = cross(s, e1);
    const double scale = std::sqrt(dot(e1, e1) * dot(e2, e2));
    if (std::fabs(det) <= eps * scale)
    {
      // a ray along the triangle's plane: undecided only when it runs in that plane
      const Point n = cross(e1, e2);
      const double length = std::sqrt(dot(n, n));
      if (length > 0 && std::fabs(dot(s, n)) <= eps * std::sqrt(scale) * length)
        return -1;
      continue;
    }
    const double u = dot(s, h) / det, v = dot(d, q) / det, along = dot(e2, q) / det;
    if (u < -eps || v < -eps || u + v > 1 + eps)
      continue;
    if (u < eps || v < eps || u + v > 1 - eps || std::fabs(along) <= eps * std::sqrt(scale))
      return -1;
    if (along > 0)
      ++crossings;
  }
  return crossings % 2;
}

// The parity along the first of a few skew directions that can tell, or -1.
int insideParity(const SolidSurface& surface, int shell, const Point& p)
{
  static const Point directions[] = {{{0.5773, 0.6178, 0.5336}}, {{-0.4311, 0.7247, -0.5377}},
                                     {{0.8093, -0.3319, 0.4847}}, {{-0.2663, -0.5539, 0.7889}}};
  for (const Point& d : directions)
  {
    const int parity = crossingParity(surface, shell, p, d);
    if (parity >= 0)
      return parity;
  }
  return -1;
}

} // namespace

// The hole points: the solid triangles' shells, less the one through the point of least
// x (the outer boundary), get a point strictly inside them and outside the fluid next to
// each of their faces, in the order of the faces. A candidate is a triangle's centroid
// moved a millionth of its size along either normal, inside the tet on that side of the
// triangle; it is taken when a ray from it crosses its own shell an odd number of times
// and all the solid triangles an even number. Each face's first triangle that gives one
// gives its point: TetGen's refined mesh depends on the tets its carving starts from.
std::vector<double> tetGenHolePoints(int nSolidFace, const tetgenio& in)
{
  const SolidSurface surface = solidSurface(nSolidFace, in);
  if (surface.nShell < 2)
    return {};
  int outer = -1;
  double least = 0;
  for (std::size_t t = 0; t < surface.triangles.size(); ++t)
    for (int c : surface.triangles[t])
      if (outer < 0 || surface.at(c)[0] < least)
      {
        least = surface.at(c)[0];
        outer = surface.shellOf[t];
      }
  std::vector<double> holes;
  std::vector<bool> found(surface.nShell, false);
  std::set<int> done;
  found[outer] = true;
  for (std::size_t t = 0; t < surface.triangles.size(); ++t)
  {
    const int shell = surface.shellOf[t];
    if (shell == outer || done.count(surface.faceOf[t]) > 0)
      continue;
    const std::array<int, 3>& tri = surface.triangles[t];
    const double* x[3] = {surface.at(tri[0]), surface.at(tri[1]), surface.at(tri[2])};
    const Point n = cross(difference(x[1], x[0]), difference(x[2], x[0]));
    const double area2 = std::sqrt(dot(n, n));
    if (area2 == 0)
      continue;
    const double offset = 1e-6 * std::sqrt(area2 / 2) / area2;
    for (double side : {1.0, -1.0})
    {
      Point p;
      for (int d = 0; d < 3; ++d)
        p[d] = (x[0][d] + x[1][d] + x[2][d]) / 3 + side * offset * n[d];
      if (insideParity(surface, shell, p) == 1 && insideParity(surface, -1, p) == 0)
      {
        holes.insert(holes.end(), p.begin(), p.end());
        found[shell] = true;
        done.insert(surface.faceOf[t]);
        break;
      }
    }
  }
  for (int shell = 0; shell < surface.nShell; ++shell)
    VARN_ASSERT_MSG(found[shell], "no point found inside closed shell %d of the solid faces", shell + 1);
  return holes;
}

int makeTetGenModel(const KVTessModel& tess, std::set<int>& dupPoints, std::vector<bool>& faceFlags, tetgenio& out,
                    Real maxRadiusEdge, Real minDihedral)
{
  out.firstnumber = 0;
  const std::vector<KVBody<3>> bodies = tess.model_.getBodies();
  int nFace = 0, nEdge = 0, nNode = 0;
  for (const KVBody<3>& body : bodies)
  {
    nFace += body.nTopos(KV_FACE);
    nEdge += body.nTopos(KV_EDGE);
    nNode += body.nTopos(KV_NODE);
  }
  faceFlags.resize(nFace, false);
  const Flags flags = sheetFlags(tess, bodies, nEdge, nNode);
  kuttaFacesAndNodes(tess, bodies, flags, faceFlags);

  tetgenio in;
  makePLC(tess, bodies, flags, dupPoints, in);

  int nSolidFace = 0;
  for (int position : tess.solidBodies_)
    nSolidFace += bodies.at(position).nTopos(KV_FACE);
  const std::vector<double> holes = tetGenHolePoints(nSolidFace, in);
  if (!holes.empty())
  {
    in.holelist = new REAL[holes.size()];
    std::copy(holes.begin(), holes.end(), in.holelist);
    in.numberofholes = (int)holes.size() / 3;
  }

  const std::string switches = tetGenSwitches(maxRadiusEdge, minDihedral);
  std::cout << "Tetgen input string = " << switches << std::endl;
  {
    tetgenio second;
    runTetGen(switches, in, second);
    addTetCentres(second, in.numberofpoints, out);
  }
  return 0;
}

} // namespace Kelvane
} // namespace VARN
