// ProjectionBSPTree: the spatial tree of projection objects (ProjectionObject) that answers
// which object is closest to a point (Compute_CoordMinimumDistance, through
// ProjectionBSPTreePointProjector), which is hit first by a ray (Intersect_Ray, through
// ProjectionBSPTreeRayIntersector), which objects or entities have boxes meeting a box
// (Intersect_Box), and where two trees come closest (Compute_LocalMinimumDistance and
// Compute_MinimumDistance, through ProjectionBSPTreeAlternatingProjector). It is the
// projection layer over BSPTree: its leaves (ProjectionBSPTreeCell) list the objects whose
// boxes meet them.
//
// Use: construct (with or without entity tracking, three- or two-dimensional), fill with
// objects (each kind's constructor adds itself; the wrappers decide the kinds), build with
// Build_BSPTree(0, 0) (levels up to 96, more than 8 objects split a leaf), query, delete.
//
// Ownership: the tree owns its cells, its objects (a circular doubly linked ring in order
// of addition, entered at the first object), its attribute registry (and through it the
// tracking attributes on other entities) and its temporary entities (copies and helper
// curves made for its sake, deleted with it, except those it shares with other trees of
// the same data, which the owners it holds keep alive; Add_SharedEntity). The entities that objects stand for stay
// their owners'. A sub-tree added with Add_SubordinateProjectionBSPTree stays its
// caller's, who keeps it alive as long as this tree is queried.
//
// States: unbuilt (no root cell: objects go to the ring and the extent box only; every
// query that reaches the cells fails with Invalid_bsptree, 1029) and built. Adding an
// object outside the extent box of a built tree deletes all cells, so the tree must be
// built again; inside the box it is filed at once. Build_BSPTree on a built tree refines
// it further; splits are never undone.
//
// Entity tracking (allowEntityModifications): each object with an entity gets a
// ProjectionObjectAttribute of the tree's own registry on its sub-entity (else its
// entity). A delete of that entity takes its objects out of the cells and the ring and
// deletes them; a change (or transform) refiles the objects of kinds that follow edits, a
// split adds objects for the new piece for them; either removes the objects of the other
// kinds, whose geometry may be gone. Deleting or detaching an object drops its attribute.
//
// Queries: every query (box, point, ray) increments the query counter and visits an
// object only when its stamp differs from the counter, so an object filed in several
// leaves is seen once; Ignore_Objects makes the next query skip the listed objects. The
// queries are const but write the counter, the stamps and box distances of objects, the
// order of objects within leaves and the statistics (ProjectionObjectStatistics).
//
// Errors (RQ::Error, logged through RQ::ErrorLogger as errors):
//   Remove_Object of an object missing from a leaf it meets: "INTERNAL ERROR:
//     ProjectionBSPTree::Remove_Object_Recursively:  ProjectionObject not found!\n",
//     Invalid_entity (2088);
//   a filing, unfiling or box descent that needs a 97th pending cell: "INTERNAL ERROR:
//     ProjectionBSPTree::Insert_Object_Recursively:  Stack overflow!!\n" (likewise
//     Remove_Object_Recursively, Intersect_Box_Recursively), Stack_overflow (5);
//   a box query on an unbuilt tree whose box meets the query box:
//     "ProjectionBSPTree::Intersect_Box:  ProjectionBSPTree contains no
//     ProjectionBSPTreeCells!\n", Invalid_bsptree;
//   entity lookups on a tree without tracking:
//     "ProjectionBSPTree::Entities_Inquire_ProjectionObjects:  ProjectionBSPTree not
//     created with allowEntityModifications = true!\n", Invalid_specification (2089).
//
// Threads: no lock of its own; one thread at a time uses a tree, queries included, and
// the thread that changes, splits or deletes entities watched by a tree must be the one
// that uses it (their events reach the tree through the objects' attributes, whose
// handlers run on the broadcasting thread with no entity's mutex held). The cell pool and
// the attribute registry lock their own mutexes.
#ifndef RQ_SURFACES_PROJECTIONBSPTREE_H
#define RQ_SURFACES_PROJECTIONBSPTREE_H

#include <memory>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/BSPTree.h"
#include "rq/surfaces/ProjectionBSPTreeCell.h"
#include "rq/surfaces/ProjectionObjectStatistics.h"

namespace RQ
{
class AttributeRegistry;
class Entity;
class IsectProjPoint;
} // namespace RQ

class ProjectionObject;

class ProjectionBSPTree : public BSPTree
{
public:
  // An empty, unbuilt tree. With allowEntityModifications the tree makes its own registry
  // of tracking attributes; with twoDimensional it never splits along z and takes costs
  // and volumes in the xy plane.
  ProjectionBSPTree(bool allowEntityModifications, bool twoDimensional);
  // Deletes the registry (and every tracking attribute), the objects, the temporary
  // entities, then the cells and the pool.
  ~ProjectionBSPTree() override;

  BSPTreeCell* Create_Cell() override;
  // The generic root, z disabled in a two-dimensional tree, listing every object in ring
  // order.
  BSPTreeCell* Create_RootCell() override;

  // Takes ownership of an object that is in no tree: appends it to the ring, grows the
  // extent box (a built tree whose box does not contain the object's is unbuilt; an object
  // with an empty box, such as an empty group, leaves the box and the cells as they are),
  // attaches the tracking attribute and, when still built, files it. Insert_Object's
  // result, else 0.
  RQ::Error Add_Object(ProjectionObject* object);
  // Unlinks the object from the ring and deletes it; the cells are not touched (remove it
  // from them first).
  RQ::Error Delete_Object(ProjectionObject* object);
  // Unlinks the object from the ring and clears its tree link; the cells are not touched.
  RQ::Error Detach_Object(ProjectionObject* object);
  // Files the object into the leaves its box meets; 0 at once when not built.
  RQ::Error Insert_Object(ProjectionObject const* object);
  // Takes the object out of every leaf its box meets; 0 at once when not built.
  RQ::Error Remove_Object(ProjectionObject const* object);
  // Makes the root when missing and refines in passes with the level limit growing from 8
  // to maxLevel (0 selects 96), splitting leaves of more than maxObjectsPerCell objects
  // (0 selects 8), until a pass leaves at least as many leaves as objects or no leaf
  // reached the limit. A limit below 8 leaves the root alone. The last pass's result.
  RQ::Error Build_BSPTree(int maxLevel, int maxObjectsPerCell);
  // Moves every object of the other tree here (first error returned at once, the rest
  // and the other tree left), then deletes the other tree.
  RQ::Error Merge(ProjectionBSPTree* other);
  // Adds a sub-tree object for the tree (not owned by this one); 0.
  RQ::Error Add_SubordinateProjectionBSPTree(ProjectionBSPTree* subordinate);
  // Hands an entity made for the tree's sake to the tree, which deletes it with itself.
  void Add_TemporaryEntity(RQ::Entity* entity);
  // Lists an entity made for the tree's sake that it shares with other trees built from the
  // same data (a Bezier copy, a border line): listed with the temporary entities in order of
  // addition, but kept alive by `owner`, which the tree holds until it is deleted (after its
  // objects), instead of being deleted with the tree.
  void Add_SharedEntity(RQ::Entity* entity, std::shared_ptr<void const> const& owner);
  // The temporary entities in order of addition, the shared ones included.
  RQ::EntityList<RQ::Entity> const& Inquire_TemporaryEntities() const { return temporaryEntities_; }
  bool Inquire_TracksEntities() const { return attributeRegistry_ != nullptr; }
  // Whether the wrappers on the calling thread share what they make from an entity's data
  // alone (Bezier copies, border lines) between trees that do not track entities, when the
  // data is the same bit for bit (on by default); the previous setting. The objects, their
  // order and boxes, and so the cells, are the same either way; for checks of that claim.
  static bool Set_PartSharing(bool enabled);
  static bool Inquire_PartSharing();

  // The objects in ring order from the first.
  RQ::Array<ProjectionObject*> Inquire_Objects() const;
  // The next query skips the listed objects; 0.
  RQ::Error Ignore_Objects(RQ::Array<ProjectionObject*> const& objects) const;
  // The next query skips the objects of the listed entities
  // (Entities_Inquire_ProjectionObjects' error, and then nothing is ignored).
  RQ::Error Ignore_Entities(RQ::EntityList<RQ::Entity> const& entities) const;

  // The objects whose boxes meet the box (closed comparisons), each once, in the order
  // the leaves and their lists are visited.
  RQ::Error Intersect_Box(RQ::IntervalVector3D const& box, RQ::Array<ProjectionObject*>& objects) const;
  // The entities of those objects (see ProjectionObjects_Inquire_Entities).
  RQ::Error Intersect_Box(RQ::IntervalVector3D const& box, RQ::EntityList<RQ::Entity>& entities,
                          bool unique) const;
  // The entity of each object in order (null entities included); with unique, each
  // entity once, in the order of its first object.
  void ProjectionObjects_Inquire_Entities(RQ::Array<ProjectionObject*> const& objects,
                                          RQ::EntityList<RQ::Entity>& entities, bool unique) const;
  // The objects tracked on the listed entities: those whose sub-entity is listed, and
  // those without sub-entity whose entity is listed.
  RQ::Error Entities_Inquire_ProjectionObjects(RQ::EntityList<RQ::Entity> const& entities,
                                               RQ::Array<ProjectionObject*>& objects) const;

  // The closest point of the objects (see ProjectionBSPTreePointProjector).
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const& point, RQ::Interval const* range,
                                         bool* outside, RQ::IsectProjPoint* result) const;
  // The first hit of a ray (see ProjectionBSPTreeRayIntersector).
  RQ::Error Intersect_Ray(RQ::Vector3D const& origin, RQ::Vector3D const& direction,
                          RQ::Interval const* range, RQ::IsectProjPoint* result) const;
  // The closest approach between this tree's objects (end1) and the other tree's (end2)
  // found by alternating projections from start (null: the centre of the two boxes'
  // overlap), and the global one over grids of start points (see
  // ProjectionBSPTreeAlternatingProjector).
  RQ::Error Compute_LocalMinimumDistance(ProjectionBSPTree const* other, RQ::Vector3D const* start,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const;
  RQ::Error Compute_MinimumDistance(ProjectionBSPTree const* other, RQ::Interval const* range, bool* outside,
                                    RQ::IsectProjPoint* result) const;

  bool Inquire_TwoDimensional() const { return twoDimensional_; }
  int Inquire_QueryCount() const { return queryCount_; }
  int Inquire_NumObjects() const { return numObjects_; }
  ProjectionObject* Inquire_FirstObject() const { return firstObject_; }
  RQ::AttributeRegistry* Inquire_AttributeRegistry() const { return attributeRegistry_; }
  ProjectionBSPTreeCell* Inquire_RootProjectionCell() const
  {
    return static_cast<ProjectionBSPTreeCell*>(rootCell_);
  }
  // The counters of one projection class identifier.
  ProjectionObjectStatistics Inquire_ObjectStatistics(unsigned char classID) const
  {
    return statistics_.Record(classID);
  }
  // The statistics record of an identifier, the array made private to the tree first;
  // the searches and the objects count into it.
  ProjectionObjectStatistics* Private_ObjectStatistics(unsigned char classID) const
  {
    return &statistics_.Private_Record(classID);
  }

  // Limits and statistics of the last refinement pass.
  int Inquire_MaxLevel() const { return maxLevel_; }
  int Inquire_MaxObjectsPerCell() const { return maxObjectsPerCell_; }
  unsigned int Inquire_NumNonEmptyLeafCells() const { return numNonEmptyLeafCells_; }
  unsigned int Inquire_NumObjectRefs() const { return numObjectRefs_; }
  unsigned int Inquire_MaxObjectRefsPerCell() const { return maxObjectRefsPerCell_; }
  unsigned int Inquire_SumLeafLevels() const { return sumLeafLevels_; }
  unsigned int Inquire_MaxLeafLevel() const { return maxLeafLevel_; }
  double Inquire_NonEmptyVolume() const { return nonEmptyVolume_; }

private:
  bool twoDimensional_;
  mutable int queryCount_;
  mutable ProjectionStatistics statistics_;
  int maxLevel_;
  int maxObjectsPerCell_;
  unsigned int numNonEmptyLeafCells_;
  unsigned int numObjectRefs_;
  unsigned int maxObjectRefsPerCell_;
  unsigned int sumLeafLevels_;
  unsigned int maxLeafLevel_;
  double nonEmptyVolume_;
  ProjectionObject* firstObject_;
  int numObjects_;
  RQ::AttributeRegistry* attributeRegistry_;
  RQ::EntityList<RQ::Entity> temporaryEntities_;
  // The listed temporaries that the owners below keep alive, and the owners.
  std::vector<RQ::Entity const*> sharedEntities_;
  std::vector<std::shared_ptr<void const>> sharedOwners_;

  RQ::Error Insert_Object_Recursively(ProjectionObject const* object);
  RQ::Error Remove_Object_Recursively(ProjectionObject const* object);
  RQ::Error Intersect_Box_Recursively(RQ::IntervalVector3D const& box,
                                      RQ::Array<ProjectionObject*>& objects) const;
  // Takes the object out of the ring (its tree link cleared).
  void Unlink_Object(ProjectionObject* object);
  // Deletes the tracking attribute of this tree that speaks for the object, if any.
  void Drop_Attribute(ProjectionObject* object);
  void Zero_BuildStatistics();

  friend class ProjectionBSPTreeCell;
  friend class ProjectionBSPTreePointProjector;
  friend class ProjectionBSPTreeRayIntersector;

public:
  // Reports and snapshots (ProjectionBSPTree_Statistics.cpp, ProjectionBSPTree_Snapshot.cpp);
  // none of them fails, and quotients by zero print as the C library prints them.
  //
  // The build report: the counts and limits of the last refinement pass, the share of the
  // extent box's volume (area in a two-dimensional tree) covered by non-empty leaves, the
  // averages of object references and leaf levels, then the extent box.
  RQ::CharString TreeStatistics_ToCharString() const;
  // Logs the build report as one information message.
  void Print_TreeStatistics() const;
  // A copy of the tree's counters; with withSubordinateTrees the attempts and hits of the
  // trees nested in its sub-tree objects (themselves with theirs) are added, in ring order.
  ProjectionStatistics Inquire_ProjectionStatistics(bool withSubordinateTrees) const;
  // The projection report: the number of queries ("Total Projections") and the counter
  // table of Inquire_ProjectionStatistics(true).
  RQ::CharString ProjectionStatistics_ToCharString() const;
  // Logs the projection report as one information message.
  void Print_ProjectionStatistics() const;
  // Appends the twelve edge lines (ProjectionBSPTreeCell::Create_Geometry) of every leaf
  // below the cell, low child first, that lists at least minimumObjects objects; the
  // lines are the caller's. 0.
  RQ::Error Create_Geometry_Recursively(ProjectionBSPTreeCell const* cell, RQ::EntityList<RQ::Entity>& lines,
                                        int minimumObjects) const;
  // Writes the lines of the leaves with at least minimumObjects objects (none when the
  // tree is not built) to path as a binary native file, after logging the information
  // "Writing snapshot file to <path>\n"; the lines are deleted again. The writer's error
  // when it failed, else the gathering's result.
  RQ::Error Output_GeometryToFile(char const* path, int minimumObjects) const;
};

#endif
