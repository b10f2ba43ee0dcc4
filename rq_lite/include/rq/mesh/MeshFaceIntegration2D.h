// MeshFaceIntegration2D: the exact mass properties of flat mesh faces, added triangle by
// triangle into a MassProperties record. A tool class of static operations at global
// scope working on RQ types; MeshFace::Compute_MassProperties and
// MeshSheet::Compute_MassProperties (and through the sheet the shell, region and model
// integrations of the abstract topology) call it.
//
// Modes: in surface mode each triangle is a lamina of the given density: its area
// (signed along the face's normal), mass, centroid and inertia
// (MassProperties::Compute_From_Triangle) are added with MassProperties::Add, and with
// Length the face boundary's length. In volume mode each triangle closes a tetrahedron
// with the apex: (apex, p0, p1, p2), or (apex, p0, p2, p1) when the orientation flag is
// non-zero, whose signed volume, mass, centroid and inertia
// (MassProperties::Compute_From_Tetrahedron) are added; with Area the triangle's own area
// (along the face normal, the orientation flag not applied) is added to the record's area.
// Length adds nothing in volume mode. `what` is a MassProperties::What mask.
//
// ProcessFace: the face's plane is brought up to date and its normal is the normal of
// every triangle. Each loop of the face, in the face's loop order (singular loops and loops
// without coedges skipped), is cut into the fan (P0, Pi, Pi+1), i = 1 ... n - 2, of the start
// points P0 ... Pn-1 of its coedges from its first coedge; inner loops run against the
// outer one, so their fans subtract, and a non-convex loop is exact because the fan's
// triangles carry signs. In surface mode with Length the loop's whole perimeter is added.
// The face's pieces are summed about one fixed point, so the centroid survives a running
// mass that passes through zero (a fan of a non-convex loop), and the face is then added
// to the record with MassProperties::Add; the record is never cleared. In volume mode a
// null apex stands for the origin.
//
// ProcessCMeshSheetFace: the same for one element of a compressed sheet: its flat
// sub-triangles (the node points of each row of the element type's triangle table, in
// table order, integrated without a normal, so their areas are unsigned) and, in surface
// mode with Length, the lengths of the segments of its line table (the sub-triangles add
// no length of their own). The points come from the compressed-mesh layer through the
// mesh table (MeshCompressedServices::CMeshSheetFace_Inquire_FlatPieces); an element of
// no face type, or a table that is not installed (its missing report logged), adds
// nothing.
//
// Errors: none (0); nothing is logged. Threads: no state is kept between calls; calls may run
// concurrently on faces that are not being changed (a stale plane is recomputed on first
// use, so do not integrate one face from two threads while its plane is stale).
#ifndef RQ_MESH_MESHFACEINTEGRATION2D_H
#define RQ_MESH_MESHFACEINTEGRATION2D_H

#include "rq/base/Error.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class CMeshSheetFace;
class MeshFace;
} // namespace RQ

class MeshFaceIntegration2D
{
public:
  MeshFaceIntegration2D() = delete;

  // Adds one mesh face (see above); always 0.
  static RQ::Error ProcessFace(RQ::MeshFace const* face, double density, int what, bool surfaceMode,
                               RQ::Vector3D const* apex, unsigned char flip, RQ::MassProperties* properties);
  // Adds one element of a compressed sheet (see above); always 0.
  static RQ::Error ProcessCMeshSheetFace(RQ::CMeshSheetFace const* element, double density, int what,
                                         bool surfaceMode, RQ::Vector3D const* apex, unsigned char flip,
                                         RQ::MassProperties* properties);
};

#endif
