// EntityError: the defaults, copying, and the text form with related entities and the
// coordinate (set, partly set, unset). The text of a plain record, of one with a message
// and of one without an entity is checked with the logger's tests.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "ObjectTestEntities.h"
#include "rq/object/EntityError.h"

using namespace RQ;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;

namespace
{

using RQTest::Address;

TEST(EntityError, DefaultsLeaveTheCoordinateUnset)
{
  EntityError const record;
  EXPECT_TRUE(record.relatedEntities.IsEmpty());
  // The literal and -DBL_MAX are the same double. Writing it out once pins the stored default as a
  // number and not just as a macro.
  EXPECT_EQ(record.coord.X(), -1.7976931348623157e308);
  EXPECT_EQ(record.coord.Y(), -DBL_MAX);
  EXPECT_EQ(record.coord.Z(), -DBL_MAX);
  EXPECT_TRUE(record.message.IsEmpty());
}

TEST(EntityError, TextListsRelatedEntitiesAndTheCoordinate)
{
  TestEntity* const entity = new TestEntity();
  // A different class from the main entity, so the two descriptions in the text cannot be mixed up
  // unnoticed.
  TestEntity* const related = new TestMajorEntity();
  std::string const head = "\tEntity = " + Address(entity) +
                           " (Test Entity)\n\t\tEntity not valid for the specified function\n";
  // A null related entity is not skipped: it keeps its index and is printed with a null address
  // and empty parentheses.
  std::string const relatedLines =
    "\t\tRelated Entity #0 = " + Address(related) +
    " (Test Major Entity)\n\t\tRelated Entity #1 = " + Address(nullptr) + " ()\n";
  // Formatted by the library itself with seven digits, so the expected text does not spell out how
  // such a huge number looks.
  std::string const unset =
    CharString::FromReal64(-DBL_MAX, CharString::Format_Default, 7).ConstData();
  struct Case
  {
    char const* name;
    Vector3D coord;
    bool related;
    std::string expected;
  };
  // X alone decides whether the coordinate is printed. With only x set the line appears and y and
  // z show the raw unset value; with y and z set but x unset there is no line. The seven digits
  // are significant ones: 1.0 gives 1.000000, while 0.5 gives 0.5000000.
  Case const cases[] = {
    {"unset", Vector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX), false, head + "\t\tnote\n"},
    {"set", Vector3D(1.0, -2.5, 0.0), false,
     head + "\t\tnote\n\t\tCoord = (1.000000, -2.500000, 0.000000)\n"},
    {"only x set", Vector3D(3.0, -DBL_MAX, -DBL_MAX), false,
     head + "\t\tnote\n\t\tCoord = (3.000000, " + unset + ", " + unset + ")\n"},
    {"only y set", Vector3D(-DBL_MAX, 3.0, 3.0), false, head + "\t\tnote\n"},
    {"related and set", Vector3D(0.5, 0.25, 2.0), true,
     head + "\t\tnote\n" + relatedLines + "\t\tCoord = (0.5000000, 0.2500000, 2.000000)\n"},
  };
  for (Case const& c : cases)
  {
    EntityError record(Error::Invalid_entity, entity, "note");
    // Set after construction, as the constructor used here takes only error, entity and message.
    record.coord = c.coord;
    if (c.related)
    {
      record.relatedEntities.Append(related);
      record.relatedEntities.Append(nullptr);
    }
    EXPECT_EQ(record.ToCharString(), c.expected.c_str()) << c.name;
    // The copy has to give the same text, which covers the related entities and the coordinate as
    // well as the message.
    EntityError const copy(record);
    EXPECT_EQ(copy.ToCharString(), c.expected.c_str()) << c.name;
  }
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(related->Delete(), Error::No_errors);
}

} // namespace
