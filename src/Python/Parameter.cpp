// Descriptor constructors, default texts, the choice-record helpers and the message of
// a value outside the choices.
#include "Python/Parameter.h"

#include <sstream>

#include "Python/InputException.h"

namespace VARN
{

// The parameter and the member share the name defaultValue: in the initializer
// defaultValue(defaultValue) the outer name is the member and the inner one the parameter. This
// form takes no NoDefaultTag, so hasDefault is true for every bool descriptor.
ParameterBool::ParameterBool(const std::string& name, bool defaultValue, const std::string& help)
  : ParameterBase(name, true, "bool", help), defaultValue(defaultValue)
{
}

ParameterBool::~ParameterBool() = default;

// Converted by stringify, while the string classes below return their text unchanged.
std::string ParameterBool::defaultString() const
{
  return stringify(defaultValue);
}

// ---------------------------------------------------------------------------
ParameterDict::ParameterDict(const std::string& name, EmptyDictTag, CheckInputsFunction checkInputs,
                             const std::string& help)
  : ParameterBase(name, true, "dict", help), checkInputs(checkInputs), defaultValue()
{
}

// A required dictionary: hasDefault is false, and the stored EmptyDictTag then carries no meaning.
ParameterDict::ParameterDict(const std::string& name, NoDefaultTag, CheckInputsFunction checkInputs,
                             const std::string& help)
  : ParameterBase(name, false, "dict", help), checkInputs(checkInputs), defaultValue()
{
}

// For callers that know only at run time whether the option may be left out; passing true gives
// the same result as the EmptyDictTag form, false the same as the NoDefaultTag form.
ParameterDict::ParameterDict(const std::string& name, bool hasDefault, CheckInputsFunction checkInputs,
                             const std::string& help)
  : ParameterBase(name, hasDefault, "dict", help), checkInputs(checkInputs), defaultValue()
{
}

ParameterDict::~ParameterDict() = default;

// Returns the same text for a required dictionary too, so hasDefault has to be read before this
// text is shown as a default.
std::string ParameterDict::defaultString() const
{
  return "{}";
}

// ---------------------------------------------------------------------------
ParameterString::ParameterString(const std::string& name, const std::string& defaultValue, const std::string& help)
  : ParameterBase(name, true, "string", help), defaultValue(defaultValue)
{
}

// defaultValue becomes an empty string here, which looks the same as an explicit empty default;
// hasDefault alone tells the two apart.
ParameterString::ParameterString(const std::string& name, NoDefaultTag, const std::string& help)
  : ParameterBase(name, false, "string", help), defaultValue()
{
}

ParameterString::~ParameterString() = default;

std::string ParameterString::defaultString() const
{
  return defaultValue;
}

// ---------------------------------------------------------------------------
ParameterFileName::ParameterFileName(const std::string& name, const std::string& defaultValue,
                                     std::ios_base::openmode mode, const std::string& help)
  : ParameterBase(name, true, "string", help), mode(mode), defaultValue(defaultValue)
{
}

ParameterFileName::~ParameterFileName() = default;

std::string ParameterFileName::defaultString() const
{
  return defaultValue;
}

// ---------------------------------------------------------------------------
namespace
{
// Declared without a body on purpose of the type name: a numeric type needs its own specialization
// below before ParameterNumeric can be built for it.
template <class T>
const char* numericType();
template <>
const char* numericType<double>() { return "double"; }
template <>
const char* numericType<int>() { return "int"; }

// Same scheme as numericType, for the type text of list descriptors.
template <class T>
const char* numericListType();
template <>
const char* numericListType<double>() { return "list of double"; }
template <>
const char* numericListType<int>() { return "list of int"; }
} // namespace

// Default and bounds are stored as given; the constructor does not compare them with each other.
template <class T>
ParameterNumeric<T>::ParameterNumeric(const std::string& name, const T& defaultValue, const ParameterBound<T>& min,
                                      const ParameterBound<T>& max, const std::string& help)
  : ParameterBase(name, true, numericType<T>(), help), defaultValue(defaultValue), min(min), max(max)
{
}

// defaultValue is const and must be initialized, so it holds 0 as a filler. defaultString() would
// then return the text of 0, which is meaningless while hasDefault is false.
template <class T>
ParameterNumeric<T>::ParameterNumeric(const std::string& name, NoDefaultTag, const ParameterBound<T>& min,
                                      const ParameterBound<T>& max, const std::string& help)
  : ParameterBase(name, false, numericType<T>(), help), defaultValue(0), min(min), max(max)
{
}

template <class T>
ParameterNumeric<T>::~ParameterNumeric() = default;

template <class T>
std::string ParameterNumeric<T>::defaultString() const
{
  return stringify(defaultValue);
}

// The member bodies live in this source file, so other sources can link only against the types
// instantiated here. A further type needs a line here, its extern declaration in the header and a
// numericType specialization.
template class ParameterNumeric<double>;
template class ParameterNumeric<int>;

// ---------------------------------------------------------------------------
template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, bool hasDefault,
                                              const std::vector<T>& defaultValue, const ParameterBound<T>& min,
                                              const ParameterBound<T>& max, const std::string& help)
  : ParameterBase(name, hasDefault, numericListType<T>(), help), defaultValue(defaultValue), min(min), max(max)
{
}

// The public forms all delegate to the private constructor above, turning tags into values:
// EmptyList becomes true with {}, NoDefault becomes false with {}, and NoLimit becomes an unset
// bound. For example (name, EmptyList, NoLimit, 5, help) ends with min unset and max set to 5.
template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, EmptyListTag, NoLimitTag, const T& max,
                                              const std::string& help)
  : ParameterNumericList(name, true, {}, NoLimit, max, help)
{
}

template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, EmptyListTag, NoLimitTag,
                                              const std::string& help)
  : ParameterNumericList(name, true, {}, NoLimit, NoLimit, help)
{
}

template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, EmptyListTag, const T& min, NoLimitTag,
                                              const std::string& help)
  : ParameterNumericList(name, true, {}, min, NoLimit, help)
{
}

template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, EmptyListTag, const T& min, const T& max,
                                              const std::string& help)
  : ParameterNumericList(name, true, {}, min, max, help)
{
}

// From here on the list is required: the stored default is also empty, but hasDefault is false, so
// an empty default and no default stay distinct.
template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, NoDefaultTag, NoLimitTag, const T& max,
                                              const std::string& help)
  : ParameterNumericList(name, false, {}, NoLimit, max, help)
{
}

template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, NoDefaultTag, NoLimitTag,
                                              const std::string& help)
  : ParameterNumericList(name, false, {}, NoLimit, NoLimit, help)
{
}

template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, NoDefaultTag, const T& min, NoLimitTag,
                                              const std::string& help)
  : ParameterNumericList(name, false, {}, min, NoLimit, help)
{
}

template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, NoDefaultTag, const T& min, const T& max,
                                              const std::string& help)
  : ParameterNumericList(name, false, {}, min, max, help)
{
}

// The one form with a caller-supplied default list; it sets a lower bound and leaves the upper one
// open.
template <class T>
ParameterNumericList<T>::ParameterNumericList(const std::string& name, const std::vector<T>& defaultValue,
                                              const T& min, NoLimitTag, const std::string& help)
  : ParameterNumericList(name, true, defaultValue, min, NoLimit, help)
{
}

template <class T>
ParameterNumericList<T>::~ParameterNumericList() = default;

// Builds the list by hand with the separator in front of every element but the first: {1, 2, 3}
// gives "[1, 2, 3]" and an empty list gives "[]".
template <class T>
std::string ParameterNumericList<T>::defaultString() const
{
  std::ostringstream text;
  text << "[";
  for (std::size_t i = 0; i < defaultValue.size(); ++i)
  {
    if (i > 0)
      text << ", ";
    // Uses the stream's default precision of six significant digits, so a double such as 0.1234567
    // appears as 0.123457.
    text << defaultValue[i];
  }
  text << "]";
  return text.str();
}

// Must match the extern template lines of the header, which keep other sources from instantiating
// these classes themselves.
template class ParameterNumericList<double>;
template class ParameterNumericList<int>;

// ---------------------------------------------------------------------------
std::ostream& operator<<(std::ostream& os, const DictOption& option)
{
  // Prints the name alone; optionText relies on this operator to turn a DictOption into text.
  return os << option.name;
}

namespace
{
// A plain function wins over the template below for std::string, so texts go into the message
// unchanged.
std::string optionText(const std::string& value) { return value; }

// Any streamable value: an int by its digits, a DictOption by its name.
template <class T>
std::string optionText(const T& value)
{
  std::ostringstream text;
  text << std::boolalpha << value;
  return text.str();
}
} // namespace

// Composes the whole message at construction: the full key path with the refused value, then one
// allowed choice per line, then the help text. With parent "a", name "kind" and value "x" the
// second part reads "a.kind = x".
template <class T>
OptionException<T>::OptionException(const std::string& name, const std::string& parentPath, const T& value,
                                    const std::vector<T>& options, const std::string& help)
{
  message_ += "The parameter\n\n";
  message_ += VariablePath(parentPath, name) + " = " + optionText(value);
  message_ += "\n\ndoes not match any of the available options:\n\n";
  // An empty choice list simply leaves this part of the message blank.
  for (const T& option : options)
    message_ += optionText(option) + "\n";
  message_ += "\n";
  message_ += "Parameter help: " + help;
}

template <class T>
OptionException<T>::~OptionException() noexcept = default;

template class OptionException<DictOption>;
template class OptionException<std::string>;
template class OptionException<int>;

// ---------------------------------------------------------------------------
void checkNoInputs(PyDict dict)
{
  // No descriptors are passed because none are allowed: an empty dictionary returns, any remaining
  // key raises UnknownInputsException. That exception removes the keys it lists, but dict was
  // passed by value and its copy has a key table of its own, so the caller's dictionary keeps its
  // keys.
  dict.checkUnknownInputs({});
}

} // namespace VARN
