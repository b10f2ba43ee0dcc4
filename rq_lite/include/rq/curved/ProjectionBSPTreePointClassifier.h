// ProjectionBSPTreePointClassifier: whether a point lies inside a region of a model,
// outside it, or on its boundary, against a projection tree built over the model's sheets
// (or one shell's) with TopologyProjectionBSPTreeWrapper::Add_Entity and Build_BSPTree.
//
// Classify_Coord casts rays from the point in random directions (Sphere::
// Compute_Random_Parameter, so the process-wide rand() sequence decides them), judges each
// ray by its first hit (the rays take in hits from -SamePoint_ on, so that the boundary at
// the point itself is found) and votes: the first ray landing on the boundary (within
// SamePoint_) gives On; three Out rays give Out; three rays into the same region give In
// (at most 23 rays). More than ten distinct regions log "INTERNAL ERROR:
// ProjectionBSPTreePointClassifier::Classify_Coord:  Overflow in number of ambiguous
// Regions!\n" and answer Stack_overflow (5), classification In. The result record ends
// with end1 = the answer (query point with the region for In, the entity hit for On,
// nothing for Out) and end2 = the last ray's hit. With a shell, the point is judged
// against that shell alone (In: inside the shell's region on its side).
//
// Projection_Compute_Classification judges one hit (a ray hit or a closest point): On
// within SamePoint_; a hit on a sheet by Projection_Compute_ClassificationFromSheet (the
// sheet's front and back shells, or the given shell, against the face's normal at the
// hit); any other hit by the shell normals of Projection_Compute_ShellNormals; no hit
// Out, or with a shell In unless the shell is positive.
//
// Projection_Compute_ShellNormals: the shells that meet at a hit and one normal per shell
// pointing into it: angle-weighted over the coedges at a curved hit vertex, summed over
// the coedges of a curved edge hit, the face's shell normal when the query lies straight
// along it, else the angle-weighted (or 180-weighted) sum over the objects within
// SamePoint_ of the hit (Compute_EntitiesNearCoord). Mesh sheets are answered through
// MeshProjectionServices. Entity_Compute_ShellNormal evaluates the face in its own frame
// and carries the normal out through the transforming instances of the hit's group path,
// so that it meets the query in the tree's frame; the vertex and edge rules do the same
// (the hit point is taken into the entity's frame to find the vertex or the place on the
// edge, the normals carried back out).
//
// Classify_Sheets: the Classify_Coords of models and shells. Sizes the two arrays to the
// points, builds a tree (no entity tracking) over the sheets (the first failure of
// TopologyProjectionBSPTreeWrapper::Add_Entity or of Build_BSPTree(0, 0) is answered at
// once, the arrays sized but not filled), then classifies every point in order with
// Classify_Coord against the shell (or none); a failing point is still given its answer
// and the last failure is answered. The tree is the call's own.
//
// Errors: Invalid_entity (2088) with the texts of the operations for hits on unexpected
// entities; failures of frames (Singular_surface accepted), edge limits and tree queries
// pass through. Stateless apart from rand(); the tree's rule, one thread at a time.
#ifndef RQ_CURVED_PROJECTIONBSPTREEPOINTCLASSIFIER_H
#define RQ_CURVED_PROJECTIONBSPTREEPOINTCLASSIFIER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedCoedge;
class IsectProjPoint;
class IsectProjPointEnd;
class Sheet;
class Shell;
class Vertex;
} // namespace RQ

class ProjectionBSPTree;

class ProjectionBSPTreePointClassifier
{
public:
  ProjectionBSPTreePointClassifier() = delete;

  static RQ::Error Classify_Coord(ProjectionBSPTree const* tree, RQ::Vector3D const& point, RQ::Shell const* shell,
                                  RQ::IsectProjPoint* result, RQ::SetClassification* classification);
  static RQ::Error Projection_Compute_Classification(ProjectionBSPTree const* tree, RQ::IsectProjPoint const* hit,
                                                     RQ::Shell const* shell, RQ::IsectProjPointEnd* end,
                                                     RQ::SetClassification* classification);
  static RQ::Error Projection_Compute_ClassificationFromSheet(RQ::IsectProjPoint const* hit, RQ::Shell const* shell,
                                                              RQ::IsectProjPointEnd* end,
                                                              RQ::SetClassification* classification);

  static RQ::Error Classify_Sheets(RQ::EntityList<RQ::Sheet> const& sheets, RQ::Shell const* shell,
                                   RQ::Array<RQ::Vector3D> const& points, RQ::Array<RQ::IsectProjPoint>& hits,
                                   RQ::Array<RQ::SetClassification>& classes);

  // Shell normals at a hit; shells[i] pairs with normals[i].
  static RQ::Error Projection_Compute_ShellNormals(ProjectionBSPTree const* tree, RQ::IsectProjPoint const* hit,
                                                   RQ::Shell const* shell, RQ::EntityList<RQ::Shell>& shells,
                                                   RQ::Array<RQ::Vector3D>& normals);
  // The closest points within radius of the objects whose boxes meet point +- radius,
  // each naming its object's entity and sub-entity.
  static RQ::Error Compute_EntitiesNearCoord(ProjectionBSPTree const* tree, RQ::Vector3D const& point, double radius,
                                             RQ::Array<RQ::IsectProjPoint>& near);

  // The shell normal of the face hit for shell (zero when the sheet has that shell on both
  // sides; Invalid_entity when it bounds neither) and, with a vertex, the face's corner
  // angle there in degrees.
  static RQ::Error Entity_Compute_ShellNormal(RQ::IsectProjPoint const& hit, RQ::Shell const* shell,
                                              RQ::Vertex const* vertex, RQ::Vector3D& normal, double* angle);
  // [front shell, back shell] of the sheet hit (both even when equal).
  static RQ::Error Entity_Compute_AdjacentShells(RQ::IsectProjPoint const& hit, RQ::EntityList<RQ::Shell>& shells);
  // The corner of the coedge's face at its start vertex: the included angle (0 to 360
  // degrees, reflex when the turn is against the normal) and the mean face normal there.
  static RQ::Error CurvedCoedge_Compute_IncludedAngle(RQ::CurvedCoedge const* coedge, double* angle,
                                                      RQ::Vector3D& normal);
};

#endif
