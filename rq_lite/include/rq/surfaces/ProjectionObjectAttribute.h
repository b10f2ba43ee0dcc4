// ProjectionObjectAttribute: the attribute that keeps a projection tree in step with the
// edits of an entity its objects stand for. A tree made with entity tracking hangs one on
// the sub-entity (else the entity) of each object it is given, from its own private
// registry (slot size the attribute's, several per entity, no class). Class name
// "ProjectionObjectAttribute", parent UnsharedAttribute; description "ProjectionObject
// Attribute".
//
// Events of the carrier:
//   delete     the object is taken out of its tree's cells and ring and deleted, then the
//              attribute deletes itself; the deletion's error when non-zero, else the
//              removal's (a temporary entity that is its own object is only detached:
//              the entity's own deletion ends it);
//   change     (also transform, which reaches the change reaction) the object's
//              Owner_Change; an object of a kind that does not follow edits is then taken
//              out of its tree and deleted with its attribute, because the geometry it
//              cached may be gone; the Owner_Change result (the base's message and
//              Invalid_entity for such kinds) is returned;
//   split      the object's Owner_Split with the new piece; its result; an object of a
//              kind that does not follow edits is removed as for a change;
//   merge, copy, replace: as every unshared attribute.
// The attribute speaks for its object from Add_Object on; the tree drops it when the
// object is deleted or detached otherwise.
//
// Threads: made under the registry's and the entity's mutexes; the handlers run with no
// entity's mutex held (the broadcast pins the attribute while one runs, Attribute::Pin)
// and change the tree, which belongs to the thread that changes the entity.
#ifndef RQ_SURFACES_PROJECTIONOBJECTATTRIBUTE_H
#define RQ_SURFACES_PROJECTIONOBJECTATTRIBUTE_H

#include "rq/object/UnsharedAttribute.h"

class ProjectionObject;

class ProjectionObjectAttribute : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(ProjectionObjectAttribute)

public:
  // An attribute of the registry on the entity, speaking for no object yet.
  ProjectionObjectAttribute(RQ::AttributeRegistry* registry, RQ::Entity* entity);
  ~ProjectionObjectAttribute() override;

  char const* Inquire_Description() const override;

  ProjectionObject* Inquire_ProjectionObject() const { return projectionObject_; }
  void Assign_ProjectionObject(ProjectionObject* object) { projectionObject_ = object; }

protected:
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const* event) override;
  RQ::Error Handle_DeleteEvent(RQ::DeleteEvent const* event) override;
  RQ::Error Handle_SplitEvent(RQ::SplitEvent const* event) override;

private:
  ProjectionObject* projectionObject_;

  // After a change or split reaction: an object of a kind that does not follow edits is
  // taken out of its tree's cells and ring and deleted, and this attribute deletes itself.
  void Drop_ObjectUnlessFollowing();
};

#endif
