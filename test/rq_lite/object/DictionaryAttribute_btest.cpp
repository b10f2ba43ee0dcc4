// The dictionary attribute: its pairs and the "subClass" key, its record, and how the
// pairs follow their carrier through copies, splits and merges.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "NativeTestEntities.h"
#include "ObjectTestEntities.h"
#include "RecordingDataStream.h"
#include "RecordingErrorHandler.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"

using namespace RQ;
using namespace RQTest;

namespace
{

using Pairs = std::map<std::string, std::string>;

// Builds the attribute with its registry's own allocation and ties it to the entity through the
// constructor. The tests delete the carrier and never the returned pointer, so the pointer is good
// only while its carrier lives.
DictionaryAttribute* Add_Dictionary(Entity* entity, Pairs const& pairs = {})
{
  AttributeRegistry* const registry = DictionaryAttribute::Singleton_AttributeRegistry();
  DictionaryAttribute* const dictionary = new (registry) DictionaryAttribute(registry, entity);
  for (auto const& pair : pairs)
    dictionary->Insert(pair.first.c_str(), pair.second.c_str());
  return dictionary;
}

// Reads the table key by key into a std::map, so that comparisons do not depend on the order in
// which Keys() gives the keys.
Pairs Pairs_Of(DictionaryAttribute const* dictionary)
{
  Pairs pairs;
  Array<CharString> const keys = dictionary->Keys();
  for (int i = 0; i < keys.Size(); i++)
    pairs[keys[i].ConstData()] = dictionary->Value(keys[i]).ConstData();
  return pairs;
}

// The dictionary attributes of the entity, in chain order.
std::vector<DictionaryAttribute*> Dictionaries(Entity const* entity)
{
  EntityList<Attribute> attributes;
  // The registry narrows the search to dictionary attributes; the null last argument means that
  // the count is not asked for, as the list's size gives it.
  entity->Inquire_Attributes(DictionaryAttribute::Singleton_AttributeRegistry(), &attributes, nullptr);
  std::vector<DictionaryAttribute*> all;
  for (int i = 0; i < attributes.Size(); i++)
    all.push_back(DictionaryAttribute::Downcast(attributes[i]));
  return all;
}

// The record lines of the entity's dictionaries, written behind it.
std::vector<std::string> Record(PlacedEntity* carrier)
{
  RecordingDataStream stream;
  NativeFileWriter writer(&stream, nullptr, 0);
  EntityList<Entity> const list(carrier);
  // Non-fatal checks are needed here: the ASSERT_ macros return without a value and do not compile
  // in a function that returns one. After a failure the comparison in the caller still runs.
  EXPECT_EQ(writer.Queue_Entities(&list), Error::No_errors);
  EXPECT_EQ(writer.Write_Data(), Error::No_errors);
  // Picks the lines of the first dictionary record in the stream. Each line holds a type and a
  // value, with the pair count first, such as "Int32 2".
  return stream.ObjectValues("Header DictionaryAttribute 0");
}

} // namespace

TEST(DictionaryAttribute, PairsAndTheSubClassKey)
{
  PlacedEntity* const carrier = new PlacedEntity();
  DictionaryAttribute* const dictionary = Add_Dictionary(carrier);
  EXPECT_TRUE(DictionaryAttribute::Valid_AttributeRegistry());
  EXPECT_STREQ(dictionary->Inquire_Description(), "Dictionary Attribute");
  EXPECT_STREQ(dictionary->Inquire_ClassID().Inquire_Description(), "DictionaryAttribute");
  EXPECT_TRUE(dictionary->Inquire_Writable());
  EXPECT_STREQ(DictionaryAttribute::SubClass_Key, "subClass");

  // The lookups come before the IsEmpty() check on purpose: asking for an absent key answers an
  // empty string and must not create a pair.
  EXPECT_EQ(dictionary->Value("missing"), CharString(""));
  EXPECT_EQ(dictionary->Inquire_SubClass(), CharString(""));
  EXPECT_TRUE(dictionary->IsEmpty());
  // An empty dictionary is still written, as a record that holds just the count 0.
  EXPECT_EQ(Record(carrier), std::vector<std::string>{"Int32 0"});

  EXPECT_TRUE(dictionary->Insert("colour", "red"));
  // False means that the key was already there, not that the call failed: the value is replaced,
  // so "colour" reads "green" below.
  EXPECT_FALSE(dictionary->Insert("colour", "green"));
  EXPECT_TRUE(dictionary->Assign_SubClass("paint"));
  // The subclass has no storage apart from the table. It is the pair under SubClass_Key, so it
  // also appears among the pairs and in the sorted keys.
  EXPECT_EQ(dictionary->Inquire_SubClass(), CharString("paint"));
  EXPECT_EQ(Pairs_Of(dictionary), (Pairs{{"colour", "green"}, {"subClass", "paint"}}));
  Array<CharString> const sorted = dictionary->SortedKeys();
  ASSERT_EQ(sorted.Size(), 2);
  EXPECT_EQ(sorted[0], CharString("colour"));
  EXPECT_EQ(sorted[1], CharString("subClass"));

  // The "subClass" pair is written like any other, in the table's order.
  Array<CharString> const keys = dictionary->Keys();
  // Two pairs give five lines: the count, then key and value for each pair. The expected lines
  // follow Keys(), not SortedKeys(), because the record keeps the table's own order.
  std::vector<std::string> expected = {"Int32 2"};
  for (int i = 0; i < keys.Size(); i++)
  {
    expected.push_back(std::string("CString ") + keys[i].ConstData());
    expected.push_back(std::string("CString ") + dictionary->Value(keys[i]).ConstData());
  }
  EXPECT_EQ(Record(carrier), expected);

  EXPECT_TRUE(dictionary->Remove("colour"));
  EXPECT_FALSE(dictionary->Contains("colour"));
  dictionary->Clear();
  EXPECT_EQ(dictionary->Size(), 0);
  carrier->Delete();
}

TEST(DictionaryAttribute, CopyOfTheCarrierHoldsAnIndependentCopy)
{
  TestEntity* const original = new TestEntity();
  DictionaryAttribute* const dictionary = Add_Dictionary(original, {{"a", "1"}, {"b", "2"}});
  // Copy() answers null when it fails, so the check below must end the test before the copy is
  // searched for attributes.
  Entity* const copy = original->Copy(false);
  ASSERT_NE(copy, nullptr);
  std::vector<DictionaryAttribute*> const copied = Dictionaries(copy);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_NE(copied[0], dictionary);
  EXPECT_EQ(Pairs_Of(copied[0]), Pairs_Of(dictionary));

  // Writes to both sides after the copy. Overwriting "a" on the original must leave "1" in the
  // copy, and the new "c" in the copy must not reach the original; a shared table would fail one
  // of the two comparisons.
  dictionary->Insert("a", "changed");
  copied[0]->Insert("c", "3");
  EXPECT_EQ(Pairs_Of(dictionary), (Pairs{{"a", "changed"}, {"b", "2"}}));
  EXPECT_EQ(Pairs_Of(copied[0]), (Pairs{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  copy->Delete();
  original->Delete();
}

TEST(DictionaryAttribute, SplitGivesBothPiecesThePairs)
{
  TestEntity* const entity = new TestEntity();
  TestEntity* const piece = new TestEntity();
  DictionaryAttribute* const dictionary = Add_Dictionary(entity, {{"x", "1"}});
  // The event is sent by hand, so only the attribute's reaction to a split is tested, without any
  // real splitting of the entity.
  EXPECT_EQ(SplitEvent(entity, piece).Broadcast(), Error::No_errors);
  // Comparing pointers checks two things at once: the entity still has exactly one dictionary, and
  // it is the same object as before the split.
  EXPECT_EQ(Dictionaries(entity), std::vector<DictionaryAttribute*>{dictionary});
  std::vector<DictionaryAttribute*> const split = Dictionaries(piece);
  ASSERT_EQ(split.size(), 1u);
  EXPECT_EQ(Pairs_Of(split[0]), (Pairs{{"x", "1"}}));
  EXPECT_EQ(split[0]->Inquire_AttributeRegistry(), DictionaryAttribute::Singleton_AttributeRegistry());
  piece->Delete();
  entity->Delete();
}

TEST(DictionaryAttribute, MergeKeepsOneDictionaryOnTheSurvivor)
{
  struct Case
  {
    char const* name;
    // Decides whether the survivor starts with a dictionary of its own. The dying entity has one
    // in both cases.
    bool survivorCarries;
    Pairs expected;
  };
  // In the first case {x=1, y=2} meets {y=3, z=4}: x and z have no rival and stay, while the
  // shared key y takes the dying entity's 3. In the second case the pairs arrive unchanged.
  std::vector<Case> const cases = {
    {"both carry: the dying entity's values win", true, {{"x", "1"}, {"y", "3"}, {"z", "4"}}},
    {"only the dying entity carries: its attribute moves", false, {{"y", "3"}, {"z", "4"}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestEntity* const survivor = new TestEntity();
    TestEntity* const dying = new TestEntity();
    // Null when the survivor carries nothing; it is then not used in the comparison below.
    DictionaryAttribute* const kept = c.survivorCarries ? Add_Dictionary(survivor, {{"x", "1"}, {"y", "2"}}) : nullptr;
    DictionaryAttribute* const moved = Add_Dictionary(dying, {{"y", "3"}, {"z", "4"}});
    EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
    std::vector<DictionaryAttribute*> const left = Dictionaries(survivor);
    ASSERT_EQ(left.size(), 1u);
    // Tells merging from moving. When both carry, the survivor's own object stays and takes in the
    // pairs; otherwise the dying entity's object itself changes its carrier, so the pointer stays
    // the same.
    EXPECT_EQ(left[0], c.survivorCarries ? kept : moved);
    EXPECT_EQ(Pairs_Of(left[0]), c.expected);
    // The dying entity must have given up its dictionary in both cases. Otherwise deleting it
    // below could take the moved attribute along.
    EXPECT_TRUE(Dictionaries(dying).empty());
    dying->Delete();
    survivor->Delete();
  }
}

TEST(DictionaryAttribute, MergeNamingNeitherEntityIsRefused)
{
  TestEntity* const carrier = new TestEntity();
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  DictionaryAttribute* const dictionary = Add_Dictionary(carrier, {{"k", "v"}});
  // The event names a and b, while the dictionary hangs on a third entity, so the handler can
  // match its owner to neither side.
  MergeEvent const event(a, b);
  RecordingErrorHandler handler;
  // The handler is called directly on the dictionary, because the event has no tie to the entity
  // that carries it.
  EXPECT_EQ(HandlerAccess::Merge(dictionary, &event), Error::Invalid_event);
  // The message names the attribute by address and description and ends with the event's own text,
  // so a change to either format shows up here.
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  DictionaryAttribute::Handle_MergeEvent:  Attribute " +
                                     Address(dictionary) + " (Dictionary Attribute) not tied to Event!\n" +
                                     event.ToCharString().ConstData()});
  // A refused event must change nothing: the dictionary stays on its carrier with its pair intact.
  EXPECT_EQ(Dictionaries(carrier), std::vector<DictionaryAttribute*>{dictionary});
  EXPECT_EQ(Pairs_Of(dictionary), (Pairs{{"k", "v"}}));
  a->Delete();
  b->Delete();
  carrier->Delete();
}
