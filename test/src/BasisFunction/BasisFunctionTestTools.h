// Helpers of the basis tests: the texts of raised checks, the message of a raised exception
// without its call-stack block, the source file that raised it, and Gauss rules on [0, 1].
#ifndef VARN_TEST_BASISFUNCTION_TESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_TESTTOOLS_H

#include <cmath>
#include <string>
#include <vector>

#include <boost/exception/get_error_info.hpp>

#include "tools/Real.h"
#include "tools/VARNException.h"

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

inline std::string developerText(const VARN::VARNException& e)
{
  const std::string& m = e.message();
  const std::size_t at = m.find("Developer Error!!!\n");
  return at == std::string::npos ? "<no developer text in: " + m + ">" : m.substr(at);
}

inline std::string throwFile(const boost::exception& e)
{
  const char* const* file = boost::get_error_info<boost::throw_file>(e);
  return file ? std::string(*file) : std::string();
}

// The n-point Gauss rule on [0, 1], its points found by Newton's method on P_n.
inline void gaussRule(int n, std::vector<VARN::Real>& x, std::vector<VARN::Real>& w)
{
  typedef VARN::Real Real;
  const Real pi = 3.14159265358979323846;
  x.resize(n);
  w.resize(n);
  for (int i = 0; i < n; i++)
  {
    Real z = std::cos(pi*(i + 0.75)/(n + 0.5));
    Real dp = 0;
    for (int iter = 0; iter < 100; iter++)
    {
      Real p0 = 1, p1 = z;
      for (int k = 2; k <= n; k++)
      {
        const Real p2 = ((2*k - 1)*z*p1 - (k - 1)*p0)/k;
        p0 = p1;
        p1 = p2;
      }
      dp = n*(z*p1 - p0)/(z*z - 1);
      const Real dz = p1/dp;
      z -= dz;
      if (std::fabs(dz) < 1e-16)
        break;
    }
    x[i] = (1 + z)/2;
    w[i] = 1/((1 - z*z)*dp*dp);
  }
}

} // namespace VARNTest

// Runs the statement, expects EXCEPTION, and compares its text after the call stack.
#define EXPECT_VARN_TEXT(statement, EXCEPTION, expected)                                   \
  do {                                                                                     \
    try                                                                                    \
    {                                                                                      \
      statement;                                                                           \
      ADD_FAILURE() << "no exception from " #statement;                                    \
    }                                                                                      \
    catch (const EXCEPTION& e_)                                                            \
    {                                                                                      \
      EXPECT_EQ(VARNTest::developerText(e_), std::string(expected)) << #statement;         \
    }                                                                                      \
  } while (0)

#endif // VARN_TEST_BASISFUNCTION_TESTTOOLS_H
