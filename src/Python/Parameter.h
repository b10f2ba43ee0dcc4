// Parameter descriptors: the typed description of one option of a parameter
// dictionary (kind, default, bounds, choices, help), the choice records of
// dictionary-valued options and the exception for a value outside the choices.
#ifndef VARN_PYTHON_PARAMETER_H
#define VARN_PYTHON_PARAMETER_H

#include <ios>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Python/ParameterBase.h"
#include "Python/PyDict.h"
#include "tools/VARNException.h"
#include "tools/stringify.h"

namespace VARN
{

// Check function of a (sub-)dictionary: validates its own copy and throws on failure.
typedef void (*CheckInputsFunction)(PyDict);

// An optional inclusive bound: absent bounds hold zero.
template <class T>
struct ParameterBound
{
  // Both constructors are implicit, so a descriptor call can pass either NoLimit or a plain number
  // where a bound is expected.
  ParameterBound(NoLimitTag) : isSet(false), value(0) {}
  // A bound of 0 is a real bound here: isSet is true, which is what separates it from the zero of
  // an absent one.
  ParameterBound(const T& value) : isSet(true), value(value) {}

  // Test this before using value.
  bool isSet;
  T value;
};

// Descriptor of a true/false option. As in the other descriptors, the const members fix its
// description at construction and rule out assignment.
class ParameterBool : public ParameterType<ParameterBool>, public ParameterBase
{
public:
  // The C++ type a typed lookup through this descriptor yields; each descriptor class defines its
  // own.
  typedef bool ExtractType;

  ParameterBool(const std::string& name, bool defaultValue, const std::string& help);
  ~ParameterBool() override;
  std::string defaultString() const override;

  const bool defaultValue;
};

// Descriptor of an option whose value is itself a dictionary, paired with the function that
// validates that dictionary.
class ParameterDict : public ParameterType<ParameterDict>, public ParameterBase
{
public:
  typedef PyDict ExtractType;

  ParameterDict(const std::string& name, EmptyDictTag, CheckInputsFunction checkInputs, const std::string& help);
  ParameterDict(const std::string& name, NoDefaultTag, CheckInputsFunction checkInputs, const std::string& help);
  ParameterDict(const std::string& name, bool hasDefault, CheckInputsFunction checkInputs, const std::string& help);
  ~ParameterDict() override;
  std::string defaultString() const override;

  // Takes its PyDict by value, so keys it removes while checking disappear from a copy and not
  // from the dictionary of the caller.
  const CheckInputsFunction checkInputs;
  // A tag instead of a PyDict: the one default a dictionary can have is the empty one, and PyDict
  // can be constructed from this tag.
  const EmptyDictTag defaultValue;
};

class ParameterString : public ParameterType<ParameterString>, public ParameterBase
{
public:
  typedef std::string ExtractType;

  ParameterString(const std::string& name, const std::string& defaultValue, const std::string& help);
  // Leaves defaultValue empty; look at hasDefault to learn that the option is required.
  ParameterString(const std::string& name, NoDefaultTag, const std::string& help);
  ~ParameterString() override;
  std::string defaultString() const override;

  const std::string defaultValue;
};

// A text option that names a file and carries the open mode along with it. Its type text is
// "string", as for ParameterString, so the class and not the type text tells them apart.
class ParameterFileName : public ParameterType<ParameterFileName>, public ParameterBase
{
public:
  typedef std::string ExtractType;

  // The only constructor, and it sets hasDefault to true: a file name option has a default in
  // every case.
  ParameterFileName(const std::string& name, const std::string& defaultValue, std::ios_base::openmode mode,
                    const std::string& help);
  ~ParameterFileName() override;
  std::string defaultString() const override;

  const std::ios_base::openmode mode;
  const std::string defaultValue;
};

// Descriptor of one number with optional limits on either side. T is int or double, the two types
// instantiated in the source file.
template <class T>
class ParameterNumeric : public ParameterType<ParameterNumeric<T>>, public ParameterBase
{
public:
  typedef T ExtractType;

  // The bounds convert implicitly, so with T = int the arguments (name, 1, 0, NoLimit, help) mean
  // default 1, minimum 0 and no maximum.
  ParameterNumeric(const std::string& name, const T& defaultValue, const ParameterBound<T>& min,
                   const ParameterBound<T>& max, const std::string& help);
  ParameterNumeric(const std::string& name, NoDefaultTag, const ParameterBound<T>& min,
                   const ParameterBound<T>& max, const std::string& help);
  ~ParameterNumeric() override;
  std::string defaultString() const override;

  // Holds 0 when the option has no default.
  const T defaultValue;
  const ParameterBound<T> min;
  const ParameterBound<T> max;
};

// Descriptor of a list of numbers with one pair of bounds for the list. The tags in the public
// constructors choose between an empty default and none, and between a set and an open limit.
template <class T>
class ParameterNumericList : public ParameterType<ParameterNumericList<T>>, public ParameterBase
{
public:
  typedef std::vector<T> ExtractType;

  ParameterNumericList(const std::string& name, EmptyListTag, NoLimitTag, const T& max, const std::string& help);
  ParameterNumericList(const std::string& name, EmptyListTag, NoLimitTag, const std::string& help);
  ParameterNumericList(const std::string& name, EmptyListTag, const T& min, NoLimitTag, const std::string& help);
  // Two plain numbers are minimum and then maximum; swapping them compiles, as both have type T.
  ParameterNumericList(const std::string& name, EmptyListTag, const T& min, const T& max, const std::string& help);
  ParameterNumericList(const std::string& name, NoDefaultTag, NoLimitTag, const T& max, const std::string& help);
  ParameterNumericList(const std::string& name, NoDefaultTag, NoLimitTag, const std::string& help);
  ParameterNumericList(const std::string& name, NoDefaultTag, const T& min, NoLimitTag, const std::string& help);
  ParameterNumericList(const std::string& name, NoDefaultTag, const T& min, const T& max, const std::string& help);
  ParameterNumericList(const std::string& name, const std::vector<T>& defaultValue, const T& min, NoLimitTag,
                       const std::string& help);
  ~ParameterNumericList() override;
  std::string defaultString() const override;

  // Empty both for an EmptyList default and for a required option; hasDefault decides which it is.
  const std::vector<T> defaultValue;
  const ParameterBound<T> min;
  const ParameterBound<T> max;

private:
  // Target of all public forms. It is private so that the pair hasDefault and defaultValue is set
  // only in the combinations the tags allow.
  ParameterNumericList(const std::string& name, bool hasDefault, const std::vector<T>& defaultValue,
                       const ParameterBound<T>& min, const ParameterBound<T>& max, const std::string& help);
};

// The bodies are in the source file and instantiated there for these types; using another T
// compiles against this header but fails to link.
extern template class ParameterNumeric<double>;
extern template class ParameterNumeric<int>;
extern template class ParameterNumericList<double>;
extern template class ParameterNumericList<int>;

// One allowed choice of a dictionary-valued option.
struct DictOption
{
  // Pairs the name of a variant with the check for that variant's own sub-dictionary.
  DictOption(const std::string& name, CheckInputsFunction checkInputs) : name(name), checkInputs(checkInputs) {}

  std::string name;
  CheckInputsFunction checkInputs;
};

// Choices compare by name alone and checkInputs is ignored, so two records with one name equal the
// same text. Both operand orders exist, and the const char* forms spare building a temporary
// string for a literal.
inline bool operator==(const DictOption& option, const std::string& text) { return option.name == text; }
inline bool operator==(const std::string& text, const DictOption& option) { return option.name == text; }
inline bool operator==(const DictOption& option, const char* text) { return option.name == text; }
inline bool operator==(const char* text, const DictOption& option) { return option.name == text; }
inline bool operator!=(const DictOption& option, const std::string& text) { return option.name != text; }
inline bool operator!=(const std::string& text, const DictOption& option) { return option.name != text; }
std::ostream& operator<<(std::ostream& os, const DictOption& option);

// The value of a dictionary-valued option: the chosen variant's sub-dictionary and
// the chosen name.
class DictKeyPair : public PyDict
{
public:
  // Goes through PyDict's copy constructor, so the pair gets its own top-level keys and keeps the
  // key path of dict for later error messages.
  DictKeyPair(const PyDict& dict, const std::string& key) : PyDict(dict), key(key) {}

  std::string key;
};

// Compares the chosen name and not the dictionary contents, so a caller can branch with pair ==
// "name".
inline bool operator==(const DictKeyPair& pair, const std::string& text) { return pair.key == text; }
inline bool operator==(const std::string& text, const DictKeyPair& pair) { return pair.key == text; }
inline bool operator==(const DictKeyPair& pair, const char* text) { return pair.key == text; }
inline bool operator==(const char* text, const DictKeyPair& pair) { return pair.key == text; }

// Whether an option list offers dictionaries (DictOption records) or plain names.
template <class OptionList>
struct OptionListTraits
{
  // Strips reference and const from the options member, so it may be declared static, const or
  // plain. OptionList must be default-free here: declval needs no object, just a member called
  // options whose type has a value_type.
  typedef typename std::decay<decltype(std::declval<OptionList&>().options)>::type ListType;
  typedef typename ListType::value_type ValueType;
  // Decides the rest: a list of DictOption makes a lookup yield DictKeyPair, any other element
  // type makes it yield std::string.
  static constexpr bool isDict = std::is_same<ValueType, DictOption>::value;
  typedef typename std::conditional<isDict, DictKeyPair, std::string>::type ExtractType;
};

// One choice out of the fixed list of its option-list type, whose members (options,
// and keyParam for dictionary choices) become members of the descriptor.
template <class OptionList>
class ParameterOption : public ParameterType<ParameterOption<OptionList>>, public ParameterBase, public OptionList
{
public:
  typedef typename OptionListTraits<OptionList>::ExtractType ExtractType;

  // The default is kept as a name even for dictionary choices, and is not compared with options
  // here.
  ParameterOption(const std::string& name, const std::string& defaultValue, const std::string& help)
    : ParameterBase(name, true, typeText(), help), defaultValue(defaultValue) {}
  // Leaves the default name empty, to be ignored because hasDefault is false.
  ParameterOption(const std::string& name, NoDefaultTag, const std::string& help)
    : ParameterBase(name, false, typeText(), help), defaultValue() {}
  ~ParameterOption() override {}
  std::string defaultString() const override { return defaultValue; }

  const std::string defaultValue;

private:
  // Static because it is called while ParameterBase is still being constructed, before this
  // object's own members exist.
  static const char* typeText() { return OptionListTraits<OptionList>::isDict ? "dict" : "string"; }
};

// A value that is not one of the allowed choices.
template <class T>
class OptionException : public VARNException
{
public:
  // T follows the element type of the option list, so that value and options are printed the same
  // way.
  OptionException(const std::string& name, const std::string& parentPath, const T& value,
                  const std::vector<T>& options, const std::string& help);
  OptionException(const OptionException&) = default;
  ~OptionException() noexcept override;
};

// Instantiated in the source file; a list with another element type needs its own line in both
// places.
extern template class OptionException<DictOption>;
extern template class OptionException<std::string>;
extern template class OptionException<int>;

// Check function of a sub-dictionary that must be empty.
void checkNoInputs(PyDict dict);

} // namespace VARN

#endif // VARN_PYTHON_PARAMETER_H
