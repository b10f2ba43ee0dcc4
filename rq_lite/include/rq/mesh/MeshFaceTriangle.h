// MeshFaceTriangle: a plain record of three coedges of one mesh face, the triangle whose
// corners 0, 1, 2 are their start vertices in loop order. Side k runs from corner k to
// corner (k + 1) mod 3. When the face is a triangle they are its three coedges; in a
// triangulation they may be any three coedges of the face, and a side may be a diagonal.
// The record owns nothing and is copied freely; the coedges must outlive its use.
//
// Geometry (MeshFaceTriangle.cpp), with Ck the point of corner k and Nk the normal of
// corner k's start surface vertex:
// - Compute_AvgVertexNormal: the sum of the corner normals, leaving out surface vertices
//   with the pole flag set, normalised (left as it is when too short).
// - Compute_JacobianFrame (k, normal): origin Ck, first axis C(k+1) - Ck, second axis
//   C(k-1) - Ck, third axis *normal when given, else the average vertex normal when
//   corner k's surface vertex is a pole, else Nk.
// - Evaluate_VertexJacobianRange: the range of quality over the frames of corners 0, 1, 2
//   (the first value sets both ends).
// - Create_BezierTriangle: the quadratic Bezier triangle through the corners with the
//   side gradients of MeshFaceTriangle_Compute_EdgeGradients.
// - ToCharString: "MeshFaceTriangle:\n\t[%p/%s,\n\t%p/%s,\n\t%p/%s]\n", each coedge's
//   address and start point.
//
// Free functions:
// - MeshFaceTriangle_Inquire_RealEdge (tri, k): whether side k follows the face's own
//   coedges (stepping over the pieces of a higher-order edge) rather than a diagonal.
// - MeshFaceTriangle_Compute_EdgeGradients (tri, k, Ns, Ne, g0, g1): the unit directions
//   in which curved side k leaves corner k (g0) and arrives at corner k + 1 (g1).
// - MeshCoedge_Inquire_CornerVertex (c): whether c's start vertex is a corner of the sheet
//   boundary (a vertex owning itself, or a boundary turn of more than 46 degrees).
// - MeshCoedge_Compute_LocalHardEdgeGradient (c, type, g): the unit direction along the
//   sheet boundary at one of three consecutive boundary vertices (type 1 the first,
//   2 the middle, 3 the last); false (g zero or too short) when none can be given.
//
// Threads: the record is a value; its queries read the mesh (face planes may be
// refreshed when stale, as every face-plane reader does).
#ifndef RQ_MESH_MESHFACETRIANGLE_H
#define RQ_MESH_MESHFACETRIANGLE_H

#include "rq/base/CharString.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshFace.h"

namespace RQ
{

class BezierTriangle;
class MeshCoedge;

class MeshFaceTriangle
{
public:
  MeshCoedge const* coedges[3] = {nullptr, nullptr, nullptr};

  void Create_BezierTriangle(BezierTriangle& bezier) const;
  Vector3D Compute_AvgVertexNormal() const;
  GeneralFrame Compute_JacobianFrame(int corner, Vector3D const* normal) const;
  Interval Evaluate_VertexJacobianRange(MeshJacobianQuality quality, Vector3D const* normal) const;
  CharString ToCharString() const;
};

bool MeshFaceTriangle_Inquire_RealEdge(MeshFaceTriangle const& triangle, int side);
void MeshFaceTriangle_Compute_EdgeGradients(MeshFaceTriangle const& triangle, int side, Vector3D const& startNormal,
                                            Vector3D const& endNormal, Vector3D& startGradient,
                                            Vector3D& endGradient);
bool MeshCoedge_Inquire_CornerVertex(MeshCoedge const* coedge);
bool MeshCoedge_Compute_LocalHardEdgeGradient(MeshCoedge const* coedge, int type, Vector3D& gradient);

} // namespace RQ

#endif
