// UDUNITS-2 links and its unit database loads: feet to metres.
#include <gtest/gtest.h>
#include <udunits2.h>

// Loads the unit system, parses two units and converts one foot through a converter between them.
TEST(Deps, UdunitsConvertsFeetToMetres)
{
  ut_set_error_message_handler(ut_ignore);
  // A null path makes the library look up its default database.
  ut_system* system = ut_read_xml(nullptr);
  ASSERT_NE(system, nullptr);
  ut_unit* ft = ut_parse(system, "ft", UT_ASCII);
  ut_unit* m = ut_parse(system, "m", UT_ASCII);
  cv_converter* conv = ut_get_converter(ft, m);
  ASSERT_NE(conv, nullptr);
  EXPECT_DOUBLE_EQ(cv_convert_double(conv, 1.0), 0.3048);
  cv_free(conv); ut_free(ft); ut_free(m); ut_free_system(system);
}
