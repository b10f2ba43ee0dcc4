// Case files and assignments of the sample wing's runs.
#include "WingInputs.h"

#include <fstream>

namespace wing
{

// Turns lines of text into an ordered list of name and value pairs and looks values up in it.
// readCaseFile passes each line that is neither blank nor a comment to parseAssignment and stores
// the result with setInput, which keeps one entry per name. Errors in a line are raised without a
// place and gain the file and line on their way out.
std::string trimmed(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

void setInput(Inputs& inputs, const std::string& name, const std::string& value)
{
  for (auto& input : inputs)
    if (input.first == name)
    {
      input.second = value;
      return;
    }
  inputs.emplace_back(name, value);
}

std::pair<std::string, std::string> parseAssignment(const std::string& text)
{
  const std::size_t equals = text.find('=');
  // A missing '=' and a blank name both end as an empty name, so one test covers them.
  const std::string name = equals == std::string::npos ? std::string() : trimmed(text.substr(0, equals));
  if (name.empty())
    throw WingCaseError("not an input assignment Name=value: '" + text + "'");
  std::string value = text.substr(equals + 1);
  // getline removes only the newline, so a line ended by CR LF still carries the carriage return.
  if (!value.empty() && value.back() == '\r') value.pop_back();
  return {name, value};
}

void readCaseFile(const std::string& file, Inputs& inputs)
{
  std::ifstream in(file);
  if (!in)
    throw WingCaseError("cannot read the case file " + file);
  std::string line;
  for (int number = 1; std::getline(in, line); number++)
  {
    // A byte-order mark would otherwise become part of the first input's name.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
      throw WingCaseError(file + ":1: the case file begins with a byte-order mark; save it as plain text");
    if (line.find('\0') != std::string::npos)
      throw WingCaseError(file + ":" + std::to_string(number) + ": the line holds a NUL character");
    const std::string content = trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    try
    {
      // The untrimmed line is parsed, so blanks around the value survive. Assignments from earlier
      // lines stay in inputs if this one throws.
      const auto assignment = parseAssignment(line);
      setInput(inputs, assignment.first, assignment.second);
    }
    catch (const WingCaseError& e)
    {
      throw WingCaseError(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
}

std::string inputValue(const Inputs& inputs, const std::string& name, const std::string& fallback)
{
  // An input set to an empty text returns that empty text, not the fallback.
  for (const auto& input : inputs)
    if (input.first == name) return input.second;
  return fallback;
}

} // namespace wing
