// BCParameters<BCVector>: the boundary-condition dictionary of a list of condition types.
// Each key names a condition (a group of boundary faces); its value is a sub-dictionary
// whose "BCType" selects one type of the list and which carries that type's parameters.
// Holds the option list that ties every "BCType" name to its type and check, the check
// of a whole dictionary, the factory of the condition objects and the field-trace query.
//
// Contract: BCVector is a Boost.MPL sequence of condition classes over one PDE; each
// class offers ParamsType (its parameter set, with an Option record), Category and PDE.
// The list order is the order of the option names and of every dispatch. Every
// operation leaves the caller's dictionary as it was and raises the dictionary
// exceptions of the first bad entry in the dictionary's key order (see checkInputs). The
// factory returns one condition per key, ordered by key bytes; conditions that keep a
// reference to the PDE adapter need it to outlive the map. `params` is built once when
// the program is loaded and is read-only afterwards. Single-threaded; every dictionary
// operation takes the interpreter lock for its own duration.
#ifndef VARN_PDE_BCPARAMETERS_H
#define VARN_PDE_BCPARAMETERS_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/mpl/begin_end.hpp>
#include <boost/mpl/deref.hpp>
#include <boost/mpl/front.hpp>
#include <boost/mpl/next.hpp>

#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "Python/PyDict_impl.h"
#include "Topology/Dimension.h"
#include "pde/BCCategory.h"
#include "pde/NDConvert/BCNDConvertSpace3D.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace BCParameters_detail
{

// The option records of the types from Iter to End, as bases in list order.
template <class Iter, class End>
struct OptionRecords : public boost::mpl::deref<Iter>::type::ParamsType::Option,
                       public OptionRecords<typename boost::mpl::next<Iter>::type, End>
{
  typedef typename boost::mpl::deref<Iter>::type::ParamsType::Option Record;
  typedef OptionRecords<typename boost::mpl::next<Iter>::type, End> Rest;

  void appendOptions(std::vector<DictOption>& options) const
  {
    options.push_back(Record::dictOption());
    Rest::appendOptions(options);
  }
};

template <class End>
struct OptionRecords<End, End>
{
  void appendOptions(std::vector<DictOption>&) const {}
};

// The option name of a condition type.
template <class BC>
std::string optionName()
{
  return typename BC::ParamsType::Option().dictOption().name;
}

[[noreturn]] inline void unmatchedType()
{
  VARN_DEVELOPER_EXCEPTION("Should not be possible to get here. "
                           "The BC dictionary must not have been checked with checkInputs.");
}

// Builds the condition whose option name is the entry's selected name, first match in
// list order, in its adapter over PhysD3.
template <class Iter, class End>
struct BCConstructor
{
  typedef typename boost::mpl::deref<Iter>::type BC;

  template <class PDEND>
  static std::shared_ptr<BCBase> create(const PDEND& pde, const DictKeyPair& entry)
  {
    if (entry.key == optionName<BC>())
      return std::make_shared<BCNDConvertSpace<PhysD3, BC>>(pde, entry);
    return BCConstructor<typename boost::mpl::next<Iter>::type, End>::create(pde, entry);
  }
};

template <class End>
struct BCConstructor<End, End>
{
  template <class PDEND>
  static std::shared_ptr<BCBase> create(const PDEND&, const DictKeyPair&)
  {
    unmatchedType();
  }
};

// Whether the type whose option name is the entry's selected name needs a field trace.
template <class Iter, class End>
struct needsFieldTrace
{
  typedef typename boost::mpl::deref<Iter>::type BC;

  static bool check(const DictKeyPair& entry)
  {
    if (entry.key == optionName<BC>())
      return BC::Category::needsFieldTrace;
    return needsFieldTrace<typename boost::mpl::next<Iter>::type, End>::check(entry);
  }
};

template <class End>
struct needsFieldTrace<End, End>
{
  static bool check(const DictKeyPair&)
  {
    unmatchedType();
  }
};

} // namespace BCParameters_detail

template <class BCVector>
struct BCParameters
{
  typedef typename boost::mpl::begin<BCVector>::type Begin;
  typedef typename boost::mpl::end<BCVector>::type End;
  typedef typename boost::mpl::front<BCVector>::type::PDE PDE;
  typedef PDENDConvertSpace<PhysD3, PDE> PDENDClass;
  typedef std::map<std::string, std::shared_ptr<BCBase>> BCMap;

  // The "BCType" choices: the types' option records (as bases), the key parameter and
  // the options in list order.
  struct BCOptions : public BCParameters_detail::OptionRecords<Begin, End>
  {
    BCOptions() : keyParam("BCType", NoDefault, "The Boundary Condition type"), key(keyParam), options(list()) {}
    BCOptions(const BCOptions&) = delete;
    BCOptions& operator=(const BCOptions&) = delete;

    const ParameterString keyParam;
    const ParameterString& key;
    const std::vector<DictOption> options;

  private:
    std::vector<DictOption> list() const
    {
      std::vector<DictOption> all;
      this->appendOptions(all);
      return all;
    }
  };

  typedef ParameterOption<BCOptions> EntryParam;

  BCParameters() {}

  // The descriptor of the entry under key.
  static std::unique_ptr<EntryParam> entryParam(const std::string& key)
  {
    return std::make_unique<EntryParam>(key, NoDefault, "Boundary Condition Dictionary");
  }

  // Checks every entry, in key order, on a shallow copy of the dictionary: the entry is
  // a dictionary whose "BCType" names a type of the list, and the type's own check
  // accepts the rest of it.
  static void checkInputs(PyDict d)
  {
    std::vector<std::unique_ptr<EntryParam>> entries;
    std::vector<const ParameterBase*> allParams;
    for (const std::string& key : d.stringKeys())
    {
      entries.push_back(entryParam(key));
      allParams.push_back(d.checkInputs(*entries.back()));
    }
    d.checkUnknownInputs(allParams);
  }

  // One condition per key of a checked dictionary, bound to pde. Parameters the
  // conditions do not read are ignored.
  static BCMap createBCs(const PDENDClass& pde, PyDict& d)
  {
    BCMap bcs;
    for (const std::string& key : d.stringKeys())
    {
      const DictKeyPair entry = d.get(*entryParam(key));
      bcs[key] = BCParameters_detail::BCConstructor<Begin, End>::create(pde, entry);
    }
    return bcs;
  }

  // The positions, in key order, of the entries whose type needs a field trace.
  static std::vector<int> fieldTraceIndices(PyDict& d)
  {
    std::vector<int> indices;
    const std::vector<std::string> keys = d.stringKeys();
    for (std::size_t i = 0; i < keys.size(); i++)
    {
      const DictKeyPair entry = d.get(*entryParam(keys[i]));
      if (BCParameters_detail::needsFieldTrace<Begin, End>::check(entry))
        indices.push_back(static_cast<int>(i));
    }
    return indices;
  }

  // Gives the key name and the option names to the code that writes or reads
  // dictionaries of this list.
  const EntryParam BC{"BC", NoDefault, "Dummy parameter used for creating BC dictionaries"};

  static const BCParameters params;
};

template <class BCVector>
const BCParameters<BCVector> BCParameters<BCVector>::params;

} // namespace VARN

#endif // VARN_PDE_BCPARAMETERS_H
