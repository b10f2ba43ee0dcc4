// Entity classes and a reader for the native file tests.
//
// PlacedEntity is a major entity with a record of its own: a label, a number, a weight,
// the Transform that places it (a parent reference, reported to the support scanner), a
// loose reference that the scanner is not told about (so a file holds it only when its
// target is written for another reason) and a plain list of peers (written as a UID
// list). Optionally it names one more entity as its support (for example the registry of
// the shared attributes it carries). A weight that is not finite makes its record fail
// halfway, as a stream that refuses a value does.
//
// TaggedSharedAttribute is a shared attribute that is written to files: its record holds
// its tag. TestFileReader registers the readers of all these classes and of Transform,
// DictionaryAttribute and SharedAttributeRef, counts the calls of its hooks and lets the
// test choose their results.
#ifndef TEST_RQ_LITE_OBJECT_NATIVETESTENTITIES_H
#define TEST_RQ_LITE_OBJECT_NATIVETESTENTITIES_H

#include "ObjectTestEntities.h"
#include "rq/base/CharString.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/ParentReference.h"
#include "rq/object/SharedAttribute.h"
#include "rq/object/Transform.h"

namespace RQTest
{

// Runs the protected transform step of an entity, as the entity transformer does.
struct TransformAccess : RQ::Entity
{
  static RQ::Error Run(RQ::Entity* entity, RQ::TransformMatrix const& matrix)
  {
    return (entity->*(&TransformAccess::Internal_Transform))(nullptr, matrix);
  }
};

class PlacedEntity : public TestMajorEntity
{
  RQ_DECLARE_CLASSID(PlacedEntity)

public:
  PlacedEntity();
  char const* Inquire_Description() const override { return "Placed Entity"; }

  // The entity reader of "PlacedEntity" records.
  static RQ::Error Read_Native(RQ::NativeFileReader const* reader, RQ::Entity** out);

  RQ::CharString label;
  int number = 0;
  double weight = 0.0;
  RQ::ParentReference<RQ::Transform> placement;
  RQ::ParentReference<RQ::Entity> loose;
  RQ::EntityList<RQ::Entity> peers;
  // Reported to the scanner as a parent when set; not written.
  RQ::Entity const* support = nullptr;

protected:
  RQ::Entity* Internal_Copy() const override;
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override;
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
};

class TaggedSharedAttribute : public RQ::SharedAttribute
{
  RQ_DECLARE_CLASSID(TaggedSharedAttribute)

public:
  // A registry of tagged shared attributes, several per entity (delete with Delete).
  static RQ::AttributeRegistry* Create_Registry();
  static TaggedSharedAttribute* Create(RQ::AttributeRegistry* registry, int tag);
  // The attribute reader of "TaggedSharedAttribute" records: carried by no entity yet.
  static RQ::Error Read_Native(RQ::NativeFileReader const* reader, RQ::AttributeRegistry* registry,
                               RQ::Entity* owner, RQ::Attribute** out);

  TaggedSharedAttribute(RQ::AttributeRegistry* registry, RQ::Entity* entity) : SharedAttribute(registry, entity) {}
  char const* Inquire_Description() const override { return "Tagged Shared Attribute"; }
  bool Inquire_Writable() const override { return true; }

  int tag = 0;

protected:
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
};

class TestFileReader : public RQ::NativeFileReader
{
public:
  // With the readers of PlacedEntity, Transform and DictionaryAttribute; the shared
  // attribute readers when a registry of tagged shared attributes is given.
  TestFileReader(RQ::DataStream* stream, char const* expectedForeignPackage,
                 RQ::AttributeRegistry* sharedRegistry = nullptr);

  int prepared = 0;
  int completed = 0;
  RQ::Error prepareResult;
  RQ::Error completeResult;

protected:
  RQ::Error Prepare_Read() override;
  RQ::Error Complete_Read() override;
};

} // namespace RQTest

#endif
