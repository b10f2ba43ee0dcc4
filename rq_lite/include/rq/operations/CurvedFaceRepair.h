// CurvedFaceRepair: the face-level repairs of a curved model, and the fallback that takes
// a face that cannot be repaired out of its model.
//
// - Repair puts a face's loops in order: the loop of largest (u,v) area becomes the outer
//   loop, inner loops that run the same way as the outer loop are reversed, and a face
//   whose outer loop runs clockwise is reversed as a whole (loops and face).
// - Repair_SupportSurface / Surface_Repair repair a support surface: an analytic surface
//   whose limits are unbounded or far larger than its faces need is relimited to the
//   extent of its curves; the surface is then handed to SurfaceRepair (options 10, or 11
//   under flag 8), and a replacement surface and replacement surface curves are put on
//   every face and coedge that used the old ones.
// - Faces_Replace_Surface and Coedge_Replace_SurfaceCurve swap a surface and surface
//   curves on faces and coedges.
// - ConvertTo_Group kills a face and keeps its geometry in a new Group.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on the RQ curved topology.
//
// Ownership: the faces, coedges and edges are changed in place. After a replacement the
// old surface and old surface curves are not deleted here: the faces and coedges let go
// of them, and they stay alive while something else binds them (their database);
// outside a database they go with their last binding. When surface repair fails,
// everything it made is deleted and the faces are unchanged; otherwise what it made that
// no face or coedge took (the copy of a surface curve no coedge uses) is deleted. A face given to ConvertTo_Group no longer exists
// afterwards, whether or not the group could be made; its geometry lives on in the group.
//
// Errors: 3077 (Missing_geometry) for a face without surface, a coedge without surface
// curve or a surface whose faces' edges carry no geometry; 2088 (Invalid_entity) for a
// face without loops; otherwise the code of the step that failed. Messages go to the
// error logger (see each operation).
//
// Threads: runs on the caller's thread; one model is repaired by one thread at a time.
// ConvertTo_Group reserves one entity-set marker bit for the duration of the call.
#ifndef RQ_OPERATIONS_CURVEDFACEREPAIR_H
#define RQ_OPERATIONS_CURVEDFACEREPAIR_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedCoedge;
class CurvedFace;
class Entity;
class Interval;
class Surface;
class SurfaceCurve;
} // namespace RQ

class CurvedFaceRepair
{
public:
  CurvedFaceRepair() = delete;

  // The flag of the model repair that asks for B-spline conversion of surfaces.
  static constexpr int Flag_BSplineConversion = 8;

  // Orders the loops of `face` (see above); seam crossings of a periodic surface are
  // removed first and their code is returned when all else succeeds. Logs the warnings
  // "Identified new outer CurvedLoop when outer loop already specified!\n" and "Reversing
  // inner CurvedLoop with same orientation as outer CurvedLoop (# Coedges = %d)!\n", the
  // information "Identified new outer CurvedLoop!\n" and "Reversing entire CurvedFace with
  // clockwise outer CurvedLoop\n". `flags` is not read. 2088 for a face without loops.
  static RQ::Error Repair(RQ::CurvedFace* face, int flags);

  // Surface_Repair of the face's surface; 3077 when the face has none.
  static RQ::Error Repair_SupportSurface(RQ::CurvedFace* face, int flags);

  // Relimits an analytic surface (not a plane) to the extent of the curves of its faces
  // when its limits do not fit them (information "Relimiting infinite %s!!\n..."; a class
  // that cannot be relimited logs "INTERNAL ERROR: CurvedFaceRepair: Unable to relimit
  // %s!\n" and is handed on unchanged), repairs it with SurfaceRepair (`flags` & 8:
  // options 11, else 10) and puts the first new surface and the new surface curves on all
  // faces and coedges that use the old ones (information ">>>>>>>>>> Finished repairing
  // %s %p <<<<<<<<<<\n").
  static RQ::Error Surface_Repair(RQ::Surface const* surface, int flags);

  // Puts `surface` on every face (with the sense of the face's old surface) and, on each
  // coedge of those faces, the entry of `newCurves` at the position of its surface curve
  // in `oldCurves` (a coedge whose surface curve is not listed loses it; one listed at a
  // position past the end of `newCurves` keeps it). Stops after the first face that fails
  // (3077 for a face without surface); faces before it keep the new geometry.
  static RQ::Error Faces_Replace_Surface(RQ::EntityList<RQ::CurvedFace>& faces, RQ::Surface* surface,
                                         RQ::EntityList<RQ::SurfaceCurve> const& oldCurves,
                                         RQ::EntityList<RQ::SurfaceCurve> const& newCurves);

  // Replaces the coedge's surface curve by `curve` (null: the coedge is left without one)
  // with the old sense and `interval` (may be null), then lets the coedge's edge adjust a
  // shared curve (CurvedEdge::Adjust_SharedCurve). 3077 when the coedge has no surface
  // curve (the edge is still adjusted).
  static RQ::Error Coedge_Replace_SurfaceCurve(RQ::CurvedCoedge* coedge, RQ::SurfaceCurve* curve,
                                               RQ::Interval const* interval);

  // Logs the error "Unable to repair %s on %s\n" (the face, then its surface or "no
  // support Surface"), makes a Group holding the face's surface, edge curves and surface
  // curves (each once), broadcasts a derived copy event from the face to the group,
  // attaches the group to the model's database, appends it to `created` when all that
  // succeeded, and kills the face in any case. A group that is neither handed out nor in
  // a database is deleted with the geometry it holds.
  static RQ::Error ConvertTo_Group(RQ::CurvedFace* face, RQ::EntityList<RQ::Entity>* created);
};

#endif
