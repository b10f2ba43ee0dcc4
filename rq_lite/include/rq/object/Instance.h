// Instance: a group placed in space by a transform. Class name "Instance", parent Group;
// description "Instance"; major. Its members stay where they are: the instance stands for
// them moved by the matrix of the Transform entity it references (none: the identity), so
// one set of members can appear several times, each instance with its own placement,
// without copying geometry. The reference to the Transform binds it strongly: the
// Transform cannot be deleted while an instance references it (Strongly_bound, 2085).
//
// Box: the union of the members' boxes, each placed by the transform (the box of its
// eight moved corners); cached as for every group.
//
// Transforming an instance (through the entity transformer) changes its placement: a
// missing Transform is made first; in skip mode (only free instances transformed) the
// members are kept still and the Transform alone moves (its matrix becomes M T); otherwise
// the members move by M and the matrix becomes M T M^-1, so the instance again shows its
// old placement followed by M.
//
// Create_ExplicitEntities turns the instance into real copies of its members, placed by
// the transform: plain groups among the members are flattened (their members taken in
// their place), nested instances are expanded the same way when `recursive` is set (else
// copied as instances), the work list is copied with its whole support, the copies are
// transformed, and each receives a derived CopyEvent naming this instance. A transform
// that is not a similarity (not a rotation with uniform scale and translation) needs
// exact geometry that survives it: every minor copy is refused ("Instance/
// Entity_Preprocess:  Cannot process minor Entity %p (%s)!", Entity_not_major, 2109) and
// every copy that a registered conversion turns into a B-spline copy (curves and surfaces
// register theirs) is replaced by it, with a derived ReplaceEvent, before the transform is
// applied; after any failure nothing is transformed. Instances (or plain groups) that
// contain each other end the expansion with Invalid_specification (2089) and
// "Instance::Create_ExplicitEntities:  %s %p (%s) contains itself!" naming the entity met
// again. The explicit entities belong to the caller, whatever the result.
//
// Native record "Instance": the group part (box, slot count, member UIDs) and the UID of
// the Transform (0 for none).
//
// Threads: as for groups.
#ifndef RQ_OBJECT_INSTANCE_H
#define RQ_OBJECT_INSTANCE_H

#include <vector>

#include "rq/object/Group.h"
#include "rq/object/ParentReference.h"

namespace RQ
{

class Transform;
class TransformMatrix;

class Instance : public Group
{
  RQ_DECLARE_CLASSID(Instance)

public:
  // A conversion of an entity of one kind (a curve, a surface) to a B-spline copy, for
  // placements that are not similarities. It answers 0 with *copy null for an entity that
  // is not of its kind (or is a B-spline already), 0 with the copy, or its failure.
  using BSplineConversion = Error (*)(Entity const* entity, Entity** copy);
  // Adds a conversion (at most four; a repeated one is kept once).
  static void Register_BSplineConversion(BSplineConversion conversion);

  // A new instance without members or transform; 0.
  static Error Create(Instance** instance);
  // A new instance with the listed entities attached, without transform; 0.
  static Error Create(EntityList<Entity> const& entities, Instance** instance);

  // The matrix of the referenced Transform, null when there is none.
  TransformMatrix const* Inquire_Transform() const;
  // The referenced Transform entity, null when there is none.
  Transform* Inquire_TransformEntity() const;
  // The member's box placed by the transform; the member's result.
  Error Entity_Inquire_ExtentBox(Entity const* entity, IntervalVector3D& box) const override;
  // The instances that have the entity as a member.
  static void Entity_Inquire_Instances(Entity const* entity, EntityList<Instance>* instances);
  bool Inquire_Instance() const override;
  Error Create_ExplicitEntities(bool recursive, EntityList<Entity>& entities) const;

  char const* Inquire_Description() const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Instance* Copy(bool share) const override;

  // The reader of "Instance" records.
  static Error Read_Native(NativeFileReader const* reader, Entity** entity);

protected:
  Instance();
  ~Instance() override;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  // The members (as a group reports them), then the Transform.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  // Create_ExplicitEntities below the instances of `path` (the expansion in progress).
  Error Expand(bool recursive, EntityList<Entity>& entities,
               std::vector<Instance const*>& path) const;
  // The non-similarity preparation of the explicit entities; the last failure.
  Error Preprocess_ExplicitEntities(EntityList<Entity>& entities) const;

  ParentReference<Transform> transform_;
};

} // namespace RQ

#endif
