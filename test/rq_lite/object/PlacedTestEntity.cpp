// The placed test entity: its box, transformation, copy and parents.
#include "PlacedTestEntity.h"

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/UIDMapper.h"

namespace RQTest
{

// Keeps the parent references in one list that copying, support scanning and reference mapping
// each walk in full, so a parent added through Add_Parent takes part in all three.
RQ_DEFINE_CLASSID(PlacedTestEntity, TestEntity)

PlacedTestEntity::PlacedTestEntity(RQ::IntervalVector3D const& b, bool* destroyed)
  : TestEntity(destroyed), box(b)
{
}

RQ::Error PlacedTestEntity::Inquire_ExtentBox(RQ::IntervalVector3D& out) const
{
  boxQueries++;
  out = box;
  return boxResult;
}

void PlacedTestEntity::Add_Parent(RQ::Entity* parent)
{
  // Each reference is allocated separately, so its address stays the same when the vector grows.
  parents_.push_back(std::make_unique<RQ::ParentReference<RQ::Entity>>(this));
  *parents_.back() = parent;
}

RQ::Error PlacedTestEntity::Internal_Transform(RQ::EntityTransformer* transformer,
                                               RQ::TransformMatrix const& matrix)
{
  transforms++;
  // A set failure returns before the box moves or the dependent is reached, yet the call has
  // already been counted.
  if (transformResult != RQ::Error::No_errors)
    return transformResult;
  box.Apply_Transform(matrix);
  // A failure of the dependent shows only in dependentResult; this entity still reports success.
  if (dependent)
    dependentResult = transformer->Internal_Transform(dependent, matrix);
  return RQ::Error::No_errors;
}

RQ::Entity* PlacedTestEntity::Internal_Copy() const
{
  PlacedTestEntity* const copy = new PlacedTestEntity(box);
  // The copy refers to the original's own parents until Map_EntityReferences runs on it.
  for (auto const& parent : parents_)
    copy->Add_Parent(parent->Get());
  return copy;
}

RQ::Error PlacedTestEntity::Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const
{
  for (auto const& parent : parents_)
  {
    RQ::Error const result = scanner->Scan_Parent(parent->Get());
    if (result != RQ::Error::No_errors)
      return result;
  }
  return RQ::Error::No_errors;
}

RQ::Error PlacedTestEntity::Map_EntityReferences(RQ::UIDMapper const* mapper)
{
  for (auto& parent : parents_)
    mapper->Map_ParentReference(parent.get());
  return RQ::Error::No_errors;
}

} // namespace RQTest
