// Tessellation records of the Kelvane layer and the meshing steps that fill them: edge
// discretisation, the loops of a face as the tessellation sees them, and the constrained
// triangulation of a face in its parameter space.
#ifndef KELVANE_KVTESSINTERNAL_H
#define KELVANE_KVTESSINTERNAL_H

#include "kvInternal.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

class BRepAdaptor_Surface;

namespace kvl
{

// The points of an edge (xyz) and their parameters, end points included.
struct TessEdge
{
  bool set = false;
  std::vector<double> xyz, t;
};

// The points of a face (loop points first) with their (u, v), kind and index, its
// triangles (1-based corners) with their neighbours, and the last point of each loop.
struct TessFace
{
  bool set = false;
  std::vector<double> xyz, uv;
  std::vector<int> ptype, pindex, tris, tric, loops;
  std::vector<int> l2g;  // global point of each face point, once closed
};

// Every edge and face of a body, and the global points once the tessellation is closed
// (state 1).
struct TessData
{
  int state = 0;
  std::vector<TessEdge> edges;
  std::vector<TessFace> faces;
  std::vector<int> gtype, gindex;
  std::vector<double> gxyz;
};

// A tessellation record (class KV_TESSELLATION): the header's tess is its data, its
// source the body.
struct Tess : Object
{
  Body* body = nullptr;  // held
  TessData data;
  void dropRefs() override
  {
    release(body);
    body = nullptr;
  }
};

// Most points an edge or a face of a tessellation gets, and a body's tessellation in all:
// the bounds of its memory (kvOperations.h).
constexpr std::size_t maxFacePoints = 2000000;
constexpr std::size_t maxBodyPoints = 8000000;

// Refinement limits: the longest side, the largest sag and the largest turn.
struct Limits
{
  double len = 0, sag = 0, ang = 0;  // ang in radians; 0 is no limit
  // Steps and triangles below this size are not refined for sag or angle (a cusp or a
  // kink would otherwise draw points without end).
  double finest(double size) const
  {
    double f = 0;
    if (len > 0) f = 0.05 * len;
    if (sag > 0) f = std::max(f, 2.0 * sag);
    return f > 0 ? f : 1e-3 * size;
  }
};

// Most stretch of a face's triangles along its surface that the choice of its plane map
// asks for (refinement may still make them longer where they meet the limits).
constexpr double maxStretch = 16;

// A linear map of a face's (u, v) into the plane of its triangulation, symmetric with a
// positive determinant (so that it keeps the sense of polygons), and its inverse.
struct PlaneMap
{
  double m[2][2] = {{1, 0}, {0, 1}}, inv[2][2] = {{1, 0}, {0, 1}};
  void set(double a, double b, double c)
  {
    m[0][0] = a;
    m[0][1] = m[1][0] = b;
    m[1][1] = c;
    double det = a * c - b * b;
    inv[0][0] = c / det;
    inv[1][1] = a / det;
    inv[0][1] = inv[1][0] = -b / det;
  }
  std::array<double, 2> toPlane(double u, double v) const
  {
    return {m[0][0] * u + m[0][1] * v, m[1][0] * u + m[1][1] * v};
  }
  gp_Pnt2d toUV(double x, double y) const
  {
    return gp_Pnt2d(inv[0][0] * x + inv[0][1] * y, inv[1][0] * x + inv[1][1] * y);
  }
};

// The plane map of a face of surface s over [u0, u1] x [v0, v1] for the limits (size: the
// face's extent): plane distances compare with the sizes the limits ask for along the
// surface, within a stretch of maxStretch, and plane areas with surface areas.
PlaneMap faceMap(const BRepAdaptor_Surface& s, double u0, double u1, double v0, double v1, const Limits& lim,
                 double size);

inline int nodeIndex(const Body* b, const TopoDS_Shape& v) { return b->maps[0].FindIndex(v); }
inline int edgeIndex(const Body* b, const TopoDS_Shape& e) { return b->maps[1].FindIndex(e); }

// A point of a face's loops: a node (kind 0, index the node) or a point inside an edge
// (kind its 1-based place among the edge's points, index the edge).
struct LoopPoint
{
  gp_Pnt xyz;
  gp_Pnt2d uv;
  int kind = 0, index = 0;
};

// The boundary of a face as the tessellation sees it: loop points (the face's first
// points) and the closed polygons in (u, v) through them.  A polygon vertex is a loop
// point or a collapsed vertex of a degenerate edge, which stands for a loop point.
struct FaceLoops
{
  std::vector<LoopPoint> points;
  std::vector<int> loopEnds;  // 1-based last point of each loop
  struct PolyVertex
  {
    gp_Pnt2d uv;
    int point = -1;     // loop point it stands for
    bool collapsed = false;
  };
  std::vector<std::vector<PolyVertex>> polys;
  std::vector<std::vector<int>> segEdge;  // per polygon segment (i, i+1): its body edge
};

// The points of edge ei (1-based) of the tessellation's body, refined to the limits;
// KV_RANGERR when that takes more than maxFacePoints.
int discretiseEdge(Tess* tess, int ei, const Limits& lim);
// KV_RANGERR, before any point is made, when the limits of the body's edges (one each) or
// faces (one each, when faces is true) need more points than an edge, a face or the body
// may have: the steps that the length asks of every edge, and for every face its loop
// points and the fewest interior points that its area asks for the length, and its
// curvature for the sag and the angle (kvTessSize.cpp).
int checkBodySize(Tess* tess, const std::vector<Limits>& edgeLim, const std::vector<Limits>& faceLim, bool faces);
// The loops of face fi (1-based) from the points of its edges; a degenerate edge is
// stepped at most collapseStep apart in (u, v).  KV_TESSSTATE when an edge has no points.
int faceLoops(const Tess* tess, int fi, FaceLoops& out, double collapseStep);
// Triangulates face fi (1-based) within the limits, its edges already discretised, with
// at most maxFacePoints points and at most bodyLeft of them inside the face; KV_RANGERR
// when the refinement reaches either cap with triangles left to refine or ends its passes
// short of the limits, KV_DEGEN when its loop points coincide or enclose no area.
int triangulateFace(Tess* tess, int fi, const Limits& lim, std::size_t bodyLeft);
// Texts of the explanations of refusals (the context's failure): printf-formatted, a limit
// of the face or edge ("the maximum sag 0.001"; which: 0 length, 1 sag, 2 angle), and a
// face by its 1-based number in the body.
std::string textOf(const char* fmt, ...);
std::string limitText(const Limits& lim, int which);
std::string faceText(const Tess* tess, int fi);
// Appends a point to a face's points.
void addFacePoint(TessFace& tf, const gp_Pnt& xyz, const gp_Pnt2d& uv, int type, int index);
// Completes a face from its points and triangles (0-based corners into its points): the
// triangles' neighbours, their corners made 1-based, the loops; the face is then set.
void finishFace(TessFace& tf, const FaceLoops& fl, std::vector<int> tris);

}  // namespace kvl

#endif
