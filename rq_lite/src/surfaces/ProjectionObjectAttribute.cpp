// ProjectionObjectAttribute: the reactions of a tracking attribute to the events of the
// entity it watches.
#include "rq/surfaces/ProjectionObjectAttribute.h"

#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"

RQ_DEFINE_CLASSID(ProjectionObjectAttribute, RQ::UnsharedAttribute)

ProjectionObjectAttribute::ProjectionObjectAttribute(RQ::AttributeRegistry* registry, RQ::Entity* entity)
  : UnsharedAttribute(registry, entity), projectionObject_(nullptr)
{
}

ProjectionObjectAttribute::~ProjectionObjectAttribute() = default;

char const* ProjectionObjectAttribute::Inquire_Description() const
{
  return "ProjectionObject Attribute";
}

RQ::Error ProjectionObjectAttribute::Handle_ChangeEvent(RQ::ChangeEvent const*)
{
  if (!projectionObject_)
    return RQ::Error::No_errors;
  RQ::Error const result = projectionObject_->Owner_Change();
  Drop_ObjectUnlessFollowing();
  return result;
}

RQ::Error ProjectionObjectAttribute::Handle_SplitEvent(RQ::SplitEvent const* event)
{
  if (!projectionObject_)
    return RQ::Error::No_errors;
  RQ::Error const result = projectionObject_->Owner_Split(event->Inquire_NewEntity());
  Drop_ObjectUnlessFollowing();
  return result;
}

void ProjectionObjectAttribute::Drop_ObjectUnlessFollowing()
{
  ProjectionObject* const object = projectionObject_;
  ProjectionBSPTree* const tree = object->Inquire_Tree();
  if (object->Inquire_FollowsEdits() || !tree)
    return;
  // The geometry the object points into may be gone with the edit: the object leaves the
  // tree, and this attribute with it.
  projectionObject_ = nullptr;
  tree->Remove_Object(object);
  tree->Delete_Object(object);
  Destroy(this);
}

RQ::Error ProjectionObjectAttribute::Handle_DeleteEvent(RQ::DeleteEvent const* event)
{
  ProjectionObject* const object = projectionObject_;
  projectionObject_ = nullptr; // so that the tree does not drop this attribute itself
  RQ::Error removal, deletion;
  if (object)
    if (ProjectionBSPTree* const tree = object->Inquire_Tree())
    {
      removal = tree->Remove_Object(object);
      // A temporary entity that is its own object is ended by its own deletion.
      if (dynamic_cast<RQ::Entity*>(object) == event->Inquire_Entity())
        deletion = tree->Detach_Object(object);
      else
        deletion = tree->Delete_Object(object);
    }
  Destroy(this);
  return deletion != RQ::Error::No_errors ? deletion : removal;
}
