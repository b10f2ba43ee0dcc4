// MeshFace: a face of mesh topology, a polygon bounded by mesh loops, keeping its plane in
// a FacePlane that it owns (`plane_`). Run-time type "MeshFace" (parent Face),
// description "Mesh Face", mesh topology, the mesh family's factory.
//
// Creation: Op_Create constructs the face, stores it in the place, adds it to the sheet
// (Face::Op_Create), gives it a new plane (not yet computed: normal (2, 0, 0); 2 when it
// cannot be made) and, when `vertices` is given, its outer loop through them
// (MeshLoop::Op_Create from the vertex ring, with `surfaceVertices` and `coedges`). Any
// failure kills the face, clears the place and is answered. A face made without vertices
// has a plane and no loop.
//
// Plane: Attach_Plane sets it (the previous one is not deleted); Detach_Plane clears and
// hands it back (the caller owns it); Op_Detach_Geometry, run when the face is killed,
// detaches the plane and deletes it. The destructor does not delete it. Op_Transfer_Loop
// marks this face's plane and that of the loop's former face not computed, then moves the
// loop (Face::Op_Transfer_Loop).
//
// Inquire_AnyCoedge: the first coedge of the first loop; null without loops or when the
// first loop is singular.
//
// Transform: a transform whose linear part's determinant is not above 0 (a mirror, or
// degenerate) reverses every loop in loop order (the first failure is answered); the
// plane moves with its own transform.
//
// Classify_Loop (MeshFace_Classify.cpp): `result` starts outside; the loop's representative
// point, the start vertex of its first coedge (for a singular loop or one without coedges
// its first vertex), is classified with Classify_Point, tolerance 0, against the listed
// loops (mesh loops; null: all of the face's). Its code; 0 without a representative point.
//
// Geometry (MeshFace_Geometry.cpp): face parameters (triangle-encoded (u, v + 2(i + 1))),
// the Newell plane (stale planes, normal x above 1, are recomputed by every reader), area,
// centroid, deviation from the plane, vertex normals and Jacobian frames, coplanarity,
// triangle and quadrilateral tests and the degree. MeshJacobianQuality is the caller's
// quality function of a Jacobian frame. Evaluate_VertexJacobianRange: a triangle's corner
// frames; else, unless asked as a polygon, the frames at the basis nodes of the face
// element the face forms (through MeshCompressedServices); else the coedges' start frames.
//
// File record: the entity header "MeshFace", the Face part (the UIDs of the sheet, the
// next face and the first loop), then the UID of the plane. Read_Native hands the face
// out only when every field was read. The scan reports the plane as a parent; the mapping
// maps it as a FacePlane by the mapper's rules. Internal_Copy copies the links and the
// plane pointer.
//
// Ownership and threads: as Face; the face owns its plane.
#ifndef RQ_MESH_MESHFACE_H
#define RQ_MESH_MESHFACE_H

#include "rq/base/Array.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Interval.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Face.h"

namespace RQ
{

class FacePlane;
class MeshCoedge;
class MeshEdge;
class MeshFaceQuad;
class MeshFaceTriangle;
class MeshLoop;
class MeshSheet;
class MeshTopologyFactory;
class MeshVertex;
class NativeFileReader;
class SurfaceVertex;

// A quality measure of a Jacobian frame, supplied by the caller.
using MeshJacobianQuality = double (*)(GeneralFrame const& frame);

class MeshFace : public Face
{
  RQ_DECLARE_CLASSID(MeshFace)

public:
  static Error Op_Create(MeshSheet* sheet, EntityList<MeshVertex>* vertices,
                         EntityList<SurfaceVertex>* surfaceVertices, MeshFace** face,
                         EntityList<MeshCoedge>* coedges);
  static Error Read_Native(NativeFileReader const* reader, Entity** face);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  // The mesh checks (MeshCells_Check.cpp; `errors` emptied, never filled): the loops; a
  // plane (3077 without one); the degree against the sheet's and each edge's (3105); the
  // stored normal against a fresh one (3084 when it turned; a degenerate face only
  // warns). The stale plane is recomputed and the fresh plane stays in the face.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  FacePlane* Inquire_Plane() const { return plane_; }
  Error Attach_Plane(FacePlane* plane);
  FacePlane* Detach_Plane();
  Error Op_Detach_Geometry() override;
  Error Op_Transfer_Loop(Loop* loop, bool outer) override;
  MeshCoedge* Inquire_AnyCoedge() const;
  Error Classify_Loop(Loop const* loop, EntityList<Loop> const* loops, SetClassification* result) const override;

  // ---- Mesh cell geometry (MeshFace_Geometry.cpp) ----
  Vector2D Compute_GlobalMeshFaceTriangleParameter(int triangle, Vector2D const& local) const;
  bool Compute_LocalMeshFaceTriangleParameter(Vector2D const& global, int* triangle, Vector2D& local) const;
  Error Compute_Plane() const;
  double Compute_Area() const;
  Vector3D Compute_Centroid() const;
  double Compute_DeviationFromFacePlane() const;
  Vector3D Compute_AvgVertexNormal() const;
  Error Compute_VertexJacobianFrame(MeshVertex const* vertex, Vector3D const* normal, GeneralFrame& frame) const;
  Interval Evaluate_VertexJacobianRange(MeshJacobianQuality quality, bool asPolygon, Vector3D const* normal) const;
  bool Inquire_Coplanar(MeshFace const* other) const;
  bool Inquire_Triangular(MeshFaceTriangle* triangle) const;
  bool Inquire_Quadrilateral(MeshCoedge const* start, MeshFaceQuad* quad) const;
  int Inquire_Degree() const;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // The face's triangulation (the face triangulator).
  Error Inquire_Triangles(Array<MeshFaceTriangle>* triangles) const;

  // ---- Euler operators (MeshFace_Euler.cpp) ----
  // Reverses the face; a computed plane is reversed with it.
  Error Op_Reverse_Orientation() override;
  // Removes this two-sided face; `edge` (one of its two edges) takes the other's place.
  // "INTERNAL ERROR:  MeshFace::Euler_Unslit:  Face does not have two Edges!!!\n" or
  // "... Edge not attached to Face!!!\n" and 3074, nothing changed.
  Error Euler_Unslit(MeshEdge* edge);
  // Moves the inner loops of this face other than `loop` that lie inside `face` to `face`.
  Error Transfer_LoopsConditionally(MeshLoop const* loop, MeshFace* face);

  // ---- Mass properties and point classification (MeshFace_MassProperties.cpp, MeshFace_Classify.cpp) ----
  // Clears the record, then integrates the face as a lamina of the given density
  // (MeshFaceIntegration2D::ProcessFace in surface mode, no apex): `what` selects the
  // properties (MassProperties::What); holes subtract; with Length the perimeter of every
  // loop is added. Always 0.
  Error Compute_MassProperties(double density, int what, MassProperties* properties) const;
  // Where `point` lies against the face's loops (`loops` null: all loops of the face, in
  // the face's order; otherwise only the loops listed): `nearest` becomes null, `hitClass`
  // Coedge's class identifier, and `result` SetClassification_In unless some loop leaves
  // the point outside (MeshLoop::Classify_Point, stopping at the first such loop), when it
  // is SetClassification_Out. SetClassification_On is never given: a point on an edge is
  // inside or outside by the crossing rule. A face without loops contains every point.
  // The tolerance is handed to the loop tests, which do not use it. The last non-zero code
  // of the loop tests (they give 0).
  Error Classify_Point(Vector3D const& point, double tolerance, EntityList<MeshLoop> const* loops,
                       MeshCoedge** nearest, ClassID* hitClass, SetClassification* result) const;

  // ---- Triangulation and parameter evaluation (MeshFace_Triangulate.cpp, MeshFace_Evaluate.cpp) ----
  // Triangulate: MeshFaceTriangulator::Triangulate without a parameter function or edge
  // list (newFaces emptied first; the face itself ends as the last triangle). Planarize:
  // newFaces emptied; 0 when the deviation from the face plane is within the same-point
  // tolerance, else Triangulate.
  Error Triangulate(EntityList<MeshFace>* newFaces);
  Error Planarize(EntityList<MeshFace>* newFaces);
  // Evaluation at a face parameter, recognised in this order: triangle-encoded (triangle i
  // of Inquire_Triangles, local barycentric (s, t): corner 0 weighs 1 - s - t, corner 1 s,
  // corner 2 t; a failed triangulation or an index beyond the count gives zero without a
  // message), barycentric on a triangular face, element-local on a face element (its
  // CMeshSheetFace through MeshCompressedServices; the table's missing message first while
  // it is absent), else the error "MeshFace::<operation>:  Cannot determine encoding of
  // uv = %s!\n" and zero. Evaluate: the point. Evaluate_Normal: the triangle's normal, or
  // the face plane's on a triangular face. Interpolate_Normals: the corners' surface-vertex
  // normals, normalised. Interpolate_SurfaceParameters: their surface parameters.
  // Evaluate_Partials: only face elements have partials; a triangle-encoded parameter
  // gives "MeshFace::Evaluate_Partials:  Cannot evaluate partials on a per-MeshFaceTriangle
  // basis!\n" and partials[0] = partials[1] = zero.
  Vector3D Evaluate(Vector2D const& uv) const;
  Vector3D Evaluate_Normal(Vector2D const& uv) const;
  void Evaluate_Partials(Vector2D const& uv, Vector3D* partials) const;
  Vector3D Interpolate_Normals(Vector2D const& uv) const;
  Vector2D Interpolate_SurfaceParameters(Vector2D const& uv) const;

protected:
  MeshFace() = default;
  ~MeshFace() override = default;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  FacePlane* plane_ = nullptr;

  friend class MeshTopologyFactory;
};

} // namespace RQ

#endif
