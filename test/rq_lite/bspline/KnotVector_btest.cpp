// Knot vector operations: the span search against its definition, multiplicities and
// snapping, distinct-knot counts and lists, averaging, and every message of the validity
// check with its code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "rq/bspline/KnotVector.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

// Ten knots for degree 3, so the active range runs from knot 3 to knot 6, the values 0 to 3. Its
// spans are 3 for 0 to 1, 4 for 1 to 2 and 5 for 2 to 3. The calls below pass the count 10 and the
// degree 3 as literals, which must change along with this list.
std::vector<double> const cubicThreeSpans = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};

} // namespace

TEST(KnotVector, KnotIntervalClampsToTheActiveRangeAndTakesTheSpanEndingAtAKnot)
{
  struct Case
  {
    double x;
    // A knot belongs to the span that ends at it: 1.0 gives span 3 and 2.0 gives span 4. No active
    // span ends at 0.0, so it takes the first one, as -4.0 does, while 10.0 takes the last, span
    // 5.
    int span;
  } const cases[] = {{0.0, 3}, {1.0, 3}, {1.5, 4}, {3.0, 5}, {10.0, 5}, {-4.0, 3}, {2.0, 4}, {2.5, 5}};
  for (Case const& c : cases)
    EXPECT_EQ(KnotVector::KnotInterval(cubicThreeSpans.data(), 10, 3, c.x), c.span) << "x = " << c.x;
}

TEST(KnotVector, KnotIntervalMatchesItsDefinitionOnANonUniformVectorWithRepeatedKnots)
{
  // Spans of very different lengths and an interior double knot, so the proportional guess
  // is off and has to walk both ways.
  std::vector<double> const t = {0, 0, 0, 0.01, 0.02, 0.5, 0.5, 3, 7, 7.5, 10, 10, 10};
  // With 13 knots and degree 2 the active range is knots 2 to 10, the values 0 to 10, and the
  // valid spans are 2 to 9.
  int const n = static_cast<int>(t.size()), p = 2;
  for (int step = 0; step <= 2000; ++step)
  {
    // The samples run from -0.5 to 10.5 in steps of 0.0055, passing both ends of the active range
    // so that clamping is compared as well.
    double const x = -0.5 + 11.0 * step / 2000.0;
    // Stays at the first span when no span below holds x, which covers every x at or below 0. The
    // spans are open at the left and closed at the right, so the empty span 5 between the two
    // knots 0.5 can never match.
    int expected = p;
    for (int s = p; s <= n - p - 2; ++s)
      if (t[s] < x && x <= t[s + 1])
        expected = s;
    if (x > t[n - p - 1])
      expected = n - p - 2;
    int const span = KnotVector::KnotInterval(t.data(), n, p, x);
    ASSERT_EQ(span, expected) << "x = " << x;
    // The span returned must have a positive length, also next to the double knot.
    ASSERT_LT(t[span], t[span + 1]) << "x = " << x;
  }
  // Every knot value itself, exactly.
  EXPECT_EQ(KnotVector::KnotInterval(t.data(), n, p, 0.5), 4);
  EXPECT_EQ(KnotVector::KnotInterval(t.data(), n, p, 3.0), 6);
  EXPECT_EQ(KnotVector::KnotInterval(t.data(), n, p, 7.5), 8);
}

// Comparisons with NaN are false, so range tests alone need not catch it. The result is pinned to
// the degree, 3, which is still a valid span index.
TEST(KnotVector, KnotIntervalOfAParameterThatIsNotANumberIsTheFirstSpan)
{
  EXPECT_EQ(KnotVector::KnotInterval(cubicThreeSpans.data(), 10, 3, std::nan("")), 3);
}

TEST(KnotVector, MultiplicitiesAndAliasedValues)
{
  std::vector<double> const t = {0, 0, 1, 1, 1, 2, 2};
  struct Case
  {
    double x;
    int multiplicity;
    // For an x that is no knot this is the first larger knot: 0.5 gives 2 and 1.5 gives 5. For 1.0
    // and 2.0 it is the first copy, while 0.0 gives 1, its second copy.
    int index;
  } const cases[] = {{1.0, 3, 2}, {0.0, 2, 1}, {2.0, 2, 5}, {0.5, 0, 2}, {1.5, 0, 5}};
  for (Case const& c : cases)
  {
    // Starts at a value no case expects, so an output left unwritten fails the check.
    int index = -1;
    EXPECT_EQ(KnotVector::KnotMultiplicity(t.data(), 7, c.x, &index), c.multiplicity) << "x = " << c.x;
    EXPECT_EQ(index, c.index) << "x = " << c.x;
  }

  struct AliasCase
  {
    double x;
    double aliased;
    // The span is that of the snapped value: 1.0000001 lies 1e-7 from the knot 1, within the
    // tolerance 1e-6, and gives span 3, where the unsnapped value would lie in span 4.
    int span;
  } const aliases[] = {{1.0000001, 1.0, 3}, {0.9999999, 1.0, 3}, {1.9999999, 2.0, 4}, {1.5, 1.5, 4},
                       {0.0000001, 0.0, 3}};
  for (AliasCase const& c : aliases)
  {
    double aliased = -1.0;
    EXPECT_EQ(KnotVector::AliasedKnotInterval(cubicThreeSpans.data(), 10, 3, c.x, 1e-6, &aliased), c.span)
      << "x = " << c.x;
    EXPECT_EQ(aliased, c.aliased) << "x = " << c.x;
  }

  double aliased = -1.0;
  int index = -1;
  EXPECT_EQ(KnotVector::AliasedKnotMultiplicity(t.data(), 7, 1.0000001, 1e-6, &aliased, &index), 3);
  EXPECT_EQ(aliased, 1.0);
  EXPECT_EQ(index, 2);
  // 1.0001 is 1e-4 from the knot, beyond the tolerance, so it counts as no knot and is handed back
  // unchanged, replacing the 1.0 left by the call before.
  EXPECT_EQ(KnotVector::AliasedKnotMultiplicity(t.data(), 7, 1.0001, 1e-6, &aliased, &index), 0);
  EXPECT_EQ(aliased, 1.0001);
}

TEST(KnotVector, DistinctKnotsCountedInTheActiveRangeAndListedWithMultiplicities)
{
  std::vector<double> const t = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};
  // Degree 3 makes knots 3 to 6 active, the values 0, 1, 1, 2, hence three distinct ones. Degree 0
  // below takes in all ten knots.
  EXPECT_EQ(KnotVector::Compute_NumUniqueKnots(t.data(), 10, 3), 3);
  EXPECT_EQ(KnotVector::Compute_NumUniqueKnots(t.data(), 10, 0), 3);
  // Degree 5 would put the start, knot 5, after the end, knot 4; the count for such a range is 1.
  EXPECT_EQ(KnotVector::Compute_NumUniqueKnots(t.data(), 10, 5), 1);
  EXPECT_EQ(KnotVector::Compute_NumUniqueKnots(t.data(), 10, 4), 1); // active range is knots 4 to 5

  Array<double> unique;
  Array<int> multiplicities;
  unique.Append(99.0); // replaced, not appended to
  ASSERT_TRUE(KnotVector::Compute_UniqueKnotsAndMults(t.data(), 10, &unique, &multiplicities));
  ASSERT_EQ(unique.Size(), 3);
  ASSERT_EQ(multiplicities.Size(), 3);
  int const expectedMults[] = {4, 2, 4};
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ(unique[k], static_cast<double>(k));
    EXPECT_EQ(multiplicities[k], expectedMults[k]);
  }

  Array<double> rebuilt;
  // A leftover value that must vanish: the size of 10 checked below would be 11 if the call
  // appended.
  rebuilt.Append(5.0);
  ASSERT_TRUE(KnotVector::Create_From_UniqueKnotsAndMults(unique.ConstData(), multiplicities.ConstData(),
                                                          3, &rebuilt));
  ASSERT_EQ(rebuilt.Size(), 10);
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(rebuilt[k], t[k]);

  // A multiplicity of 0 or less adds nothing; a count of 0 leaves the knots empty.
  double const values[] = {0.0, 0.5, 1.0};
  int const counts[] = {2, -1, 1};
  ASSERT_TRUE(KnotVector::Create_From_UniqueKnotsAndMults(values, counts, 3, &rebuilt));
  ASSERT_EQ(rebuilt.Size(), 3);
  EXPECT_EQ(rebuilt[2], 1.0);
  // The three knots of the previous call are still in the array here, so a size of 0 shows that it
  // is cleared.
  ASSERT_TRUE(KnotVector::Create_From_UniqueKnotsAndMults(values, counts, 0, &rebuilt));
  EXPECT_EQ(rebuilt.Size(), 0);

  // With a count of 0 the call succeeds and empties both lists, which still hold three entries
  // each.
  ASSERT_TRUE(KnotVector::Compute_UniqueKnotsAndMults(t.data(), 0, &unique, &multiplicities));
  EXPECT_EQ(unique.Size(), 0);
  EXPECT_EQ(multiplicities.Size(), 0);
}

TEST(KnotVector, AverageOfKnotVectorsAddsUpTheMeanSteps)
{
  double const a[] = {0, 0, 1, 3};
  double const b[] = {2, 2, 2, 6};
  double const* vectors[] = {a, b};
  double out[4] = {-1, -1, -1, -1};
  // The first knot is the mean of 0 and 2. The mean steps 0, 0.5 and 3 then give 1, 1.5 and 4.5.
  KnotVector::Average_KnotVectors(vectors, 4, 2, out);
  double const expected[] = {1.0, 1.0, 1.5, 4.5};
  for (int k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(out[k], expected[k]) << "knot " << k;

  // Averaging no vectors leaves the output as it was, so the first knot still holds 1.0 from the
  // call above.
  KnotVector::Average_KnotVectors(vectors, 4, 0, out);
  EXPECT_EQ(out[0], 1.0);
}

TEST(KnotVector, CheckIntegrityReportsTheFirstFaultWithItsText)
{
  struct Case
  {
    std::vector<double> knots;
    // Both limits are inclusive: with 4 and 3, the list with ends of four and an interior knot of
    // three passes.
    int maxEnd;
    int maxInterior;
    Error::Value code;
    // The whole text, with its two spaces and final newline; an empty one marks a valid vector.
    std::string message;
  } const cases[] = {
    {{}, 4, 3, Error::Invalid_knots, "KnotVector::Check_Integrity:  Knot vector is empty!\n"},
    {{0, 0, 1, 0.5, 2}, 4, 3, Error::Invalid_knots,
     "KnotVector::Check_Integrity:  Knot vector is not monotonically non-decreasing!\n"},
    // NaN fails every comparison, so order alone would let it through.
    {{0, 0, std::nan(""), 1, 1}, 4, 3, Error::Invalid_knots,
     "KnotVector::Check_Integrity:  Knot vector holds a value that is not finite!\n"},
    {{std::nan(""), std::nan(""), 1, 1}, 4, 3, Error::Invalid_knots,
     "KnotVector::Check_Integrity:  Knot vector holds a value that is not finite!\n"},
    {{0, 0, 1, std::numeric_limits<double>::infinity()}, 4, 3, Error::Invalid_knots,
     "KnotVector::Check_Integrity:  Knot vector holds a value that is not finite!\n"},
    {{1, 1, 1}, 4, 3, Error::Invalid_knots,
     "KnotVector::Check_Integrity:  Knot vector does not contain at least 2 unique knots!\n"},
    {{1}, 4, 3, Error::Invalid_knots,
     "KnotVector::Check_Integrity:  Knot vector does not contain at least 2 unique knots!\n"},
    {{0, 0, 0, 0, 0, 1, 1, 1, 1}, 4, 3, Error::Invalid_knot_multiplicity,
     "KnotVector::Check_Integrity:  End knot has invalid multiplicity (5 > 4)!\n"},
    {{0, 0, 0, 1, 1, 1, 1, 1}, 4, 3, Error::Invalid_knot_multiplicity,
     "KnotVector::Check_Integrity:  End knot has invalid multiplicity (5 > 4)!\n"},
    {{0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 4, 3, Error::Invalid_knot_multiplicity,
     "KnotVector::Check_Integrity:  Interior knot has invalid multiplicity (4 > 3)!\n"},
    {{0, 1, 2, 2, 3, 4}, 1, 1, Error::Invalid_knot_multiplicity,
     "KnotVector::Check_Integrity:  Interior knot has invalid multiplicity (2 > 1)!\n"},
    {{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 4, 3, Error::No_errors, ""},
    {{0, 1}, 1, 1, Error::No_errors, ""},
  };
  for (Case const& c : cases)
  {
    // Made anew for each case and before the check, which is not handed the handler, so that only
    // this case's messages are recorded.
    RecordingErrorHandler handler;
    Error const result = KnotVector::Check_Integrity(c.knots.data(), static_cast<int>(c.knots.size()),
                                                     c.maxEnd, c.maxInterior);
    EXPECT_EQ(result.ToValue(), c.code) << c.message;
    // A valid vector must leave no message of any kind, whereas a faulty one must leave exactly
    // one error.
    std::vector<std::string> const errors = handler.Texts("error");
    if (c.message.empty())
      EXPECT_TRUE(handler.Messages().empty());
    else
    {
      // Stops the test on a wrong count, as the next line reads the first element.
      ASSERT_EQ(errors.size(), 1u) << c.message;
      EXPECT_EQ(errors[0], c.message);
    }
  }
}
