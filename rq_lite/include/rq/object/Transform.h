// Transform: the entity that holds one TransformMatrix, so that a placement can be
// referenced, copied, transformed and stored in native files like any other entity. An
// instance refers to a Transform for its placement and reads the matrix through
// Inquire_Transform. Class name "Transform", parent Entity.
//
// A Transform has no geometry: it references no entity, depends on none (its scan and its
// reference mapping do nothing) and is minor (Is_Major false), so it is written only as
// the support of the entities that reference it. Asking it for an extent box is an error:
// the box comes back invalid ([1, 0] on every axis), "Transform::Inquire_ExtentBox:
// Unsupported entity type" is logged and Invalid_entity (2088) returned. Check_Integrity
// finds nothing at any level.
//
// Lifetime: made by Create (the identity, in no database), by Internal_Copy (a copy of the
// 16 entries, without cache) or by Read_Native; changed only by Internal_Transform (the
// held matrix T becomes M T: T first, then M); deleted through the entity layer. An
// entity that references it binds it.
//
// Native record, after the entity header "Transform": the 16 matrix entries in storage
// order (column by column, the translation column last), one 64-bit real each.
// Read_Native is the entity reader of the record; a read that fails hands out nothing and
// deletes the Transform it had begun.
//
// Threads: as for every entity. Transform_Normal3D on the held matrix builds its cache, so
// a Transform shared between threads has that cache built first (one Transform_Normal3D
// on Inquire_Transform's matrix before the threads start): no lock guards it, and the
// entity's mutex is private to the object model.
#ifndef RQ_OBJECT_TRANSFORM_H
#define RQ_OBJECT_TRANSFORM_H

#include "rq/base/TransformMatrix.h"
#include "rq/object/Entity.h"

namespace RQ
{

class NativeFileReader;

class Transform : public Entity
{
  RQ_DECLARE_CLASSID(Transform)

public:
  // A new Transform holding the identity in *out; 0.
  static Error Create(Transform** out);
  // The entity reader of "Transform" records: *out is null until all 16 entries are read;
  // the first failing read is returned.
  static Error Read_Native(NativeFileReader const* reader, Entity** out);

  TransformMatrix const& Inquire_Transform() const { return matrix_; }

  bool Is_Major() const override;
  char const* Inquire_Description() const override;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Transform* Copy(bool share) const override;

protected:
  Transform();
  ~Transform() override;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  TransformMatrix matrix_;

  // An instance sets the placement it holds when it is transformed.
  friend class Instance;
};

} // namespace RQ

#endif
