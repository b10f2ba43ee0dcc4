// Texts of the framework's exceptions as the grid-builder tests compare them, after the
// call-stack block of the message.
#ifndef VARN_TEST_FIELD_PARTITION_PARTITIONTESTTOOLS_H
#define VARN_TEST_FIELD_PARTITION_PARTITIONTESTTOOLS_H

#include <string>

#include "src/BasisFunction/BasisFunctionTestTools.h"

namespace VARNTest
{

// "Developer Error!!!\nAssertion \"condition\" failed " (no detail) or, with a detail,
// "... failed.\n" and the detail.
inline std::string assertionText(const std::string& condition)
{
  return "Developer Error!!!\nAssertion \"" + condition + "\" failed ";
}
inline std::string assertionText(const std::string& condition, const std::string& detail)
{
  return "Developer Error!!!\nAssertion \"" + condition + "\" failed.\n" + detail;
}
inline std::string developerError(const std::string& text)
{
  return "Developer Error!!!\n" + text;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_PARTITION_PARTITIONTESTTOOLS_H
