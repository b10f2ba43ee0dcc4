// Texts of the framework's exceptions as the grid-builder tests compare them, after the
// call-stack block of the message.
#ifndef VARN_TEST_FIELD_PARTITION_PARTITIONTESTTOOLS_H
#define VARN_TEST_FIELD_PARTITION_PARTITIONTESTTOOLS_H

#include <string>

#include "src/BasisFunction/BasisFunctionTestTools.h"

namespace VARNTest
{

inline std::string developerError(const std::string& text)
{
  return "Developer Error!!!\n" + text;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_PARTITION_PARTITIONTESTTOOLS_H
