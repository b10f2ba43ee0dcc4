// EntityMapperAttribute: ties one entity to one side of one UIDMapper (forward: the entity
// stands as an old UID; otherwise as a new UID). The mapper makes these attributes in its
// own two registries (Entity_Associate_UIDMapper) and deletes them with the registries.
// Class name "EntityMapperAttribute", parent UnsharedAttribute; description "Entity
// Mapper Attribute".
//
// Marks for the mapper's users: modified (the entity was changed while mapped), copied
// (it was copied while mapped) and generation (copy steps from the entity first mapped).
//
// Reactions:
//   change, transform: set modified; 0;
//   delete: the entity leaves its side of the mapper (Remove_UID or ReverseRemove_UID),
//     then the attribute deletes itself; 0;
//   copy, replace: 0, the mapping unchanged.
// The reactions through which the mapping follows copies, splits, merges and replacements
// of a mapped entity come with the rest of the UID mapper; until then those events leave
// the mapping as it is (split: as a change; merge: the default unshared reaction). The
// entity mapper and the copier need no more: they broadcast copy events with the
// mapper's copy events ignored, and replace events only between entities the mapper
// knows on both sides.
#ifndef RQ_OBJECT_ENTITYMAPPERATTRIBUTE_H
#define RQ_OBJECT_ENTITYMAPPERATTRIBUTE_H

#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class UIDMapper;

class EntityMapperAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EntityMapperAttribute)

public:
  // Enters the registry's ring, attaches to the entity; modified is clear.
  EntityMapperAttribute(AttributeRegistry* registry, Entity* entity, UIDMapper* mapper,
                        bool forward, bool copied, int generation);
  ~EntityMapperAttribute() override;

  char const* Inquire_Description() const override;

  UIDMapper* Inquire_Mapper() const { return mapper_; }
  bool Inquire_Forward() const { return forward_; }
  bool Inquire_Modified() const { return modified_; }
  void Assign_Modified(bool modified) { modified_ = modified; }
  bool Inquire_Copied() const { return copied_; }
  int Inquire_Generation() const { return generation_; }

protected:
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_CopyEvent(CopyEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

private:
  UIDMapper* mapper_;
  bool forward_;
  bool modified_;
  bool copied_;
  int generation_;
};

} // namespace RQ

#endif
