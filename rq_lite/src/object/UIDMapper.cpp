// UIDMapper: the two tables, adding and removing pairs, lookups with siblings, the texts
// of mappings, and the entity side (association attributes, reference mapping).
#include "rq/object/UIDMapper.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityMapperAttribute.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Each mapper makes two of these with the same arguments. The registry object itself is then what
// tells a forward attribute on an entity from a reverse one.
AttributeRegistry* Make_Registry()
{
  return new AttributeRegistry(sizeof(EntityMapperAttribute), false, ClassID());
}

// Takes out one occurrence only and does nothing if the UID is missing. A pair stored twice
// therefore needs two removals.
void Remove_First(Array<unsigned long>& list, unsigned long uid)
{
  int const at = list.IndexOf(uid);
  if (at >= 0)
    list.Remove(at);
}

} // namespace

// The pool hands out slots of one size, so a request of another size goes to the global heap and
// is logged. An exhausted pool throws instead of returning null, as callers of new expect.
void* UIDMap::operator new(std::size_t size, UIDMapper const* owner)
{
  MemoryChunk& pool = owner->mapPool_;
  if (size == pool.ObjectSize())
  {
    void* const slot = pool.ObjectCreate();
    if (!slot)
      throw std::bad_alloc();
    return slot;
  }
  ErrorLogger::LogInfo("UIDMap::operator new:  Unexpected size!\n");
  return ::operator new(size);
}

// No size is passed in, so the choice repeats the test of operator new for a UIDMap: a pool slot
// if the pool's object size is sizeof(UIDMap), else the global heap. The two tests must stay in
// step, or memory goes back to the wrong place. The language also calls this form when
// construction after the matching new throws.
void UIDMap::operator delete(void* memory, UIDMapper const* owner)
{
  if (owner->mapPool_.ObjectSize() == sizeof(UIDMap))
    owner->mapPool_.ObjectFree(memory);
  else
    ::operator delete(memory);
}

void UIDMap::Free(UIDMap* map)
{
  if (!map)
    return;
  // The owner is read before the destructor runs, because the field may not be used afterwards and
  // the memory must go back through that owner. A plain delete expression would not pass the owner
  // along.
  UIDMapper const* const owner = map->owner;
  map->~UIDMap();
  UIDMap::operator delete(map, owner);
}

// The flag names the side that the listed UIDs belong to, not the side of the UID that owns this
// map.
CharString UIDMap::ToCharString(bool old) const
{
  CharString text;
  for (int i = 0; i < uids.Size(); i++)
  {
    text.Append(CharString::Sprintf("\tEntry #%d = ", i));
    text.Append(owner->UID_ToCharString(uids[i], old));
    text.Append("\n");
  }
  return text;
}

// Copy events start out ignored and replace events do not; Reset returns to the same state.
UIDMapper::UIDMapper(bool multiValued, bool allowUnmappedEntities, bool plainOldUIDs,
                     bool symmetric)
  : mapPool_(sizeof(UIDMap)), forwardRegistry_(Make_Registry()), reverseRegistry_(Make_Registry()),
    multiValued_(multiValued), symmetric_(symmetric),
    allowUnmappedEntities_(allowUnmappedEntities), plainOldUIDs_(plainOldUIDs),
    ignoreCopyEvents_(true), ignoreReplaceEvents_(false), unresolvedEntityMaps_(false),
    invalidEntityMaps_(false)
{
}

// Maps are not shared or copied whole, since each one points to its owner and lives in that
// owner's pool. The pairs are added anew instead. The registries are new too, so attributes tied
// to the other mapper stay with it.
UIDMapper::UIDMapper(UIDMapper const& other)
  : mapPool_(sizeof(UIDMap)), forwardRegistry_(Make_Registry()), reverseRegistry_(Make_Registry()),
    multiValued_(other.multiValued_), symmetric_(other.symmetric_),
    allowUnmappedEntities_(other.allowUnmappedEntities_), plainOldUIDs_(other.plainOldUIDs_),
    ignoreCopyEvents_(other.ignoreCopyEvents_.load()), ignoreReplaceEvents_(other.ignoreReplaceEvents_.load()),
    unresolvedEntityMaps_(other.unresolvedEntityMaps_),
    invalidEntityMaps_(other.invalidEntityMaps_)
{
  // Runs after all members are set, because Add_Mapping reads the multi-valued and symmetric
  // settings.
  Unite(other);
}

UIDMapper& UIDMapper::operator=(UIDMapper const& other)
{
  // Without this test, assigning a mapper to itself would clear the pairs before they could be
  // read. Only pairs are taken over: this mapper keeps its own settings and flags.
  if (this != &other)
  {
    Clear();
    Unite(other);
  }
  return *this;
}

UIDMapper::~UIDMapper()
{
  reverseRegistry_->Delete();
  forwardRegistry_->Delete();
  // The tables are emptied here in the body, while the pool that their maps came from still
  // exists.
  forwardMaps_.clear();
  reverseMaps_.clear();
}

// Puts new registry objects in place of the old ones, so a registry pointer fetched earlier no
// longer belongs to this mapper. Unlike Reset, it leaves the map counter, the event switches and
// the error flags as they are.
void UIDMapper::Clear()
{
  reverseRegistry_->Delete();
  forwardRegistry_->Delete();
  forwardMaps_.clear();
  reverseMaps_.clear();
  forwardRegistry_ = Make_Registry();
  reverseRegistry_ = Make_Registry();
}

void UIDMapper::Reset()
{
  // A registry's Delete clears it before it goes; clearing alone keeps it for the next use.
  reverseRegistry_->Clear();
  forwardRegistry_->Clear();
  // Fresh tables: the next use grows them as a new mapper's would.
  Table().swap(forwardMaps_);
  Table().swap(reverseMaps_);
  // Numbering may start again at 0 because no map is left whose number could be repeated.
  nextMap_ = 0;
  ignoreCopyEvents_ = true;
  ignoreReplaceEvents_ = false;
  unresolvedEntityMaps_ = false;
  invalidEntityMaps_ = false;
  quiet_ = false;
}

// Works from the forward table alone, so UIDs without a counterpart are not carried over. The
// pairs pass through Add_Mapping and thus follow this mapper's rules, not the other's. The result
// counts successful calls, including those for a pair that a symmetric group already holds.
int UIDMapper::Unite(UIDMapper const& other)
{
  // A snapshot: adding to this mapper never changes the other's table, unless both are
  // the same mapper. The table's own order follows the UIDs' values (entity addresses,
  // which the heap chooses): the pairs go in the order the old UIDs were given their maps.
  struct Entry
  {
    std::uint64_t made;
    unsigned long uid;
    Array<unsigned long> uids;
  };
  std::vector<Entry> entries;
  for (auto const& entry : other.forwardMaps_)
    entries.push_back(Entry{entry.second->made, entry.first, entry.second->uids});
  std::sort(entries.begin(), entries.end(), [](Entry const& a, Entry const& b) { return a.made < b.made; });
  int added = 0;
  for (Entry const& entry : entries)
    for (int i = 0; i < entry.uids.Size(); i++)
      if (Add_Mapping(entry.uid, entry.uids[i], false))
        added++;
  return added;
}

// Never inserts, unlike indexing the table. The table keeps ownership, so the pointer is good only
// until the entry is erased or the table is emptied.
UIDMap* UIDMapper::Find(Table const& table, unsigned long uid)
{
  auto const it = table.find(uid);
  return it == table.end() ? nullptr : it->second.get();
}

UIDMap* UIDMapper::Find_Or_Make(Table& table, unsigned long uid, bool* known)
{
  MapPointer& map = table[uid];
  *known = map != nullptr;
  // Forward and reverse maps draw from the same counter. Unite later sorts by this number, so it
  // must grow with each new map.
  if (!map)
    map.reset(new (this) UIDMap{Array<unsigned long>(), this, nextMap_++});
  return map.get();
}

// A UID of 0 means that there is no counterpart: adding 5 with 0 gives 5 a map with an empty list,
// and adding 0 with 0 changes nothing. What happens to earlier pairs depends on the multi-valued
// and symmetric settings. False is returned only when an earlier pair could not be removed
// cleanly.
bool UIDMapper::Add_Mapping(unsigned long oldUID, unsigned long newUID, bool)
{
  // One lookup per side tells whether the UID was known and gives its map.
  bool oldKnown = false;
  bool newKnown = false;
  UIDMap* const oldMap = oldUID != 0 ? Find_Or_Make(forwardMaps_, oldUID, &oldKnown) : nullptr;
  UIDMap* const newMap = newUID != 0 ? Find_Or_Make(reverseMaps_, newUID, &newKnown) : nullptr;

  if (!multiValued_)
  {
    // A single-valued mapper drops the old UID's earlier pair first. With 1 mapped to 10, adding 1
    // and 11 leaves 1 with {11} and 10 with an empty list.
    if (oldMap && oldMap->uids.Size() == 1 && !Remove_Mapping(oldUID, oldMap->uids[0]))
      return false;
    // Only a symmetric mapper also frees the new UID from its earlier old UID. Without symmetry, 1
    // and 2 may both map to 10.
    if (symmetric_ && newMap && newMap->uids.Size() == 1 &&
        !Remove_Mapping(newMap->uids[0], newUID))
      return false;
  }
  else if (symmetric_ && (oldKnown || newKnown))
  {
    // Join the two groups: every old UID of either maps to every new UID of either.
    Array<unsigned long> oldSiblings, oldList, newSiblings, newList;
    // A UID of 0 has no map, so its two lists stay empty and add nothing to the joined group.
    if (oldUID != 0)
      Map_UID_Full(oldUID, &oldSiblings, &oldList);
    if (newUID != 0)
      ReverseMap_UID_Full(newUID, &newSiblings, &newList);
    // Both UIDs are already in the same group. Joining would list each member twice.
    if (newList == oldSiblings && oldList == newSiblings)
      return true;
    // With 1 mapped to {10}, adding 1 and 11 gives old siblings {1}, old list {10}, new siblings
    // {11} and an empty new list. The joined sides are {1} and {10, 11}, and each member gets the
    // whole opposite side.
    Array<unsigned long> olds = newList;
    olds += oldSiblings;
    Array<unsigned long> news = oldList;
    news += newSiblings;
    for (int i = 0; i < olds.Size(); i++)
    {
      // Looks up without making a map, because every member should have one by now: those of the
      // added pair were made above. A missing one means that the tables disagree.
      if (UIDMap* const map = Find(forwardMaps_, olds[i]))
        map->uids = news;
      else
        ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  UIDMapper::Add_Mapping:  Old UID %s does not have UIDMap!\n",
          Old_Text(olds[i]).ConstData()));
    }
    for (int i = 0; i < news.Size(); i++)
    {
      if (UIDMap* const map = Find(reverseMaps_, news[i]))
        map->uids = olds;
      else
        ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  UIDMapper::Add_Mapping:  New UID %s does not have UIDMap!\n",
          New_Text(news[i]).ConstData()));
    }
    return true;
  }
  // Reached by single-valued mappers, by multi-valued ones without symmetry, and by a symmetric
  // pair of unknown UIDs. There is no check for duplicates, so a multi-valued mapper without
  // symmetry stores a repeated pair twice.
  if (oldMap && newUID != 0)
    oldMap->uids.Append(newUID);
  if (newMap && oldUID != 0)
    newMap->uids.Append(oldUID);
  return true;
}

// A pair missing from the forward table gives false without a log entry, while a mismatch in the
// reverse table is logged as an internal error. Maps whose lists run empty stay in their tables.
bool UIDMapper::Remove_Mapping(unsigned long oldUID, unsigned long newUID)
{
  UIDMap* const oldMap = Find(forwardMaps_, oldUID);
  if (!oldMap || oldMap->uids.IndexOf(newUID) < 0)
    return false;
  Remove_First(oldMap->uids, newUID);
  UIDMap* const newMap = Find(reverseMaps_, newUID);
  if (!newMap)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  UIDMapper::Remove_Mapping:  Cannot find reverse UIDMap for UID pair %s/%s!\n",
      Old_Text(oldUID).ConstData(), New_Text(newUID).ConstData()));
    return false;
  }
  if (newMap->uids.IndexOf(oldUID) < 0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  UIDMapper::Remove_Mapping:  Cannot find old UID %s in reverse UIDMap for new UID %s!\n",
      Old_Text(oldUID).ConstData(), New_Text(newUID).ConstData()));
    return false;
  }
  Remove_First(newMap->uids, oldUID);
  return true;
}

// Shared by both directions: the first table holds the UID to remove, the other its counterparts.
// If 1 maps to {10, 11}, removing 1 takes it out of the lists of 10 and 11, erases its entry and
// returns 2. The counterparts keep their own entries, even with empty lists. An unknown UID
// returns 0.
int UIDMapper::Remove_Side(Table& table, Table& other, unsigned long uid, bool old)
{
  UIDMap* const map = Find(table, uid);
  if (!map)
    return 0;
  char const* const operation = old ? "Remove_UID" : "ReverseRemove_UID";
  int const n = map->uids.Size();
  for (int i = 0; i < n; i++)
  {
    unsigned long const u = map->uids[i];
    // Texts in pair order: the old UID first.
    CharString const oldText = old ? Old_Text(uid) : Old_Text(u);
    CharString const newText = old ? New_Text(u) : New_Text(uid);
    UIDMap* const counterpart = Find(other, u);
    // A broken counterpart is logged and passed over, so the remaining ones are still cleaned up.
    // It counts in the result all the same.
    if (!counterpart)
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::%s:  Cannot find %s UIDMap for UID pair %s/%s!\n", operation,
        old ? "reverse" : "forward", oldText.ConstData(), newText.ConstData()));
    else if (counterpart->uids.IndexOf(uid) < 0)
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::%s:  Cannot find %s UID %s in %s UIDMap for %s UID %s!\n",
        operation, old ? "old" : "new", (old ? oldText : newText).ConstData(),
        old ? "reverse" : "forward", old ? "new" : "old", (old ? newText : oldText).ConstData()));
    else
      Remove_First(counterpart->uids, uid);
  }
  // Erased last, because the loop reads the list of this very map.
  table.erase(uid);
  return n;
}

int UIDMapper::Remove_UID(unsigned long oldUID)
{
  return Remove_Side(forwardMaps_, reverseMaps_, oldUID, true);
}

int UIDMapper::ReverseRemove_UID(unsigned long newUID)
{
  return Remove_Side(reverseMaps_, forwardMaps_, newUID, false);
}

// Renames a UID in both tables. If 1 maps to {10, 11} and becomes 5, the lists of 10 and 11 get 5
// in place of 1, and then the map moves to key 5. The map keeps its creation number, so Unite
// still finds it at its old place in the order.
Error UIDMapper::Replace_Side(Table& table, Table& other, unsigned long uid,
                              unsigned long replacement, bool merge, bool old)
{
  char const* const operation = old ? "Replace_UID" : "ReverseReplace_UID";
  auto const entry = table.find(uid);
  if (entry == table.end())
  {
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  UIDMapper::%s:  Cannot find UIDMap for %s ",
                                              operation, old ? "old" : "new") +
                          UID_ToCharString(uid, old) + "!\n");
    return Error::Corrupt_entitymap;
  }
  Array<unsigned long> const counterparts = entry->second->uids;
  for (int i = 0; i < counterparts.Size(); i++)
  {
    unsigned long const u = counterparts[i];
    CharString const oldText = old ? Old_Text(uid) : Old_Text(u);
    CharString const newText = old ? New_Text(u) : New_Text(uid);
    UIDMap* const counterpart = Find(other, u);
    int const at = counterpart ? counterpart->uids.IndexOf(uid) : -1;
    if (!counterpart)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::%s:  Cannot find %s UIDMap for UID pair %s/%s!\n", operation,
        old ? "reverse" : "forward", oldText.ConstData(), newText.ConstData()));
      return Error::Corrupt_entitymap;
    }
    if (at < 0)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::%s:  Cannot find %s UID %s in %s UIDMap for %s UID %s!\n",
        operation, old ? "old" : "new", (old ? oldText : newText).ConstData(),
        old ? "reverse" : "forward", old ? "new" : "old", (old ? newText : oldText).ConstData()));
      return Error::Corrupt_entitymap;
    }
    // Overwrites in place to keep the position, which matters because the single-result lookups
    // return the first element.
    counterpart->uids[at] = replacement;
  }
  MapPointer map = std::move(entry->second);
  // The entry goes before the replacement is looked up. A replacement equal to the UID then finds
  // no existing map and simply gets its own back.
  table.erase(entry);
  if (UIDMap* const existing = Find(table, replacement))
  {
    if (merge)
    {
      // With 1 mapped to {10} and 2 to {20}, merging 1 into 2 leaves 2 with {20, 10}.
      existing->uids += map->uids;
      return Error::No_errors;
    }
    // The replacement keeps its own map; the UID's map goes.
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  UIDMapper::%s:  Replacement UID %s already has UIDMap!\n", operation,
      UID_ToCharString(replacement, old).ConstData()));
    return Error::Corrupt_entitymap;
  }
  table[replacement] = std::move(map);
  return Error::No_errors;
}

Error UIDMapper::Replace_UID(unsigned long oldUID, unsigned long replacement, bool merge)
{
  return Replace_Side(forwardMaps_, reverseMaps_, oldUID, replacement, merge, true);
}

Error UIDMapper::ReverseReplace_UID(unsigned long newUID, unsigned long replacement, bool merge)
{
  return Replace_Side(reverseMaps_, forwardMaps_, newUID, replacement, merge, false);
}

bool UIDMapper::Contains_UID(unsigned long oldUID, unsigned long newUID) const
{
  UIDMap const* const map = Find(forwardMaps_, oldUID);
  return map && map->uids.IndexOf(newUID) >= 0;
}

bool UIDMapper::ReverseContains_UID(unsigned long newUID, unsigned long oldUID) const
{
  UIDMap const* const map = Find(reverseMaps_, newUID);
  return map && map->uids.IndexOf(oldUID) >= 0;
}

// True also for a UID whose list is empty, for example after its last pair was removed; Map_UID
// returns 0 for such a UID.
bool UIDMapper::Contains_UID(unsigned long oldUID) const
{
  return Find(forwardMaps_, oldUID) != nullptr;
}

bool UIDMapper::ReverseContains_UID(unsigned long newUID) const
{
  return Find(reverseMaps_, newUID) != nullptr;
}

// The result 0 covers three cases: a UID of 0, an unknown UID and one with an empty list. A
// multi-valued mapper gives only the first counterpart here; the array form gives them all.
unsigned long UIDMapper::Map_UID(unsigned long oldUID) const
{
  if (oldUID == 0)
    return 0;
  UIDMap const* const map = Find(forwardMaps_, oldUID);
  if (!map || map->uids.IsEmpty())
    return 0;
  if (map->uids.Size() > 1 && !multiValued_)
    ErrorLogger::LogError(
      CharString("INTERNAL ERROR:  UIDMapper::Map_UID:  Old ") + Old_Text(oldUID) +
      CharString::Sprintf(" maps to %d New UIDs (should be single-valued)!\n", map->uids.Size()) +
      map->ToCharString(false));
  return map->uids[0];
}

unsigned long UIDMapper::ReverseMap_UID(unsigned long newUID) const
{
  if (newUID == 0)
    return 0;
  UIDMap const* const map = Find(reverseMaps_, newUID);
  if (!map || map->uids.IsEmpty())
    return 0;
  // Several old UIDs for one new UID are an error only if the mapper is both single-valued and
  // symmetric. Without symmetry, 1 and 2 may share 10, and the first in the list is returned
  // without a message.
  if (map->uids.Size() > 1 && !multiValued_ && symmetric_)
    ErrorLogger::LogError(
      CharString("INTERNAL ERROR:  UIDMapper::ReverseMap_UID:  New ") + New_Text(newUID) +
      CharString::Sprintf(" maps to %d Old UIDs (should be single-valued and symmetric)!\n",
                          map->uids.Size()) +
      map->ToCharString(true));
  return map->uids[0];
}

// Replaces whatever the array held. A UID of 0 and an unknown UID both give an empty list.
void UIDMapper::Map_UID(unsigned long oldUID, Array<unsigned long>* newUIDs) const
{
  UIDMap const* const map = oldUID != 0 ? Find(forwardMaps_, oldUID) : nullptr;
  *newUIDs = map ? map->uids : Array<unsigned long>();
}

void UIDMapper::ReverseMap_UID(unsigned long newUID, Array<unsigned long>* oldUIDs) const
{
  UIDMap const* const map = newUID != 0 ? Find(reverseMaps_, newUID) : nullptr;
  *oldUIDs = map ? map->uids : Array<unsigned long>();
}

// Gives the UID's counterparts in one array and, in the other, the UIDs on its own side that share
// them. The siblings are read from the first counterpart: if 1 and 2 both map to {10, 11}, the
// siblings of 1 are the list of 10, {1, 2}. The two output arrays must be different objects.
void UIDMapper::Map_Full(Table const& table, Table const& other, unsigned long uid, bool old,
                         Array<unsigned long>* siblings, Array<unsigned long>* list) const
{
  UIDMap const* const map = Find(table, uid);
  *list = map ? map->uids : Array<unsigned long>();
  siblings->Clear();
  // A UID without counterparts, known or not, is its own only sibling. Add_Mapping depends on this
  // to bring a UID that it has just made into the joined group.
  if (list->IsEmpty())
  {
    siblings->Append(uid);
    return;
  }
  UIDMap const* const group = Find(other, (*list)[0]);
  if (group)
    *siblings = group->uids;
  for (int i = 1; i < siblings->Size(); i++)
  {
    UIDMap const* const sibling = Find(table, (*siblings)[i]);
    // Add_Mapping writes one and the same list to every member of a symmetric group, so siblings
    // should compare equal. A difference is only logged; the arrays are returned as found.
    if (!sibling || sibling->uids != *list)
      ErrorLogger::LogError(CharString::Sprintf(
        "UIDMapper::%s:  Sibling UIDs (%s and %s) have different mappings!\n",
        old ? "Map_UID_Full" : "ReverseMap_UID_Full", UID_ToCharString(uid, old).ConstData(),
        UID_ToCharString((*siblings)[i], old).ConstData()));
  }
}

void UIDMapper::Map_UID_Full(unsigned long oldUID, Array<unsigned long>* siblings,
                             Array<unsigned long>* newUIDs) const
{
  Map_Full(forwardMaps_, reverseMaps_, oldUID, true, siblings, newUIDs);
}

void UIDMapper::ReverseMap_UID_Full(unsigned long newUID, Array<unsigned long>* siblings,
                                    Array<unsigned long>* oldUIDs) const
{
  Map_Full(reverseMaps_, forwardMaps_, newUID, false, siblings, oldUIDs);
}

// Lists each key of the table, including those with empty lists, in the table's own order and not
// in the order of adding.
void UIDMapper::Inquire_UIDs(Array<unsigned long>* oldUIDs) const
{
  oldUIDs->Clear();
  for (auto const& entry : forwardMaps_)
    oldUIDs->Append(entry.first);
}

void UIDMapper::ReverseInquire_UIDs(Array<unsigned long>* newUIDs) const
{
  newUIDs->Clear();
  for (auto const& entry : reverseMaps_)
    newUIDs->Append(entry.first);
}

// Finds siblings the way Map_Full does, but without returning the counterparts or comparing the
// siblings' lists. Only the first counterpart is asked, so in a mapper without symmetry a UID that
// shares just a later counterpart is not found.
void UIDMapper::Siblings(Table const& table, Table const& other, unsigned long uid,
                         Array<unsigned long>* siblings)
{
  UIDMap const* const map = Find(table, uid);
  siblings->Clear();
  if (!map || map->uids.IsEmpty())
  {
    siblings->Append(uid);
    return;
  }
  if (UIDMap const* const group = Find(other, map->uids[0]))
    *siblings = group->uids;
}

void UIDMapper::Inquire_UID_Siblings(unsigned long oldUID, Array<unsigned long>* siblings) const
{
  Siblings(forwardMaps_, reverseMaps_, oldUID, siblings);
}

void UIDMapper::ReverseInquire_UID_Siblings(unsigned long newUID,
                                            Array<unsigned long>* siblings) const
{
  Siblings(reverseMaps_, forwardMaps_, newUID, siblings);
}

CharString UIDMapper::UID_ToCharString(unsigned long uid, bool) const
{
  // The width of unsigned long differs between platforms, so the cast makes the argument fit the
  // format.
  return CharString::Sprintf("UID %llu", static_cast<unsigned long long>(uid));
}

// Prints the UID's side first and then what it maps to. An unknown UID still gives a text, with
// itself as the one entry and a count of 0 below.
CharString UIDMapper::Mapping_ToCharString(Table const& table, Table const& other,
                                           unsigned long uid, bool old) const
{
  UIDMap const* const map = Find(table, uid);
  // Only a symmetric mapper has sibling groups to show; otherwise the UID stands alone as entry 0.
  UIDMap const* const group =
    symmetric_ && map && !map->uids.IsEmpty() ? Find(other, map->uids[0]) : nullptr;
  CharString text = CharString::Sprintf("  %d %s Entities:\n", group ? group->uids.Size() : 1,
                                        old ? "old" : "new");
  if (group)
    text.Append(group->ToCharString(old));
  else
  {
    text.Append(CharString::Sprintf("\tEntry #%d = ", 0));
    text.Append(UID_ToCharString(uid, old));
    text.Append("\n");
  }
  text.Append(CharString::Sprintf("  map to %d %s Entities:\n", map ? map->uids.Size() : 0,
                                  old ? "new" : "old"));
  // The map of an old UID lists new UIDs, hence the inverted flag; the group above lists UIDs of
  // the same side and takes the flag as it is.
  if (map)
    text.Append(map->ToCharString(!old));
  return text;
}

CharString UIDMapper::UIDMapping_ToCharString(unsigned long oldUID) const
{
  return Mapping_ToCharString(forwardMaps_, reverseMaps_, oldUID, true);
}

CharString UIDMapper::ReverseUIDMapping_ToCharString(unsigned long newUID) const
{
  return Mapping_ToCharString(reverseMaps_, forwardMaps_, newUID, false);
}

EntityMapperAttribute* UIDMapper::Entity_Inquire_Attribute(Entity const* entity, bool forward) const
{
  if (!entity)
    return nullptr;
  AttributeRegistry const* const registry = Inquire_Registry(forward);
  // No entity carries an attribute of an empty registry: the entity's attribute chain (long
  // on a surface that carries many curves) need not be walked.
  if (registry && registry->IsEmpty())
    return nullptr;
  return EntityMapperAttribute::Downcast(entity->Inquire_FirstAttribute(registry));
}

// Returns the attribute that the entity already has in this direction, unchanged: the copied,
// generation and modified arguments then have no effect. A tie in the opposite direction is logged
// unless the mapper works with plain old UIDs, but the new attribute is made in either case.
EntityMapperAttribute* UIDMapper::Entity_Associate_UIDMapper(Entity const* entity, bool forward,
                                                             bool copied, int generation,
                                                             bool modified) const
{
  if (EntityMapperAttribute* const existing = Entity_Inquire_Attribute(entity, forward))
    return existing;
  if (!plainOldUIDs_ && Entity_Inquire_Attribute(entity, !forward))
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  UIDMapper::Entity_Associate_UIDMapper:  Entity %p (%s) already tied to this "
      "EntityMapper in the opposite (%s) direction!\n",
      static_cast<void const*>(entity), entity->Inquire_Description(),
      forward ? "reverse" : "forward"));
  AttributeRegistry* const registry = Inquire_Registry(forward);
  // Made whole under the entity's mutex: other threads' broadcasts on a shared entity
  // call it as soon as it is on the chain.
  return UnsharedAttribute::Create<EntityMapperAttribute>(
    registry, const_cast<Entity*>(entity), const_cast<UIDMapper*>(this), forward, copied,
    generation, modified);
}

// Does nothing if the entity has no attribute in this direction; it does not create one.
void UIDMapper::Entity_Set_Modified(Entity const* entity, bool forward) const
{
  if (EntityMapperAttribute* const attribute = Entity_Inquire_Attribute(entity, forward))
    attribute->Assign_Modified(true);
}

bool UIDMapper::Entity_Inquire_Modified(Entity const* entity, bool forward) const
{
  EntityMapperAttribute const* const attribute = Entity_Inquire_Attribute(entity, forward);
  return attribute && attribute->Inquire_Modified();
}

bool UIDMapper::Entity_Inquire_Copied(Entity const* entity, bool forward) const
{
  EntityMapperAttribute const* const attribute = Entity_Inquire_Attribute(entity, forward);
  return attribute && attribute->Inquire_Copied();
}

// An entity without an attribute gives 0, the same answer as an attribute of generation 0.
int UIDMapper::Entity_Inquire_Generation(Entity const* entity, bool forward) const
{
  EntityMapperAttribute const* const attribute = Entity_Inquire_Attribute(entity, forward);
  return attribute ? attribute->Inquire_Generation() : 0;
}

// Reads the mapped UID as the address of an object. A value of 0 gives null and counts as no
// failure.
Object* UIDMapper::Map_Value(unsigned long value) const
{
  unsigned long const mapped = Map_UID(value);
  if (mapped != 0)
    return reinterpret_cast<Object*>(static_cast<std::uintptr_t>(mapped));
  // Failure is recorded in a flag because the null result alone does not tell an unmapped
  // reference from an empty one. Quiet mode drops the message but still sets the flag.
  if (value != 0 && !allowUnmappedEntities_)
  {
    if (!quiet_)
      ErrorLogger::LogError(CharString::Sprintf("UIDMapper::Map_Entity:  Mapping UID %llu to NULL!\n",
                                              static_cast<unsigned long long>(value)));
    unresolvedEntityMaps_ = true;
  }
  return nullptr;
}

// The flag is set before the quiet test, so the failure reaches Entities_Map_EntityReferences even
// without a message. The object must not be null: if it is no Entity, its class is read from it
// directly.
void UIDMapper::Report_WrongClass(Object* object, ClassID const& expected) const
{
  invalidEntityMaps_ = true;
  if (quiet_)
    return;
  Entity const* const entity = Entity::Downcast(object);
  ErrorLogger::LogError(CharString::Sprintf(
    "UIDMapper::Map_Entity:  Unexpected class for mapped Entity %p (%s) - expecting %s!\n",
    static_cast<void*>(object),
    entity ? entity->Inquire_Description() : object->Inquire_ClassID().Inquire_Description(),
    expected.Inquire_Description()));
}

// Goes on after a failure so that all entities get their references mapped. Null entries are
// skipped, and a null list maps nothing.
Error UIDMapper::Entities_Map_EntityReferences(EntityList<Entity> const* entities) const
{
  Error result = Error::No_errors;
  for (int i = 0; entities && i < entities->Size(); i++)
  {
    Entity* const entity = (*entities)[i];
    if (!entity)
      continue;
    Error const mapped = entity->Map_EntityReferences(this);
    // A later error replaces an earlier one, so the last failure is the one kept.
    if (mapped != Error::No_errors)
      result = mapped;
  }
  // The flags outrank the errors collected in the loop, and an unresolved reference outranks a
  // wrong class. They are not cleared here, so a failure from an earlier call still counts until
  // Reset.
  if (unresolvedEntityMaps_)
    return Error::Unresolved_entitymap;
  if (invalidEntityMaps_)
    return Error::Invalid_entitymap;
  return result;
}

} // namespace RQ
