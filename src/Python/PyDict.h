// Parameter dictionaries: handles on dictionaries of the embedded Python interpreter,
// their item proxies, the interpreter start and the interpreter lock.
//
// Thread safety: every operation takes the interpreter lock for as long as it touches
// Python objects, so dictionaries, items and their converted reads may be used from any
// thread without holding the lock. The few members that hand out Python objects (the
// raw dictionary, keys, popitem and the items' value) say so: use what they return only
// while holding the lock (PyInterpreterLock).
//
// Errors: Python errors are raised as boost::python::error_already_set with the Python
// error left pending; a JSON text that does not parse, or that nests deeper than
// PyDict::maxJSONDepth, raises boost::property_tree::json_parser_error; one that holds a
// number beyond the range of a double raises PyDict::NumberRangeError.
#ifndef VARN_PYTHON_PYDICT_H
#define VARN_PYTHON_PYDICT_H

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include <boost/property_tree/exceptions.hpp>

#include "Python/ParameterBase.h"

// The binding library's types appear here only by name, so that this header stays light.
namespace boost
{
namespace python
{
namespace api
{
class object;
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

// Read-only proxy for one key of a dictionary (the key need not exist). Like PyDictItem it
// takes, copies and drops its references under the interpreter lock, so it may be kept,
// copied and dropped on any thread.
class PyDictConstItem
{
public:
  PyDictConstItem(const boost::python::dict& target, const std::string& key);
  PyDictConstItem(const boost::python::dict& target, int key);
  PyDictConstItem(const PyDictConstItem& other) = default;
  PyDictConstItem& operator=(const PyDictConstItem&) = delete;

  // The value, read and converted under the interpreter lock: for T = int a Python
  // integer that fits, for double a real or an integer, for std::string a text (its UTF-8
  // bytes). An absent key (KeyError), another kind of value (TypeError) or an integer
  // beyond an int (OverflowError) raises boost::python::error_already_set.
  template <class T>
  T as() const;

  // The object stored under the key; use it while holding the interpreter lock.
  boost::python::object value() const;

private:
  PyDictItem item_;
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
  PyDictConstItem operator[](const std::string& key) const;
  PyDictConstItem operator[](int key) const;

  // All keys as texts, in the dictionary's order.
  std::vector<std::string> stringKeys() const;

  // Raises UnknownInputsException (emptying this dictionary) when any key is left.
  void checkUnknownInputs(const std::vector<const ParameterBase*>& allParams);

  // Arrays and objects of a JSON text may nest this many levels deep (the outermost
  // array or object is level 1); fromJSON refuses a deeper text before reading it,
  // because the reader and the filling go down one call per level.
  static constexpr int maxJSONDepth = 256;

  // A number of a JSON text beyond the range of a double (1e400): what() names the
  // value's place (keys joined by '.', array elements by their index from 0, as
  // "Tess_Params[0]") and the number as written. A ptree_error, so that a caller that
  // refuses a text that does not parse refuses this one too.
  class NumberRangeError : public boost::property_tree::ptree_error
  {
  public:
    NumberRangeError(const std::string& path, const std::string& number);
    const std::string& path() const { return path_; }
    const std::string& number() const { return number_; }

  private:
    std::string path_, number_;
  };

  // Stores the content of a JSON text into this dictionary. A text that does not parse,
  // or nests deeper than maxJSONDepth, is written to standard output after
  // "Failed to parse json string : " and raises json_parser_error (its what() names the
  // file, "<unspecified file>" for a text, and the line); a text that holds a number
  // beyond the range of a double raises NumberRangeError, without the line. Nothing is
  // stored then.
  void fromJSON(const std::string& json);

  int size() const;
  // The raw Python results; use them while holding the interpreter lock.
  boost::python::list keys() const;
  boost::python::tuple popitem();

  // The held dictionary itself, for code that works on the raw dictionary: binding the
  // reference is free, but use the dictionary only while holding the interpreter lock.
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
