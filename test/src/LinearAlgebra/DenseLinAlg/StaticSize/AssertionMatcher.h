// Test helper: runs a statement that must raise AssertionException and checks that the
// message names the failed condition (and, when given, the detail text).
#ifndef VARN_TEST_DLA_ASSERTIONMATCHER_H
#define VARN_TEST_DLA_ASSERTIONMATCHER_H

#include <gtest/gtest.h>

#include <string>

#include "tools/VARNException.h"

// Both macros run the statement in a try block, record in a flag that the handler was reached, and
// search the message for the condition enclosed in double quotes, so a mere fragment of a longer
// condition does not match. Their checks are non-fatal and the test continues after a failure. An
// exception of another type passes through to the caller. The do-while wrapper makes each use a
// single statement, and a statement argument with commas outside parentheses must itself be put in
// parentheses.
#define EXPECT_ASSERTION(statement, condition)                                       \
  do {                                                                               \
    bool raised_ = false;                                                            \
    try { statement; }                                                               \
    catch (const ::VARN::AssertionException& e_)                                     \
    {                                                                                \
      raised_ = true;                                                                \
      EXPECT_NE(e_.message().find("\"" + std::string(condition) + "\""), std::string::npos) \
        << e_.message();                                                             \
    }                                                                                \
    EXPECT_TRUE(raised_) << "no AssertionException from " #statement;                \
  } while (0)

// The detail is searched for without quotes, so it may be any part of the same message. The flag
// raised_ is in scope while the statement runs, so the statement must not refer to a caller's
// variable of that name.
#define EXPECT_ASSERTION_DETAIL(statement, condition, detail)                        \
  do {                                                                               \
    bool raised_ = false;                                                            \
    try { statement; }                                                               \
    catch (const ::VARN::AssertionException& e_)                                     \
    {                                                                                \
      raised_ = true;                                                                \
      EXPECT_NE(e_.message().find("\"" + std::string(condition) + "\""), std::string::npos) \
        << e_.message();                                                             \
      EXPECT_NE(e_.message().find(detail), std::string::npos) << e_.message();       \
    }                                                                                \
    EXPECT_TRUE(raised_) << "no AssertionException from " #statement;                \
  } while (0)

#endif // VARN_TEST_DLA_ASSERTIONMATCHER_H
