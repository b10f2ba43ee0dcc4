// Entity and attribute classes for the object-model tests.
//
// TestEntity is a concrete entity whose destruction sets a flag the test owns and whose
// protected operations the tests reach through Test_ wrappers. TestMajorEntity and
// TestMinorEntity answer Is_Major as a model and as topology below the model do.
// ProbeAttribute is an unshared attribute whose event reactions the test sets: a result
// code, a side effect, and for deletion whether it takes itself off its entity.
#ifndef TEST_RQ_LITE_OBJECT_OBJECTTESTENTITIES_H
#define TEST_RQ_LITE_OBJECT_OBJECTTESTENTITIES_H

#include <functional>

#include "rq/base/Error.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/Entity.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQTest
{

class TestEntity : public RQ::Entity
{
  RQ_DECLARE_CLASSID(TestEntity)

public:
  // `destroyed` (may be null) is set when the entity is destroyed.
  explicit TestEntity(bool* destroyed = nullptr) : destroyed_(destroyed) {}

  char const* Inquire_Description() const override { return "Test Entity"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const override
  {
    return Entity::Check_Integrity(level, errors);
  }

  // Runs before the object is deleted by Internal_Delete.
  std::function<void(TestEntity*)> beforeInternalDelete;

  RQ::Error Test_HandleChangeEvent(RQ::ChangeEvent const* event) { return Handle_ChangeEvent(event); }
  RQ::Error Test_HandleDeleteEvent(RQ::DeleteEvent const* event) { return Handle_DeleteEvent(event); }
  RQ::Error Test_HandleCopyEvent(RQ::CopyEvent const* event) { return Handle_CopyEvent(event); }
  void Test_AssignEntityPart(Entity const& other) { Entity::operator=(other); }
  // Destroys the object without any deletion protocol.
  void Test_DestroyDirectly() { delete this; }

protected:
  ~TestEntity() override;

  RQ::Error Internal_Delete() override;
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override
  {
    return RQ::Error::No_errors;
  }
  Entity* Internal_Copy() const override { return new TestEntity(); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override
  {
    return RQ::Error::No_errors;
  }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  bool* destroyed_;
};

// A major entity, as a model is.
class TestMajorEntity : public TestEntity
{
  RQ_DECLARE_CLASSID(TestMajorEntity)

public:
  using TestEntity::TestEntity;
  char const* Inquire_Description() const override { return "Test Major Entity"; }
};

// A minor entity, as topology below the model is.
class TestMinorEntity : public TestEntity
{
  RQ_DECLARE_CLASSID(TestMinorEntity)

public:
  using TestEntity::TestEntity;
  char const* Inquire_Description() const override { return "Test Minor Entity"; }
  bool Is_Major() const override { return false; }
};

class ProbeAttribute : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(ProbeAttribute)

public:
  // The process-wide registry of probes (multiple per entity).
  static RQ::AttributeRegistry* Singleton_AttributeRegistry();
  // A probe on the carrier, from the given registry or the singleton.
  static ProbeAttribute* Create(RQ::Entity* carrier, RQ::AttributeRegistry* registry = nullptr);

  ProbeAttribute(RQ::AttributeRegistry* registry, RQ::Entity* carrier)
    : UnsharedAttribute(registry, carrier)
  {
  }
  ~ProbeAttribute() override;

  char const* Inquire_Description() const override { return "Probe Attribute"; }
  bool Inquire_Binding() const override { return binding; }

  // Reactions: each handler runs its side effect (when set) and returns its result. On a
  // delete event the probe deletes itself afterwards unless stayOnDelete is set.
  RQ::Error changeResult;
  RQ::Error copyResult;
  RQ::Error deleteResult;
  bool stayOnDelete = false;
  bool binding = false;
  std::function<void(RQ::ChangeEvent const*)> onChange;
  std::function<void(RQ::CopyEvent const*)> onCopy;
  std::function<void(RQ::DeleteEvent const*)> onDelete;
  // Set when the probe is destroyed (may be null); run when it is destroyed (may be empty).
  bool* destroyed = nullptr;
  std::function<void()> onDestroy;

protected:
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const* event) override;
  RQ::Error Handle_CopyEvent(RQ::CopyEvent const* event) override;
  RQ::Error Handle_DeleteEvent(RQ::DeleteEvent const* event) override;
};

} // namespace RQTest

#endif
