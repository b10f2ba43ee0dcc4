// Helpers of the trace-to-cell tests: the text of a raised framework exception after its
// call-stack block.
#ifndef VARN_TEST_BASISFUNCTION_TRACETOCELLTESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_TRACETOCELLTESTTOOLS_H

#include <string>

#include <gtest/gtest.h>

#include "tools/VARNException.h"

namespace TraceTest
{

// Runs f, expects an exception of type E whose message ends with "Developer Error!!!\n" + text.
template<class E, class F>
void expectText(F f, const std::string& text)
{
  const std::string expected = "Developer Error!!!\n" + text;
  try
  {
    f();
    ADD_FAILURE() << "no exception, expected: " << text;
  }
  catch (const E& e)
  {
    const std::string& m = e.message();
    const std::string tail = m.size() >= expected.size() ? m.substr(m.size() - expected.size()) : m;
    EXPECT_EQ(tail, expected);
  }
}

inline std::string assertionText(const std::string& condition)
{
  return "Assertion \"" + condition + "\" failed ";
}

} // namespace TraceTest

#endif // VARN_TEST_BASISFUNCTION_TRACETOCELLTESTTOOLS_H
