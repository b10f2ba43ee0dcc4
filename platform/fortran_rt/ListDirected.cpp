// List-directed records: the shortest round-trip text of reals, the record layout of a
// list-directed write, and the value scanner of a list-directed read (see
// ListDirected.h).
#include "fortran_rt/ListDirected.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "fortran_rt/RuntimeErrors.h"

namespace fortran_rt
{

namespace
{

// Lays out the shortest scientific text "d.ddde±xx" of to_chars in the forms of the
// contract: fixed-point for decimal exponents -5..14, exponent form otherwise.
std::string layout_real(const char* first, const char* last)
{
  std::string s(first, last);
  std::string sign;
  if (s[0] == '-')
  {
    sign = "-";
    s.erase(0, 1);
  }
  std::size_t epos = s.find('e');
  int exponent = std::stoi(s.substr(epos + 1));
  std::string digits = s.substr(0, epos);
  if (digits.size() > 1)
    digits.erase(1, 1); // the decimal point
  if (digits == "0")
    return sign + "0.0";
  if (exponent >= -5 && exponent < 15)
  {
    if (exponent < 0)
      return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
      return sign + digits + std::string(whole - digits.size(), '0') + ".0";
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
  }
  std::string mantissa = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 2)
    e.insert(0, "0");
  return sign + mantissa + "E" + (exponent < 0 ? "-" : "+") + e;
}

template<class Real>
std::string list_real_of(Real value)
{
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  return layout_real(buffer, r.ptr);
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Checks the real forms of the contract and rewrites the exponent letter for
// from_chars; false when the text is not a real.
bool normalise_real(std::string_view text, std::string& out)
{
  std::size_t i = 0;
  std::string s(text);
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    i++;
  std::string rest = s.substr(i);
  for (char& c : rest)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (rest == "nan" || rest == "inf" || rest == "infinity")
  {
    out = (s[0] == '-' ? "-" : "") + rest;
    return true;
  }
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    i++, digits++;
  if (i < s.size() && s[i] == '.')
    i++;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    i++, digits++;
  if (digits == 0)
    return false;
  if (i < s.size() && std::strchr("EeDdQq", s[i]) != nullptr)
  {
    s[i++] = 'e';
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      i++;
    std::size_t exponent_digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      i++, exponent_digits++;
    if (exponent_digits == 0)
      return false;
  }
  if (i != s.size())
    return false;
  out = s[0] == '+' ? s.substr(1) : s;
  return true;
}

template<class Real>
bool parse_real(std::string_view text, Real& value)
{
  std::string s;
  if (!normalise_real(text, s))
    return false;
  Real v{};
  const char* end = s.data() + s.size();
  std::from_chars_result r = std::from_chars(s.data(), end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range && r.ptr == end)
  {
    // Below the smallest value of the precision: it underflows; above the largest it
    // does not fit.
    long double wide = 0;
    r = std::from_chars(s.data(), end, wide, std::chars_format::general);
    if (r.ec != std::errc() || !(std::fabs(wide) < 1))
      return false;
    v = static_cast<Real>(wide);
  }
  else if (r.ec != std::errc() || r.ptr != end)
    return false;
  value = v;
  return true;
}

bool parse_integer(std::string_view text, int& value)
{
  std::string_view s = text;
  if (!s.empty() && s[0] == '+')
    s.remove_prefix(1);
  if (s.empty() || s[0] == '+')
    return false;
  long long v = 0;
  std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < INT_MIN || v > INT_MAX)
    return false;
  value = static_cast<int>(v);
  return true;
}

// The value scanner of one read.
class ListScanner
{
public:
  enum class Token { Value, Null, Slash };

  explicit ListScanner(LineSource& source) : source_(source) { fetch(); }

  Token next(std::string& value)
  {
    for (;;)
    {
      while (k_ < line_.size() && blank(line_[k_]))
        k_++;
      if (k_ >= line_.size())
      {
        fetch();
        continue;
      }
      char c = line_[k_];
      if (c == ',')
      {
        k_++;
        bool null = comma_ || start_;
        comma_ = true;
        start_ = false;
        if (null)
          return Token::Null;
        continue;
      }
      if (c == '/')
        return Token::Slash;
      comma_ = false;
      start_ = false;
      value = (c == '\'' || c == '"') ? quoted(c) : word();
      return Token::Value;
    }
  }

  std::string where() const { return source_.where(); }

private:
  void fetch()
  {
    if (!source_.next_line(line_))
      throw EndOfFile("end of file: " + source_.where());
    k_ = 0;
  }

  std::string word()
  {
    std::size_t b = k_;
    while (k_ < line_.size() && !blank(line_[k_]) && line_[k_] != ',' && line_[k_] != '/')
      k_++;
    return line_.substr(b, k_ - b);
  }

  std::string quoted(char quote)
  {
    std::string text;
    k_++;
    while (k_ < line_.size())
    {
      char c = line_[k_++];
      if (c != quote)
        text.push_back(c);
      else if (k_ < line_.size() && line_[k_] == quote)
        text.push_back(line_[k_++]);
      else
        break;
    }
    return text;
  }

  LineSource& source_;
  std::string line_;
  std::size_t k_ = 0;
  bool comma_ = false; // a comma has ended the last value
  bool start_ = true;  // nothing read yet
};

[[noreturn]] void bad_value(const ListScanner& scanner, const char* what, const std::string& value)
{
  throw InputError(scanner.where() + ": \"" + value + "\" is not " + what);
}

void store(const ListScanner& scanner, const ListTarget& target, const std::string& value)
{
  switch (target.kind())
  {
  case ListTarget::Kind::Integer:
    if (!parse_integer(value, *static_cast<int*>(target.target())))
      bad_value(scanner, "an integer", value);
    break;
  case ListTarget::Kind::Single:
    if (!parse_real(value, *static_cast<float*>(target.target())))
      bad_value(scanner, "a real", value);
    break;
  case ListTarget::Kind::Double:
    if (!parse_real(value, *static_cast<double*>(target.target())))
      bad_value(scanner, "a real", value);
    break;
  case ListTarget::Kind::Text: *static_cast<std::string*>(target.target()) = value; break;
  case ListTarget::Kind::Fixed:
  {
    std::string padded = fixed_length(value, target.length());
    std::memcpy(target.target(), padded.data(), padded.size());
    break;
  }
  }
}

} // namespace

std::string list_real(double value) { return list_real_of(value); }
std::string list_real(float value) { return list_real_of(value); }

std::string list_record(const std::vector<Item>& items)
{
  if (items.empty())
    return std::string();
  std::string record = " ";
  bool previous_text = false;
  for (std::size_t k = 0; k < items.size(); k++)
  {
    const Item& item = items[k];
    std::string text;
    if (item.is_text())
      text = item.text();
    else if (item.is_integer())
      text = std::to_string(item.integer());
    else if (item.is_single())
      text = list_real(item.single());
    else
      text = list_real(item.real());
    if (k > 0 && !(previous_text && item.is_text()) && record.back() != ' ')
      record += ' ';
    record += text;
    previous_text = item.is_text();
  }
  return record;
}

TextLines::TextLines(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}

bool TextLines::next_line(std::string& line)
{
  if (pos_ >= text_.size())
    return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos)
    end = text_.size();
  line = text_.substr(pos_, end - pos_);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  pos_ = end + 1;
  line_++;
  return true;
}

std::string TextLines::where() const { return name_ + ", line " + std::to_string(line_); }

void read_list(LineSource& source, const std::vector<ListTarget>& targets)
{
  ListScanner scanner(source);
  std::string value;
  for (const ListTarget& target : targets)
  {
    ListScanner::Token token = scanner.next(value);
    if (token == ListScanner::Token::Slash)
      return;
    if (token == ListScanner::Token::Value)
      store(scanner, target, value);
  }
}

} // namespace fortran_rt
