// SurfaceVertex: the surface-side companion of a mesh vertex within one sheet. It carries
// the surface parameter (u, v) on its parent and the surface normal that the faces of the
// sheet see at the vertex. Each mesh coedge names the surface vertex at its start; a
// surface vertex serves one mesh vertex in one sheet and is shared only by the coedges of
// one fan around that vertex. Run-time type "SurfaceVertex" (parent Topology),
// description "Surface Vertex"; it belongs to no family (Inquire_Factory answers null).
//
// Members: the link (Inquire_Owner: a mesh coedge that starts at the surface vertex, the
// mesh vertex itself, or null), the parent (Inquire_MeshParent: the entity on whose
// surface the parameter lies, a curved face or coedge or a mesh sheet, face, edge or
// string; or null), the parameter, the normal and the pole flag. A new surface vertex has
// a null link and parent, parameter (0, 0), normal (2, 2, 2) (a value no unit normal has:
// not yet computed) and pole false. It owns nothing. The mesh vertex of a surface vertex
// is the start vertex of the linked coedge (its edge's end vertex when reversed), else the
// linked vertex. The mesh coedges keep the link up to date (Assign_Owner).
//
// Native record (a whole record): the entity header "SurfaceVertex", the UID of the mesh
// vertex (a linked coedge is written as its start vertex; no entity when there is none),
// the UID of the parent, the parameter as a Vector2 and the normal as a Vector3. The pole
// flag is not written (false after reading). Read_Native hands the new surface vertex out
// only when every field was read; a half-read one is deleted and the out-pointer is null.
// The mapping maps the link as a Topology and the parent as an Entity (always 0); the
// scan hands the parent over as a parent, forced major.
//
// What needs the mesh cells (the start surface vertex of a coedge, the plane of a mesh
// face, the surface of a curved parent, the mesh containers) is asked of the
// SurfaceVertexServices table that the mesh realisation installs; where an entry is
// missing the call logs "<operation>:  SurfaceVertex services are not installed!\n" and
// returns 3 (Inquire_Coedges then lists nothing).
//
// Errors (byte for byte):
//   - Attach_MeshVertex on a linked surface vertex: "SurfaceVertex::Attach_MeshVertex:
//     SurfaceVertex %p (%s) already attached to Topology %p (%s)!\n", 2088, no change;
//   - Compute_Normal without coedges: "SurfaceVertex::Compute_Normal - SurfaceVertex not
//     attached to a Coedge!\n", 2088, normal unchanged;
//   - Inquire_ExtentBox without a mesh vertex: the empty box, "SurfaceVertex::
//     Inquire_ExtentBox:  %s not attached to a Vertex\n", 2090;
//   - Check_Integrity: 3074 without a mesh vertex ("SurfaceVertex::Check_Integrity:
//     SurfaceVertex is not attached to MeshVertex!\n"); for a curved parent 3077 without a
//     surface, the evaluation's error, a warning beyond the tolerance and 3092 beyond twice
//     the adjusted tolerance (the thresholds are in the mesh layer's
//     MeshSurfaceVertexServices.cpp);
//   - Check_MeshParent_Integrity: 3074 with a message when the parent does not lie in the
//     entity that supports the mesh sheet.
//
// Threads: no locks; a surface vertex is changed only by the thread that changes its mesh
// sheet.
#ifndef RQ_TOPOLOGY_SURFACEVERTEX_H
#define RQ_TOPOLOGY_SURFACEVERTEX_H

#include "rq/base/CharString.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class MeshCoedge;
class MeshSheet;
class NativeFileReader;
class Vertex;

class SurfaceVertex : public Topology
{
  RQ_DECLARE_CLASSID(SurfaceVertex)

public:
  // A new surface vertex with the defaults above.
  static SurfaceVertex* Op_Create();
  // A new surface vertex with the given parameter ((0, 0) when null) and normal
  // ((2, 2, 2) when null), handed out. 0.
  static Error Op_Create(Vector2D const* uv, Vector3D const* normal, SurfaceVertex** result);

  Topology* Inquire_Owner() const { return sv_topology_p_; }
  // Sets the link (the mesh coedges' bookkeeping; no check, no event).
  void Assign_Owner(Topology* owner) { sv_topology_p_ = owner; }
  Entity* Inquire_MeshParent() const { return sv_parent_p_; }
  void Assign_MeshParent(Entity* parent) { sv_parent_p_ = parent; }
  Vector2D const& Inquire_Parameter() const { return sv_uv_; }
  void Assign_Parameter(Vector2D const& uv) { sv_uv_ = uv; }
  Vector3D const& Inquire_Normal() const { return sv_normal_; }
  void Assign_Normal(Vector3D const& normal) { sv_normal_ = normal; }
  bool Inquire_Pole() const { return sv_pole_; }
  // Sets the pole flag. 0.
  Error Assign_Pole(bool pole);

  // The mesh vertex (see the opening comment), or null.
  Vertex* Inquire_MeshVertex() const;

  // Copies the normal, the pole flag, the parent and the parameter of `other` (not the
  // link); assigning a surface vertex to itself changes nothing. 0.
  Error Assign_Geometry(SurfaceVertex const* other);
  // Links the surface vertex to a mesh vertex when it has no link yet (0); otherwise the
  // error above and 2088. Callers pass a MeshVertex.
  Error Attach_MeshVertex(Vertex* meshVertex);
  // Negates the normal. 0.
  Error Reverse_Orientation();

  // A new surface vertex with this one's geometry (no link), handed out, then a
  // SplitEvent (this, new): its result when non-zero, else 0.
  Error Op_Split(SurfaceVertex** result);
  // A MergeEvent (this, other) gives the starting result; then every coedge of `other`
  // detaches it and attaches this one (the attach result when non-zero, else the detach
  // result when non-zero, replaces the result); `other` is destroyed without a
  // DeleteEvent. This surface vertex keeps its parameter, normal and parent. Without the
  // services table nothing happens (3, with the table's message).
  Error Op_Merge(SurfaceVertex* other);
  // The normalised sum of the plane normals of the faces of this surface vertex's coedges
  // (each coedge counts once; a sum not longer than DivideByZero squared is kept as is),
  // stored as the normal. 0, or the error above.
  Error Compute_Normal();
  // The coedges that start at the mesh vertex and name this surface vertex as their start
  // surface vertex, in the order of the vertex's edge ring, then of each edge's coedge
  // ring; wire edges are skipped; empty for a wire vertex or without a mesh vertex.
  // (Defined by the mesh layer, which sees MeshCoedge.)
  void Inquire_Coedges(EntityList<MeshCoedge>* coedges) const;
  // The same coedges as abstract coedges.
  void Inquire_Coedges(EntityList<Coedge>* coedges) const;

  // The dump text "SurfaceVertex %p:\n\tp = %s\n\tfaceN = %s\n\tn = %s\n\tuv = %s\n\t
  // parent = %s (%p)\n": the mesh vertex's point and the plane normal of the face, taken
  // from `coedge` when given, else from the link; "(none)" for a missing vertex or face,
  // "none" for a missing parent.
  CharString ToCharString(Coedge const* coedge = nullptr) const;

  char const* Inquire_Description() const override;
  // The box of the mesh vertex, or the error above.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given (never adds to it) and checks that the parameter lies on
  // a curved parent's surface (see the opening comment).
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  // Checks that the parent lies in the entity that supports `sheet`. 0 or 3074.
  Error Check_MeshParent_Integrity(MeshSheet const* sheet) const;
  Entity* Copy(bool share) const override;
  TopologyFactory const* Inquire_Factory() const override { return nullptr; }

  static Error Read_Native(NativeFileReader const* reader, Entity** out);

protected:
  SurfaceVertex();
  ~SurfaceVertex() override = default;

  // Transforms the normal as a normal and normalises it; the parameter stays. 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new surface vertex with the same link, parent, parameter, normal and pole flag.
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  Topology* sv_topology_p_ = nullptr;
  Entity* sv_parent_p_ = nullptr;
  Vector2D sv_uv_;
  Vector3D sv_normal_;
  bool sv_pole_ = false;
};

} // namespace RQ

#endif
