// The check of the numbers of a STEP or IGES file as written, before its reader sees it:
// every number outside the file's texts (STEP strings and comments, IGES Hollerith
// strings; IGES numbers only in the parameter section) must be finite and below 1e100 in
// size. The exchange readers heal the shapes they transfer, and their healing runs
// without bound on geometry far beyond any model's scale (a sphere centred at 1e300).
#include "kvFilesInternal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kvl
{

namespace
{

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The number that starts at text[i] (a sign, digits, a point, an exponent with E or D),
// its end in *end; whether it is bounded.
bool numberBounded(const std::string& text, std::size_t i, std::size_t* end)
{
  std::string number;
  std::size_t j = i;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) number += text[j++];
  for (; j < text.size(); j++)
  {
    const char c = text[j];
    if (isDigit(c) || c == '.')
      number += c;
    else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && j + 1 < text.size() &&
             (isDigit(text[j + 1]) || text[j + 1] == '+' || text[j + 1] == '-'))
    {
      number += 'E';
      number += text[++j];
    }
    else
      break;
  }
  *end = j;
  const double value = std::strtod(number.c_str(), nullptr);
  return bounded(value);
}

// Whether text[i] starts a number: a digit, or a sign or point before one, not inside a
// name or an entity reference (AXIS2_PLACEMENT_3D, #12).
bool startsNumber(const std::string& text, std::size_t i)
{
  if (i > 0)
  {
    const char before = text[i - 1];
    if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '#' || before == '.' ||
        before == '$')
      return false;
  }
  std::size_t j = i;
  if (text[j] == '+' || text[j] == '-') j++;
  if (j < text.size() && text[j] == '.') j++;
  return j < text.size() && isDigit(text[j]);
}

bool stepNumbersBounded(const std::string& text)
{
  for (std::size_t i = 0; i < text.size();)
  {
    const char c = text[i];
    if (c == '\'')
    {
      // A string; '' stands for one quote inside it.
      for (i++; i < text.size(); i++)
        if (text[i] == '\'')
        {
          if (i + 1 < text.size() && text[i + 1] == '\'')
            i++;
          else
            break;
        }
      i++;
    }
    else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
    {
      const std::size_t close = text.find("*/", i + 2);
      i = close == std::string::npos ? text.size() : close + 2;
    }
    else if (startsNumber(text, i))
    {
      std::size_t end = i;
      if (!numberBounded(text, i, &end)) return false;
      i = end;
    }
    else
      i++;
  }
  return true;
}

bool igesNumbersBounded(const std::string& text)
{
  // The parameter section: the lines that end in P and a sequence number of 7 digits,
  // without those 8 columns and the 8 of the entry's pointer before them (columns 1 to 64
  // of a line of 80; a line made longer by a changed number is read as far as it goes).
  std::string parameters;
  for (std::size_t at = 0; at < text.size();)
  {
    std::size_t next = text.find('\n', at);
    if (next == std::string::npos) next = text.size();
    std::string line = text.substr(at, next - at);
    at = next + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 16 || line[line.size() - 8] != 'P') continue;
    bool numbered = true;
    for (std::size_t k = line.size() - 7; k < line.size(); k++)
      numbered = numbered && (isDigit(line[k]) || line[k] == ' ');
    if (numbered) parameters += line.substr(0, line.size() - 16) + " ";
  }
  for (std::size_t i = 0; i < parameters.size();)
  {
    if (!startsNumber(parameters, i))
    {
      i++;
      continue;
    }
    // nH followed by n characters is a string.
    std::size_t j = i;
    while (j < parameters.size() && isDigit(parameters[j])) j++;
    if (j > i && j < parameters.size() && (parameters[j] == 'H' || parameters[j] == 'h'))
    {
      const unsigned long n = std::strtoul(parameters.substr(i, j - i).c_str(), nullptr, 10);
      i = j + 1 + static_cast<std::size_t>(std::min<unsigned long>(n, parameters.size()));
      continue;
    }
    std::size_t end = i;
    if (!numberBounded(parameters, i, &end)) return false;
    i = end;
  }
  return true;
}

}  // namespace

bool exchangeNumbersBounded(const std::string& text, ForeignKind kind)
{
  if (kind == ForeignKind::Step) return stepNumbersBounded(text);
  if (kind == ForeignKind::Iges) return igesNumbersBounded(text);
  return true;
}

}  // namespace kvl
