// UIDMapper: the dump of a whole mapper and the consistency checks that compare its two
// tables with each other, with its options and with the attributes of its entity sides.
#include "rq/object/UIDMapper.h"

#include "rq/object/EntityMapperAttribute.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Dumps a mapper to the log and verifies that its two tables agree. Forward lists lead from an old
// UID to its new UIDs, reverse lists from a new UID to its old ones, so a pair has to be stored
// twice. Check_Integrity compares table sizes with the registries, then sends the UIDs of both
// sides through Check_Side, which turns to Check_Siblings for symmetric mappers. Findings are
// logged where they occur and checking goes on, so one run can report several.
CharString const RULE = CharString("---------------------------------------") + "\n";

char const* Bool_Text(bool value)
{
  return value ? "true" : "false";
}

} // namespace

// Logs the options as one message, then the mappings one by one. Old UIDs come first; the second
// pass adds the new UIDs that have no old UID, which the first pass cannot reach.
void UIDMapper::Print() const
{
  CharString head = RULE;
  head.Append(CharString::Sprintf("%s %p:\n", plainOldUIDs_ ? "EntityUIDMapper" : "EntityMapper",
                                  static_cast<void const*>(this)));
  head.Append(CharString::Sprintf("\tmultiValued = %s\n", Bool_Text(multiValued_)));
  if (!plainOldUIDs_)
    head.Append(CharString::Sprintf("\tsymmetric = %s\n", Bool_Text(symmetric_)));
  head.Append(CharString::Sprintf("\tallowUnmappedEntities = %s\n", Bool_Text(allowUnmappedEntities_)));
  head.Append(CharString::Sprintf("\tignoreCopyEvents = %s\n", Bool_Text(ignoreCopyEvents_.load())));
  head.Append(CharString::Sprintf("\tignoreReplaceEvents = %s\n", Bool_Text(ignoreReplaceEvents_.load())));
  head.Append(CharString::Sprintf("\tunresolvedEntityMaps = %s\n", Bool_Text(unresolvedEntityMaps_)));
  head.Append(CharString::Sprintf("\tinvalidEntityMaps = %s\n", Bool_Text(invalidEntityMaps_)));
  ErrorLogger::LogInfo(head);

  Array<unsigned long> olds;
  Inquire_UIDs(&olds);
  for (int i = 0; i < olds.Size(); i++)
  {
    unsigned long const o = olds[i];
    if (symmetric_)
    {
      // A group is printed once, at the first old UID of its reverse list.
      UIDMap const* const map = Find(forwardMaps_, o);
      // With old UIDs 3 and 5 both mapped to 8, the reverse list of 8 is 3, 5: the turn of 3
      // prints the group and the turn of 5 skips it. An old UID without new UIDs has no group and
      // is printed by itself.
      UIDMap const* const group =
        map && !map->uids.IsEmpty() ? Find(reverseMaps_, map->uids[0]) : nullptr;
      if (group && !group->uids.IsEmpty() && group->uids[0] != o)
        continue;
    }
    ErrorLogger::LogInfo(CharString::Sprintf("Mapping[%d] (%p):\n", i, static_cast<void const*>(this)) +
                         UIDMapping_ToCharString(o));
  }
  Array<unsigned long> news;
  ReverseInquire_UIDs(&news);
  for (int j = 0; j < news.Size(); j++)
  {
    if (ReverseMap_UID(news[j]) != 0)
      continue;
    // Numbering continues after the old UIDs: with 4 of them, the new UID at j = 1 is shown as 5.
    ErrorLogger::LogInfo(CharString::Sprintf("Mapping[%d] (%p):\n", j + olds.Size(),
                                             static_cast<void const*>(this)) +
                         ReverseUIDMapping_ToCharString(news[j]));
  }
  ErrorLogger::LogInfo(RULE);
}

Error UIDMapper::Check_UID(unsigned long oldUID) const
{
  return Check_Side(forwardMaps_, reverseMaps_, oldUID, true);
}

Error UIDMapper::ReverseCheck_UID(unsigned long newUID) const
{
  return Check_Side(reverseMaps_, forwardMaps_, newUID, false);
}

// Checks the entry of one UID in table against other; old tells which side the UID is on, and the
// two callers pass the tables in opposite order. A UID without an entry passes, as there is
// nothing to compare.
Error UIDMapper::Check_Side(Table const& table, Table const& other, unsigned long uid,
                            bool old) const
{
  UIDMap const* const map = Find(table, uid);
  if (!map)
    return Error::No_errors;
  Error result;
  auto const report = [&result](CharString const& text) {
    ErrorLogger::LogError(text);
    result = Error::Corrupt_entitymap;
  };
  CharString const text = UID_ToCharString(uid, old);
  CharString const mapping = old ? UIDMapping_ToCharString(uid) : ReverseUIDMapping_ToCharString(uid);

  // The entity side: old UIDs are entities unless they are plain numbers, new UIDs always.
  if (!old || !plainOldUIDs_)
  {
    Entity const* const entity = UID_Entity(uid);
    // An entity has to carry the attribute of its own side and, where both sides hold entities,
    // must not carry that of the opposite side. With plain old UIDs the second test is skipped.
    if (!Entity_Inquire_Attribute(entity, old))
      report(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Cannot find %s EntityMapperAttribute for %s!\n",
        old ? "forward" : "reverse", text.ConstData()));
    else if (!plainOldUIDs_ && Entity_Inquire_Attribute(entity, !old))
      report(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::Check_Integrity:  %s is used in both sides of UIDMapper!\n",
        text.ConstData()));
  }

  Array<unsigned long> const list = map->uids;
  for (int i = 0; i < list.Size(); i++)
  {
    unsigned long const u = list[i];
    CharString const pair = old ? text + "/" + UID_ToCharString(u, false)
                                : UID_ToCharString(u, true) + "/" + text;
    // A pair must be found from both ends: if old UID 4 lists 7, the reverse table needs an entry
    // for 7 whose list contains 4.
    UIDMap const* const counterpart = Find(other, u);
    if (!counterpart)
      report(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Cannot find %s UIDMap for UID pair %s!\n",
        old ? "reverse" : "forward", pair.ConstData()));
    else if (counterpart->uids.IndexOf(uid) < 0)
      report(CharString::Sprintf(
        "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Cannot find %s UID in %s UIDMap for UID pair %s!\n",
        old ? "old" : "new", old ? "reverse" : "forward", pair.ConstData()));
  }

  // Single-valued restricts the forward direction only; several old UIDs may share one new UID, so
  // the reverse side is not tested.
  if (old && !multiValued_ && list.Size() > 1)
    report(CharString("INTERNAL ERROR:  UIDMapper::Check_Integrity:  Forward mapping supposed to be "
                      "single-valued:\n") +
           mapping);

  for (int i = 1; i < list.Size(); i++)
  {
    // IndexOf gives the first position, so a smaller result marks a repeat: in 7, 9, 7 the last
    // element has i = 2 and is found at 0. Repeats are logged without report and so leave result
    // as it was.
    if (list.IndexOf(list[i]) >= i)
      continue;
    if (symmetric_)
      ErrorLogger::LogError(
        CharString("INTERNAL ERROR:  UIDMapper::Check_Integrity:  Symmetric mapping contains duplicates:\n") +
        mapping);
    else
      ErrorLogger::LogInfo(
        CharString("UIDMapper::Check_Integrity:  Asymmetric mapping contains duplicates:\n") + mapping);
  }

  // Check_Siblings reads element 0 of the opposite group, so a UID with an empty list must not get
  // there.
  if (symmetric_ && !list.IsEmpty())
  {
    Error const siblings = Check_Siblings(uid, old);
    if (siblings != Error::No_errors)
      result = siblings;
  }
  return result;
}

// Members of one group must all see the same opposite list. If old UIDs 3 and 5 should share 8 and
// 9 but the list of 5 holds just 8, the mismatch is logged with both views. A member without an
// entry counts as a mismatch too.
Error UIDMapper::Check_Siblings(unsigned long uid, bool old) const
{
  Error result;
  // Old siblings (old UIDs) share one forward list; new siblings one reverse list.
  Array<unsigned long> oldGroup, newGroup;
  if (old)
    Map_UID_Full(uid, &oldGroup, &newGroup);
  else
    ReverseMap_UID_Full(uid, &newGroup, &oldGroup);
  unsigned long const firstOld = old ? uid : oldGroup[0];
  unsigned long const firstNew = old ? newGroup[0] : uid;
  if (oldGroup.Size() > 1)
    for (int i = 0; i < oldGroup.Size(); i++)
    {
      UIDMap const* const map = Find(forwardMaps_, oldGroup[i]);
      if (map && map->uids == newGroup)
        continue;
      ErrorLogger::LogError(
        CharString::Sprintf(
          "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Old Siblings %s and %s do not have the same mappings!\n",
          Old_Text(firstOld).ConstData(), Old_Text(oldGroup[i]).ConstData()) +
        "\t- Mapping seen by first Old UID:\n" + UIDMapping_ToCharString(firstOld) +
        "\t- Mapping seen by second Old UID:\n" + UIDMapping_ToCharString(oldGroup[i]));
      result = Error::Corrupt_entitymap;
    }
  if (newGroup.Size() > 1)
    for (int i = 0; i < newGroup.Size(); i++)
    {
      UIDMap const* const map = Find(reverseMaps_, newGroup[i]);
      if (map && map->uids == oldGroup)
        continue;
      ErrorLogger::LogError(
        CharString::Sprintf(
          "INTERNAL ERROR:  UIDMapper::Check_Integrity:  New Siblings %s and %s do not have the same mappings!\n",
          New_Text(firstNew).ConstData(), New_Text(newGroup[i]).ConstData()) +
        "\t- Mapping seen by first New UID:\n" + ReverseUIDMapping_ToCharString(firstNew) +
        "\t- Mapping seen by second New UID:\n" + ReverseUIDMapping_ToCharString(newGroup[i]));
      result = Error::Corrupt_entitymap;
    }
  return result;
}

Error UIDMapper::Check_Integrity() const
{
  Error result;
  // A mapped entity carries one attribute for its side, so table size and registry size must
  // match. Plain old UIDs carry none, which is why their count is not compared.
  if (!plainOldUIDs_ && static_cast<int>(forwardMaps_.size()) != forwardRegistry_->Size())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  UIDMapper::Check_Integrity:  # forward maps (%d) != # forward "
      "EntityMapperAttributes (%d)!\n",
      static_cast<int>(forwardMaps_.size()), forwardRegistry_->Size()));
    result = Error::Corrupt_entitymap;
  }
  if (static_cast<int>(reverseMaps_.size()) != reverseRegistry_->Size())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  UIDMapper::Check_Integrity:  # reverse maps (%d) != # reverse "
      "EntityMapperAttributes (%d)!\n",
      static_cast<int>(reverseMaps_.size()), reverseRegistry_->Size()));
    result = Error::Corrupt_entitymap;
  }
  Array<unsigned long> uids;
  Inquire_UIDs(&uids);
  for (int i = 0; i < uids.Size(); i++)
  {
    Error const checked = Check_UID(uids[i]);
    if (checked != Error::No_errors)
      result = checked;
  }
  ReverseInquire_UIDs(&uids);
  for (int i = 0; i < uids.Size(); i++)
  {
    Error const checked = ReverseCheck_UID(uids[i]);
    if (checked != Error::No_errors)
      result = checked;
  }
  // The dump is made once, after all checks, so it follows the messages it helps to explain.
  if (result != Error::No_errors)
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Printing entire contents of invalid mapper!\n");
    Print();
  }
  return result;
}

} // namespace RQ
