// The common root of option descriptors, the tag values that select descriptor and
// dictionary constructor forms, and the per-class tag base that typed lookups use.
#ifndef VARN_PYTHON_PARAMETERBASE_H
#define VARN_PYTHON_PARAMETERBASE_H

#include <string>

namespace VARN
{

// Tags: no default value, an empty dictionary, an empty list, no bound.
struct NoDefaultTag {};
struct EmptyDictTag {};
struct EmptyListTag {};
struct NoLimitTag {};
inline constexpr NoDefaultTag NoDefault{};
inline constexpr EmptyDictTag EmptyDict{};
inline constexpr EmptyListTag EmptyList{};
inline constexpr NoLimitTag NoLimit{};

// Root of every descriptor: lets unclaimed-key checks and parameter tables list any
// descriptor without knowing its class.
class ParameterBase
{
public:
  ParameterBase(const std::string& name, bool hasDefault, const std::string& type, const std::string& help)
    : name(name), hasDefault(hasDefault), type(type), help(help) {}
  virtual ~ParameterBase() = default;

  // The default value as text.
  virtual std::string defaultString() const = 0;

  const std::string name;
  const bool hasDefault;
  const std::string type;
  const std::string help;
};

// Every concrete descriptor derives from ParameterType<itself> first, so that typed
// lookups are compiled per descriptor class and know its ExtractType.
template <class Param>
class ParameterType
{
};

} // namespace VARN

#endif // VARN_PYTHON_PARAMETERBASE_H
