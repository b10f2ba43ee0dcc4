// CurvedModelBooleanerOverlap: the contacts a curved model Boolean cannot handle, private
// to the operations layer. The Boolean cannot split two faces that overlap on one surface
// (coplanar overlap, or two solids touching along a shared face): the imprint then makes
// edges it cannot pair. Once a Boolean has failed, this finds such a pair of faces in
// the untouched operands, so that the failure can say why. Nor can it trim operands that
// touch without crossing (a cylinder lying on a plane): after the imprint, this finds an
// imprinted edge along which they do, so that the Boolean stops before it trims.
//
// Two faces overlap when some sample point of the first face's surface lies inside the
// first face, within the tolerance of the second face's surface, with the foot inside the
// second face and the two normals parallel (either way round), and so does one point a
// small step away on either side in u, and one in v (so that surfaces touching at a point
// or along a line do not count). The samples: a 9 x 9 grid
// over the first face's surface box, then the feet on that surface of a 9 x 9 grid over
// the mid-section of the two faces' boxes where they meet (across its thinnest side), so
// that an overlap narrower than the first grid's spacing is still met. Faces whose
// boxes (grown by the tolerance) miss each other are not sampled. Errors of the queries
// only skip the sample. The models and the mapper are only read; no lock, one thread on
// both models.
#ifndef RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANEROVERLAP_H
#define RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANEROVERLAP_H

#include "rq/base/Array.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class CurvedEdge;
class CurvedFace;
class CurvedModel;
class EntityMapper;
} // namespace RQ

struct CurvedModelBooleanerOverlap
{
  CurvedModelBooleanerOverlap() = delete;

  // The first pair of faces (one of each model) that overlap on one surface, in face
  // order of the first model, then of the second; false (both set null) when none does.
  static bool Models_Find_OverlappingFaces(RQ::CurvedModel const* model, RQ::CurvedModel const* tool,
                                           double tolerance, RQ::CurvedFace const** face,
                                           RQ::CurvedFace const** toolFace);
  // The first imprinted edge (a source of the imprint's mapper, in its order) along which
  // the two operands' surfaces touch without crossing, as where a cylinder lies on a
  // plane; null when they cross along every one. At the middle of the edge, points of its
  // face's surface on both sides of it (across it in the tangent plane, moved back onto
  // the surface, from ten tolerances out and twice as far each time up to the farther end
  // of the edge from its middle) are measured against the partner face's surface along its normal: the first
  // pair both farther than the tolerance decides, on one side touching, on opposite sides
  // crossing. A failed query counts as crossing.
  static RQ::CurvedEdge const* Mapper_Find_TouchingEdge(RQ::EntityMapper const* mapper, double tolerance);
  // Whether the face's surface is flat over the face's surface box: its normals on a
  // 5 x 5 grid over the box are parallel (sine of the angle at most 1e-6); false when a
  // normal cannot be had.
  static bool Face_Planar(RQ::CurvedFace const* face);
  // A face of `model` whose boundary points lie both inside and outside `tool` (or, looked
  // at the other way, a face of `tool` against `model`): the boundaries cross. Each face's
  // surface box is cut into a 7 x 7 grid of cells; each cell's centre is measured against
  // a projection tree of the other model (its distance to the other's boundary, and its
  // side when it lies inside the face and farther than the tolerance from that boundary),
  // and a cell whose distance is below twice its size (the farthest of its corners and
  // side middles from the centre) is split into four, nearest first, down to cells no
  // larger than the tolerance, 24 splits or 1000 cells of splits for one model's faces (in
  // CurvedModelBooleaner_Crossing.cpp). A point whose side cannot be told decides
  // nothing, nor does a cell that cannot be measured. Null when no face has samples on
  // both sides: the models are disjoint, one holds the other, they only touch, or they
  // cross by no more than the tolerance.
  static RQ::CurvedFace const* Models_Find_CrossingFace(RQ::CurvedModel const* model, RQ::CurvedModel const* tool,
                                                        double tolerance);
  // The points of the face on a 7 x 7 grid over its surface box (cell centres), those
  // inside the face; none when its surface or its limits cannot be had. With `normals`,
  // the surface's unit normal at each (in the surface's own direction) too, and a sample
  // whose normal cannot be had is left out.
  static RQ::Array<RQ::Vector3D> Face_Samples(RQ::CurvedFace const* face, RQ::Array<RQ::Vector3D>* normals = nullptr);
};

#endif
