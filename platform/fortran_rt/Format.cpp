// Formatted output: parsing of format texts into one flat pass of edit descriptors, and
// the format control that applies it to the items (see Format.h).
#include "fortran_rt/Format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "fortran_rt/RuntimeErrors.h"

namespace fortran_rt
{

namespace
{

enum class Op { A, I, F, X, Slash, Literal };

struct Desc
{
  explicit Desc(Op o, int width = -1, int digits = 0, std::string literal = std::string())
    : op(o), w(width), d(digits), text(std::move(literal))
  {
  }

  Op op;
  int w; // A: -1 for the whole text; X: the count
  int d; // F: decimals; I: minimum digits
  std::string text;

  bool is_data() const { return op == Op::A || op == Op::I || op == Op::F; }
};

struct Node
{
  int repeat = 1;
  bool group = false;
  Desc desc{Op::X};
  std::vector<Node> children;
};

class FormatParser
{
public:
  explicit FormatParser(std::string_view s) : s_(s) {}

  std::vector<Node> parse()
  {
    skip_blanks();
    expect('(');
    std::vector<Node> nodes = list();
    expect(')');
    skip_blanks();
    if (k_ != s_.size())
      fail("text after the closing parenthesis");
    return nodes;
  }

private:
  [[noreturn]] void fail(const std::string& why) const
  {
    throw FormatError("format \"" + std::string(s_) + "\": " + why + " at position " + std::to_string(k_ + 1));
  }

  void skip_blanks()
  {
    while (k_ < s_.size() && (s_[k_] == ' ' || s_[k_] == '\t'))
      k_++;
  }
  char peek() const { return k_ < s_.size() ? s_[k_] : '\0'; }
  char upper() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(peek()))); }
  void expect(char c)
  {
    skip_blanks();
    if (peek() != c)
      fail(std::string("expected '") + c + "'");
    k_++;
  }

  bool number(int& v)
  {
    skip_blanks();
    if (!std::isdigit(static_cast<unsigned char>(peek())))
      return false;
    long long r = 0;
    while (std::isdigit(static_cast<unsigned char>(peek())))
    {
      r = r * 10 + (peek() - '0');
      if (r > 1000000)
        fail("number too large");
      k_++;
    }
    v = static_cast<int>(r);
    return true;
  }

  std::vector<Node> list()
  {
    std::vector<Node> nodes;
    for (;;)
    {
      skip_blanks();
      char c = peek();
      if (c == '\0')
        fail("missing ')'");
      if (c == ')')
        return nodes;
      if (c == ',')
      {
        k_++;
        continue;
      }
      nodes.push_back(item());
    }
  }

  Node item()
  {
    Node node;
    char c = peek();
    if (c == '\'' || c == '"')
    {
      node.desc = Desc{Op::Literal, -1, 0, literal(c)};
      return node;
    }
    int r = 0;
    bool counted = number(r);
    if (counted && r < 1)
      fail("repeat count below 1");
    if (counted)
      node.repeat = r;
    skip_blanks();
    c = upper();
    if (c == '(')
    {
      k_++;
      node.group = true;
      node.children = list();
      expect(')');
      return node;
    }
    k_++;
    switch (c)
    {
    case '/': node.desc = Desc{Op::Slash}; return node;
    case 'X':
      node.desc = Desc{Op::X, node.repeat};
      node.repeat = 1;
      return node;
    case 'A':
    {
      int w = -1;
      if (number(w) && w < 1)
        fail("text width below 1");
      node.desc = Desc{Op::A, w};
      return node;
    }
    case 'I':
    {
      int w = 0, m = 1;
      if (!number(w))
        fail("integer edit without a width");
      if (peek() == '.')
      {
        k_++;
        if (!number(m))
          fail("missing digit count");
      }
      node.desc = Desc{Op::I, w, m};
      return node;
    }
    case 'F':
    {
      int w = 0, d = 0;
      if (!number(w))
        fail("fixed-point edit without a width");
      if (peek() != '.')
        fail("fixed-point edit without decimals");
      k_++;
      if (!number(d))
        fail("fixed-point edit without decimals");
      node.desc = Desc{Op::F, w, d};
      return node;
    }
    default: k_--; fail("unsupported edit descriptor");
    }
  }

  std::string literal(char quote)
  {
    std::string text;
    k_++;
    for (;;)
    {
      if (k_ >= s_.size())
        fail("unterminated literal");
      char c = s_[k_++];
      if (c == quote)
      {
        if (peek() != quote)
          return text;
        k_++;
      }
      text.push_back(c);
    }
  }

  std::string_view s_;
  std::size_t k_ = 0;
};

void expand(const Node& node, std::vector<Desc>& flat)
{
  for (int r = 0; r < node.repeat; r++)
  {
    if (!node.group)
      flat.push_back(node.desc);
    else
      for (const Node& child : node.children)
        expand(child, flat);
  }
}

struct FlatFormat
{
  std::vector<Desc> descs;
  std::size_t revert = 0; // where control goes back to when items remain
};

FlatFormat flatten(std::string_view format)
{
  std::vector<Node> nodes = FormatParser(format).parse();
  FlatFormat flat;
  for (const Node& node : nodes)
  {
    if (node.group)
      flat.revert = flat.descs.size();
    expand(node, flat.descs);
  }
  return flat;
}

[[noreturn]] void mismatch(std::string_view format, const char* what, std::size_t item)
{
  throw FormatError("format \"" + std::string(format) + "\": item " + std::to_string(item + 1) + " is not " + what);
}

std::string edit_item(std::string_view format, const Desc& d, const Item& item, std::size_t index)
{
  switch (d.op)
  {
  case Op::A:
  {
    if (!item.is_text())
      mismatch(format, "a text", index);
    const std::string& t = item.text();
    if (d.w < 0)
      return t;
    std::size_t w = static_cast<std::size_t>(d.w);
    return t.size() >= w ? t.substr(0, w) : std::string(w - t.size(), ' ') + t;
  }
  case Op::I:
    if (!item.is_integer())
      mismatch(format, "an integer", index);
    return edit_integer(item.integer(), d.w, d.d);
  default:
    if (!item.is_real())
      mismatch(format, "a real", index);
    return edit_fixed(item.real(), d.w, d.d);
  }
}

std::string fit(const std::string& body, int w)
{
  if (w == 0)
    return body;
  std::size_t width = static_cast<std::size_t>(w);
  if (body.size() > width)
    return std::string(width, '*');
  return std::string(width - body.size(), ' ') + body;
}

} // namespace

std::string edit_integer(long long value, int w, int m)
{
  unsigned long long magnitude =
    value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = (magnitude == 0 && m == 0) ? std::string() : std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return fit((value < 0 ? "-" : "") + digits, w);
}

std::string edit_fixed(double value, int w, int d)
{
  bool negative = std::signbit(value);
  if (std::isnan(value))
    return fit("NaN", w);
  if (std::isinf(value))
  {
    std::string sign = negative ? "-" : "";
    std::string full = sign + "Infinity";
    return (w == 0 || static_cast<int>(full.size()) <= w) ? fit(full, w) : fit(sign + "Inf", w);
  }
  double magnitude = std::fabs(value);
  int n = std::snprintf(nullptr, 0, "%.*f", d, magnitude);
  std::string digits(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(digits.data(), digits.size(), "%.*f", d, magnitude);
  digits.resize(static_cast<std::size_t>(n));
  if (d == 0)
    digits += ".";
  bool zero = digits.find_first_not_of("0.") == std::string::npos;
  std::string body = (negative && !zero ? "-" : "") + digits;
  if (w == 0 || static_cast<int>(body.size()) <= w)
    return fit(body, w);
  std::size_t lead = body[0] == '-' ? 1 : 0;
  if (body.compare(lead, 2, "0.") == 0 && static_cast<int>(body.size()) - 1 <= w)
    return fit(body.erase(lead, 1), w);
  return std::string(static_cast<std::size_t>(w), '*');
}

std::vector<std::string> format_records(std::string_view format, const std::vector<Item>& items)
{
  FlatFormat flat = flatten(format);
  bool reverts_to_data = false;
  for (std::size_t k = flat.revert; k < flat.descs.size(); k++)
    reverts_to_data = reverts_to_data || flat.descs[k].is_data();

  std::vector<std::string> records;
  std::string record;
  std::size_t next = 0;
  for (std::size_t k = 0;; k++)
  {
    if (k == flat.descs.size())
    {
      if (next == items.size())
        break;
      if (!reverts_to_data)
        throw FormatError("format \"" + std::string(format) + "\": no edit descriptor for item " +
                          std::to_string(next + 1));
      records.push_back(record);
      record.clear();
      k = flat.revert;
    }
    const Desc& d = flat.descs[k];
    if (d.is_data())
    {
      if (next == items.size())
        break;
      record += edit_item(format, d, items[next], next);
      next++;
    }
    else if (d.op == Op::Literal)
      record += d.text;
    else if (d.op == Op::X)
      record.append(static_cast<std::size_t>(d.w), ' ');
    else
    {
      records.push_back(record);
      record.clear();
    }
  }
  records.push_back(record);
  return records;
}

std::string format_text(std::string_view format, const std::vector<Item>& items)
{
  std::vector<std::string> records = format_records(format, items);
  if (records.size() != 1)
    throw FormatError("format \"" + std::string(format) + "\": an internal write gives " +
                      std::to_string(records.size()) + " records into one text");
  return records.front();
}

} // namespace fortran_rt
