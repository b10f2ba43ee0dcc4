// Messages of the input exceptions, key paths, and the boundary-condition key check.
#include "Python/InputException.h"

#include <algorithm>
#include <iomanip>
#include <ios>
#include <set>
#include <sstream>

#include <boost/python/tuple.hpp>

#include "Python/PyDict.h"
#include "Python/PyObjectText.h"
#include "tools/stringify.h"

namespace bp = boost::python;

namespace VARN
{

// Composes the messages of the exceptions thrown for faulty input dictionaries, and the key paths
// they quote. The constructors append to message_ piece by piece, so the order of the statements
// is the order of the text. Paths grow by nesting the two VariablePath overloads: A and X give
// A.X, an index then gives A.X[2], and an empty parent leaves the name alone. checkBCInputs only
// decides whether keys and groups match; BCException works out the differences again from the full
// inputs to report them.
std::string VariablePath(const std::string& parent, const std::string& name)
{
  if (parent.empty())
    return name;
  return parent + "." + name;
}

std::string VariablePath(const std::string& parent, const int& index)
{
  // An index needs a name to stand on; with an empty parent the path would be a bare [2].
  VARN_ASSERT(parent.size() > 0);
  return parent + "[" + stringify(index) + "]";
}

// ---------------------------------------------------------------------------
UnknownInputsException::UnknownInputsException(PyDict& dict, const std::vector<const ParameterBase*>& allParams)
{
  // The empty name leaves the trailing dot in place: parent A gives "A.", ready to go before each
  // key, and an empty parent gives an empty prefix.
  const std::string prefix = VariablePath(dict.parent(), "");
  // Items are taken out last first; the report lists them in the dictionary's order.
  std::vector<std::string> taken;
  {
    // The block ends the lock once the last Python object has been turned into text; the rest
    // works on C++ strings.
    PyInterpreterLock lock;
    // Ends because popitem removes what it returns. The dictionary is taken by reference, so the
    // caller finds it empty afterwards.
    while (dict.size() > 0)
    {
      const bp::tuple item = dict.popitem();
      // pyStr is applied to the key as well, so a key that is not a text can be listed too.
      taken.push_back(prefix + pyStr(item[0]) + " = " + pyStr(item[1]) + "\n");
    }
  }
  std::string lines;
  // Entries a, b, c were taken as c, b, a; walking backwards restores a, b, c.
  for (auto line = taken.rbegin(); line != taken.rend(); ++line)
    lines += *line;

  message_ += "The parameters\n\n";
  message_ += lines;
  message_ += "\nare unexpected.\n\n";

  if (allParams.empty())
  {
    message_ += "Empty dictionary expected.";
    return;
  }

  // The starting widths are the lengths of the four headings, so a column is never narrower than
  // its title.
  std::size_t nameWidth = 4, typeWidth = 4, defaultWidth = 7, helpWidth = 4;
  for (const ParameterBase* param : allParams)
  {
    nameWidth = std::max(nameWidth, param->name.size());
    typeWidth = std::max(typeWidth, param->type.size());
    defaultWidth = std::max(defaultWidth, param->defaultString().size());
    helpWidth = std::max(helpWidth, param->help.size());
  }
  const int w1 = static_cast<int>(nameWidth + 1), w2 = static_cast<int>(typeWidth + 1);
  const int w3 = static_cast<int>(defaultWidth + 1), w4 = static_cast<int>(helpWidth + 1);

  std::ostringstream table;
  table << std::left;
  table << std::setw(w1) << "Name" << "  " << std::setw(w2) << "Type" << "  " << std::setw(w3) << "Default"
        << "  " << std::setw(w4) << "Help" << "\n";
  // The 6 covers the three two-character separators between columns. With the smallest widths the
  // rule is 5 + 5 + 8 + 5 + 6 = 29 dashes long.
  table << std::string(static_cast<std::size_t>(w1 + w2 + w3 + w4 + 6), '-') << "\n";
  for (const ParameterBase* param : allParams)
  {
    const std::string defaultText = param->hasDefault ? param->defaultString() : std::string(" ");
    // setw holds for the next insertion only and is repeated for each column, while std::left
    // stays in force. The help comes last and needs no padding.
    table << std::setw(w1) << param->name << ": " << std::setw(w2) << param->type << ": " << std::setw(w3)
          << defaultText << ": " << param->help << "\n";
  }

  message_ += "Expected parameters are:\n\n";
  message_ += table.str();
}

UnknownInputsException::~UnknownInputsException() noexcept = default;

// ---------------------------------------------------------------------------
KeyTypeException::KeyTypeException(const std::string& key, const std::string& parent, const std::string& type)
{
  message_ += "The key '" + key + "' in\n\n" + parent + "\n\nis not the expected type '" + type + "'.";
}

KeyTypeException::~KeyTypeException() noexcept = default;

NoDefaultException::NoDefaultException(const std::string& name, const std::string& parent, const std::string& help)
{
  message_ += "No default value available for the parameter\n\n" + VariablePath(parent, name) + "\n\n";
  message_ += "Parameter help: " + help;
}

NoDefaultException::~NoDefaultException() noexcept = default;

// The value arrives already rendered as text, so composing the message touches no Python object.
DictValueTypeException::DictValueTypeException(const std::string& name, const std::string& parent,
                                               const std::string& value, const std::string& type,
                                               const std::string& help)
{
  message_ += "The parameter\n\n" + VariablePath(parent, name) + " = " + value;
  message_ += "\n\nis not the expected type '" + type + "'.\n\n";
  message_ += "Parameter help: " + help;
}

DictValueTypeException::~DictValueTypeException() noexcept = default;

NumericOutOfRangeException::NumericOutOfRangeException(const std::string& name, const std::string& parent,
                                                       const std::string& value, const std::string& min,
                                                       bool hasMin, const std::string& max, bool hasMax,
                                                       const std::string& help)
{
  compose(VariablePath(parent, name), name, value, min, hasMin, max, hasMax, help);
}

NumericOutOfRangeException::NumericOutOfRangeException(int index, const std::string& name,
                                                       const std::string& parent, const std::string& value,
                                                       const std::string& min, bool hasMin,
                                                       const std::string& max, bool hasMax,
                                                       const std::string& help)
{
  // The inner call gives A.X and the outer one A.X[2]. The plain name is passed separately, so the
  // range line reads in terms of X without the index.
  compose(VariablePath(VariablePath(parent, name), index), name, value, min, hasMin, max, hasMax, help);
}

void NumericOutOfRangeException::compose(const std::string& path, const std::string& name,
                                         const std::string& value, const std::string& min, bool hasMin,
                                         const std::string& max, bool hasMax, const std::string& help)
{
  message_ += "The parameter value\n\n" + path + " = " + value + "\n\n";
  // A bound that is not set prints as infinity and its text is ignored: a minimum of 0 alone gives
  // ( 0 <= X <= inf ).
  message_ += "is outside the valid range: ( " + (hasMin ? min : std::string("-inf")) + " <= " + name + " <= " +
              (hasMax ? max : std::string("inf")) + " )\n\n";
  message_ += "Parameter help: " + help;
}

NumericOutOfRangeException::~NumericOutOfRangeException() noexcept = default;

FileNameException::FileNameException(const std::string& name, const std::string& parent,
                                     const std::string& filename, int mode, const std::string& help)
{
  message_ += "The filename\n\n" + VariablePath(parent, name) + " = '" + filename + "'\n\n";
  // Here the mode is tested bit by bit, input first, so a mode with both bits is described as
  // input; one with neither is shown by its number.
  if (mode & std::ios_base::in)
    message_ += "cannot be opened as an input file.";
  else if (mode & std::ios_base::out)
    message_ += "cannot be opened as an output file.";
  else
    message_ += "cannot be opened with mode: " + stringify(mode) + ".";
  message_ += "\n\nParameter help: " + help;
}

FileNameException::~FileNameException() noexcept = default;

// ---------------------------------------------------------------------------
BCException::BCException(PyDict& bcDict, const std::map<std::string, std::vector<int>>& groups)
{
  std::vector<std::string> keys = bcDict.stringKeys();
  // The map already yields its groups in sorted order; sorting the keys lets the two printed lists
  // be compared line by line.
  std::sort(keys.begin(), keys.end());

  message_ += "Boundary Condition 'Type' and 'Group' keys must match.\n\n";
  message_ += "Boundary Condition Type Keys:\n";
  for (const std::string& key : keys)
    message_ += "'" + key + "'\n";
  message_ += "\n";
  message_ += "Boundary Condition Group Keys:\n";
  for (const auto& group : groups)
    message_ += "'" + group.first + "'\n";
  message_ += "\n";

  std::vector<std::string> unmatchedKeys;
  // The difference is taken in both directions. Keys In and Wall against groups In and Out leave
  // Wall as an unmatched key and Out as an unmatched group.
  for (const std::string& key : keys)
    if (groups.count(key) == 0)
      unmatchedKeys.push_back(key);
  const std::set<std::string> keySet(keys.begin(), keys.end());
  std::vector<std::string> unmatchedGroups;
  for (const auto& group : groups)
    if (keySet.count(group.first) == 0)
      unmatchedGroups.push_back(group.first);

  if (!unmatchedKeys.empty())
  {
    message_ += "Unmatched Type keys:\n";
    for (const std::string& key : unmatchedKeys)
      message_ += "'" + key + "'\n";
  }
  if (!unmatchedGroups.empty())
  {
    // The blank line is wanted only between two sections, not before a single one.
    if (!unmatchedKeys.empty())
      message_ += "\n";
    message_ += "Unmatched Group keys:\n";
    for (const std::string& group : unmatchedGroups)
      message_ += "'" + group + "'\n";
  }
  // Whichever branches ran, the last piece appended ended in a newline; this drops it.
  message_.pop_back();
}

BCException::~BCException() noexcept = default;

void checkBCInputs(PyDict& bcDict, const std::map<std::string, std::vector<int>>& groups)
{
  // Matched groups are struck off a copy, because the exception needs the full set to print.
  std::map<std::string, std::vector<int>> remaining(groups);
  // erase returns 0 when no group has this key. Throwing at the first such key loses nothing, as
  // BCException lists every mismatch.
  for (const std::string& key : bcDict.stringKeys())
    if (remaining.erase(key) == 0)
      VARN_THROW(BCException(bcDict, groups));
  // What is left are groups that no key named. No keys and no groups together pass.
  if (!remaining.empty())
    VARN_THROW(BCException(bcDict, groups));
}

} // namespace VARN
