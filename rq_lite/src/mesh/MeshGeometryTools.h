// Small reads shared by the mesh cell geometry sources: vertex linearity, corner points,
// the normalisation convention (divide only when longer than DivideByZero_ squared), the
// face plane marked stale and refreshed when stale, and the reads of a coedge's start
// surface vertex.
// Internal to rq_mesh; nothing here logs.
#ifndef RQ_MESH_SRC_MESHGEOMETRYTOOLS_H
#define RQ_MESH_SRC_MESHGEOMETRYTOOLS_H

#include <cmath>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{
namespace MeshGeometry
{

// Value arithmetic of points and directions (the vector classes keep only the
// compound forms).
inline Vector3D operator+(Vector3D a, Vector3D const& b) { return a += b; }
inline Vector3D operator-(Vector3D a, Vector3D const& b) { return a -= b; }
inline Vector3D operator-(Vector3D a) { return a *= -1.0; }
inline Vector3D operator*(double s, Vector3D a) { return a *= s; }
inline Vector2D operator+(Vector2D a, Vector2D const& b) { return a += b; }
inline Vector2D operator*(double s, Vector2D a) { return a *= s; }

inline double TinyLength()
{
  return Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
}

// Divides by the length when it is greater than DivideByZero_ squared.
inline Vector3D Normalised(Vector3D v)
{
  double const length = v.Magnitude();
  if (length > TinyLength())
    v /= length;
  return v;
}

// A vertex that is an element corner (a non-mesh vertex counts as one).
inline bool Linear(Vertex const* vertex)
{
  MeshVertex const* const mesh = MeshVertex::Downcast(vertex);
  return mesh == nullptr || mesh->Inquire_NonLinearType() == MeshVertex::NonLinear_None;
}

inline Vector3D Point(Vertex const* vertex)
{
  return vertex != nullptr ? vertex->Inquire_Point() : Vector3D(0.0, 0.0, 0.0);
}

inline Vector3D StartPoint(Coedge const* coedge)
{
  return Point(coedge->Inquire_StartVertex());
}

inline MeshCoedge const* Next(Coedge const* coedge)
{
  return MeshCoedge::Downcast(coedge->Inquire_NextInLoop());
}

inline MeshCoedge const* Prev(Coedge const* coedge)
{
  return MeshCoedge::Downcast(coedge->Inquire_PrevInLoop());
}

inline SurfaceVertex const* StartSurfaceVertex(Coedge const* coedge)
{
  MeshCoedge const* const mesh = MeshCoedge::Downcast(coedge);
  return mesh != nullptr ? mesh->Inquire_StartSurfaceVertex() : nullptr;
}

// A start surface vertex that can be read as a corner: present and owned.
inline bool ReadableCorner(Coedge const* coedge)
{
  SurfaceVertex const* const sv = StartSurfaceVertex(coedge);
  return sv != nullptr && sv->Inquire_Owner() != nullptr;
}

inline bool Pole(Coedge const* coedge)
{
  SurfaceVertex const* const sv = StartSurfaceVertex(coedge);
  return sv != nullptr && sv->Inquire_Pole();
}

inline Vector3D SurfaceNormal(Coedge const* coedge)
{
  SurfaceVertex const* const sv = StartSurfaceVertex(coedge);
  return sv != nullptr ? sv->Inquire_Normal() : Vector3D(0.0, 0.0, 0.0);
}

inline Vector2D SurfaceParameter(Coedge const* coedge)
{
  SurfaceVertex const* const sv = StartSurfaceVertex(coedge);
  return sv != nullptr ? sv->Inquire_Parameter() : Vector2D(0.0, 0.0);
}

// Marks the face's plane not computed (the x component of its normal at 2); nothing for a
// face without a plane.
inline void Mark_PlaneStale(MeshFace const* face)
{
  FacePlane* const plane = face != nullptr ? face->Inquire_Plane() : nullptr;
  if (plane == nullptr)
    return;
  UnparameterizedPlane stale = plane->Inquire_Plane();
  stale.normal[0] = 2.0;
  plane->Assign_Plane(stale);
}

// The face's plane, recomputed first when it is stale (normal x above 1, or not a
// number); a face without a plane reads as the zero plane.
inline UnparameterizedPlane FacePlaneOf(MeshFace const* face)
{
  if (face == nullptr || face->Inquire_Plane() == nullptr)
    return UnparameterizedPlane(Vector3D(0.0, 0.0, 0.0), 0.0);
  double const x = face->Inquire_Plane()->Inquire_Plane().normal[0];
  if (!(x <= 1.0))
    face->Compute_Plane();
  return face->Inquire_Plane()->Inquire_Plane();
}

inline MeshFace* FaceOf(Coedge const* coedge)
{
  return coedge != nullptr ? MeshFace::Downcast(coedge->Inquire_Face()) : nullptr;
}

} // namespace MeshGeometry
} // namespace RQ

#endif
