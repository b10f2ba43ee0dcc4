// Group: members held through weakly binding mutual references, the lazily computed
// union box (with its guard against groups that contain each other), the reactions to
// the members' events, copying and mapping of the member slots.
#include "rq/object/Group.h"

#include <algorithm>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// Implements an entity that holds other entities as members and follows what happens to them.
// Attaching, detaching, clearing and the members' events lead to Announce_Change, which drops the
// cached box and broadcasts a ChangeEvent, to which a group around this one reacts in the same
// way. The box is computed when asked for and kept in extentBox_ until the next change. Two lists
// per thread, one for boxes and one for announcements, stop the recursion when a group contains
// itself. Copying, reading and writing are split into group parts that a derived class calls for
// its share.
RQ_DEFINE_CLASSID(Group, Entity)

namespace
{

// The groups whose box this thread is computing, innermost last: a group met again while
// its own box is being computed contains itself.
thread_local std::vector<Group const*> boxesInComputation;

// The groups whose change this thread is announcing: a group whose announcement comes
// back to it contains itself.
thread_local std::vector<Group const*> changesInAnnouncement;

// Keeps a group on one of the lists above while it works.
struct OnStack
{
  OnStack(std::vector<Group const*>& stack, Group const* group) : stack_(stack)
  {
    stack_.push_back(group);
  }
  // Takes off the last entry without looking at it, so the objects on one list must end in the
  // reverse order of their creation, as local variables do.
  ~OnStack() { stack_.pop_back(); }
  std::vector<Group const*>& stack_;
};

bool Inquire_OnStack(std::vector<Group const*> const& stack, Group const* group)
{
  return std::find(stack.begin(), stack.end(), group) != stack.end();
}

// The code returned here is the one by which Compute_ExtentBox recognizes a cycle and keeps it
// apart from a group that merely has no extents.
Error Report_Cycle(char const* operation, Group const* group)
{
  ErrorLogger::LogError(CharString::Sprintf("Group::%s:  Group %p (%s) contains itself!\n",
                                            operation, static_cast<void const*>(group),
                                            group->Inquire_Description()));
  return Error::Invalid_specification;
}

} // namespace

Group::Group() : members_(this) {}

// The slots go with the member list (each deletes its observer); no event.
Group::~Group() = default;

Error Group::Create(Group** group)
{
  *group = new Group();
  return Error::No_errors;
}

Error Group::Create(EntityList<Entity> const& entities, Group** group)
{
  Create(group);
  (*group)->Attach_Entities(entities);
  return Error::No_errors;
}

char const* Group::Inquire_Description() const
{
  return "Group";
}

Group* Group::Copy(bool share) const
{
  return Group::Downcast(Entity::Copy(share));
}

// The box goes before the broadcast, so a handler that asks for it during the event gets a new
// one. If A holds B and B holds A, a change of A makes B announce, and B's event comes back to A;
// A is then on the list, and the round ends with an error instead of running on.
Error Group::Announce_Change()
{
  Reset_ExtentBox();
  if (Inquire_OnStack(changesInAnnouncement, this))
    return Report_Cycle("Announce_Change", this);
  OnStack const announcing(changesInAnnouncement, this);
  return ChangeEvent(this, false).Broadcast();
}

// Refuses null and the group itself, but a cycle through other groups is not looked for here; the
// two lists above catch it later. An entity that is already a member only causes a warning and
// gets a second slot.
Error Group::Attach_Entity(Entity const* entity)
{
  if (!entity)
  {
    ErrorLogger::LogError("Group::Attach_Entity: Cannot attach NULL Entity to Group!\n");
    return Error::Invalid_specification;
  }
  if (entity == this)
  {
    ErrorLogger::LogError("Group::Attach_Entity: Cannot attach Group to itself!\n");
    return Error::Invalid_specification;
  }
  if (Contains_Entity(entity))
    ErrorLogger::LogWarning(CharString::Sprintf(
      "Group::Attach_Entity: About to duplicate link from %p (%s) to %p (%s)!\n",
      static_cast<void const*>(entity), entity->Inquire_Description(), static_cast<void*>(this),
      Inquire_Description()));
  members_.Append(const_cast<Entity*>(entity));
  return Announce_Change();
}

// A refused entity does not stop the others, and the last error is returned. Each accepted entity
// announces a change of its own: ten entities give ten broadcasts.
Error Group::Attach_Entities(EntityList<Entity> const& entities)
{
  Error result;
  for (int i = 0; i < entities.Size(); i++)
  {
    Error const attached = Attach_Entity(entities[i]);
    if (attached != Error::No_errors)
      result = attached;
  }
  return result;
}

// Gives up one slot only, so an entity attached twice is still a member afterwards.
Error Group::Detach_Entity(Entity const* entity)
{
  int const slot = members_.Find(entity);
  if (slot < 0)
  {
    ErrorLogger::LogError("INTERNAL ERROR: Group::Detach_Entity: Entity not in Group!\n");
    return Error::General_unknown;
  }
  // Dropping the observer first: the member goes when nothing else binds it.
  members_.Inquire_Reference(slot) = nullptr;
  // The emptied slot has to go as well: Handle_DeleteEvent and Handle_MergeEvent take a null slot
  // as the sign of a deleted member.
  members_.RemoveUnordered(slot);
  return Announce_Change();
}

// A group without slots stays silent; otherwise a single announcement covers all the members
// dropped.
Error Group::Clear()
{
  if (members_.Size() == 0)
    return Error::No_errors;
  members_.Clear();
  return Announce_Change();
}

bool Group::Contains_Entity(Entity const* entity) const
{
  return EntitySupportScanner::Entity_Inquire_ReferencedByEntity(
    entity, EntitySupportScanner::Relation_WeakChild, this);
}

// Null slots are left out, so positions in the result need not match slot numbers in members_.
void Group::Inquire_Entities(EntityList<Entity>* entities) const
{
  entities->Clear();
  for (int i = 0; i < members_.Size(); i++)
    if (Entity* const member = members_[i])
      entities->Append(member);
}

void Group::Entity_Inquire_Groups(Entity const* entity, EntityList<Group>* groups)
{
  EntityList<Entity> referencing;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(
    entity, EntitySupportScanner::Relation_WeakChild, Group::Static_ClassID(), referencing);
  groups->Clear();
  // The cast relies on the class ID passed to the scanner, which limits the result to groups.
  for (int i = 0; i < referencing.Size(); i++)
    groups->Append(static_cast<Group*>(referencing[i]));
}

bool Group::Inquire_Instance() const
{
  return false;
}

// The step of Compute_ExtentBox that a derived class can replace: here the member's own box
// counts, while Instance also places it.
Error Group::Entity_Inquire_ExtentBox(Entity const* entity, IntervalVector3D& box) const
{
  return entity->Inquire_ExtentBox(box);
}

// Unites the valid member boxes: extents 0 to 1 and 3 to 5 along an axis give 0 to 5. A member's
// error is kept even if its box was usable, and the last error wins. The group stays on
// boxesInComputation throughout, so a member that asks for this group's box again is stopped in
// Inquire_ExtentBox.
EntityExtentBox Group::Compute_ExtentBox(Group const* group)
{
  OnStack const computing(boxesInComputation, group);
  EntityExtentBox result;
  IntervalVector3D scratch = IntervalVector3D::Invalid();
  for (int i = 0; i < group->members_.Size(); i++)
  {
    Entity const* const member = group->members_[i];
    if (!member)
      continue;
    Error const error = group->Entity_Inquire_ExtentBox(member, scratch);
    if (scratch.Valid())
    {
      if (result.box.Valid())
        result.box.Unite(scratch);
      else
        result.box = scratch;
    }
    if (error != Error::No_errors)
      result.error = error;
  }
  // A box that a cycle of groups made invalid keeps the cycle's code.
  if (!result.box.Valid() && result.error != Error::Invalid_specification)
    result.error = Error::No_extents;
  return result;
}

void Group::Reset_ExtentBox()
{
  extentBox_.Reset();
}

Error Group::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // This check must come before the cached value is asked for, or a group inside itself would
  // start the same computation again.
  if (Inquire_OnStack(boxesInComputation, this))
  {
    box = IntervalVector3D::Invalid();
    return Report_Cycle("Inquire_ExtentBox", this);
  }
  // The error is cached with the box, so later calls return the same code without a new
  // computation.
  EntityExtentBox const* const cached = extentBox_.Value(this);
  box = cached->box;
  return cached->error;
}

Error Group::Check_Integrity(int level, Array<EntityError>* errors) const
{
  return Entity::Check_Integrity(level, errors);
}

// The group has no geometry of its own, so only the box is out of date; the members are not moved
// from here.
Error Group::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  Reset_ExtentBox();
  return Error::No_errors;
}

void Group::Copy_GroupPart(Group* copy) const
{
  if (EntityExtentBox const* const cached = extentBox_.Inquire_Value())
    copy->extentBox_.Assign_Value(*cached);
  // The slots are added to the list directly and not through Attach_Entity, so copying announces
  // no change and warns of no duplicates. The copy refers to the same members until
  // Map_EntityReferences redirects its slots.
  copy->members_ += members_;
}

Entity* Group::Internal_Copy() const
{
  Group* const copy = new Group();
  Copy_GroupPart(copy);
  return copy;
}

Error Group::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  for (int i = 0; i < members_.Size(); i++)
  {
    Error const result = scanner->Scan_Parent(members_[i], true, false);
    if (result != Error::No_errors)
      return result;
  }
  return Error::No_errors;
}

Error Group::Map_EntityReferences(UIDMapper const* mapper)
{
  for (int i = 0; i < members_.Size(); i++)
    mapper->Map_MutualReference(&members_.Inquire_Reference(i));
  return Error::No_errors;
}

// Only an object that is exactly a Group writes its header here; a derived class writes its own
// and then calls Write_GroupPart.
Error Group::Write_Native(NativeFileWriter* writer) const
{
  if (Inquire_ClassID() == Group::Static_ClassID())
  {
    Error const header = writer->WriteEntityHeader(this, Inquire_ClassID().Inquire_Description());
    if (header != Error::No_errors)
      return header;
  }
  return Write_GroupPart(writer);
}

Error Group::Write_GroupPart(NativeFileWriter* writer) const
{
  // Only a cached box is written: writing never computes one.
  EntityExtentBox const* const cached = extentBox_.Inquire_Value();
  IntervalVector3D const box = cached ? cached->box : IntervalVector3D::Invalid();
  for (int k = 0; k < 3; k++)
  {
    Error const interval = writer->WriteInterval(box[k]);
    if (interval != Error::No_errors)
      return interval;
  }
  // Counts every slot, null ones included, because the loop below writes one UID per slot and the
  // two must agree.
  Error const count = writer->WriteInt32(members_.Size());
  if (count != Error::No_errors)
    return count;
  for (int i = 0; i < members_.Size(); i++)
  {
    Error const uid = writer->WriteEntityUID(members_[i]);
    if (uid != Error::No_errors)
      return uid;
  }
  return Error::No_errors;
}

Error Group::Read_GroupPart(NativeFileReader const* reader)
{
  IntervalVector3D box;
  for (int k = 0; k < 3; k++)
  {
    Error const interval = reader->ReadInterval(box[k]);
    if (interval != Error::No_errors)
      return interval;
  }
  // The writer puts an invalid box where none was cached. It is not stored, so that the first
  // question computes the box from the members.
  if (box.Valid())
  {
    EntityExtentBox read;
    read.box = box;
    extentBox_.Assign_Value(read);
  }
  return reader->ReadEntityUIDList(&members_);
}

// A non-null entity is filled in place and must already be a Group, as the cast does not check. On
// failure it is left to the caller, while a group made here is deleted.
Error Group::Read_Native(NativeFileReader const* reader, Entity** entity)
{
  if (*entity)
    return static_cast<Group*>(*entity)->Read_GroupPart(reader);
  // A group read only in part is handed out to nobody: it goes again.
  Group* group = nullptr;
  Create(&group);
  Error const read = group->Read_GroupPart(reader);
  if (read != Error::No_errors)
  {
    group->Delete();
    return read;
  }
  *entity = group;
  return Error::No_errors;
}

Error Group::Handle_ChangeEvent(ChangeEvent const*)
{
  return Announce_Change();
}

// The slot is found by its null reference and not by the event's entity, since the reference to a
// deleted member is already empty. One call removes one such slot.
Error Group::Handle_DeleteEvent(DeleteEvent const*)
{
  int const slot = members_.Find(nullptr);
  if (slot < 0)
  {
    ErrorLogger::LogError("INTERNAL ERROR - Group::Handle_DeleteEvent - Cannot find deleted Entity!\n");
    return Error::General_unknown;
  }
  members_.RemoveUnordered(slot);
  return Announce_Change();
}

// The piece split off a member becomes a member too, so the group still covers the whole of what
// it held before.
Error Group::Handle_SplitEvent(SplitEvent const* event)
{
  return Attach_Entity(event->Inquire_NewEntity());
}

// A null slot means that the member was the one that died in the merge, which is handled like a
// deletion; otherwise the member survived and has merely changed. The DeleteEvent made here only
// serves as an argument and is not broadcast.
Error Group::Handle_MergeEvent(MergeEvent const* event)
{
  if (members_.Find(nullptr) < 0)
    return Handle_ChangeEvent(event);
  DeleteEvent const dying(event->Inquire_DyingEntity());
  return Handle_DeleteEvent(&dying);
}

// A replacement that is not marked as derived leaves the cached box alone and announces nothing.
Error Group::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  if (!event->Inquire_Derived())
    return Error::No_errors;
  return Announce_Change();
}

} // namespace RQ
