// The parameter dictionary, its item proxy, the interpreter start and lock, and the
// filling of dictionaries from JSON texts.
#include "Python/PyDict.h"

#include <climits>
#include <cmath>
#include <limits>
#include <iostream>
#include <locale>
#include <mutex>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/python/dict.hpp>
#include <boost/python/list.hpp>
#include <boost/python/str.hpp>
#include <boost/python/tuple.hpp>

#include "Python/InputException.h"
#include "Python/PyObjectText.h"
#include "tools/stringify.h"

namespace bp = boost::python;

namespace VARN
{

// ---------------------------------------------------------------------------
void startInterpreter()
{
  // Runs once per process even when several threads arrive together; the later ones wait until the
  // first has finished.
  static std::once_flag started;
  std::call_once(started, [] {
    // When Python is already running, for instance because it is the host of this code, nothing is
    // started and the lock is left as it is.
    if (!Py_IsInitialized())
    {
      // The argument 0 keeps Python from installing its signal handlers, so the program keeps its
      // own.
      Py_InitializeEx(0);
      // Hand the lock back: every operation takes it for itself, on any thread.
      PyEval_SaveThread();
    }
  });
}

PyInterpreterLock::PyInterpreterLock()
{
  // Must come first: PyGILState_Ensure needs an initialized interpreter.
  startInterpreter();
  // Ensure and release nest on one thread. That is why methods here can take the lock and then
  // call others that take it again, as checkUnknownInputs does with size().
  state_ = static_cast<int>(PyGILState_Ensure());
}

PyInterpreterLock::~PyInterpreterLock()
{
  // Gives back the state that the matching Ensure returned, so an inner lock leaves the outer one
  // in force.
  PyGILState_Release(static_cast<PyGILState_STATE>(state_));
}

// ---------------------------------------------------------------------------
std::string pyStr(const bp::object& object)
{
  // handle<> takes over the new reference and throws when PyObject_Str returned null.
  bp::object text(bp::handle<>(PyObject_Str(object.ptr())));
  return pyText(text);
}

bool pyIsText(const bp::object& object)
{
  return PyUnicode_Check(object.ptr());
}

// Needs a text object and the lock held by the caller. The bytes belong to the Python object, so
// they are copied; the explicit size keeps embedded zero characters. A text that cannot be encoded
// as UTF-8 gives null and raises the Python error.
std::string pyText(const bp::object& object)
{
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(object.ptr(), &size);
  if (bytes == nullptr)
    bp::throw_error_already_set();
  return std::string(bytes, static_cast<std::size_t>(size));
}

// ---------------------------------------------------------------------------
struct PyDictItem::Record
{
  // Refers to the target dictionary itself, not a copy, so assignments through the item reach it.
  bp::object dict;
  bp::object key;
};

PyDictItem::PyDictItem(const bp::dict& target, const std::string& key)
  : record_(nullptr)
{
  PyInterpreterLock lock;
  // The record sits on the heap so that its Python references are taken and dropped inside a
  // locked body. As direct members they would be destroyed after the local lock had already been
  // released.
  record_ = new Record{target, bp::str(key)};
}

PyDictItem::PyDictItem(const bp::dict& target, int key)
  : record_(nullptr)
{
  PyInterpreterLock lock;
  // An integer key stays a Python int, so it is a different entry from the text key with the same
  // digits.
  record_ = new Record{target, bp::object(key)};
}

PyDictItem::PyDictItem(const PyDictItem& other)
  : record_(nullptr)
{
  PyInterpreterLock lock;
  record_ = new Record(*other.record_);
}

PyDictItem::~PyDictItem()
{
  PyInterpreterLock lock;
  delete record_;
}

// Expects the lock to be held. PyObject_SetItem adds its own references, and a failure, such as an
// unhashable key, leaves as a C++ exception with the Python error set.
void PyDictItem::store(const bp::object& value)
{
  if (PyObject_SetItem(record_->dict.ptr(), record_->key.ptr(), value.ptr()) != 0)
    bp::throw_error_already_set();
}

PyDictItem& PyDictItem::operator=(const std::string& value)
{
  PyInterpreterLock lock;
  store(bp::str(value));
  return *this;
}

PyDictItem& PyDictItem::operator=(const int& value)
{
  PyInterpreterLock lock;
  store(bp::object(value));
  return *this;
}

PyDictItem& PyDictItem::operator=(const double& value)
{
  PyInterpreterLock lock;
  store(bp::object(value));
  return *this;
}

PyDictItem& PyDictItem::operator=(const PyDict& value)
{
  PyInterpreterLock lock;
  store(static_cast<const bp::dict&>(value));
  return *this;
}

namespace
{
// T is named explicitly while Range is deduced, so a vector and an initializer list share this
// loop. The caller holds the lock.
template <class T, class Range>
bp::list pyList(const Range& values)
{
  bp::list list;
  for (const T& value : values)
    list.append(value);
  return list;
}
} // namespace

PyDictItem& PyDictItem::operator=(const std::vector<int>& value)
{
  PyInterpreterLock lock;
  store(pyList<int>(value));
  return *this;
}

PyDictItem& PyDictItem::operator=(std::initializer_list<int> value)
{
  PyInterpreterLock lock;
  store(pyList<int>(value));
  return *this;
}

PyDictItem& PyDictItem::operator=(const std::vector<double>& value)
{
  PyInterpreterLock lock;
  store(pyList<double>(value));
  return *this;
}

PyDictItem& PyDictItem::operator=(std::initializer_list<double> value)
{
  PyInterpreterLock lock;
  store(pyList<double>(value));
  return *this;
}

// Copies the entry's value, as in d["a"] = d["b"]. The implicit assignment would copy the record
// pointer instead, and both items would later delete it.
PyDictItem& PyDictItem::operator=(const PyDictItem& other)
{
  PyInterpreterLock lock;
  // Read before storing, so a missing key in other throws and leaves the target as it was.
  const bp::object value = other.value();
  store(value);
  return *this;
}

void PyDictItem::del()
{
  PyInterpreterLock lock;
  if (PyObject_DelItem(record_->dict.ptr(), record_->key.ptr()) != 0)
    bp::throw_error_already_set();
}

// PyObject_GetItem returns a new reference, which the handle takes over; a missing key raises
// KeyError. The result is a live Python reference, so a caller should hold the lock itself for as
// long as it keeps it, as as() does.
bp::object PyDictItem::value() const
{
  PyInterpreterLock lock;
  PyObject* value = PyObject_GetItem(record_->dict.ptr(), record_->key.ptr());
  if (value == nullptr)
    bp::throw_error_already_set();
  return bp::object(bp::handle<>(value));
}

// ---------------------------------------------------------------------------
PyDictConstItem::PyDictConstItem(const bp::dict& target, const std::string& key)
  : item_(target, key)
{
}

PyDictConstItem::PyDictConstItem(const bp::dict& target, int key)
  : item_(target, key)
{
}

namespace
{
[[noreturn]] void refuseType(const char* text)
{
  // Sets the Python error before throwing, so these failures look the same as those raised by
  // Python calls.
  PyErr_SetString(PyExc_TypeError, text);
  throw bp::error_already_set();
}

// A Python integer that fits an int.
void convert(const bp::object& value, int& number)
{
  // Python's bool is a subclass of int, so True passes and reads as 1, while the float 1.0 is
  // refused.
  if (!PyLong_Check(value.ptr()))
    refuseType("not an integer");
  int overflow = 0;
  const long integer = PyLong_AsLongAndOverflow(value.ptr(), &overflow);
  // -1 is both a valid value and the error return, so only a pending Python error makes it a
  // failure.
  if (integer == -1 && PyErr_Occurred())
    bp::throw_error_already_set();
  // Covers both widths of long: where it is wider than int, 3000000000 is caught by the INT_MAX
  // comparison, and a number too large for long by the overflow flag.
  if (overflow != 0 || integer < INT_MIN || integer > INT_MAX)
  {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C int");
    bp::throw_error_already_set();
  }
  number = static_cast<int>(integer);
}

// What Python's float() takes of a number: reals and integers.
void convert(const bp::object& value, double& number)
{
  if (!PyFloat_Check(value.ptr()) && !PyLong_Check(value.ptr()))
    refuseType("not a real number");
  // An integer is widened, so 2 gives 2.0; one too large for a double returns -1.0 with an error
  // set, which the next test catches.
  number = PyFloat_AsDouble(value.ptr());
  if (number == -1.0 && PyErr_Occurred())
    bp::throw_error_already_set();
}

// A Python text, as UTF-8 bytes.
void convert(const bp::object& value, std::string& text)
{
  if (!pyIsText(value))
    refuseType("not a text");
  text = pyText(value);
}
} // namespace

template <class T>
T PyDictConstItem::as() const
{
  // Declared first and so released last, after value has dropped its reference.
  PyInterpreterLock lock;
  const bp::object value = item_.value();
  T result;
  // The overload chosen by T checks the Python type and throws on a mismatch; a further result
  // type needs a convert overload and an instantiation below.
  convert(value, result);
  return result;
}

template int PyDictConstItem::as<int>() const;
template double PyDictConstItem::as<double>() const;
template std::string PyDictConstItem::as<std::string>() const;

bp::object PyDictConstItem::value() const
{
  return item_.value();
}

// ---------------------------------------------------------------------------
PyDict::PyDict()
  : dict_(nullptr)
{
  PyInterpreterLock lock;
  // Held by pointer for the same reason as the item's record: creation and deletion both happen
  // under the lock.
  dict_ = new bp::dict();
}

PyDict::PyDict(const EmptyDictTag&)
  : dict_(nullptr)
{
  PyInterpreterLock lock;
  dict_ = new bp::dict();
}

PyDict::PyDict(const PyDict& other)
  : dict_(nullptr), parent_(other.parent_)
{
  PyInterpreterLock lock;
  // A shallow copy: adding or removing keys in one leaves the other alone, but nested dictionaries
  // and lists are still shared objects. The key path in parent_ goes along.
  dict_ = new bp::dict(other.dict_->copy());
}

PyDict& PyDict::operator=(const PyDict& other)
{
  PyInterpreterLock lock;
  *dict_ = *other.dict_;
  parent_ = other.parent_;
  return *this;
}

PyDict::PyDict(const bp::dict& d)
  : dict_(nullptr)
{
  PyInterpreterLock lock;
  // Unlike the copy constructor above, this refers to the same Python dictionary as d, so changes
  // show on both sides.
  dict_ = new bp::dict(d);
}

// Extends the path used in error messages: parent "a" and key "b" give "a.b", an empty parent
// gives just "b".
PyDict::PyDict(const bp::dict& d, const std::string& parent, const std::string& key)
  : dict_(nullptr), parent_(parent.empty() ? key : parent + "." + key)
{
  PyInterpreterLock lock;
  dict_ = new bp::dict(d);
}

// For a dictionary inside a list: parent "a" and index 2 give "a[2]".
PyDict::PyDict(const bp::dict& d, const std::string& parent, int index)
  : dict_(nullptr), parent_(parent + "[" + stringify(index) + "]")
{
  PyInterpreterLock lock;
  dict_ = new bp::dict(d);
}

PyDict::~PyDict()
{
  PyInterpreterLock lock;
  delete dict_;
}

namespace
{
bool contains(const bp::dict& d, const bp::object& key)
{
  // Returns 1, 0 or, on an error such as an unhashable key, -1.
  const int found = PySequence_Contains(d.ptr(), key.ptr());
  if (found < 0)
    bp::throw_error_already_set();
  return found == 1;
}
} // namespace

bool PyDict::has_key(const std::string& key) const
{
  PyInterpreterLock lock;
  return contains(*dict_, bp::str(key));
}

bool PyDict::has_key(int key) const
{
  PyInterpreterLock lock;
  return contains(*dict_, bp::object(key));
}

// Does not look the key up; the item reads or writes when it is used, so assigning to a new key
// creates it.
PyDictItem PyDict::operator[](const std::string& key)
{
  return PyDictItem(*dict_, key);
}

PyDictItem PyDict::operator[](int key)
{
  return PyDictItem(*dict_, key);
}

PyDictConstItem PyDict::operator[](const std::string& key) const
{
  return PyDictConstItem(*dict_, key);
}

PyDictConstItem PyDict::operator[](int key) const
{
  return PyDictConstItem(*dict_, key);
}

std::vector<std::string> PyDict::stringKeys() const
{
  PyInterpreterLock lock;
  // A list of its own, detached from the dictionary, so the loop runs over a fixed set of keys.
  const bp::list keys = dict_->keys();
  std::vector<std::string> result;
  for (bp::ssize_t i = 0; i < bp::len(keys); ++i)
  {
    const bp::object key = keys[i];
    // One key of another type ends the call; the exception gets its printed form and the path of
    // this dictionary.
    if (!pyIsText(key))
      VARN_THROW(KeyTypeException(pyStr(key), parent_, "string"));
    result.push_back(pyText(key));
  }
  return result;
}

// Meant to run after the known keys have been taken out, so whatever is left counts as unknown.
// The exception is built from this dictionary and not a copy, and it empties it.
void PyDict::checkUnknownInputs(const std::vector<const ParameterBase*>& allParams)
{
  PyInterpreterLock lock;
  if (size() == 0)
    return;
  VARN_THROW(UnknownInputsException(*this, allParams));
}

int PyDict::size() const
{
  PyInterpreterLock lock;
  return static_cast<int>(bp::len(dict_->keys()));
}

bp::list PyDict::keys() const
{
  PyInterpreterLock lock;
  return dict_->keys();
}

// Removes the pair it returns; on an empty dictionary Python raises KeyError.
bp::tuple PyDict::popitem()
{
  PyInterpreterLock lock;
  return dict_->popitem();
}

std::string PyDict::str() const
{
  PyInterpreterLock lock;
  return pyStr(*dict_);
}

std::string PyDict::strDoubleQuoted() const
{
  std::string text = str();
  for (char& c : text)
    if (c == '\'')
      c = '"';
  return text;
}

std::ostream& operator<<(std::ostream& os, const PyDict& dict)
{
  return os << dict.str();
}

// ---------------------------------------------------------------------------
namespace
{
typedef boost::property_tree::ptree Tree;

// True when the whole text, blanks around it aside, is one value of the stream's
// own extraction.
template <class T>
bool readsCompletely(const std::string& text, T& value, bool alphabetic = false)
{
  std::istringstream stream(text);
  // The classic locale fixes the decimal point, whatever global locale the program has set.
  stream.imbue(std::locale::classic());
  if (alphabetic)
    stream >> std::boolalpha;
  stream >> value;
  if (stream.fail())
    return false;
  // Skipping blanks at end of input would set the fail bit, so it is done only when characters
  // remain. For int, "42 " passes, while "1.5" stops at the point and is refused, which lets fill
  // go on to double.
  if (!stream.eof())
    stream >> std::ws;
  return !stream.fail() && stream.eof();
}

// A list of numbers comes only from an array (children without keys): an object whose
// members all hold numbers keeps its keys as a dictionary.
template <class T>
bool childrenRead(const Tree& node, bp::list& list)
{
  // Without this a plain text or empty node would count as an empty list.
  if (node.empty())
    return false;
  for (const Tree::value_type& child : node)
  {
    if (!child.first.empty())
      return false;
    T value;
    // Elements read before the failing one stay in list, so the caller must drop the list when
    // this returns false.
    if (!readsCompletely(child.second.data(), value))
      return false;
    list.append(value);
  }
  return true;
}

// Refuses, as the reader would refuse a malformed text, a text whose arrays and objects
// nest deeper than PyDict::maxJSONDepth. Strings are skipped with their escapes, so
// brackets inside them do not count; a closing bracket with nothing open (malformed, the
// reader stops there) does not lower the count below zero, so the count is never less
// than the depth the reader would go down.
void checkNesting(const std::string& json)
{
  int depth = 0;
  unsigned long line = 1;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i)
  {
    const char c = json[i];
    if (c == '\n')
      ++line;
    if (inString)
    {
      // An escaped character is stepped over so that \" does not end the string. A line break
      // after a backslash is left to the next round, which counts the line.
      if (c == '"')
        inString = false;
      else if (c == '\\' && i + 1 < json.size() && json[i + 1] != '\n')
        ++i;
    }
    else if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
    {
      // A depth equal to the limit passes and one more is refused. This also bounds the recursion
      // of checkNumbers and fill, which descend one call per level.
      if (++depth > PyDict::maxJSONDepth)
        throw boost::property_tree::json_parser_error(
          "arrays and objects nested deeper than " + std::to_string(PyDict::maxJSONDepth) + " levels", "", line);
    }
    else if ((c == '}' || c == ']') && depth > 0)
      --depth;
  }
}

// True when the text, blanks around it aside, is a number beyond the range of a double
// (which the stream's extraction refuses, so that it would be kept as a text).
bool beyondDouble(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Lets through only characters a decimal number can have, so words such as "inf" or "nan" remain
  // ordinary texts.
  if (first == std::string::npos || text.find_first_not_of("0123456789+-.eE \t\r\n") != std::string::npos)
    return false;
  double value = 0;
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  stream >> value;
  // On overflow the extraction fails but leaves the largest value of the matching sign, so "1e999"
  // and "-1e999" both qualify. A failure with a small value is not an overflow.
  if (!stream.fail() || !(std::fabs(value) >= std::numeric_limits<double>::max()))
    return false;
  // The extraction stops after the number it refused: nothing but blanks may follow.
  stream.clear();
  // clear() above also dropped the end mark, so this reads on to set it again; in "1e999 2" it
  // stops at the 2 and the result is false.
  stream >> std::ws;
  return stream.eof();
}

// Refuses a number beyond the range of a double anywhere in the tree, naming its place.
void checkNumbers(const Tree& node, const std::string& path)
{
  int index = 0;
  for (const Tree::value_type& child : node)
  {
    // Array elements have an empty key and are numbered from 0, members are joined with a point:
    // the second element of b inside a becomes "a.b[1]".
    const std::string place = child.first.empty() ? path + "[" + std::to_string(index++) + "]"
                                                  : (path.empty() ? child.first : path + "." + child.first);
    if (child.second.empty() && beyondDouble(child.second.data()))
      throw PyDict::NumberRangeError(place, child.second.data());
    checkNumbers(child.second, place);
  }
}

// The tree holds every scalar as text, so the type is found by trial, narrowest first: 3 becomes
// an int, 3000000000 exceeds int and becomes a float, true becomes 1, and what nothing accepts
// stays a text. A key that is already present is overwritten.
void fill(bp::dict& dict, const Tree& node)
{
  for (const Tree::value_type& child : node)
  {
    const bp::str key(child.first);
    const Tree& sub = child.second;
    const std::string& text = sub.data();
    int integer;
    double real;
    bool truth;
    // Two lists, because a failed attempt may leave elements behind: for [1, 2.5] the integer pass
    // has already appended 1 when it fails, and the real pass starts afresh with 1.0 and 2.5.
    bp::list integers, reals;
    if (readsCompletely(text, integer))
      dict[key] = integer;
    else if (readsCompletely(text, real))
      dict[key] = real;
    else if (readsCompletely(text, truth, true))
      dict[key] = truth ? 1 : 0;
    else if (childrenRead<int>(sub, integers))
      dict[key] = integers;
    else if (childrenRead<double>(sub, reals))
      dict[key] = reals;
    else if (!sub.empty())
    {
      bp::dict nested;
      fill(nested, sub);
      dict[key] = nested;
    }
    else
      dict[key] = bp::str(text);
  }
}
} // namespace

// Builds the message for what() and also keeps place and number separately; the number is the text
// as written, since no double can hold it.
PyDict::NumberRangeError::NumberRangeError(const std::string& path, const std::string& number)
  : boost::property_tree::ptree_error("the number " + path + " = " + number + " lies beyond the range of a double"),
    path_(path), number_(number)
{
}

// Merges the parsed members into the current contents; keys the text does not mention stay.
void PyDict::fromJSON(const std::string& json)
{
  PyInterpreterLock lock;
  try
  {
    // Before the reader, so that a text nested too deeply is refused without being parsed.
    checkNesting(json);
    Tree tree;
    std::istringstream stream(json);
    boost::property_tree::read_json(stream, tree);
    // Before fill, which would store such a number as a text. A failure up to this point leaves
    // the dictionary unchanged.
    checkNumbers(tree, "");
    fill(*dict_, tree);
  }
  catch (const NumberRangeError&)
  {
    // Caught ahead of the general handler, of which it is a special case, so the text is not
    // printed: the message already names the place.
    throw;
  }
  catch (const std::exception&)
  {
    std::cout << "Failed to parse json string : " << std::endl << std::endl << json << std::endl << std::endl;
    throw;
  }
}

} // namespace VARN
