// ProjectionBSPTree: ignoring objects, the box queries and the lookups between objects and
// the entities they stand for.
#include "rq/base/CharString.h"
#include "rq/object/Attribute.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/surfaces/ProjectionObjectAttribute.h"
#include "ProjectionBSPTreeLeafWalk.h"

// Answers which objects or entities a box reaches, lets callers exclude objects from a query, and
// translates between objects and entities. Exclusion and the removal of repeats share one
// mechanism, the stamp compared with queryCount_. Objects to ignore get the number of the coming
// query: at a count of 7 they are stamped 8, and the next query, being number 8, passes over them.
// The exclusion thus lasts for one query and must be set directly before it.
RQ::Error ProjectionBSPTree::Ignore_Objects(RQ::Array<ProjectionObject*> const& objects) const
{
  for (ProjectionObject* object : objects)
    object->queryStamp_ = queryCount_ + 1;
  return RQ::Error::No_errors;
}

// This works only on a tree that has an attribute registry; otherwise the lookup fails and nothing
// is ignored.
RQ::Error ProjectionBSPTree::Ignore_Entities(RQ::EntityList<RQ::Entity> const& entities) const
{
  RQ::Array<ProjectionObject*> objects;
  RQ::Error const result = Entities_Inquire_ProjectionObjects(entities, objects);
  if (result != RQ::Error::No_errors)
    return result;
  return Ignore_Objects(objects);
}

RQ::Error ProjectionBSPTree::Intersect_Box(RQ::IntervalVector3D const& box,
                                           RQ::Array<ProjectionObject*>& objects) const
{
  objects.Clear();
  // The count moves on before the early returns, so even a box that misses the tree uses up a
  // preceding Ignore_Objects.
  queryCount_++;
  // A tree without a valid extent gives an empty list here, before a missing root cell could count
  // as an error.
  if (!extentBox_.X().Valid() || !box.Overlap(extentBox_))
    return RQ::Error::No_errors;
  if (!rootCell_)
  {
    RQ::ErrorLogger::LogError(
      "ProjectionBSPTree::Intersect_Box:  ProjectionBSPTree contains no ProjectionBSPTreeCells!\n");
    return RQ::Error::Invalid_bsptree;
  }
  return Intersect_Box_Recursively(box, objects);
}

RQ::Error ProjectionBSPTree::Intersect_Box_Recursively(RQ::IntervalVector3D const& box,
                                                       RQ::Array<ProjectionObject*>& objects) const
{
  auto const collect = [this, &box, &objects](ProjectionBSPTreeCell* cell) {
    unsigned long const n = cell->objects_.Size();
    for (unsigned long i = 0; i < n; i++)
    {
      ProjectionObject* const object = cell->objects_[i];
      if (object->queryStamp_ == queryCount_)
        continue;
      // Stamping comes before the overlap test, so an object found in several leaves is tested
      // once, whether or not it overlaps.
      object->queryStamp_ = queryCount_;
      if (object->Inquire_ObjectBox().Overlap(box))
        objects.Append(object);
    }
    // The collector never fails, so only a full stack can end the walk early.
    return RQ::Error::No_errors;
  };
  return ProjectionBSPTree_Walk_LeavesReached(Inquire_RootProjectionCell(), box, "Intersect_Box_Recursively",
                                              collect);
}

RQ::Error ProjectionBSPTree::Intersect_Box(RQ::IntervalVector3D const& box, RQ::EntityList<RQ::Entity>& entities,
                                           bool unique) const
{
  RQ::Array<ProjectionObject*> objects;
  RQ::Error const result = Intersect_Box(box, objects);
  // The translation runs after a failure too, so entities then holds what was collected before the
  // error.
  ProjectionObjects_Inquire_Entities(objects, entities, unique);
  return result;
}

// Objects standing for A, A, B give the list A, A, B, or A and B once each when unique is set.
// Earlier contents of entities are dropped.
void ProjectionBSPTree::ProjectionObjects_Inquire_Entities(RQ::Array<ProjectionObject*> const& objects,
                                                           RQ::EntityList<RQ::Entity>& entities,
                                                           bool unique) const
{
  entities = RQ::EntityList<RQ::Entity>();
  if (!unique)
  {
    for (ProjectionObject const* object : objects)
      entities.Append(const_cast<RQ::Entity*>(object->Inquire_Entity()));
    return;
  }
  RQ::EntitySet<RQ::Entity> set;
  for (ProjectionObject const* object : objects)
    set.Insert(object->Inquire_Entity());
  set.Clear(&entities);
}

// The way back from an entity goes through the attributes it carries under this tree's registry,
// one per object, so one entity can yield several objects. Null entities are skipped.
RQ::Error ProjectionBSPTree::Entities_Inquire_ProjectionObjects(RQ::EntityList<RQ::Entity> const& entities,
                                                                RQ::Array<ProjectionObject*>& objects) const
{
  objects.Clear();
  if (!attributeRegistry_)
  {
    RQ::ErrorLogger::LogError("ProjectionBSPTree::Entities_Inquire_ProjectionObjects:  ProjectionBSPTree "
                              "not created with allowEntityModifications = true!\n");
    return RQ::Error::Invalid_specification;
  }
  for (RQ::Entity const* entity : entities)
  {
    if (!entity)
      continue;
    RQ::EntityList<RQ::Attribute> attributes;
    entity->Inquire_Attributes(attributeRegistry_, &attributes, nullptr);
    // The cast relies on this registry being used for ProjectionObjectAttribute alone.
    for (RQ::Attribute* attribute : attributes)
      objects.Append(static_cast<ProjectionObjectAttribute*>(attribute)->Inquire_ProjectionObject());
  }
  return RQ::Error::No_errors;
}
