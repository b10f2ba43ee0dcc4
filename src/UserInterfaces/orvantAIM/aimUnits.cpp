// The utility kit's unit conversion (aimUtil.h), with UDUNITS-2 in the problem's unit
// system.
#include "aimUtil.h"
#include "aimUtilInternal.h"

#include <udunits2.h>

extern "C" int aim_convert(void* aimInfo, const char* inUnit, double inValue,
                           const char* outUnit, double* outValue)
{
  const int checked = aimutil::checkInfo(aimInfo);
  if (checked != 0) return checked;
  if (inUnit == nullptr || outUnit == nullptr || outValue == nullptr) return ORVANT_NOUNITS;
  ut_system* system = static_cast<ut_system*>(aimutil::problemOf(aimInfo).unitSystem);
  if (system == nullptr) return ORVANT_NOUNITS;
  // UDUNITS-2 would print its own messages on standard error: the status says it all.
  ut_error_message_handler previous = ut_set_error_message_handler(ut_ignore);
  ut_unit* from = ut_parse(system, inUnit, UT_UTF8);
  ut_unit* to = ut_parse(system, outUnit, UT_UTF8);
  int status = ORVANT_BADUNITS;
  if (from != nullptr && to != nullptr && ut_are_convertible(from, to) != 0)
  {
    if (cv_converter* converter = ut_get_converter(from, to))
    {
      *outValue = cv_convert_double(converter, inValue);
      cv_free(converter);
      status = 0;
    }
  }
  ut_free(from);
  ut_free(to);
  ut_set_error_message_handler(previous);
  return status;
}
