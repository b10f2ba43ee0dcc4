// ProjectionTemporaryEntity: an entity that exists only while a projection tree needs it
// and is at the same time its own projection object (the half-edges of a polygon
// triangulation, the joiner of mesh-face loops). Class name "ProjectionTemporaryEntity",
// parent Entity; description "ProjectionTemporaryEntity". Projection class identifier
// 197 (which has no description of its own: "Undefined ProjectionObject"), entity = the
// instance itself, no sub-entity.
//
// Subclasses fill the box in Compute_Geometry (it starts empty, [1, 0] on every axis)
// and answer the two projection queries. A temporary entity is never copied, transformed,
// scanned for support, remapped or written to a file: Internal_Copy answers null and the
// other operations Not_implemented (6) without side effects. Its integrity check reports
// nothing.
//
// Lifetime: it belongs to the tree it was added to, which deletes it (through
// ProjectionBSPTree::Delete_Object or its own destruction); the entity part's destructor
// logs "INTERNAL ERROR:  Entity::~Entity:  Attribute (%s) still attached to Entity
// (%p)!\n" when an attribute still hangs on it.
#ifndef RQ_SURFACES_PROJECTIONTEMPORARYENTITY_H
#define RQ_SURFACES_PROJECTIONTEMPORARYENTITY_H

#include "rq/base/IntervalVector3D.h"
#include "rq/object/Entity.h"
#include "rq/surfaces/ProjectionObject.h"

class ProjectionTemporaryEntity : public RQ::Entity, public ProjectionObject
{
  RQ_DECLARE_CLASSID(ProjectionTemporaryEntity)

public:
  static constexpr unsigned char ProjectionClassID = 197;

  char const* Inquire_Description() const override;
  // Copies the stored box; 0.
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  // Empties the array when given; 0.
  RQ::Error Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const override;
  // The entity copy (Entity::Copy).
  RQ::Entity* Copy(bool share) const override;

protected:
  // Identifier 197, the instance as entity, no sub-entity, an empty box; not in a tree.
  ProjectionTemporaryEntity();
  ~ProjectionTemporaryEntity() override;

  // Null: a temporary entity is never copied.
  RQ::Entity* Internal_Copy() const override;
  // Not_implemented.
  RQ::Error Internal_Transform(RQ::EntityTransformer* transformer, RQ::TransformMatrix const& matrix) override;
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override;
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;

  RQ::IntervalVector3D box_;
};

#endif
