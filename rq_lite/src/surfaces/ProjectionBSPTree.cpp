// ProjectionBSPTree: construction and destruction, the object ring, filing objects into
// the cells, the build passes and the merge of trees. The box queries and entity lookups
// are in ProjectionBSPTree_Queries.cpp.
#include "rq/surfaces/ProjectionBSPTree.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTreeAlternatingProjector.h"
#include "rq/surfaces/ProjectionBSPTreeObject.h"
#include "rq/surfaces/ProjectionBSPTreePointProjector.h"
#include "rq/surfaces/ProjectionBSPTreeRayIntersector.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/surfaces/ProjectionObjectAttribute.h"
#include "ProjectionBSPTreeLeafWalk.h"

namespace
{

thread_local bool partSharing = true;

bool Contains(RQ::IntervalVector3D const& tree, RQ::IntervalVector3D const& box)
{
  return tree.X().Valid() && tree.ContainsIntervalVector3D(box);
}

} // namespace

ProjectionBSPTree::ProjectionBSPTree(bool allowEntityModifications, bool twoDimensional)
  : BSPTree(sizeof(ProjectionBSPTreeCell)), twoDimensional_(twoDimensional), queryCount_(0),
    maxLevel_(0), maxObjectsPerCell_(0), numNonEmptyLeafCells_(0), numObjectRefs_(0),
    maxObjectRefsPerCell_(0), sumLeafLevels_(0), maxLeafLevel_(0), nonEmptyVolume_(0.0),
    firstObject_(nullptr), numObjects_(0), attributeRegistry_(nullptr)
{
  if (allowEntityModifications)
    attributeRegistry_ = new RQ::AttributeRegistry(sizeof(ProjectionObjectAttribute), true, RQ::ClassID());
}

ProjectionBSPTree::~ProjectionBSPTree()
{
  // The registry first: its deletion takes every tracking attribute off its entity.
  if (attributeRegistry_)
  {
    attributeRegistry_->Delete();
    attributeRegistry_ = nullptr;
  }
  while (firstObject_)
    Delete_Object(firstObject_);
  if (!sharedEntities_.empty())
  {
    // Only the tree's own temporaries go; the owners keep the shared ones.
    RQ::EntityList<RQ::Entity> owned;
    for (RQ::Entity* entity : temporaryEntities_)
      if (std::find(sharedEntities_.begin(), sharedEntities_.end(), entity) == sharedEntities_.end())
        owned.Append(entity);
    temporaryEntities_ = owned;
  }
  if (!temporaryEntities_.IsEmpty())
    RQ::Entity::Delete_Multiple(&temporaryEntities_);
  temporaryEntities_.Clear();
}

BSPTreeCell* ProjectionBSPTree::Create_Cell()
{
  // Pool memory (BSPTreeCell::operator new); null when it ran out.
  return new (this) ProjectionBSPTreeCell(this);
}

BSPTreeCell* ProjectionBSPTree::Create_RootCell()
{
  BSPTreeCell* const root = BSPTree::Create_RootCell();
  if (!root)
    return nullptr;
  ProjectionBSPTreeCell* const cell = static_cast<ProjectionBSPTreeCell*>(root);
  if (twoDimensional_)
    cell->splitDisabled_[2] = true;
  unsigned long const n = static_cast<unsigned long>(numObjects_);
  cell->objects_.Resize(n);
  if (cell->objects_.Size() == n)
  {
    ProjectionObject* object = firstObject_;
    for (unsigned long i = 0; i < n; i++, object = object->next_)
      cell->objects_[i] = object;
  }
  return root;
}

RQ::Error ProjectionBSPTree::Add_Object(ProjectionObject* object)
{
  if (!firstObject_)
  {
    object->previous_ = object;
    object->next_ = object;
    firstObject_ = object;
  }
  else
  {
    ProjectionObject* const last = firstObject_->previous_;
    object->previous_ = last;
    object->next_ = firstObject_;
    last->next_ = object;
    firstObject_->previous_ = object;
  }
  object->tree_ = this;
  object->queryStamp_ = queryCount_;
  numObjects_++;

  RQ::IntervalVector3D const& box = object->Inquire_ObjectBox();
  // An empty box ([1, 0] on some axis) holds no point: uniting it would widen the tree's
  // box towards its bounds.
  bool const emptyBox = !box.X().Valid() || !box.Y().Valid() || !box.Z().Valid();
  if (!emptyBox && rootCell_)
  {
    if (!Contains(extentBox_, box))
    {
      RQ::IntervalVector3D grown = box;
      if (extentBox_.X().Valid())
        grown = RQ::IntervalVector3D(extentBox_).Unite(box);
      Assign_ExtentBox(grown);
    }
  }
  else if (!emptyBox && !extentBox_.X().Valid())
    extentBox_ = box;
  else if (!emptyBox)
    extentBox_.Unite(box);

  if (attributeRegistry_)
    if (RQ::Entity const* watched = object->Inquire_WatchedEntity())
    {
      // Attribute memory comes from the registry's pool; the registry deletes it.
      ProjectionObjectAttribute* const attribute = new (attributeRegistry_)
        ProjectionObjectAttribute(attributeRegistry_, const_cast<RQ::Entity*>(watched));
      attribute->Assign_ProjectionObject(object);
    }

  if (rootCell_)
    return Insert_Object(object);
  return RQ::Error::No_errors;
}

void ProjectionBSPTree::Unlink_Object(ProjectionObject* object)
{
  if (object->next_ == object)
    firstObject_ = nullptr;
  else
  {
    object->previous_->next_ = object->next_;
    object->next_->previous_ = object->previous_;
    if (firstObject_ == object)
      firstObject_ = object->next_;
  }
  object->previous_ = nullptr;
  object->next_ = nullptr;
  object->tree_ = nullptr;
  numObjects_--;
}

void ProjectionBSPTree::Drop_Attribute(ProjectionObject* object)
{
  RQ::Entity const* const watched = object->Inquire_WatchedEntity();
  if (!attributeRegistry_ || !watched)
    return;
  RQ::EntityList<RQ::Attribute> attributes;
  watched->Inquire_Attributes(attributeRegistry_, &attributes, nullptr);
  for (RQ::Attribute* attribute : attributes)
  {
    ProjectionObjectAttribute* const tracker = static_cast<ProjectionObjectAttribute*>(attribute);
    if (tracker->Inquire_ProjectionObject() == object)
    {
      tracker->Delete();
      return;
    }
  }
}

RQ::Error ProjectionBSPTree::Delete_Object(ProjectionObject* object)
{
  Drop_Attribute(object);
  Unlink_Object(object);
  // The ring owns its objects, which the kinds made with new.
  delete object;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionBSPTree::Detach_Object(ProjectionObject* object)
{
  Drop_Attribute(object);
  Unlink_Object(object);
  return RQ::Error::No_errors;
}

RQ::Error ProjectionBSPTree::Insert_Object(ProjectionObject const* object)
{
  if (!rootCell_)
    return RQ::Error::No_errors;
  return Insert_Object_Recursively(object);
}

RQ::Error ProjectionBSPTree::Remove_Object(ProjectionObject const* object)
{
  if (!rootCell_)
    return RQ::Error::No_errors;
  return Remove_Object_Recursively(object);
}

RQ::Error ProjectionBSPTree::Insert_Object_Recursively(ProjectionObject const* object)
{
  return ProjectionBSPTree_Walk_LeavesReached(
    Inquire_RootProjectionCell(), object->Inquire_ObjectBox(), "Insert_Object_Recursively",
    [object](ProjectionBSPTreeCell* cell) {
      cell->objects_.Append(const_cast<ProjectionObject*>(object));
      return RQ::Error::No_errors;
    });
}

RQ::Error ProjectionBSPTree::Remove_Object_Recursively(ProjectionObject const* object)
{
  return ProjectionBSPTree_Walk_LeavesReached(
    Inquire_RootProjectionCell(), object->Inquire_ObjectBox(), "Remove_Object_Recursively",
    [object](ProjectionBSPTreeCell* cell) {
      unsigned long const n = cell->objects_.Size();
      unsigned long found = n;
      for (unsigned long i = 0; i < n; i++)
        if (cell->objects_[i] == object)
        {
          found = i;
          break;
        }
      if (found == n)
      {
        RQ::ErrorLogger::LogError(
          "INTERNAL ERROR:  ProjectionBSPTree::Remove_Object_Recursively:  ProjectionObject not found!\n");
        return RQ::Error::Invalid_entity;
      }
      cell->objects_[found] = cell->objects_[n - 1];
      cell->objects_.Resize(n - 1);
      return RQ::Error::No_errors;
    });
}

void ProjectionBSPTree::Zero_BuildStatistics()
{
  numNonEmptyLeafCells_ = 0;
  numObjectRefs_ = 0;
  maxObjectRefsPerCell_ = 0;
  sumLeafLevels_ = 0;
  maxLeafLevel_ = 0;
  nonEmptyVolume_ = 0.0;
}

RQ::Error ProjectionBSPTree::Build_BSPTree(int maxLevel, int maxObjectsPerCell)
{
  if (!rootCell_)
    Create_RootCell(); // a missing root surfaces in Refine
  int const limit = maxLevel != 0 ? maxLevel : 96;
  maxLevel_ = limit;
  maxObjectsPerCell_ = maxObjectsPerCell != 0 ? maxObjectsPerCell : 8;
  if (limit < 8)
    return RQ::Error::No_errors;
  RQ::Error result;
  for (int level = 8; level <= limit; level++)
  {
    maxLevel_ = level;
    Zero_BuildStatistics();
    result = Refine();
    if (result != RQ::Error::No_errors || numLeafCells_ >= static_cast<unsigned int>(numObjects_) ||
        maxLeafLevel_ < static_cast<unsigned int>(level))
      break;
  }
  return result;
}

RQ::Error ProjectionBSPTree::Merge(ProjectionBSPTree* other)
{
  if (!other || other == this)
    return RQ::Error::Invalid_specification;
  while (ProjectionObject* const object = other->firstObject_)
  {
    other->Detach_Object(object);
    RQ::Error const result = Add_Object(object);
    if (result != RQ::Error::No_errors)
      return result;
  }
  // The moved objects may point into what the other tree shares.
  sharedOwners_.insert(sharedOwners_.end(), other->sharedOwners_.begin(), other->sharedOwners_.end());
  delete other;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionBSPTree::Add_SubordinateProjectionBSPTree(ProjectionBSPTree* subordinate)
{
  // The new object adds itself to this tree, which owns it from then on.
  new ProjectionBSPTreeObject(this, subordinate, false);
  return RQ::Error::No_errors;
}

void ProjectionBSPTree::Add_TemporaryEntity(RQ::Entity* entity)
{
  temporaryEntities_.Append(entity);
}

void ProjectionBSPTree::Add_SharedEntity(RQ::Entity* entity, std::shared_ptr<void const> const& owner)
{
  temporaryEntities_.Append(entity);
  sharedEntities_.push_back(entity);
  if (sharedOwners_.empty() || sharedOwners_.back() != owner)
    sharedOwners_.push_back(owner);
}

bool ProjectionBSPTree::Set_PartSharing(bool enabled)
{
  bool const previous = partSharing;
  partSharing = enabled;
  return previous;
}

bool ProjectionBSPTree::Inquire_PartSharing()
{
  return partSharing;
}

RQ::Array<ProjectionObject*> ProjectionBSPTree::Inquire_Objects() const
{
  RQ::Array<ProjectionObject*> objects;
  objects.Reserve(numObjects_);
  ProjectionObject* object = firstObject_;
  for (int i = 0; i < numObjects_; i++, object = object->next_)
    objects.Append(object);
  return objects;
}

RQ::Error ProjectionBSPTree::Compute_CoordMinimumDistance(RQ::Vector3D const& point, RQ::Interval const* range,
                                                          bool* outside, RQ::IsectProjPoint* result) const
{
  return ProjectionBSPTreePointProjector::Compute_CoordMinimumDistance(this, point, range, outside, result);
}

RQ::Error ProjectionBSPTree::Intersect_Ray(RQ::Vector3D const& origin, RQ::Vector3D const& direction,
                                           RQ::Interval const* range, RQ::IsectProjPoint* result) const
{
  return ProjectionBSPTreeRayIntersector::Intersect_Ray(this, origin, direction, range, result);
}

RQ::Error ProjectionBSPTree::Compute_LocalMinimumDistance(ProjectionBSPTree const* other, RQ::Vector3D const* start,
                                                          RQ::Interval const* range, bool* outside,
                                                          RQ::IsectProjPoint* result) const
{
  return ProjectionBSPTreeAlternatingProjector::Compute_LocalMinimumDistance(this, other, start, range, outside,
                                                                             result);
}

RQ::Error ProjectionBSPTree::Compute_MinimumDistance(ProjectionBSPTree const* other, RQ::Interval const* range,
                                                     bool* outside, RQ::IsectProjPoint* result) const
{
  return ProjectionBSPTreeAlternatingProjector::Compute_MinimumDistance(this, other, range, outside, result);
}
