// The inputs of an analysis run of the sample wing: case files and command-line
// assignments, both "Name=value".
//
// Contract:
//  - readCaseFile: one "Name=value" per line; blank lines and lines whose first non-blank
//    character is '#' are skipped; blanks around the name are dropped, the value is kept
//    as written after the first '=' (without the line end). A line without '=' or with
//    an empty name raises WingCaseError naming the file and the line; so does a file that
//    cannot be read.
//  - parseAssignment: the same for one text, WingCaseError naming the text.
//  - Later assignments of a name replace earlier ones (setInput); the first assignment
//    of a name keeps its place in the order.
#ifndef EXAMPLES_WING_WINGINPUTS_H
#define EXAMPLES_WING_WINGINPUTS_H

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wing
{

struct WingCaseError : std::runtime_error
{
  using std::runtime_error::runtime_error;
};

using Inputs = std::vector<std::pair<std::string, std::string>>;

void setInput(Inputs& inputs, const std::string& name, const std::string& value);
std::pair<std::string, std::string> parseAssignment(const std::string& text);
void readCaseFile(const std::string& file, Inputs& inputs);
// The value of an input, or `fallback` when it is not set.
std::string inputValue(const Inputs& inputs, const std::string& name, const std::string& fallback);
// The text without its leading and trailing blanks, tabs and carriage returns.
std::string trimmed(const std::string& text);

} // namespace wing

#endif
