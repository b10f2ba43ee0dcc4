// Parameter dictionaries: handles on dictionaries of the embedded Python interpreter,
// their item proxy, the interpreter start and the interpreter lock.
#ifndef VARN_PYTHON_PYDICT_H
#define VARN_PYTHON_PYDICT_H

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "Python/ParameterBase.h"

// The binding library's types appear here only by name, so that this header stays light.
namespace boost
{
namespace python
{
namespace api
{
class object;
template <class Policies> class proxy;
struct const_item_policies;
typedef proxy<const_item_policies> const_object_item;
} // namespace api
using api::object;
class dict;
class list;
class tuple;
} // namespace python
} // namespace boost

namespace VARN
{

// Starts the embedded interpreter unless it runs already. After the start the
// interpreter lock is free, so any thread can take it.
void startInterpreter();

// Holds the interpreter lock for its lifetime (starting the interpreter first);
// nests within one thread.
class PyInterpreterLock
{
public:
  PyInterpreterLock();
  ~PyInterpreterLock();
  PyInterpreterLock(const PyInterpreterLock&) = delete;
  PyInterpreterLock& operator=(const PyInterpreterLock&) = delete;

private:
  int state_;
};

class PyDict;

// Proxy for one key of a dictionary (the key need not exist yet).
class PyDictItem
{
public:
  PyDictItem(const boost::python::dict& target, const std::string& key);
  PyDictItem(const boost::python::dict& target, int key);
  PyDictItem(const PyDictItem& other);
  ~PyDictItem();

  PyDictItem& operator=(const std::string& value);
  PyDictItem& operator=(const int& value);
  PyDictItem& operator=(const double& value);
  PyDictItem& operator=(const PyDict& value);
  PyDictItem& operator=(const std::vector<int>& value);
  PyDictItem& operator=(std::initializer_list<int> value);
  PyDictItem& operator=(const std::vector<double>& value);
  PyDictItem& operator=(std::initializer_list<double> value);
  // Stores under this key the object that other holds now (the same object).
  PyDictItem& operator=(const PyDictItem& other);

  // Removes the key from the dictionary.
  void del();

  // The object stored under the key; use it while holding the interpreter lock.
  boost::python::object value() const;

private:
  struct Record;
  void store(const boost::python::object& value);
  Record* record_;
};

// A parameter dictionary and the key path under which it sits in the caller's option
// tree. Copying makes a shallow copy of the dictionary; assigning shares it.
class PyDict
{
public:
  PyDict();
  PyDict(const EmptyDictTag&);
  PyDict(const PyDict& other);
  PyDict& operator=(const PyDict& other);
  PyDict(const boost::python::dict& d);
  PyDict(const boost::python::dict& d, const std::string& parent, const std::string& key);
  PyDict(const boost::python::dict& d, const std::string& parent, int index);
  ~PyDict();

  bool has_key(const std::string& key) const;
  bool has_key(int key) const;

  PyDictItem operator[](const std::string& key);
  PyDictItem operator[](int key);
  boost::python::api::const_object_item operator[](const std::string& key) const;
  boost::python::api::const_object_item operator[](int key) const;

  // All keys as texts, in the dictionary's order.
  std::vector<std::string> stringKeys() const;

  // Raises UnknownInputsException (emptying this dictionary) when any key is left.
  void checkUnknownInputs(const std::vector<const ParameterBase*>& allParams);

  // Stores the content of a JSON text into this dictionary.
  void fromJSON(const std::string& json);

  int size() const;
  // The raw Python results; use them while holding the interpreter lock.
  boost::python::list keys() const;
  boost::python::tuple popitem();

  operator const boost::python::dict&() const { return *dict_; }

  const std::string& parent() const { return parent_; }

  std::string str() const;
  std::string strDoubleQuoted() const;

  // The value of a descriptor's key, or its default when the key is absent.
  template <class Param>
  typename Param::ExtractType get(const ParameterType<Param>& param) const;

  // Checks a descriptor's value and removes its key; returns the descriptor.
  template <class Param>
  const ParameterBase* checkInputs(const ParameterType<Param>& param);

private:
  boost::python::dict* dict_;
  std::string parent_;
};

std::ostream& operator<<(std::ostream& os, const PyDict& dict);

} // namespace VARN

#endif // VARN_PYTHON_PYDICT_H
