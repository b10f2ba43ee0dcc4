// Checks shared by the quadrature tests: the text of a raised framework exception (the
// message ends with it; a call-stack report may come first).
#ifndef VARN_TEST_QUADRATURE_QUADRATURETESTTOOLS_H
#define VARN_TEST_QUADRATURE_QUADRATURETESTTOOLS_H

#include <string>

#include "tools/VARNException.h"

inline bool endsWith(const std::string& message, const std::string& text)
{
  return message.size() >= text.size() && message.compare(message.size() - text.size(), text.size(), text) == 0;
}

#define EXPECT_VARN_MESSAGE(statement, ExceptionType, text)                         \
  do {                                                                               \
    bool caught_ = false;                                                            \
    try { statement; }                                                               \
    catch (const ExceptionType& e_) { caught_ = true; EXPECT_PRED2(endsWith, e_.message(), text); } \
    EXPECT_TRUE(caught_) << #statement " did not raise " #ExceptionType;             \
  } while (0)

#define DEVELOPER_TEXT(text) (std::string("Developer Error!!!\n") + (text))
#define ASSERTION_TEXT(condition) \
  (std::string("Developer Error!!!\nAssertion \"") + (condition) + "\" failed ")

#endif // VARN_TEST_QUADRATURE_QUADRATURETESTTOOLS_H
