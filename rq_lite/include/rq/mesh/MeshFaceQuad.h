// MeshFaceQuad: a plain record of four consecutive coedges of one mesh loop, the
// quadrilateral whose corners 0 to 3 are their start vertices. The record owns nothing
// and is copied freely; the coedges must outlive its use.
//
// Geometry (MeshFaceQuad.cpp), with Ck the point of corner k:
// - Compute_AvgVertexNormal: the sum of the corners' start-surface-vertex normals,
//   leaving out pole surface vertices, normalised (left as it is when too short).
// - Evaluate_VertexJacobianRange (quality, normal): the range of quality over the
//   Jacobian frames of corners 0 to 3 (origin Ck, first axis C(k+1) - Ck, second axis
//   C(k-1) - Ck, third axis *normal, else the average normal at a pole corner, else the
//   corner's surface-vertex normal).
// - Inquire_Triangles (normal, first, second): the split into two triangles sharing the
//   diagonal chosen by Quadrilateral::Split about *normal (the quadrilateral's own normal
//   when null): (c3, c0, c1) and (c1, c2, c3) across C1-C3, else (c0, c1, c2) and
//   (c2, c3, c0) across C0-C2.
// - ToCharString: "MeshFaceQuad:  (%p, %p, %p, %p)\n" with the four coedge addresses.
//
// Threads: the record is a value; its queries only read the mesh.
#ifndef RQ_MESH_MESHFACEQUAD_H
#define RQ_MESH_MESHFACEQUAD_H

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshFace.h"

namespace RQ
{

class MeshCoedge;
class MeshFaceTriangle;

class MeshFaceQuad
{
public:
  MeshCoedge const* coedges[4] = {nullptr, nullptr, nullptr, nullptr};

  Vector3D Compute_AvgVertexNormal() const;
  Interval Evaluate_VertexJacobianRange(MeshJacobianQuality quality, Vector3D const* normal) const;
  void Inquire_Triangles(Vector3D const* normal, MeshFaceTriangle& first, MeshFaceTriangle& second) const;
  CharString ToCharString() const;
};

} // namespace RQ

#endif
