// Array<T>: the growth rule, the shared empty block, copy on write, element operations on
// primitive and static element types, and release of shared copies on several threads.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"

using namespace RQ;

namespace
{

// Counts live objects, so that tests see every construction matched by a destruction.
struct Counted
{
  static int live;
  int value = 0;
  Counted() { ++live; }
  explicit Counted(int v) : value(v) { ++live; }
  Counted(Counted const& other) : value(other.value) { ++live; }
  Counted& operator=(Counted const& other) = default;
  ~Counted() { --live; }
  bool operator==(Counted const& other) const { return value == other.value; }
};
int Counted::live = 0;

template<class T>
std::vector<int> Capacities(int upTo)
{
  Array<T> a;
  std::vector<int> capacities;
  for (int i = 0; i < upTo; ++i)
  {
    a.Append(T());
    capacities.push_back(a.Capacity());
  }
  return capacities;
}

TEST(Array, GrowthRuleTable)
{
  struct Case
  {
    std::size_t headerCost;
    int n;
    std::size_t elementSize;
    bool excessive;
    int capacity;
  };
  Case const cases[] = {
    {15, 51, 1, false, 113}, // a 50-character string with its zero
    {16, 1, 8, false, 2},   {16, 4, 8, false, 5},   {16, 6, 8, false, 6},
    {16, 7, 8, false, 14},  {16, 15, 8, false, 30}, {16, 510, 8, false, 510},
    {16, 600, 8, false, 1022}, // 4816 bytes: counted up from 8192
    {16, 10, 8, true, 15},  {16, 1, 8, true, 1},    {16, 0, 8, true, 0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(ArrayData::grow(c.headerCost, c.n, c.elementSize, c.excessive), c.capacity) << c.n;
}

TEST(Array, CharAndPointerArraysGrowByTheRule)
{
  Array<char> text;
  text.Resize(51);
  EXPECT_EQ(text.Capacity(), 113);

  // Appending to an empty pointer array reallocates at sizes 0, 2, 4, 6 and 14.
  std::vector<int> const expected = {2, 2, 4, 4, 6, 6, 14, 14, 14, 14, 14, 14, 14, 14, 30};
  EXPECT_EQ(Capacities<void*>(15), expected);
  EXPECT_EQ(Capacities<double>(15), expected);
  // Static element types grow by half again.
  EXPECT_EQ(Capacities<CharString>(6), (std::vector<int>{1, 3, 3, 6, 6, 6}));
}

TEST(Array, EmptyArraysShareOneBlockThatIsNeverFreed)
{
  // The shared block is not counted: its count stays 2, so each array on it reads as
  // shared, also when it is the only one.
  ASSERT_EQ(ArrayData::shared_null.ref.load(), 2);
  {
    std::vector<Array<int>> many(1000);
    Array<int> cleared(5);
    cleared.Clear();
    EXPECT_TRUE(cleared.IsSharedWith(many[0]));
    EXPECT_EQ(cleared.Capacity(), 0);
    EXPECT_FALSE(cleared.IsDetached());
    Array<int> copied = cleared;
    copied = many[999];
    EXPECT_TRUE(copied.IsSharedWith(many[0]));
    EXPECT_EQ(ArrayData::shared_null.ref.load(), 2);
    // The first change gives an array a block of its own, the others stay empty.
    copied.Data();
    EXPECT_FALSE(copied.IsSharedWith(many[0]));
    EXPECT_TRUE(copied.IsDetached());
    many[0].Append(4);
    EXPECT_TRUE(many[0].IsDetached());
    EXPECT_TRUE(many[1].IsEmpty() && many[1].IsSharedWith(cleared));
  }
  EXPECT_EQ(ArrayData::shared_null.ref.load(), 2);
  EXPECT_EQ(ArrayData::shared_null.size, 0);
  EXPECT_EQ(ArrayData::shared_null.alloc, 0);
}

TEST(Array, CopyOnWriteKeepsTheSourceIntact)
{
  Array<int> source;
  for (int i = 0; i < 5; ++i)
    source.Append(10 * i);
  Array<int> copy(source);
  EXPECT_TRUE(copy.IsSharedWith(source));
  EXPECT_FALSE(source.IsDetached());

  copy.Append(99);
  EXPECT_FALSE(copy.IsSharedWith(source));
  EXPECT_TRUE(copy.IsDetached());
  EXPECT_TRUE(source.IsDetached());
  ASSERT_EQ(source.Size(), 5);
  ASSERT_EQ(copy.Size(), 6);
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(source[i], 10 * i);
    EXPECT_EQ(copy[i], 10 * i);
  }
  EXPECT_EQ(copy[5], 99);

  // Every kind of change detaches first.
  Array<CharString> names;
  names.Append("a");
  names.Append("b");
  Array<CharString> changed = names;
  changed.Replace(0, "z");
  changed.Remove(1);
  Array<CharString> inserted = names;
  inserted.Insert(1, 2, "x");
  EXPECT_EQ(names.Size(), 2);
  EXPECT_TRUE(names[0] == "a");
  EXPECT_TRUE(names[1] == "b");
  EXPECT_EQ(changed.Size(), 1);
  EXPECT_TRUE(changed[0] == "z");
  ASSERT_EQ(inserted.Size(), 4);
  EXPECT_TRUE(inserted[1] == "x" && inserted[2] == "x" && inserted[3] == "b");
}

TEST(Array, AppendOfAnOwnElementWhenFull)
{
  Array<int> numbers(3);
  numbers.Replace(0, 7);
  ASSERT_EQ(numbers.Size(), numbers.Capacity());
  numbers.Append(numbers[0]);
  EXPECT_EQ(numbers[3], 7);

  Array<CharString> texts;
  texts.Append("first");
  ASSERT_EQ(texts.Size(), texts.Capacity());
  texts.Append(texts.ConstData()[0]);
  EXPECT_TRUE(texts[1] == "first");

  // Shared and full at once.
  Array<CharString> other = texts;
  texts.Append(other.ConstData()[1]);
  EXPECT_TRUE(texts[2] == "first");
  EXPECT_EQ(other.Size(), 2);
}

TEST(Array, AppendOfAnOwnElementWithRoom)
{
  ASSERT_EQ(Counted::live, 0);
  {
    Array<Counted> a;
    a.Reserve(4);
    a.Append(Counted(5));
    a.Append(Counted(6));
    ASSERT_LT(a.Size(), a.Capacity());
    a.Append(a.ConstData()[1]);
    ASSERT_EQ(a.Size(), 3);
    EXPECT_EQ(a[2].value, 6);
    EXPECT_EQ(Counted::live, 3);

    // Room, but shared: the copy keeps its elements and the appended one is the value read
    // before the block was copied.
    Array<Counted> shared = a;
    a.Append(shared.ConstData()[0]);
    ASSERT_EQ(a.Size(), 4);
    EXPECT_EQ(a[3].value, 5);
    EXPECT_EQ(shared.Size(), 3);
    EXPECT_EQ(Counted::live, 7);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(Array, ResizeKeepsOrShrinksTheCapacity)
{
  Array<double> a;
  a.Resize(14);
  ASSERT_EQ(a.Capacity(), 14);
  a.Resize(8); // above half the capacity
  EXPECT_EQ(a.Capacity(), 14);
  a.Resize(6); // below half: the growth rule's capacity for 6
  EXPECT_EQ(a.Capacity(), 6);
  a.Resize(10); // new slots of primitive arrays are zero
  for (int i = 6; i < 10; ++i)
    EXPECT_EQ(a[i], 0.0);
  a.Reserve(40);
  EXPECT_EQ(a.Capacity(), 40);
  EXPECT_EQ(a.Size(), 10);
  a.Reserve(20);
  EXPECT_EQ(a.Capacity(), 40);
}

// Appends, resizes, reserves, inserts and erases drawn at random on a primitive array
// and on a vector that does the same; they must hold the same elements after every step,
// through the growth of small blocks (moved to fresh ones) and of large ones (reallocated).
template<class T, class Make>
void CheckAgainstVector(unsigned seed, Make make)
{
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> operation(0, 9), count(0, 700), position(0, 1 << 20);
  Array<T> a;
  std::vector<T> model;
  for (int step = 0; step < 600; ++step)
  {
    int const size = static_cast<int>(model.size());
    switch (operation(random))
    {
    case 0:
    {
      int const n = count(random);
      a.Resize(n);
      model.resize(n, T()); // new slots of primitive arrays are zero
      break;
    }
    case 1:
      a.Reserve(count(random));
      break;
    case 2:
    {
      int const at = size == 0 ? 0 : position(random) % (size + 1), n = count(random) % 40;
      T const value = make(step);
      a.Insert(at, n, value);
      model.insert(model.begin() + at, n, value);
      break;
    }
    case 3:
      if (size > 0)
      {
        int const first = position(random) % size, last = first + position(random) % (size - first + 1);
        a.erase(a.begin() + first, a.begin() + last);
        model.erase(model.begin() + first, model.begin() + last);
      }
      break;
    default:
      a.Append(make(step));
      model.push_back(make(step));
      break;
    }
    ASSERT_EQ(a.Size(), static_cast<int>(model.size())) << "step " << step;
    ASSERT_GE(a.Capacity(), a.Size());
    ASSERT_TRUE(std::equal(model.begin(), model.end(), a.ConstData())) << "step " << step;
  }
}

TEST(Array, PrimitiveArraysKeepTheirElementsThroughEveryGrowth)
{
  static char anchor[16];
  for (unsigned seed : {1u, 7u, 2026u})
  {
    CheckAgainstVector<int>(seed, [](int step) { return step * 7919 + 1; });
    CheckAgainstVector<double>(seed, [](int step) { return 0.1 * step - 3.0; });
    CheckAgainstVector<char>(seed, [](int step) { return static_cast<char>('a' + step % 26); });
    CheckAgainstVector<char*>(seed, [](int step) { return anchor + step % 16; });
  }
}

TEST(Array, StaticElementsAreConstructedAndDestroyedExactlyOnce)
{
  ASSERT_EQ(Counted::live, 0);
  {
    Array<Counted> a;
    a.Reserve(10);
    a.Resize(5);
    EXPECT_EQ(Counted::live, 5);
    a.Replace(4, Counted(4));
    a.Resize(2);
    EXPECT_EQ(Counted::live, 2);
    a.Resize(5);
    EXPECT_EQ(Counted::live, 5);
    EXPECT_EQ(a[4].value, 0); // a new slot, not the element removed before
    Array<Counted> shared = a;
    a.Insert(1, 3, Counted(8));
    a.Remove(0);
    a.RemoveUnordered(0);
    a.erase(a.begin(), a.begin() + 1);
    EXPECT_EQ(Counted::live, a.Size() + shared.Size());
    a += a;
    EXPECT_EQ(Counted::live, a.Size() + shared.Size());
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(Array, InsertAndEraseMoveTheTail)
{
  Array<int> a;
  for (int i = 0; i < 5; ++i)
    a.Append(i);
  Array<int> const before = a;
  int* first = a.insert(a.begin() + 2, 2, 9);
  EXPECT_EQ(first, a.ConstData() + 2);
  EXPECT_EQ(before.Size(), 5);
  std::vector<int> const inserted(a.begin(), a.end());
  EXPECT_EQ(inserted, (std::vector<int>{0, 1, 9, 9, 2, 3, 4}));
  EXPECT_EQ(a.Insert(7, 0, 5), 7);
  EXPECT_EQ(a.Size(), 7);
  Array<int> shared = a;
  int* at = shared.erase(shared.begin() + 1, shared.begin() + 4);
  EXPECT_EQ(*at, 2);
  EXPECT_EQ(std::vector<int>(shared.begin(), shared.end()), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(a.Size(), 7);
}

TEST(Array, IndexOfStartTable)
{
  Array<int> a;
  for (int v : {4, 7, 4, 9})
    a.Append(v);
  struct Case
  {
    int value, from, expected;
  };
  Case const cases[] = {
    {4, 0, 0}, {4, 1, 2}, {4, 3, -1}, {9, -1, 3}, {4, -1, -1},
    {7, -100, 1}, {4, 4, -1}, {9, 4, -1}, {5, 0, -1},
  };
  for (Case const& c : cases)
    EXPECT_EQ(a.IndexOf(c.value, c.from), c.expected) << c.value << " from " << c.from;
}

TEST(Array, RemoveUnorderedPutsTheLastElementInPlace)
{
  Array<int> a;
  for (int v : {1, 2, 3, 4})
    a.Append(v);
  a.RemoveUnordered(3);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 2, 3}));
  a.RemoveUnordered(0);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{3, 2}));
}

TEST(Array, EqualityAndConcatenation)
{
  Array<int> a;
  a.Append(1);
  a.Append(2);
  Array<int> b = a;
  EXPECT_TRUE(a == b);
  b.Replace(1, 3);
  EXPECT_TRUE(a != b);
  Array<int> c;
  c.Append(1);
  c.Append(2);
  EXPECT_TRUE(a == c);
  c.Append(2);
  EXPECT_FALSE(a == c);
  a += a;
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 2, 1, 2}));
}

TEST(Array, SharedCopiesAreReleasedOnAnyThread)
{
  Array<CharString> source;
  for (int i = 0; i < 100; ++i)
    source.Append(CharString::Sprintf("%d", i));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([source, t]() {
      for (int round = 0; round < 200; ++round)
      {
        Array<CharString> copy = source;
        if (round % 10 == t)
          copy.Append("own");
        Array<CharString> again = copy;
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_TRUE(source.IsDetached());
  EXPECT_TRUE(source[99] == "99");
}

} // namespace
