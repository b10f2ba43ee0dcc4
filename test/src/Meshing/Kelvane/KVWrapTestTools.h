// What the wrapper tests share: the message ending an exception raised with a call stack
// must have, and the condition text of a failed check.
#ifndef TEST_MESHING_KELVANE_KVWRAPTESTTOOLS_H
#define TEST_MESHING_KELVANE_KVWRAPTESTTOOLS_H

#include <gtest/gtest.h>

#include <string>

#include "tools/VARNException.h"

namespace kvwraptest
{

inline bool endsWith(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

inline std::string assertion(const std::string& condition)
{
  return "Developer Error!!!\nAssertion \"" + condition + "\" failed ";
}

} // namespace kvwraptest

// The statement raises ExceptionType whose message ends in text.
#define EXPECT_KV_RAISES(statement, ExceptionType, text)                                  \
  do {                                                                                  \
    bool caught_ = false;                                                               \
    try { statement; }                                                                  \
    catch (const ExceptionType& e_) {                                                   \
      caught_ = true;                                                                   \
      EXPECT_PRED2(kvwraptest::endsWith, e_.message(), text);                           \
    }                                                                                   \
    EXPECT_TRUE(caught_) << #statement " did not raise " #ExceptionType;                \
  } while (0)

#endif
