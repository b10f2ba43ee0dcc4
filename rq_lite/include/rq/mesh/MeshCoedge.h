// MeshCoedge: a coedge of mesh topology, the use of a mesh edge by a mesh loop, naming
// the surface vertex at its start (`startSurfaceVertex_`: the use of its start vertex
// within its sheet's fan). Run-time type "MeshCoedge" (parent Coedge), description "Mesh
// Coedge", mesh topology, the mesh family's factory. Coedges are made by the base loop
// creation (through the factory) with no surface vertex; MeshLoop::Op_Create gives every
// coedge it completes one.
//
// Surface-vertex ownership: the owner of a surface vertex is one of the coedges that use
// it, or the mesh vertex when its sheet is compressed and no coedge uses it any more.
// Attach_StartSurfaceVertex sets the field (a previous surface vertex is neither detached
// nor deleted: that is the caller's) and makes this coedge the owner unless the owner is
// already a mesh coedge (0). Detach_StartSurfaceVertex clears the field; when this
// coedge owned it, ownership passes to the first other coedge at the start vertex (in the
// vertex's traversal order) that still uses it, else, in a compressed sheet, to the start
// vertex; only when nothing keeps it any more is it handed back (owner cleared) for the
// caller to delete. Otherwise the out-argument is null. 0.
//
// Op_Detach_Geometry(kill) detaches the start surface vertex and deletes it when it was
// handed back (0; the flag is not used). Inquire_MeshParent is the mesh parent of the
// start surface vertex (null without one).
//
// Geometry (MeshCoedge_Geometry.cpp): evaluation at coedge parameter t (edge parameter
// 1 - t when reversed), tangents along the coedge, frames, the bending angles across the
// edge (a degenerate interval in degrees) and the Jacobian frame at the start.
//
// File record: the entity header "MeshCoedge", the Coedge part (the UIDs of the loop, the
// next coedge, the radial successor and the edge, the UInt8 sense), then the UID of the
// start surface vertex. Read_Native hands the coedge out only when every field was read.
// The scan reports the start surface vertex as a parent; the mapping maps it as a
// SurfaceVertex by the mapper's rules. Internal_Copy copies the links, the sense and the
// surface vertex.
//
// Ownership and threads: as Coedge; the coedge does not own its surface vertex.
#ifndef RQ_MESH_MESHCOEDGE_H
#define RQ_MESH_MESHCOEDGE_H

#include "rq/base/Frame.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/topology/Coedge.h"

namespace RQ
{

class MeshEdge;
class MeshFace;
class MeshLoop;
class MeshTopologyFactory;
class MeshVertex;
class NativeFileReader;
class SurfaceVertex;

class MeshCoedge : public Coedge
{
  RQ_DECLARE_CLASSID(MeshCoedge)

public:
  static Error Read_Native(NativeFileReader const* reader, Entity** coedge);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  // The mesh checks (MeshCells_Check.cpp; `errors` emptied, never filled): no start
  // surface vertex gives 3077 at once; a surface vertex whose owner lies in another sheet
  // or at another vertex gives 3074; the fan through a string edge, or the closed fan of a
  // sheet-interior vertex at its any-coedge, logs only information when the surface
  // vertex is shared across fans or the fan names several.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  SurfaceVertex* Inquire_StartSurfaceVertex() const { return startSurfaceVertex_; }
  Error Attach_StartSurfaceVertex(SurfaceVertex* surfaceVertex);
  Error Detach_StartSurfaceVertex(SurfaceVertex** released);
  Entity* Inquire_MeshParent() const;

  Error Op_Detach_Geometry(bool kill) override;

  // ---- Mesh cell geometry (MeshCoedge_Geometry.cpp) ----
  Vector3D Evaluate(double t) const;
  Vector3D Evaluate_Tangent(double t) const;
  // The frame is written in every case; 4101 or 4102 when it cannot be orthonormalised.
  Error Compute_Frame(double t, Frame* frame) const;
  Error Compute_BendingAngles(Interval& angles) const override;
  Error Compute_StartJacobianFrame(Vector3D const* normal, GeneralFrame& frame) const;
  // The edge's box.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  // ---- Euler operators (MeshCoedge_Euler.cpp) ----
  // True when the edge shared by this coedge's triangle and its partner's may be swapped
  // for the other diagonal (neither start vertex left with too few edges, no self-loop).
  bool MeshOp_Inquire_Swappable() const;
  // Replaces the edge shared by two triangles by the other diagonal of their
  // quadrilateral (three times in a row with `repeat`); 2088, nothing changed, unless the
  // edge lies in no string and has exactly two uses, each in a loop of three coedges, and
  // MeshOp_Inquire_Swappable holds.
  Error MeshOp_Swap_Diag(bool repeat);

protected:
  MeshCoedge() = default;
  ~MeshCoedge() override = default;

  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  SurfaceVertex* startSurfaceVertex_ = nullptr;

  friend class MeshTopologyFactory;
};

} // namespace RQ

#endif
