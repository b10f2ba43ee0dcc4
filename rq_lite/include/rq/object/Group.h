// Group: an entity whose only content is an ordered list of other entities, its members.
// Class name "Group", parent Entity; description "Group"; major. Instance derives from it
// and places the members by a transform.
//
// Membership is a mutual reference: the group holds one slot (a weakly binding parent
// reference) per member, and the member carries the slot's observer, which passes the
// member's events on to the group. The member may be deleted while it is in a group (the
// group lets go of its slot); like every binding reference the slot keeps a member alive
// that nothing else binds, and dropping it (detaching, clearing, deleting the group)
// deletes such a member. Member order is attachment order until a removal, which is
// unordered (the last slot's entity takes the freed place). An entity may be a member
// more than once (attaching warns and goes ahead); a null entity and the group itself are
// refused (Invalid_specification, 2089, with "Group::Attach_Entity: Cannot attach NULL
// Entity to Group!" or "Group::Attach_Entity: Cannot attach Group to itself!").
// Detaching a non-member logs "INTERNAL ERROR: Group::Detach_Entity: Entity not in
// Group!" and answers General_unknown (1).
//
// Extent box: the union of the members' boxes (Entity_Inquire_ExtentBox of each member,
// which an instance overrides to place them), computed on first use and cached until a
// change resets it; with no valid member box it is the invalid box with No_extents
// (2090), otherwise the last non-zero code of the members.
//
// Groups that contain each other (directly or through nested groups) are not refused, but
// every walk through them ends: the box of a group met again while its own box is being
// computed is the invalid box with Invalid_specification (2089) and "Group::
// Inquire_ExtentBox:  Group %p (%s) contains itself!"; a change announcement that comes
// back to the group it started from stops there with 2089 and "Group::Announce_Change:
// Group %p (%s) contains itself!".
//
// Events: attaching, detaching, clearing and every change, transform, deletion, merge and
// derived replacement of a member reset the cached box and broadcast a ChangeEvent about
// the group (so changes climb through nested groups); a member that is split leaves both
// pieces in the group; a member merged away leaves it.
//
// Native record "Group": the cached box (three intervals; [1, 0] three times when none is
// cached; writing never computes it), the slot count and one UID per slot (0 for a slot
// without entity). Reading stores a valid box as the cache and keeps the UIDs in the slots
// until the reader maps them (Map_EntityReferences in reading mode).
//
// Threads: no lock guards a group: one thread changes it at a time. Only the first
// computation of the cached box is serialised (LazyPointer), so concurrent readers compute
// it once.
#ifndef RQ_OBJECT_GROUP_H
#define RQ_OBJECT_GROUP_H

#include "rq/base/IntervalVector3D.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/MutualEntityReferenceList.h"

namespace RQ
{

class NativeFileReader;

class Group : public Entity
{
  RQ_DECLARE_CLASSID(Group)

public:
  // A new empty group; 0.
  static Error Create(Group** group);
  // A new group with the listed entities attached; 0 whatever the attachments gave.
  static Error Create(EntityList<Entity> const& entities, Group** group);

  virtual Error Attach_Entity(Entity const* entity);
  // Attach_Entity for each listed entity, also after failures; the last non-zero result.
  virtual Error Attach_Entities(EntityList<Entity> const& entities);
  // Removes the first slot of the entity (for null: the first slot without entity).
  virtual Error Detach_Entity(Entity const* entity);
  // Drops every slot; when there were any, the box is reset and a ChangeEvent about the
  // group is broadcast (its result returned).
  virtual Error Clear();
  // True when the entity is a member (carries an observer of this group).
  bool Contains_Entity(Entity const* entity) const;
  // The members in slot order, duplicates kept, slots without entity left out.
  void Inquire_Entities(EntityList<Entity>* entities) const;
  // The number of slots, empty ones included.
  int Inquire_SlotCount() const { return members_.Size(); }
  // The groups (instances included) that have the entity as a member.
  static void Entity_Inquire_Groups(Entity const* entity, EntityList<Group>* groups);
  // False; an instance answers true.
  virtual bool Inquire_Instance() const;
  // The member's own box and result; an instance places it by its transform.
  virtual Error Entity_Inquire_ExtentBox(Entity const* entity, IntervalVector3D& box) const;
  static EntityExtentBox Compute_ExtentBox(Group const* group);
  // Drops the cached box (no lock taken).
  void Reset_ExtentBox();
  // The cached box (computed on first use) and its code.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // The cached box when there is one (for writers and tests), else null; computes nothing.
  EntityExtentBox const* Inquire_CachedExtentBox() const { return extentBox_.Inquire_Value(); }

  char const* Inquire_Description() const override;
  // A group checks nothing: the list is emptied; 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Group* Copy(bool share) const override;

  // The reader of "Group" records: fills the group in *entity when it is set (a
  // subclass's reader made it), else a new group, handed out only when the whole record
  // was read (a group read in part is deleted, *entity stays null). The first failure.
  static Error Read_Native(NativeFileReader const* reader, Entity** entity);

protected:
  Group();
  ~Group() override;

  // Drops the cached box; the members move, if at all, as the group's support.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  // Each member as a parent that counts as major.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_MergeEvent(MergeEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

  // The member slots, for subclasses and the reader.
  WeaklyBindingParentReferenceList<Entity>& Inquire_MemberList() { return members_; }
  // Copies this group's cached box (when there is one) and members into the copy.
  void Copy_GroupPart(Group* copy) const;
  // The record fields after the header: box, slot count, member UIDs (the first
  // failure); and their reading, which keeps the UIDs in the slots until mapping.
  Error Write_GroupPart(NativeFileWriter* writer) const;
  Error Read_GroupPart(NativeFileReader const* reader);
  // A ChangeEvent about the group after its box is reset; the broadcast's result.
  Error Announce_Change();

private:
  LazyPointer<EntityExtentBox, Group, &Group::Compute_ExtentBox> extentBox_;
  WeaklyBindingParentReferenceList<Entity> members_;
};

} // namespace RQ

#endif
