// Checks shared by the quadrature tests: the text of a raised framework exception (the
// message ends with it; a call-stack report may come first), a rule class's order table,
// and a rule's text output.
#ifndef VARN_TEST_QUADRATURE_QUADRATURETESTTOOLS_H
#define VARN_TEST_QUADRATURE_QUADRATURETESTTOOLS_H

#include <cstddef>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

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

// A requested order and the order, order index and point count of the rule built for it.
struct OrderCase { int requested, order, orderidx, points; };

// Each case's rule and order index, and the index as the records of the rule's first and
// last points carry it.
template<class Rule, std::size_t N>
void expectOrderTable(const OrderCase (&cases)[N])
{
  for (const OrderCase& c : cases)
  {
    Rule rule(c.requested);
    EXPECT_EQ(rule.order(), c.order) << c.requested;
    EXPECT_EQ(rule.nQuadrature(), c.points) << c.requested;
    EXPECT_EQ(Rule::getOrderIndex(c.requested), c.orderidx) << c.requested;
    EXPECT_EQ(rule.quadraturePoint(0).orderidx, c.orderidx) << c.requested;
    EXPECT_EQ(rule.quadraturePoint(c.points - 1).orderidx, c.orderidx) << c.requested;
  }
}

// The one-line text of a rule, and its dump at the given indent.
template<class Rule>
void expectTextOutput(const Rule& rule, const int indentSize, const std::string& printed, const std::string& dumped)
{
  std::ostringstream out, dump;
  out << rule;
  rule.dump(indentSize, dump);
  EXPECT_EQ(out.str(), printed);
  EXPECT_EQ(dump.str(), dumped);
}

#endif // VARN_TEST_QUADRATURE_QUADRATURETESTTOOLS_H
