// ProjectionObject: the base of every piece of geometry that a projection tree
// (ProjectionBSPTree) holds: Bezier pieces of curves and surfaces, mesh faces, edges and
// vertices, implicit geometry, whole sub-trees, temporary entities. The tree knows an
// object only through this class: its box, the entity it stands for, and the two queries
// that every kind answers.
//
// Fields: the projection class identifier of the kind (it indexes the tree's statistics;
// ClassID_Inquire_Description names it), the entity the object stands for and the
// constituent of it (sub-entity) that it stands for, both possibly null and never owned;
// the tree it belongs to (null before ProjectionBSPTree::Add_Object and after
// Detach_Object); its box, kept in storage of the kind; and the tree's bookkeeping (the
// query stamp, the ring links and the box distance of the point search).
//
// Construction pattern of every kind: the base is made with the identifier, the entity,
// the sub-entity and the kind's own box storage; the kind stores its data, fills the box
// (Compute_Geometry) and, as its very last step, hands itself to the tree it was given
// (Register), which takes ownership, links it into its ring and tracks its entity.
// Objects in a tree are deleted by the tree.
//
// Query contract (results are RQ::IsectProjPoint records; "reset" is
// IsectProjPoint::Invalidate, and an object reports nothing by leaving end1's entity null):
//   Compute_CoordMinimumDistance(stats, point, [lo, hi], outside, result): reset the
//     result and clear the outside flag; when the closest point lies at hi or beyond (or
//     the box alone shows it must), leave the result reset and set the flag; otherwise
//     fill end1 with the closest point on the object (point, parameters, entity and
//     sub-entity of the geometry that carries it), end2 with the query point, and the
//     distance, and set the flag when the distance is below lo.
//   Intersect_Ray(stats, origin, direction, [lo, hi], result): reset the result; find the
//     hit with the smallest ray parameter t in [lo, hi] along origin + t direction; when
//     there is one fill end1 with it, put t into end2.s[0] and fill the distance.
//   Both add 1 to stats->numAttempts when they evaluate geometry, and return 0 or an
//   error that ends the whole query.
//
// Entity edits: a tree made with entity tracking hangs a ProjectionObjectAttribute on the
// sub-entity (else the entity) of each object; its events reach Owner_Change (the entity
// changed) and Owner_Split (it was split into itself and a new piece). Kinds that follow
// edits (Inquire_FollowsEdits true) refile themselves (Follow_Change) and add an object
// for a new piece; the base answers both with "INTERNAL ERROR:  ProjectionObject::
// Owner_Change:  Entity not supported!\n" (Owner_Split likewise) and Invalid_entity, and
// the tracking attribute then takes the object out of its tree.
//
// Threads: objects belong to their tree and follow its rule: one thread at a time. The
// queries are const but write the stamp, the box distance and the statistics.
#ifndef RQ_SURFACES_PROJECTIONOBJECT_H
#define RQ_SURFACES_PROJECTIONOBJECT_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/surfaces/ProjectionObjectStatistics.h"

namespace RQ
{
class Entity;
class IsectProjPoint;
} // namespace RQ

class ProjectionBSPTree;

class ProjectionObject
{
public:
  ProjectionObject(ProjectionObject const&) = delete;
  ProjectionObject& operator=(ProjectionObject const&) = delete;
  // The base part owns nothing.
  virtual ~ProjectionObject();

  virtual RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                 RQ::Vector3D const& point, RQ::Interval const* range,
                                                 bool* outside, RQ::IsectProjPoint* result) const = 0;
  virtual RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                  RQ::Vector3D const& direction, RQ::Interval const* range,
                                  RQ::IsectProjPoint* result) const = 0;
  // Computes the box (and what the kind caches) from the entity; the base does nothing; 0.
  virtual RQ::Error Compute_Geometry();
  // The watched entity changed; the base logs its message and returns Invalid_entity.
  virtual RQ::Error Owner_Change();
  // The watched entity was split and newPiece holds part of it; the base logs its message
  // and returns Invalid_entity.
  virtual RQ::Error Owner_Split(RQ::Entity* newPiece);
  // The nested tree of a sub-tree object; null.
  virtual ProjectionBSPTree* Inquire_SubordinateProjectionBSPTree() const;
  // True for the kinds that follow entity edits (refile on a change, add an object for a
  // split piece); false by default. The tracking attribute takes the objects of the
  // other kinds out of their tree when their entity changes, since their cached geometry
  // may be gone.
  virtual bool Inquire_FollowsEdits() const;

  // The description of a projection class identifier, a constant text; "Undefined
  // ProjectionObject" for an identifier of no kind.
  static char const* ClassID_Inquire_Description(unsigned char classID);

  unsigned char Inquire_ProjectionClassID() const { return classID_; }
  RQ::Entity const* Inquire_Entity() const { return entity_; }
  RQ::Entity const* Inquire_SubEntity() const { return subEntity_; }
  // The entity the tracking attribute hangs on: the sub-entity when set, else the entity.
  RQ::Entity const* Inquire_WatchedEntity() const { return subEntity_ ? subEntity_ : entity_; }
  ProjectionBSPTree* Inquire_Tree() const { return tree_; }
  RQ::IntervalVector3D const& Inquire_ObjectBox() const { return *extentBox_; }
  int Inquire_QueryStamp() const { return queryStamp_; }
  double Inquire_BoxDistance() const { return boxDistance_; }
  ProjectionObject* Inquire_Previous() const { return previous_; }
  ProjectionObject* Inquire_Next() const { return next_; }
  // The owning tree's record for this object's identifier, the tree's statistics made
  // private first; null outside a tree.
  ProjectionObjectStatistics* Inquire_Stats() const;

protected:
  // No tree, stamp, links and distance 0; the box pointer is the kind's storage.
  ProjectionObject(unsigned char classID, RQ::Entity const* entity, RQ::Entity const* subEntity,
                   RQ::IntervalVector3D* box);

  // The last step of a kind's constructor: ProjectionBSPTree::Add_Object when a tree is
  // given; its result (0 without a tree).
  RQ::Error Register(ProjectionBSPTree* tree);
  // The change reaction of the kinds that follow edits: take the object out of the tree's
  // cells, recompute the geometry, file it again (the tree's box is not grown). The first
  // non-zero of insertion, geometry, removal, in that priority.
  RQ::Error Follow_Change();
  // The closest-point answer of a kind that is one point `where` of `entity` (a vertex):
  // the result reset, the flag cleared, one attempt counted, end1 at the point on the
  // entity, end2 at the query point and the distance, then the limits of the query
  // contract applied (none without a range).
  static void Compute_PointDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& where,
                                    RQ::Entity const* entity, RQ::Vector3D const& point, RQ::Interval const* range,
                                    bool* outside, RQ::IsectProjPoint* result);

  unsigned char classID_;
  RQ::Entity const* entity_;
  RQ::Entity const* subEntity_;
  ProjectionBSPTree* tree_;
  RQ::IntervalVector3D* extentBox_;
  int queryStamp_;
  ProjectionObject* previous_;
  ProjectionObject* next_;
  double boxDistance_;

  friend class ProjectionBSPTree;
  friend class ProjectionBSPTreeCell;
  friend class ProjectionBSPTreePointProjector;
  friend class ProjectionBSPTreeRayIntersector;
};

#endif
