// Hash<K,V>: growth and shrinking of the bucket array, replacing values, defaults for
// missing keys, the visiting order, copies and unions, the default key hashes, and the
// entries' keys and values destroyed with the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "rq/base/CharString.h"
#include "rq/base/Hash.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

TEST(Hash, GrowsAtThe33rdInsertAndShrinksAt12Entries)
{
  Hash<int, int> table;
  EXPECT_EQ(table.BucketCount(), 11);
  for (int i = 0; i < 32; ++i)
    table.Insert(i, i);
  EXPECT_EQ(table.BucketCount(), 11);
  // The 33rd entry makes three per bucket (3 x 11). The new count 109 is NextPrime(99), and 99 is
  // 3 x 33.
  table.Insert(32, 32);
  EXPECT_EQ(table.BucketCount(), 109);
  // Removes keys 32 down to 13, which leaves 13 entries. The array keeps its 109 buckets far below
  // the size that made it grow, so sizes wavering about 33 cause no repeated rebuilds.
  for (int i = 32; i > 12; --i)
  {
    table.Remove(i);
    EXPECT_EQ(table.BucketCount(), 109) << table.Size() << " entries";
  }
  table.Remove(12);
  EXPECT_EQ(table.Size(), 12);
  // 37 is NextPrime(36), three times the 12 entries left.
  EXPECT_EQ(table.BucketCount(), 37);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(table.Value(i), i); // entries kept their place through both rebuilds
  table.Clear();
  EXPECT_EQ(table.BucketCount(), 11);
  EXPECT_TRUE(table.IsEmpty());
}

TEST(Hash, InsertReplacesTheValueOfAPresentKey)
{
  Hash<CharString, CharString> table;
  EXPECT_TRUE(table.Insert("key", "first"));
  // False means that the key was present: its value is replaced and the size stays 1.
  EXPECT_FALSE(table.Insert("key", "second"));
  EXPECT_EQ(table.Size(), 1);
  EXPECT_TRUE(table.Value("key") == "second");
  EXPECT_TRUE(table.Contains("key"));
  EXPECT_FALSE(table.Contains("other"));
  EXPECT_TRUE(table.Value("other").IsEmpty());
  EXPECT_TRUE(table.Lookup("other") == CharString());
  EXPECT_TRUE(table.Remove("key"));
  EXPECT_FALSE(table.Remove("key"));
  EXPECT_TRUE(table.IsEmpty());
}

// Packs key and value into one number, so that a single comparison checks both the order and the
// pairing: key 23 with value 3 gives 2303.
void Collect(int const& key, int const& value, void* data)
{
  static_cast<std::vector<int>*>(data)->push_back(key * 100 + value);
}

TEST(Hash, EntriesAreVisitedByBucketThenChain)
{
  Hash<int, int> table;
  // A new entry goes to the end of its chain, so bucket 1 keeps the insertion order 23, 1, 12. Key
  // 2 is inserted second but visited last, from bucket 2.
  for (int key : {23, 2, 1, 12}) // 23, 1 and 12 share bucket 1 of 11
    table.Insert(key, key % 10);
  Array<int> const keys = table.Keys();
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{23, 1, 12, 2}));
  Array<int> const values = table.Values();
  EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{3, 1, 2, 2}));
  std::vector<int> scanned;
  table.Scan(&Collect, &scanned);
  EXPECT_EQ(scanned, (std::vector<int>{2303, 101, 1202, 202}));
}

TEST(Hash, LookupEntryAndCreateEntryInsertInOnePass)
{
  Hash<int, double> table;
  unsigned long hash = 0;
  // The result is the address of the link that holds the entry, or that would hold it when the key
  // is missing. Handing it to Create_Entry with the hash saves a second search.
  Hash<int, double>::Entry** link = table.Lookup_Entry(5, hash);
  EXPECT_EQ(*link, nullptr);
  EXPECT_EQ(hash, 5u);
  Hash<int, double>::Entry* entry = table.Create_Entry(hash, 5, 2.5, link);
  EXPECT_EQ(table.Size(), 1);
  EXPECT_EQ(*table.Lookup_Entry(5, hash), entry);
  EXPECT_EQ(table.Value(5), 2.5);
}

TEST(Hash, CopiesAndUnionsAreIndependent)
{
  Hash<CharString, int> a;
  a.Insert("x", 1);
  a.Insert("y", 2);
  Hash<CharString, int> b(a);
  EXPECT_TRUE(a == b);
  b.Insert("y", 3);
  EXPECT_TRUE(a != b);
  EXPECT_EQ(a.Value("y"), 2);
  b.Insert("z", 4);
  // For a key in both tables the value of the argument wins: y goes from 2 to 3, and z is added.
  a.Unite(b);
  EXPECT_EQ(a.Size(), 3);
  EXPECT_EQ(a.Value("y"), 3);
  EXPECT_TRUE(a == b);
  Hash<CharString, int> c;
  c.Insert("w", 9);
  c = a;
  EXPECT_TRUE(c == a);
  EXPECT_FALSE(c.Contains("w"));
  c = c;
  EXPECT_EQ(c.Size(), 3);
  // Here the table is both source and target; each key is already present, so nothing is added.
  a.Unite(a);
  EXPECT_EQ(a.Size(), 3);
}

enum class Colour
{
  Red,
  Green
};

unsigned long ColourHash(Colour const& c)
{
  return static_cast<unsigned long>(c) + 7;
}

TEST(Hash, KeyTypesWithoutAHashFunction)
{
  int object = 0;
  Hash<int*, int> pointers;
  pointers.Insert(&object, 1);
  unsigned long hash = 0;
  pointers.Lookup_Entry(&object, hash);
  EXPECT_EQ(hash, reinterpret_cast<std::uintptr_t>(&object));

  RecordingHandler handler;
  Hash<Colour, int> colours;
  colours.Insert(Colour::Red, 1);
  colours.Insert(Colour::Green, 2);
  EXPECT_EQ(colours.Value(Colour::Green), 2);
  EXPECT_EQ(colours.Value(Colour::Red), 1);
  std::vector<std::string> const errors = handler.Texts("error");
  // Two inserts and two calls of Value each hash a key once. The message does not stop the
  // operation: both values above are still found.
  ASSERT_EQ(errors.size(), 4u); // one per hashing
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  KeyHash not specified for non-trivial data type!\n");

  Hash<Colour, int> hashed(&ColourHash);
  hashed.Insert(Colour::Green, 5);
  hashed.Lookup_Entry(Colour::Green, hash);
  // Green is 1, and ColourHash adds 7.
  EXPECT_EQ(hash, 8u);
  EXPECT_EQ(handler.Texts("error").size(), 4u);
}

struct Counted
{
  static int live;
  int value = 0;
  Counted() { ++live; }
  Counted(int v) : value(v) { ++live; }
  Counted(Counted const& other) : value(other.value) { ++live; }
  // Assignment begins and ends no object, so it leaves the count alone, unlike the constructors
  // and the destructor.
  Counted& operator=(Counted const&) = default;
  ~Counted() { --live; }
  bool operator==(Counted const& other) const { return value == other.value; }
};
int Counted::live = 0;

unsigned long CountedHash(Counted const& c)
{
  return static_cast<unsigned long>(c.value);
}

TEST(Hash, KeysAndValuesAreDestroyedWithTheirEntries)
{
  {
    Hash<Counted, Counted> table(&CountedHash);
    // Measured rather than assumed, so the checks below hold however many objects an empty table
    // keeps.
    int const defaults = Counted::live; // the default value
    for (int i = 0; i < 50; ++i)
      table.Insert(Counted(i), Counted(-i));
    // 50 entries hold a key and a value each; the temporaries passed to Insert are gone by now.
    EXPECT_EQ(Counted::live, defaults + 100);
    for (int i = 0; i < 20; ++i)
      table.Remove(Counted(i));
    EXPECT_EQ(Counted::live, defaults + 60);
    Hash<Counted, Counted> copy(table);
    // The copy has its own defaults and its own 30 entries, so both terms double.
    EXPECT_EQ(Counted::live, 2 * defaults + 120);
    copy.Clear();
    EXPECT_EQ(Counted::live, 2 * defaults + 60);
  }
  // The inner block has ended, so both tables are destroyed, defaults included, before this check.
  EXPECT_EQ(Counted::live, 0);
}

} // namespace
