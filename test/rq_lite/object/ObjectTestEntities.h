// Entity and attribute classes for the object-model tests.
//
// TestEntity is a concrete entity whose destruction sets a flag the test owns and whose
// protected operations the tests reach through Test_ wrappers. TestMajorEntity and
// TestMinorEntity answer Is_Major as a model and as topology below the model do.
// ProbeAttribute is an unshared attribute whose event reactions the test sets: a result
// code, a side effect, and for deletion whether it takes itself off its entity; its split,
// merge, transform and replace reactions are the test's when set, else the defaults.
// FollowingAttribute follows its entity through merges and replacements (the transfer and
// swap reactions), from a registry the test makes. TestReferrer holds references of every
// kind and records the events passed on to it. Geometry, Surface and Plane stand in for
// the geometry classes above the object model (database boxes and summaries).
#ifndef TEST_RQ_LITE_OBJECT_OBJECTTESTENTITIES_H
#define TEST_RQ_LITE_OBJECT_OBJECTTESTENTITIES_H

#include <functional>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/Entity.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityReference.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ParentReference.h"
#include "rq/object/PrivateSupportEntityReference.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/TransformEvent.h"
#include "rq/object/WeaklyBindingParentReference.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQTest
{

// An address as the "%p" of the library's own texts print it.
inline std::string Address(void const* p)
{
  return RQ::CharString::Sprintf("%p", p).ConstData();
}

// Calls an entity's (or attribute's) protected event handlers directly, as a broadcast
// does, with any event: for the reactions to events that name neither of its entities.
struct HandlerAccess : RQ::Entity
{
  static RQ::Error Replace(RQ::Entity* entity, RQ::ReplaceEvent const* event)
  {
    return (entity->*(&HandlerAccess::Handle_ReplaceEvent))(event);
  }
  static RQ::Error Merge(RQ::Entity* entity, RQ::MergeEvent const* event)
  {
    return (entity->*(&HandlerAccess::Handle_MergeEvent))(event);
  }
};

class TestEntity : public RQ::Entity
{
  RQ_DECLARE_CLASSID(TestEntity)

public:
  // `destroyed` (may be null) is set when the entity is destroyed.
  explicit TestEntity(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  // From now on `destroyed` is set when the entity is destroyed.
  void Watch_Destruction(bool* destroyed) { destroyed_ = destroyed; }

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
  // Whether the copy reaction counts as local (copyLocal; false by default, since the
  // reaction runs whatever a test gives it).
  bool Inquire_CopyReactionLocal() const override { return copyLocal; }
  // The default merge reaction, whatever the event names.
  RQ::Error Test_DefaultMerge(RQ::MergeEvent const* event)
  {
    return UnsharedAttribute::Handle_MergeEvent(event);
  }

  // Reactions: each handler runs its side effect (when set) and returns its result. On a
  // delete event the probe deletes itself afterwards unless stayOnDelete is set.
  RQ::Error changeResult;
  RQ::Error copyResult;
  RQ::Error deleteResult;
  bool stayOnDelete = false;
  bool binding = false;
  bool copyLocal = false;
  std::function<void(RQ::ChangeEvent const*)> onChange;
  std::function<void(RQ::CopyEvent const*)> onCopy;
  std::function<void(RQ::DeleteEvent const*)> onDelete;
  // When set, the reaction to the event kind (in place of the default).
  std::function<RQ::Error(RQ::SplitEvent const*)> onSplit;
  std::function<RQ::Error(RQ::MergeEvent const*)> onMerge;
  std::function<RQ::Error(RQ::TransformEvent const*)> onTransform;
  std::function<RQ::Error(RQ::ReplaceEvent const*)> onReplace;
  // Set when the probe is destroyed (may be null); run when it is destroyed (may be empty).
  bool* destroyed = nullptr;
  std::function<void()> onDestroy;

protected:
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const* event) override;
  RQ::Error Handle_CopyEvent(RQ::CopyEvent const* event) override;
  RQ::Error Handle_DeleteEvent(RQ::DeleteEvent const* event) override;
  RQ::Error Handle_SplitEvent(RQ::SplitEvent const* event) override;
  RQ::Error Handle_MergeEvent(RQ::MergeEvent const* event) override;
  RQ::Error Handle_TransformEvent(RQ::TransformEvent const* event) override;
  RQ::Error Handle_ReplaceEvent(RQ::ReplaceEvent const* event) override;
};

class FollowingAttribute : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(FollowingAttribute)

public:
  // A registry of following attributes, one or several per entity (delete with Delete).
  static RQ::AttributeRegistry* Create_Registry(bool multiple);
  static FollowingAttribute* Create(RQ::Entity* carrier, RQ::AttributeRegistry* registry);

  FollowingAttribute(RQ::AttributeRegistry* registry, RQ::Entity* carrier)
    : UnsharedAttribute(registry, carrier)
  {
  }
  char const* Inquire_Description() const override { return "Following Attribute"; }
  RQ::Error Test_Merge(RQ::MergeEvent const* event) { return Handle_MergeEvent(event); }
  RQ::Error Test_Replace(RQ::ReplaceEvent const* event) { return Handle_ReplaceEvent(event); }

protected:
  RQ::Error Handle_MergeEvent(RQ::MergeEvent const* event) override
  {
    return Handle_MergeEvent_Transfer(event);
  }
  RQ::Error Handle_ReplaceEvent(RQ::ReplaceEvent const* event) override
  {
    return Handle_ReplaceEvent_Swap(event);
  }
};

// An entity holding one reference of each kind (all empty at first, owned by itself) and
// recording, as "<kind> <event line>", every event passed on to it. Its delete reaction
// accepts (0) when acceptDelete is set, else it is the default refusal.
class TestReferrer : public TestEntity
{
  RQ_DECLARE_CLASSID(TestReferrer)

public:
  explicit TestReferrer(bool* destroyed = nullptr);
  char const* Inquire_Description() const override { return "Test Referrer"; }

  RQ::EntityReference<RQ::Entity> plain;
  RQ::BindingEntityReference<RQ::Entity> binding;
  RQ::ParentReference<RQ::Entity> parent;
  RQ::WeaklyBindingParentReference<RQ::Entity> weak;
  RQ::PrivateSupportEntityReference<RQ::Entity> support;

  bool acceptDelete = false;
  std::vector<std::string> heard;

protected:
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const* event) override;
  RQ::Error Handle_TransformEvent(RQ::TransformEvent const* event) override;
  RQ::Error Handle_DeleteEvent(RQ::DeleteEvent const* event) override;
  RQ::Error Handle_SplitEvent(RQ::SplitEvent const* event) override;
  RQ::Error Handle_MergeEvent(RQ::MergeEvent const* event) override;
  RQ::Error Handle_ReplaceEvent(RQ::ReplaceEvent const* event) override;
};


// Stand-ins for the geometry classes that live above the object model, named as those
// are: Geometry (below Entity), Surface (below Geometry) and Plane (below Surface). Each
// answers the description it was made with, and the extent box and result that the test
// sets (a unit box and 0 unless set). Copies keep the class, the description, the box
// and the origin. A plane has an origin (the stand-in for its frame's origin), which it
// contributes to database boxes as a real plane does once Register_ExtentPoint has run.
class Geometry : public RQ::Entity
{
  RQ_DECLARE_CLASSID(Geometry)

public:
  explicit Geometry(std::string description = "Geometry", bool* destroyed = nullptr)
    : box(RQ::IntervalVector3D::Unit()), description_(std::move(description)),
      destroyed_(destroyed)
  {
  }

  char const* Inquire_Description() const override { return description_.c_str(); }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& extent) const override
  {
    extent = box;
    return boxResult;
  }
  RQ::Error Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const override
  {
    return Entity::Check_Integrity(level, errors);
  }

  RQ::IntervalVector3D box;
  RQ::Error boxResult;

protected:
  // A copy of the description, box and result; not watched.
  Geometry(Geometry const& other)
    : Entity(other), box(other.box), boxResult(other.boxResult),
      description_(other.description_), destroyed_(nullptr)
  {
  }
  ~Geometry() override
  {
    if (destroyed_)
      *destroyed_ = true;
  }

  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override
  {
    return RQ::Error::No_errors;
  }
  Entity* Internal_Copy() const override { return new Geometry(*this); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override
  {
    return RQ::Error::No_errors;
  }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  std::string description_;
  bool* destroyed_;
};

class Surface : public Geometry
{
  RQ_DECLARE_CLASSID(Surface)

public:
  explicit Surface(std::string description = "Surface", bool* destroyed = nullptr)
    : Geometry(std::move(description), destroyed)
  {
  }

protected:
  Entity* Internal_Copy() const override { return new Surface(*this); }
};

class Plane : public Surface
{
  RQ_DECLARE_CLASSID(Plane)

public:
  explicit Plane(RQ::Vector3D const& at = RQ::Vector3D(0.0, 0.0, 0.0), bool* destroyed = nullptr)
    : Surface("Plane", destroyed), origin(at)
  {
  }
  // Makes database boxes take a plane's origin in place of its box (idempotent).
  static void Register_ExtentPoint();

  RQ::Vector3D origin;

protected:
  Entity* Internal_Copy() const override { return new Plane(*this); }
};

} // namespace RQTest

#endif
