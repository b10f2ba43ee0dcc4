// AttributeRegistry: the home of one kind of attribute. It fixes the kind's class
// identifier and object size, owns the pool of attribute-sized slots that every attribute
// of the kind is allocated from, keeps the live attributes of the kind in a ring with a
// count (Attribute.h), and says whether an entity may carry more than one of them
// (multiple instantiation; without it Check_Integrity repairs entities that carry more).
//
// Registries are either process-wide, one per attribute class, made on first use through
// an AttributeRegistrySingleton and never destroyed, or owned by an object for its
// private use, which deletes the registry (Entity::Delete) when it is done: a registry
// deletes every attribute it still holds before it goes, and then its pool. Registries
// are made with plain new.
//
// A registry is an entity; it refuses the entity operations that make no sense for it
// (extent box, transform of unshared attributes, copy, native write) with a message and
// Invalid_entity (2088), or null for Internal_Copy. Inquire_Description is "Attribute
// Registry", or "Attribute Registry (<class name>)" in a per-thread buffer of 255 bytes
// that the next call on the same thread overwrites; a longer text is cut to fit.
//
// Threads: the registry's recursive mutex guards the ring and the count; Inquire_Attributes
// holds it while it walks the ring. Inquire_Entities, Clear, Internal_Transform and
// Check_Integrity work on a snapshot taken under the mutex and call into the attributes
// without holding it. The pool has its own mutex.
#ifndef RQ_OBJECT_ATTRIBUTEREGISTRY_H
#define RQ_OBJECT_ATTRIBUTEREGISTRY_H

#include <memory>

#include "rq/base/ClassID.h"
#include "rq/base/MemoryChunk.h"
#include "rq/base/Mutex.h"
#include "rq/object/Entity.h"

namespace RQ
{

class AttributeRegistry : public Entity
{
  RQ_DECLARE_CLASSID(AttributeRegistry)

public:
  // The attribute size (the pool's slot size), the multiple-instantiation flag and the
  // class of the attributes (may be empty).
  AttributeRegistry(unsigned long attributeSize, bool multipleInstantiation,
                    ClassID const& attributeClassID);

  unsigned long Inquire_AttributeSize() const { return attributeSize_; }
  bool Inquire_MultipleInstantiation() const { return multipleInstantiation_; }
  ClassID const& Inquire_AttributeClassID() const { return attributeClassID_; }
  // The number of attributes in the ring.
  int Size() const;
  bool IsEmpty() const { return Size() == 0; }

  // With `count` given it receives the number of attributes and the list is not touched;
  // otherwise the list is replaced by the attributes in ring (creation) order.
  void Inquire_Attributes(EntityList<Attribute>* list, int* count) const;
  // The carriers: per attribute in ring order its first owner (null when detached), or,
  // for shared attributes, all the entities each one lists.
  void Inquire_Entities(EntityList<Entity>* entities) const;
  // Deletes every attribute of the registry.
  void Clear();

  char const* Inquire_Description() const override;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Without multiple instantiation: every carrier keeps its first attribute of this
  // registry; each later one is deleted (or, when shared, detached from it) with a
  // message. Attribute_exists (2083) when anything was repaired, else 0. The error array
  // is emptied and never filled; the level is not used.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  AttributeRegistry* Copy(bool share) const override;

protected:
  // Clear(), then the pool goes.
  ~AttributeRegistry() override;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  Attribute* Inquire_FirstAttribute() const { return firstAttribute_; }
  void Assign_FirstAttribute(Attribute* attribute) { firstAttribute_ = attribute; }
  MemoryChunk* Inquire_AttributeChunk() const { return attributeChunk_.get(); }

  unsigned long attributeSize_;
  bool multipleInstantiation_;
  ClassID attributeClassID_;
  Attribute* firstAttribute_;
  std::unique_ptr<MemoryChunk> attributeChunk_;
  int size_;
  mutable Mutex mutex_;

  // The ring, the count and the pool are the attributes' to change.
  friend class Attribute;
};

} // namespace RQ

#endif
