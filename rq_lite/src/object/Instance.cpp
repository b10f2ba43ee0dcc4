// Instance: the placed group: its Transform reference, the placed member boxes, the
// transformation of its placement, and the expansion into explicit, transformed copies of
// its members (with the guard against instances and groups that contain each other and
// the preparation of copies for placements that are not similarities).
#include "rq/object/Instance.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/Transform.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// Adds a Transform to a group, so that its members appear at another place without being copied.
// Group supplies members, box caching and event handling; this class places each member's box and
// handles the Transform after the group part when copying, scanning, mapping, reading and writing.
// Create_ExplicitEntities turns the placement into real entities: plain groups are opened, nested
// instances expanded if asked, the rest copied, and the result transformed and announced by
// CopyEvents. Placements that are not similarities first go through the conversions registered for
// the whole process.
RQ_DEFINE_CLASSID(Instance, Group)

namespace
{

// The conversions that curves and surfaces register.
std::array<std::atomic<Instance::BSplineConversion>, 4> conversions{};

Error Report_Cycle(char const* kind, Entity const* entity)
{
  ErrorLogger::LogError(CharString::Sprintf(
    "Instance::Create_ExplicitEntities:  %s %p (%s) contains itself!\n", kind,
    static_cast<void const*>(entity), entity->Inquire_Description()));
  return Error::Invalid_specification;
}

// Compares the exact class, so an Instance is not plain although it derives from Group: opened
// like a group, it would lose its placement.
bool Is_PlainGroup(Entity const* entity)
{
  return entity && entity->Inquire_ClassID() == Group::Static_ClassID();
}

// The first plain group met again below itself when the listed entities' plain groups are
// opened; null when there is none. `done`: groups already opened without finding one.
Group const* Find_PlainGroupCycle(EntityList<Entity> const& entities,
                                  std::vector<Group const*>& path, std::vector<Group const*>& done)
{
  for (int i = 0; i < entities.Size(); i++)
  {
    if (!Is_PlainGroup(entities[i]))
      continue;
    Group const* const group = static_cast<Group const*>(entities[i]);
    // The path holds only the groups above this one, so a hit is a real cycle. A group reached by
    // two separate ways is none: if A holds B and C and both hold D, D is found in the done list
    // the second time and skipped.
    if (std::find(path.begin(), path.end(), group) != path.end())
      return group;
    if (std::find(done.begin(), done.end(), group) != done.end())
      continue;
    EntityList<Entity> members;
    group->Inquire_Entities(&members);
    path.push_back(group);
    Group const* const cycle = Find_PlainGroupCycle(members, path, done);
    path.pop_back();
    if (cycle)
      return cycle;
    done.push_back(group);
  }
  return nullptr;
}

// Plain groups give way to their members, pass after pass, until none is left (the
// caller has made sure that no plain group contains itself).
void Open_PlainGroups(EntityList<Entity>& work)
{
  for (bool found = true; found;)
  {
    found = false;
    // Backwards, so a removal does not disturb the entries still to be visited. Members join at
    // the end, behind the index, and are looked at in the next pass, which the found flag asks
    // for.
    for (int i = work.Size() - 1; i >= 0; i--)
    {
      if (!Is_PlainGroup(work[i]))
        continue;
      Group const* const group = static_cast<Group const*>(work[i]);
      work.RemoveUnordered(i);
      EntityList<Entity> members;
      group->Inquire_Entities(&members);
      work += members;
      found = true;
    }
  }
}

// True for a rotation with uniform scale and translation (a mirror is none).
bool Is_Similarity(TransformMatrix const& m)
{
  Vector3D const a(m[0], m[1], m[2]);
  Vector3D const b(m[4], m[5], m[6]);
  Vector3D const c(m[8], m[9], m[10]);
  // The angles below are compared with 90 degrees, while the tolerance is in radians, so it is
  // converted first.
  double const angleTolerance = 57.29577951308232 * Tolerance::AbsSameAngle_Radians;
  for (auto const& pair : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, a)})
    if (std::fabs(pair.first.IncludedAngle(pair.second) - 90.0) > angleTolerance)
      return false;
  double const la = a.Magnitude();
  double const lb = b.Magnitude();
  double const lc = c.Magnitude();
  // Comparing with the mean accepts any uniform scale: lengths 2, 2, 2 pass, while 1, 1, 4 have
  // the mean 2 and fail. The tolerance is absolute and does not grow with the scale.
  double const mean = (la + lb + lc) / 3.0;
  double const tolerance = Tolerance::DivideByZero_;
  if (std::fabs(la - mean) > tolerance || std::fabs(lb - mean) > tolerance ||
      std::fabs(lc - mean) > tolerance)
    return false;
  // The triple product is negative for a mirror: the axes (1,0,0), (0,1,0), (0,0,-1) give -1. Zero
  // means that the axes do not span space.
  if (a.CrossProduct(b).DotProduct(c) <= 0.0)
    return false;
  return m[3] == 0.0 && m[7] == 0.0 && m[11] == 0.0;
}

} // namespace

// Slots are filled from the front and not emptied again here, which lets
// Preprocess_ExplicitEntities stop at the first null. Each is claimed by an atomic exchange, so
// threads may register at the same time, and a conversion registered twice takes one slot.
void Instance::Register_BSplineConversion(BSplineConversion conversion)
{
  if (!conversion)
    return;
  for (std::atomic<BSplineConversion>& slot : conversions)
  {
    BSplineConversion expected = nullptr;
    if (slot.load() == conversion || slot.compare_exchange_strong(expected, conversion))
      return;
    // After a failed exchange, expected holds what the slot contained; this may be the same
    // conversion, put there by another thread since the load above.
    if (expected == conversion)
      return;
  }
  ErrorLogger::LogError("INTERNAL ERROR:  Instance::Register_BSplineConversion:  Too many conversions!\n");
}

Instance::Instance() : transform_(this) {}

// The Transform's observer goes with the reference, then the group part.
Instance::~Instance() = default;

Error Instance::Create(Instance** instance)
{
  *instance = new Instance();
  return Error::No_errors;
}

Error Instance::Create(EntityList<Entity> const& entities, Instance** instance)
{
  Create(instance);
  (*instance)->Attach_Entities(entities);
  return Error::No_errors;
}

char const* Instance::Inquire_Description() const
{
  return "Instance";
}

Instance* Instance::Copy(bool share) const
{
  return Instance::Downcast(Entity::Copy(share));
}

bool Instance::Inquire_Instance() const
{
  return true;
}

Transform* Instance::Inquire_TransformEntity() const
{
  return transform_.Get();
}

// Null means that there is no Transform, and callers then leave boxes and entities where they are.
// The pointer leads into the Transform entity and is good only while that lives.
TransformMatrix const* Instance::Inquire_Transform() const
{
  Transform const* const transform = transform_.Get();
  return transform ? &transform->Inquire_Transform() : nullptr;
}

// The member's finished box is transformed and not its geometry, so under a rotation the result
// can be looser than a box taken from the rotated member. An invalid box is passed on untouched.
Error Instance::Entity_Inquire_ExtentBox(Entity const* entity, IntervalVector3D& box) const
{
  Error const result = entity->Inquire_ExtentBox(box);
  TransformMatrix const* const matrix = Inquire_Transform();
  if (matrix && box.Valid())
    box.Apply_Transform(*matrix);
  return result;
}

void Instance::Entity_Inquire_Instances(Entity const* entity, EntityList<Instance>* instances)
{
  EntityList<Entity> referencing;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(
    entity, EntitySupportScanner::Relation_WeakChild, Instance::Static_ClassID(), referencing);
  instances->Clear();
  for (int i = 0; i < referencing.Size(); i++)
    instances->Append(static_cast<Instance*>(referencing[i]));
}

Error Instance::Check_Integrity(int level, Array<EntityError>* errors) const
{
  return Entity::Check_Integrity(level, errors);
}

Error Instance::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  // An instance without a Transform gets one first, as the movement needs a placement to be stored
  // in.
  if (!transform_.Get())
  {
    Transform* created = nullptr;
    Error const made = Transform::Create(&created);
    if (made != Error::No_errors)
      return made;
    transform_ = created;
  }
  if (transformer->Inquire_SkipInstanceSupport())
  {
    // Here only the Transform is to move. Members that moved as well would show the movement
    // twice, once in themselves and once through the placement.
    EntityList<Entity> members;
    Inquire_Entities(&members);
    for (int i = 0; i < members.Size(); i++)
      transformer->Register_SkipEntity(members[i]);
  }
  else
  {
    // The transformer moves the Transform itself afterwards (M first applied to it), so
    // the placement becomes M T M^-1 while the members move by M.
    bool singular = false;
    // With T a shift by 3 and M a scaling by 2, a member point at 1 was seen at 4. The point
    // itself moves to 2, and the new placement takes it back to 1, on to 4 and then to 8, which is
    // the old place scaled by 2.
    TransformMatrix placement = transform_->Inquire_Transform();
    placement.Concatenate(matrix.Inverse(&singular));
    transform_->matrix_ = placement;
  }
  Reset_ExtentBox();
  return Error::No_errors;
}

// The copy starts with the same members and the same Transform entity as the original;
// Map_EntityReferences can redirect both later.
Entity* Instance::Internal_Copy() const
{
  Instance* const copy = new Instance();
  Copy_GroupPart(copy);
  copy->transform_ = transform_.Get();
  return copy;
}

Error Instance::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const members = Group::Scan_SupportEntities(scanner);
  if (members != Error::No_errors)
    return members;
  return scanner->Scan_Parent(transform_.Get(), false, false);
}

Error Instance::Map_EntityReferences(UIDMapper const* mapper)
{
  Group::Map_EntityReferences(mapper);
  mapper->Map_MutualReference(&transform_);
  return Error::No_errors;
}

Error Instance::Write_Native(NativeFileWriter* writer) const
{
  if (Inquire_ClassID() == Instance::Static_ClassID())
  {
    Error const header = writer->WriteEntityHeader(this, Inquire_ClassID().Inquire_Description());
    if (header != Error::No_errors)
      return header;
  }
  // The group part comes before the UID of the Transform, and Read_Native depends on this order.
  Error const group = Write_GroupPart(writer);
  if (group != Error::No_errors)
    return group;
  return writer->WriteEntityUID(transform_.Get());
}

Error Instance::Read_Native(NativeFileReader const* reader, Entity** entity)
{
  Instance* instance = nullptr;
  // Remembers who made the object: on failure only one made here may be deleted, while one passed
  // in stays with the caller, possibly filled in part.
  bool const made = *entity == nullptr;
  if (made)
    Create(&instance);
  else
    instance = static_cast<Instance*>(*entity);
  Error read = instance->Read_GroupPart(reader);
  if (read == Error::No_errors)
    read = reader->ReadEntityUID(&instance->transform_);
  if (read != Error::No_errors)
  {
    // An instance read only in part is handed out to nobody.
    if (made)
      instance->Delete();
    return read;
  }
  *entity = instance;
  return Error::No_errors;
}

Error Instance::Create_ExplicitEntities(bool recursive, EntityList<Entity>& entities) const
{
  std::vector<Instance const*> path;
  return Expand(recursive, entities, path);
}

// The path is shared by all nested calls and holds the instances being expanded, so a cycle of any
// length is seen. Apart from a cycle found at the start, an error does not empty the result:
// entities made so far stay in the list, and the caller has to deal with them.
Error Instance::Expand(bool recursive, EntityList<Entity>& entities,
                       std::vector<Instance const*>& path) const
{
  entities.Clear();
  if (std::find(path.begin(), path.end(), this) != path.end())
    return Report_Cycle("Instance", this);

  EntityList<Entity> work;
  Inquire_Entities(&work);
  {
    // This search has to come before the groups are opened, since Open_PlainGroups would not end
    // on a group that contains itself.
    std::vector<Group const*> groupPath;
    std::vector<Group const*> done;
    if (Group const* const cycle = Find_PlainGroupCycle(work, groupPath, done))
      return Report_Cycle("Group", cycle);
  }
  Open_PlainGroups(work);

  Error nested;
  if (recursive)
  {
    EntityList<Instance> instances;
    // Nested instances leave the work list because their expansion takes the place of a copy.
    // Without recursion they stay in it and are copied as instances.
    for (int i = work.Size() - 1; i >= 0; i--)
      if (Instance* const instance = Instance::Downcast(work[i]))
      {
        instances.Append(instance);
        work.RemoveUnordered(i);
      }
    // On the path only while the nested instances are expanded, so the same instance met twice
    // side by side is expanded twice and not taken for a cycle.
    path.push_back(this);
    for (int i = 0; i < instances.Size(); i++)
    {
      EntityList<Entity> expanded;
      Error const result = instances[i]->Expand(true, expanded, path);
      if (result != Error::No_errors)
        nested = result;
      entities += expanded;
    }
    path.pop_back();
  }

  EntityList<Entity> copies;
  Error const copied = ::EntityCopier::Copy_Multiple(&work, &copies, false, false, nullptr);
  entities += copies;
  // An error from copying outweighs one from a nested instance.
  Error result = copied != Error::No_errors ? copied : nested;

  // The list now holds this level's copies and the expanded entities, which already carry their
  // inner placements. Applying this matrix to all of them builds the placement from the inside
  // out: an inner shift by 2 and an outer one by 5 take a point from 0 to 7.
  if (TransformMatrix const* const matrix = Inquire_Transform())
  {
    if (!Is_Similarity(*matrix))
    {
      Error const prepared = Preprocess_ExplicitEntities(entities);
      if (prepared != Error::No_errors)
        result = prepared;
    }
    if (result == Error::No_errors)
      result = Entity::Apply_Transform_Multiple(&entities, *matrix, nullptr);
  }

  Instance* const self = const_cast<Instance*>(this);
  // Announced last, when conversion and transformation are over, so handlers meet the entities in
  // their final state for this level. An entity from a nested instance gets an event from each
  // level, the inner one first.
  for (int i = 0; i < entities.Size(); i++)
  {
    Error const broadcast = CopyEvent(self, entities[i], true).Broadcast();
    if (broadcast != Error::No_errors)
      result = broadcast;
  }
  return result;
}

// Offers each entity to the registered conversions in turn until one delivers a copy, which then
// takes its place in the list. An error ends the work on that entity only, and the last one is
// returned.
Error Instance::Preprocess_ExplicitEntities(EntityList<Entity>& entities) const
{
  Error result;
  for (int i = 0; i < entities.Size(); i++)
  {
    Entity* const entity = entities[i];
    if (!entity)
      continue;
    if (!entity->Is_Major())
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "Instance/Entity_Preprocess:  Cannot process minor Entity %p (%s)!\n",
        static_cast<void const*>(entity), entity->Inquire_Description()));
      result = Error::Entity_not_major;
      continue;
    }
    for (std::atomic<BSplineConversion> const& slot : conversions)
    {
      BSplineConversion const conversion = slot.load();
      if (!conversion)
        break;
      Entity* copy = nullptr;
      Error const converted = conversion(entity, &copy);
      if (converted != Error::No_errors)
      {
        result = converted;
        break;
      }
      // Neither an error nor a copy: this conversion has nothing to do for the entity, so the next
      // one is tried.
      if (!copy)
        continue;
      // Broadcast while both entities exist and before the list changes, so that after a failure
      // the copy can be deleted and the old entity keeps its place.
      Error const replaced = ReplaceEvent(entity, copy, true, nullptr).Broadcast();
      if (replaced != Error::No_errors)
      {
        result = replaced;
        copy->Delete();
        break;
      }
      // The old entity goes unless something else binds it.
      BindingEntityReference<Entity> release(entity);
      // The list takes the copy before the binding is released, as the release may delete the old
      // entity and would leave a dangling pointer in the list.
      entities[i] = copy;
      release = nullptr;
      break;
    }
  }
  return result;
}

} // namespace RQ
