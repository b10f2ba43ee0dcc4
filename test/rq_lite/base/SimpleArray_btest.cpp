// SimpleArray and its header: the sizing of the exact and growing forms, shrinking, and
// allocation failures that leave the array as it was.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "RecordingHandler.h"
#include "rq/base/SimpleArray.h"
#include "rq/base/SimpleArrayHeader.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

SimpleArrayHeader const& HeaderOf(void* elements)
{
  return *SimpleArrayHeader::ArrayToHeader(elements);
}

TEST(SimpleArray, HeaderSizingOfDoubles)
{
  void* elements = nullptr;
  EXPECT_EQ(SimpleArrayHeader::ArrayToHeader(elements), nullptr);

  SimpleArrayHeader::Resize(&elements, 10, sizeof(double)); // a null pointer is created
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(HeaderOf(elements).capacity, 10u); // a data area of exactly 80 bytes
  EXPECT_EQ(HeaderOf(elements).shrinkLimit, 0u);
  EXPECT_EQ(HeaderOf(elements).count, 0u);

  void* const first = elements;
  SimpleArrayHeader::Resize(&elements, 9, sizeof(double));
  EXPECT_EQ(elements, first);
  EXPECT_EQ(HeaderOf(elements).capacity, 10u);

  SimpleArrayHeader::Resize(&elements, 11, sizeof(double)); // P = 256, a 240-byte block
  EXPECT_EQ(HeaderOf(elements).capacity, 26u);
  EXPECT_EQ(HeaderOf(elements).shrinkLimit, 2u);

  SimpleArrayHeader::Resize(&elements, 3, sizeof(double)); // above the shrink limit
  EXPECT_EQ(HeaderOf(elements).capacity, 26u);
  SimpleArrayHeader::Resize(&elements, 2, sizeof(double)); // at it: a 32-byte data area
  EXPECT_EQ(HeaderOf(elements).capacity, 4u);
  EXPECT_EQ(HeaderOf(elements).shrinkLimit, 0u);

  SimpleArrayHeader::Resize(&elements, 300, sizeof(double)); // P = 4096
  EXPECT_EQ(HeaderOf(elements).capacity, 506u);
  EXPECT_EQ(HeaderOf(elements).shrinkLimit, 122u);
  SimpleArrayHeader::Unbuffer(&elements, 300, sizeof(double));
  EXPECT_EQ(HeaderOf(elements).capacity, 300u);
  EXPECT_EQ(HeaderOf(elements).shrinkLimit, 122u);

  SimpleArrayHeader::Resize(&elements, 0, sizeof(double));
  EXPECT_EQ(elements, nullptr);
}

TEST(SimpleArray, CreateFreeAndSmallAreas)
{
  void* elements = nullptr;
  SimpleArrayHeader::Create(&elements, 3, sizeof(double));
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(HeaderOf(elements).capacity, 4u);
  EXPECT_EQ(HeaderOf(elements).shrinkLimit, 0u);
  SimpleArrayHeader::Free(&elements);
  EXPECT_EQ(elements, nullptr);
  SimpleArrayHeader::Free(&elements);
  SimpleArrayHeader::Create(&elements, 0, sizeof(double));
  EXPECT_EQ(elements, nullptr);
}

TEST(SimpleArray, FailedAllocationsAreLoggedAndLeaveTheArray)
{
  unsigned long const tooMany = ULONG_MAX / 4;
  RecordingHandler handler;
  void* elements = nullptr;
  SimpleArrayHeader::Create(&elements, tooMany, sizeof(double));
  EXPECT_EQ(elements, nullptr);

  SimpleArrayHeader::Create(&elements, 5, sizeof(double));
  void* const kept = elements;
  static_cast<double*>(elements)[4] = 2.5;
  SimpleArrayHeader::Resize(&elements, tooMany, sizeof(double));
  SimpleArrayHeader::Unbuffer(&elements, tooMany, sizeof(double));
  EXPECT_EQ(elements, kept);
  EXPECT_EQ(HeaderOf(elements).capacity, 5u);
  EXPECT_EQ(static_cast<double*>(elements)[4], 2.5);
  SimpleArrayHeader::Free(&elements);

  EXPECT_EQ(handler.Texts("error"), (std::vector<std::string>{
                                        "SimpleArrayHeader::Create:  Unable to malloc memory!\n",
                                        "SimpleArrayHeader::Resize:  Unable to realloc memory!\n",
                                        "SimpleArrayHeader::Unbuffer:  Unable to realloc memory!\n"}));
}

TEST(SimpleArray, ResizeKeepsTheLeadingValuesThroughGrowthAndShrinking)
{
  // Sizes drawn so that the block grows and shrinks within the small blocks (moved to
  // fresh ones) and above them (reallocated); the values kept must come through as they
  // were, and the new ones are written in turn.
  std::mt19937 random(42);
  std::uniform_int_distribution<unsigned long> sizes(0, 600);
  SimpleArray<double> values;
  std::vector<double> model;
  for (int step = 0; step < 300; ++step)
  {
    unsigned long const n = step % 4 == 0 ? sizes(random) / 40 : sizes(random);
    values.Resize(n);
    ASSERT_EQ(values.Size(), n);
    ASSERT_GE(values.Capacity(), n);
    unsigned long const kept = std::min<unsigned long>(n, model.size());
    for (unsigned long k = 0; k < kept; ++k)
      ASSERT_EQ(values[k], model[k]) << "step " << step << ", value " << k;
    model.resize(n);
    for (unsigned long k = kept; k < n; ++k)
      values[k] = model[k] = step + 1e-3 * k;
  }
}

TEST(SimpleArray, AppendKeepsValuesAcrossGrowth)
{
  SimpleArray<double> values;
  EXPECT_EQ(values.Size(), 0u);
  for (int i = 0; i < 100; ++i)
    values.Append(0.5 * i);
  ASSERT_EQ(values.Size(), 100u);
  EXPECT_GE(values.Capacity(), 100u);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(values[i], 0.5 * i);
  values.Resize(11);
  EXPECT_EQ(values.Size(), 11u);
  EXPECT_EQ(values[10], 5.0);

  RecordingHandler handler;
  values.Resize(ULONG_MAX / 2); // fails: the count stays
  EXPECT_EQ(values.Size(), 11u);
  EXPECT_EQ(handler.Texts("error").size(), 1u);
}

} // namespace
