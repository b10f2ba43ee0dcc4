// ProjectionTemporaryEntity: the entity side of the temporary projection objects.
#include "rq/surfaces/ProjectionTemporaryEntity.h"

// Lets a temporary projection object be an entity at the same time, so that it can stand as its
// own entity in the tree. Copying, transforming, reference mapping and writing have no real
// implementation here.
RQ_DEFINE_CLASSID(ProjectionTemporaryEntity, RQ::Entity)

ProjectionTemporaryEntity::ProjectionTemporaryEntity()
  : ProjectionObject(ProjectionClassID, nullptr, nullptr, &box_), box_(RQ::IntervalVector3D::Invalid())
{
  // The object is its own entity. On deletion, ProjectionObjectAttribute recognises this and
  // detaches the object from the tree, since deleting it there would end it twice.
  entity_ = this;
}

ProjectionTemporaryEntity::~ProjectionTemporaryEntity() = default;

char const* ProjectionTemporaryEntity::Inquire_Description() const
{
  return "ProjectionTemporaryEntity";
}

RQ::Error ProjectionTemporaryEntity::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  // This is the same box the projection side uses; it stays invalid until something fills it.
  box = box_;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionTemporaryEntity::Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const
{
  return Entity::Check_Integrity(level, errors);
}

RQ::Entity* ProjectionTemporaryEntity::Copy(bool share) const
{
  return Entity::Copy(share);
}

RQ::Entity* ProjectionTemporaryEntity::Internal_Copy() const
{
  // Null means that no copy was made.
  return nullptr;
}

RQ::Error ProjectionTemporaryEntity::Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&)
{
  return RQ::Error::Not_implemented;
}

RQ::Error ProjectionTemporaryEntity::Scan_SupportEntities(RQ::EntitySupportScanner*) const
{
  return RQ::Error::Not_implemented;
}

RQ::Error ProjectionTemporaryEntity::Map_EntityReferences(RQ::UIDMapper const*)
{
  return RQ::Error::Not_implemented;
}

RQ::Error ProjectionTemporaryEntity::Write_Native(RQ::NativeFileWriter*) const
{
  return RQ::Error::Not_implemented;
}
