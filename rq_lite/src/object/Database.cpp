// Database: the class tree and its rings, attaching and detaching members, clearing,
// merging and copying databases, listing by class, the extent box with its point rules,
// the summary text, and the refused entity operations.
#include "rq/object/Database.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/AttsInClassID.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/DatabaseEvent.h"
#include "rq/object/DatabaseReference.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySummaryTree.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Holds member entities by putting a DatabaseReference attribute on each, and files those
// references in a class tree so that members can be listed by class. Two records must stay in
// step: the registry, which deletes the references and gives the member count, and the rings of
// the tree, which the listings walk. Attaching creates the reference, links it and then
// broadcasts; detaching unlinks it, destroys it and broadcasts if the entity is still alive.
// Clearing, merging and copying go through these same steps. The extent box and the summary start
// from the listings.
RQ_DEFINE_CLASSID(Database, Entity)

namespace
{

// The extent point rules of the member classes, registered by the classes themselves.
class ExtentPointRules
{
public:
  static ExtentPointRules& Instance()
  {
    // Built on first use, so a class may register its rule during static initialization, whatever
    // the order of the source files.
    static ExtentPointRules rules;
    return rules;
  }

  // Replaces the rule of the class. A null function only removes it, because the old rule is
  // erased first and nothing is added.
  void Assign(ClassID const& classID, Database::ExtentPointFunction point)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = rules_.begin(); it != rules_.end(); ++it)
      if (it->first == classID)
      {
        rules_.erase(it);
        // Erasing ends the use of the iterator, and one hit is enough because a class never has
        // two rules here.
        break;
      }
    if (point)
      rules_.emplace_back(classID, point);
  }

  // The rule of the entity's class or its nearest ancestor that has one, or null.
  Database::ExtentPointFunction Find(Entity const* entity) const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The classes form the outer loop, so the nearest class wins whatever the order of
    // registration. If both a class and its parent have a rule, an entity of the class gets its
    // own.
    for (ClassID c = entity->Inquire_ClassID(); !c.Inquire_Undefined(); c = c.Inquire_ParentClassID())
      for (auto const& rule : rules_)
        if (rule.first == c)
          return rule.second;
    return nullptr;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::pair<ClassID, Database::ExtentPointFunction>> rules_;
};

// Adds box b to the result: the result becomes b while it is empty, else the union.
void Add_Box(IntervalVector3D& result, IntervalVector3D const& b)
{
  // The empty start value is replaced, not united. Along one axis, empty plus 0 to 1 gives 0 to 1,
  // and adding 3 to 4 then gives 0 to 4.
  if (result.Valid())
    result.Unite(b);
  else
    result = b;
}

} // namespace

// --- The class tree ---------------------------------------------------------------------

AttsInClassID* Database::Create_AttsInClassID(ClassID const& classID)
{
  if (classID == classTree_->Inquire_ClassID())
    return classTree_.get();
  ClassID const parent = classID.Inquire_ParentClassID();
  // A class outside Entity's hierarchy cannot be a member; the root stands for it.
  if (parent.Inquire_Undefined())
    return classTree_.get();
  // Climbs to the root first and creates missing nodes on the way back down. For a class two
  // levels below Entity, the parent's node is found or made, and then its own beneath it.
  return Create_AttsInClassID(parent)->Create_Subclass(classID);
}

AttsInClassID* Database::Inquire_AttsInClassID(ClassID const& classID) const
{
  if (classID == classTree_->Inquire_ClassID())
    return classTree_.get();
  ClassID const parent = classID.Inquire_ParentClassID();
  // Unlike Create_AttsInClassID, the lookup does not fall back to the root here, so such a class
  // lists nothing.
  if (parent.Inquire_Undefined())
    return nullptr;
  AttsInClassID* const node = Inquire_AttsInClassID(parent);
  // A node missing anywhere on the path makes the whole lookup null; nothing is created.
  return node ? node->Inquire_Subclass(classID) : nullptr;
}

void Database::Unlink_Reference(DatabaseReference* reference)
{
  Entity const* const carrier = reference->Inquire_FirstEntity();
  // The ring is found through the carrier's class, so without a carrier there is nothing to search
  // by.
  if (!carrier)
    return;
  if (AttsInClassID* const node = Inquire_AttsInClassID(carrier->Inquire_ClassID()))
    node->Unlink_Reference(reference);
}

// --- Construction -----------------------------------------------------------------------

Database::Database()
  : classTree_(std::make_unique<AttsInClassID>(Entity::Static_ClassID())),
    registry_(new AttributeRegistry(sizeof(DatabaseReference), false, ClassID()))
{
}

// The default constructor runs first, so the tree and the registry exist before any copy is
// attached. A failure is only logged, and the database keeps whatever was attached.
Database::Database(Database const& other) : Database()
{
  if (Copy_Entities(&other) != Error::No_errors)
    ErrorLogger::LogError("INTERNAL ERROR:  Database::Database:  Failed to copy Entities!\n");
}

Database& Database::operator=(Database const& other)
{
  // Without this test, self-assignment would clear the members before they could be copied.
  if (this == &other)
    return *this;
  Clear();
  if (Copy_Entities(&other) != Error::No_errors)
    ErrorLogger::LogError("INTERNAL ERROR:  Database::operator=:  Failed to copy Entities!\n");
  return *this;
}

Database::~Database()
{
  // The registry deletes every reference; each one deletes its member when nothing else
  // binds it. The rings are emptied first: a member whose deletion deletes another member
  // must not walk rings whose references are going.
  classTree_->Release_References();
  // The tree still stands at this point, so an unlinking asked for during the deletions finds its
  // node and stops at the cleared links.
  registry_->Delete();
  registry_ = nullptr;
  classTree_.reset();
}

// --- Membership -------------------------------------------------------------------------

Error Database::Attach_Entity(Entity const* entity)
{
  // An entity belongs to at most one database, so a second attachment is refused, also to this
  // same one.
  if (Database* const database = entity->Inquire_Database())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Database::Attach_Entity:  Entity %p (%s) already attached to %s Database (%p)!\n",
      static_cast<void const*>(entity), entity->Inquire_Description(),
      database == this ? "this" : "another", static_cast<void*>(database)));
    return Error::Database_attached;
  }
  if (!entity->Is_Major())
  {
    ErrorLogger::LogError(CharString::Sprintf("Database::Attach_Entity:  Cannot attach minor Entity %p (%s)!\n",
                                              static_cast<void const*>(entity),
                                              entity->Inquire_Description()));
    return Error::Entity_not_major;
  }
  Entity* const member = const_cast<Entity*>(entity);
  // The registry is named twice: once for the pool that supplies the memory, and once for the ring
  // the reference joins. The pool's slot size was set to this type in the constructor.
  DatabaseReference* const reference = new (registry_) DatabaseReference(registry_, member);
  // Detach_Entity accepts a reference only if it names this database.
  reference->Assign_Database(this);
  Create_AttsInClassID(entity->Inquire_ClassID())->Link_Reference(reference);
  // Sent last, when the entity is already listed as a member. An error from the broadcast is
  // returned, but the entity stays attached.
  return DatabaseEvent(this, entity, true).Broadcast();
}

Error Database::Detach_Entity(Entity const* entity)
{
  if (entity->Is_InClassID(Attribute::Static_ClassID()))
  {
    ErrorLogger::LogError(CharString::Sprintf("Database::Detach_Entity:  Cannot detach minor Entity %p (%s)!\n",
                                              static_cast<void const*>(entity),
                                              entity->Inquire_Description()));
    return Error::Entity_not_major;
  }
  // The cast holds because this registry is handed only to DatabaseReference objects.
  DatabaseReference* const reference =
    static_cast<DatabaseReference*>(entity->Inquire_FirstAttribute(registry_));
  if (!reference || reference->Inquire_Database() != this)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Database::Detach_Entity:  Entity %p (%s) not attached to this Database!\n",
      static_cast<void const*>(entity), entity->Inquire_Description()));
    return Error::Database_missing;
  }
  AttsInClassID* const node = Inquire_AttsInClassID(entity->Inquire_ClassID());
  // Returns before anything has changed, so the reference stays in place.
  if (!node)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "FATAL:  Database::Detach_Entity:  Database is corrupt - cannot find AttsInClassID for %s!\n",
      entity->Inquire_ClassID().Inquire_Description()));
    return Error::Invalid_entity;
  }
  // Unlinked before it is destroyed, or the ring would keep a pointer to freed memory.
  node->Unlink_Reference(reference);

  // The plain reference empties when deleting the membership deletes the entity.
  EntityReference<Entity> watch(const_cast<Entity*>(entity));
  UnsharedAttribute::Destroy(reference);
  Error result;
  // After Destroy the entity pointer may dangle, and only the watch tells whether it can still be
  // used. The removal event is skipped for an entity that is gone.
  if (watch.Get())
    result = DatabaseEvent(this, entity, false).Broadcast();
  watch = nullptr;
  return result;
}

Error Database::Attach_Entities(EntityList<Entity> const* entities)
{
  Error result;
  if (!entities)
    return result;
  for (int i = 0; i < entities->Size(); i++)
  {
    Error const attached = Attach_Entity((*entities)[i]);
    // One failure does not stop the rest, and the last error is returned. If the second of four
    // entities is not major and the third is already attached, the others are attached and the
    // result is Database_attached.
    if (attached != Error::No_errors)
      result = attached;
  }
  return result;
}

Error Database::Clear()
{
  EntityList<Entity> members;
  // The members are copied to a list first, since each detachment changes the rings.
  Inquire_Entities_(Entity::Static_ClassID(), members);
  Error result;
  for (int i = 0; i < members.Size(); i++)
  {
    // The binding handle keeps the member alive while its removal event is sent; letting
    // it go deletes the member when nothing else binds it.
    BindingEntityReference<Entity> keep(members[i]);
    Error const detached = Detach_Entity(members[i]);
    if (detached != Error::No_errors)
      result = detached;
    keep = nullptr;
  }
  return result;
}

// Uses up the other database: its members move here and it is deleted at the end, so the caller
// must not touch it afterwards. Null or this database itself is left alone without an error.
Error Database::Merge(Database* other)
{
  if (!other || other == this)
    return Error::No_errors;
  EntityList<Entity> members;
  other->Inquire_Entities_(Entity::Static_ClassID(), members);
  Error result;
  for (int i = 0; i < members.Size(); i++)
  {
    // Between the two calls below, the member has no membership to bind it, and without this
    // handle the detachment could delete it.
    BindingEntityReference<Entity> keep(members[i]);
    Error const detached = other->Detach_Entity(members[i]);
    Error const attached = Attach_Entity(members[i]);
    // For one member the attach error outranks the detach error, and an error of a later member
    // replaces both.
    if (attached != Error::No_errors)
      result = attached;
    else if (detached != Error::No_errors)
      result = detached;
    keep = nullptr;
  }
  Error const deleted = other->Delete();
  // A failed deletion hides any error from moving the members.
  return deleted != Error::No_errors ? deleted : result;
}

Error Database::Copy_Entities(Database const* other)
{
  EntityList<Entity> members;
  // Only the members themselves are listed, without their support entities.
  other->InquireByClassID_Entities(Entity::Static_ClassID(), members, false);
  EntityList<Entity> copies;
  Error const copied = Entity::Copy_Multiple(&members, &copies, false, nullptr);
  // Whatever copies were made are attached, even when copying reported an error.
  Error const attached = Attach_Entities(&copies);
  return attached != Error::No_errors ? attached : copied;
}

// --- Listing ----------------------------------------------------------------------------

void Database::Inquire_Entities_(ClassID const& classID, EntityList<Entity>& list) const
{
  // Cleared first, so a class without a node gives an empty list and no leftovers.
  list.Clear();
  if (AttsInClassID const* const node = Inquire_AttsInClassID(classID))
    node->Inquire_Entities(&list, nullptr);
}

Error Database::Inquire_SupportEntities_(ClassID const& classID, EntityList<Entity>& list) const
{
  list.Clear();
  EntityList<Entity> members;
  // Starts from all members and applies the class only at the end, because a support entity of the
  // wanted class may belong to a member of quite another class.
  Inquire_Entities_(Entity::Static_ClassID(), members);
  EntityList<Entity> support;
  Error const scanned = EntitySupportScanner::Entities_Inquire_SupportEntities(
    members, EntitySupportScanner::Relation_Parents, support, nullptr);
  EntityList<Entity> majors;
  Error const filtered = EntitySupportScanner::Entities_Inquire_MajorEntities(&support, &majors);
  for (int i = 0; i < majors.Size(); i++)
    if (majors[i]->Is_InClassID(classID))
      list.Append(majors[i]);
  // The list is filled even when an error is returned, and an error from the filtering hides one
  // from the scan.
  return filtered != Error::No_errors ? filtered : scanned;
}

Error Database::InquireByClassID_Entities(ClassID classID, EntityList<Entity>& list,
                                          bool withSupport) const
{
  // Clears the list, so the support entities can simply be added behind the members.
  Inquire_Entities_(classID, list);
  if (!withSupport)
    return Error::No_errors;
  EntityList<Entity> support;
  Error const result = Inquire_SupportEntities_(classID, support);
  list += support;
  return result;
}

int Database::Size() const
{
  // Each member carries one reference from this registry, so its size is the member count and no
  // tree walk is needed.
  return registry_->Size();
}

bool Database::IsEmpty() const
{
  return registry_->IsEmpty();
}

// --- Extent box -------------------------------------------------------------------------

void Database::Register_ExtentPoint(ClassID const& classID, ExtentPointFunction point)
{
  ExtentPointRules::Instance().Assign(classID, point);
}

Error Database::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D::Invalid();
  EntityList<Entity> members;
  Inquire_Entities_(Entity::Static_ClassID(), members);
  ExtentPointRules const& rules = ExtentPointRules::Instance();
  for (int i = 0; i < members.Size(); i++)
  {
    Entity const* const member = members[i];
    if (ExtentPointFunction const point = rules.Find(member))
    {
      // A rule replaces the box inquiry, and the member adds just one point. Two such members at x
      // = 1 and x = 5 give a box from 1 to 5 along x.
      Add_Box(box, IntervalVector3D(point(member)));
      continue;
    }
    // A member's box counts whenever it is not empty, also when its inquiry failed; an
    // empty box never widens the result.
    IntervalVector3D memberBox = IntervalVector3D::Invalid();
    member->Inquire_ExtentBox(memberBox);
    if (memberBox.Valid())
      Add_Box(box, memberBox);
  }
  // Without members, or with only empty boxes, the box stays invalid and the result is No_extents.
  return box.Valid() ? Error::No_errors : Error::No_extents;
}

// --- Summary ----------------------------------------------------------------------------

CharString Database::Summary_ToCharString() const
{
  CharString const rule(std::string(80, '=').c_str());
  CharString text;
  text += rule;
  text += "\n\n  Database Summary:\n\n";
  EntityList<Entity> members;
  Inquire_Entities_(Entity::Static_ClassID(), members);
  int total = EntitySummaryTree(members).Summarize(text, 0);
  EntityList<Entity> support;
  Inquire_SupportEntities_(Entity::Static_ClassID(), support);
  if (!support.IsEmpty())
  {
    text += "\n  Support Entities:\n\n";
    // Both parts go into one sum: 5 from the members and 2 from the support entities give a total
    // of 7. A sum of 0 leaves the total line out.
    total += EntitySummaryTree(support).Summarize(text, 0);
  }
  if (total != 0)
  {
    // The buffer is sized for indentation 0 and must match the 0 passed to Format_SummaryLine
    // below.
    std::vector<char> line(static_cast<std::size_t>(EntitySummaryTree::SummaryLineSize(0)));
    text += "\n";
    text += EntitySummaryTree::Format_SummaryLine(line.data(), 0, "Total", total);
    text += "\n";
  }
  text += "\n";
  text += rule;
  text += "\n";
  return text;
}

void Database::Print_Summary() const
{
  ErrorLogger::LogInfo(Summary_ToCharString());
}

// --- Entity operations ------------------------------------------------------------------

char const* Database::Inquire_Description() const
{
  return "Database";
}

bool Database::Is_Major() const
{
  // Because of this answer, Attach_Entity refuses a database as a member of another.
  return false;
}

Error Database::Check_Integrity(int level, Array<EntityError>* errors) const
{
  return Entity::Check_Integrity(level, errors);
}

Database* Database::Copy(bool share) const
{
  return static_cast<Database*>(Entity::Copy(share));
}

Error Database::Internal_Delete()
{
  // The object must come from new, and no member may be touched after this line; the result is a
  // constant for that reason.
  delete this;
  return Error::No_errors;
}

Error Database::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  // The request is refused as a whole, so the members are not moved.
  ErrorLogger::LogError("Database::Internal_Transform:  Unsupported entity type\n");
  return Error::Invalid_entity;
}

Entity* Database::Internal_Copy() const
{
  ErrorLogger::LogError("INTERNAL ERROR:  Database::Internal_Copy:  Should never be called\n");
  return nullptr;
}

Error Database::Scan_SupportEntities(EntitySupportScanner*) const
{
  // An error, not an empty result, so a scan cannot take a database for an entity without support.
  return Error::Invalid_entity;
}

Error Database::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Database::Write_Native(NativeFileWriter*) const
{
  ErrorLogger::LogError("INTERNAL ERROR:  Database::Write_Native:  Not supported!\n");
  return Error::Invalid_entity;
}

} // namespace RQ
