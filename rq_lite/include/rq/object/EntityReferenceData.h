// EntityReferenceData: the record that an entity embeds for each reference it holds to
// another entity. It names the observer attribute that the reference has placed on its
// target (null while the reference is empty); the observer names the record back and
// clears it when it goes, so the record never names a destroyed observer.
//
// While a native file is read, the record holds the target's UID instead, until the
// holder's Map_EntityReferences puts a real observer in its place: Assign_EntityUID stores
// it in an empty record; a record that is not empty logs
// "EntityReferenceData::Assign_EntityUID:  Reference must be NULL initially!" and keeps
// its content. A record that holds a UID names no observer.
//
// The record is part of its holder and is used by one thread at a time.
#ifndef RQ_OBJECT_ENTITYREFERENCEDATA_H
#define RQ_OBJECT_ENTITYREFERENCEDATA_H

namespace RQ
{

class Attribute;

class EntityReferenceData
{
public:
  EntityReferenceData() = default;
  EntityReferenceData(EntityReferenceData const&) = delete;
  EntityReferenceData& operator=(EntityReferenceData const&) = delete;

  // The observer, null when the reference is empty or holds a UID.
  Attribute* Inquire_Attribute() const { return attribute_; }
  // Names the observer (null empties the record); a UID held is dropped.
  void Assign_Attribute(Attribute* attribute)
  {
    attribute_ = attribute;
    uid_ = 0;
  }

  // The UID stored while a file is read (0 when none is).
  unsigned long Inquire_EntityUID() const { return uid_; }
  void Assign_EntityUID(unsigned long uid);

private:
  Attribute* attribute_ = nullptr;
  unsigned long uid_ = 0;
};

} // namespace RQ

#endif
