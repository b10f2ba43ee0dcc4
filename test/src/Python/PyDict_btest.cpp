// Parameter dictionaries: copying and sharing, items, key listing, leftover keys, JSON
// conversion, and use from more than one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "Python/InputException.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "PyTestTools.h"

using namespace VARN;
namespace bp = boost::python;

// Copy construction makes a new top-level dictionary, while assignment points the handle at the
// same Python object. Deleting "a" in source therefore removes it from assigned but not from copy.
TEST(PyDict, CopyIsolatesTopLevelAndAssignmentShares)
{
  PyDict source;
  source["a"] = 1;
  source["b"] = 2;

  PyDict copy(source);
  PyDict assigned;
  assigned = source;

  source["a"].del();
  EXPECT_TRUE(copy.has_key("a"));
  EXPECT_FALSE(assigned.has_key("a"));

  // The write now goes through the assigned handle, to show that sharing works in both directions
  // and that neither handle is the owner.
  assigned["c"] = 3;
  EXPECT_TRUE(source.has_key("c"));
  EXPECT_FALSE(copy.has_key("c"));
}

// The copy is shallow: its "inner" entry refers to the same Python dictionary as the one in
// source. A write through the handle that get returns therefore reaches source and inner as well.
TEST(PyDict, NestedDictionaryStaysSharedThroughCopy)
{
  PyDict inner;
  PyDict source;
  source["inner"] = inner;

  PyDict copy(source);
  const ParameterDict innerParam("inner", NoDefault, checkNoInputs, "inner options");
  PyDict throughCopy = copy.get(innerParam);
  throughCopy["added"] = 5;

  EXPECT_EQ(source.str(), "{'inner': {'added': 5}}");
  EXPECT_EQ(inner.str(), "{'added': 5}");
  // get builds the path of the nested handle from the parent's path and the parameter name. The
  // copy has an empty path, so the result is "inner" without a leading dot.
  EXPECT_EQ(throughCopy.parent(), "inner");
}

TEST(PyDict, ConstructorsSetParentPath)
{
  PyDict top;
  top["k"] = 1;
  // Typed as bp::dict so that the constructors taking a raw dictionary are chosen. Those share the
  // Python object, whereas constructing from a PyDict would copy the top level.
  const bp::dict& raw = top;

  struct Case { PyDict dict; std::string parent; };
  // A text key is joined to the parent with a dot and an integer index is put in brackets. With an
  // empty parent the dot goes but the brackets stay, so ("a.b", "key") gives a.b.key and ("", 0)
  // gives [0].
  const Case cases[] = {
    {PyDict(), ""},
    {PyDict(EmptyDict), ""},
    {PyDict(raw), ""},
    {PyDict(raw, "", "key"), "key"},
    {PyDict(raw, "a.b", "key"), "a.b.key"},
    {PyDict(raw, "list", 2), "list[2]"},
    {PyDict(raw, "", 0), "[0]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.dict.parent(), c.parent);
  EXPECT_EQ(cases[0].dict.size(), 0);
  EXPECT_EQ(cases[1].dict.size(), 0);

  // The handles built on a raw dictionary see its changes.
  top["k2"] = 2;
  // Cases 2 to 6 are the five built from raw; cases 0 and 1 have dictionaries of their own and
  // would not see the new key.
  for (int i = 2; i < 7; ++i)
    EXPECT_TRUE(cases[i].dict.has_key("k2")) << i;
}

// Item assignment converts the C++ value to a Python object by its type. The printed form checks
// type and insertion order together: a real in a list shows as 1.0, an integer as 1.
TEST(PyDict, ItemAssignmentsStoreEachKind)
{
  PyDict sub;
  sub["x"] = 1;
  PyDict d;
  d["s"] = std::string("abc");
  d["c"] = "text";
  d["i"] = 3;
  d["r"] = 2.5;
  // The element type of the braces decides the kind of list, so {1, 2} is stored as integers and
  // {1.0, 2.5} as reals.
  d["li"] = {1, 2};
  d["lr"] = {1.0, 2.5};
  d["vi"] = std::vector<int>{4};
  // An empty vector still creates the key, with an empty list as its value.
  d["vr"] = std::vector<double>{};
  d["sub"] = sub;
  d[7] = -1;
  EXPECT_EQ(d.str(),
            "{'s': 'abc', 'c': 'text', 'i': 3, 'r': 2.5, 'li': [1, 2], 'lr': [1.0, 2.5], 'vi': [4], 'vr': [], "
            "'sub': {'x': 1}, 7: -1}");
  // Double quotes replace the single ones around texts and keys, but the integer key 7 stays bare,
  // so the result is valid JSON only for dictionaries whose keys are texts.
  EXPECT_EQ(d.strDoubleQuoted(),
            "{\"s\": \"abc\", \"c\": \"text\", \"i\": 3, \"r\": 2.5, \"li\": [1, 2], \"lr\": [1.0, 2.5], "
            "\"vi\": [4], \"vr\": [], \"sub\": {\"x\": 1}, 7: -1}");
  std::ostringstream written;
  written << d;
  EXPECT_EQ(written.str(), d.str());

  // Lookup respects the key's type: 7 and "7" are different keys. The 3 occurs in d only as a
  // value, so asking for it as a key fails.
  EXPECT_TRUE(d.has_key(7));
  EXPECT_FALSE(d.has_key("7"));
  EXPECT_FALSE(d.has_key(3));
  EXPECT_EQ(d.size(), 10);

  // A stored dictionary is the same object, not a copy.
  sub["y"] = 2;
  EXPECT_TRUE(d.str().find("'sub': {'x': 1, 'y': 2}") != std::string::npos);
}

// Assigning one item to another stores the same Python object under the new key, so a later change
// made inside the list would show under both names.
TEST(PyDict, ItemFromItemStoresTheSameObjectAndChains)
{
  PyDict d;
  d["list"] = {1, 2};
  d["alias"] = d["list"];
  EXPECT_TRUE(test::sameObject(d, "alias", d, "list"));

  // Assignment runs from right to left: "b" is stored first and the resulting item is the source
  // for "a", which is why 'b' precedes 'a' in the printed order.
  d["a"] = d["b"] = 5;
  EXPECT_EQ(d.str(), "{'list': [1, 2], 'alias': [1, 2], 'b': 5, 'a': 5}");

  // An item stands for a place in a dictionary, not for the value there. Copying the item copies
  // that reference, so assigning 6 through the copy changes d["a"].
  PyDictItem item = d["a"];
  PyDictItem copied(item);
  copied = 6;
  EXPECT_EQ(d.str(), "{'list': [1, 2], 'alias': [1, 2], 'b': 5, 'a': 6}");
}

// bp::error_already_set carries no detail; the error itself stays pending in the interpreter.
// takePythonError checks its type and clears it, which has to happen before the next Python call,
// or the old error would be mistaken for a new one.
TEST(PyDict, MissingKeyErrorsArePythonErrors)
{
  PyDict d;
  d["present"] = 1;
  EXPECT_THROW(d["absent"].del(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_KeyError));
  EXPECT_THROW(d["absent"].value(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_KeyError));
  // A failed lookup must not create the key, unlike operator[] of std::map.
  EXPECT_EQ(d.str(), "{'present': 1}");
}

// Keys come back in the order they were inserted, not sorted; an empty dictionary gives an empty
// vector instead of an error.
TEST(PyDict, StringKeysInInsertionOrder)
{
  PyDict d;
  d["zeta"] = 1;
  d["alpha"] = 2;
  d["mu"] = 3;
  EXPECT_EQ(d.stringKeys(), (std::vector<std::string>{"zeta", "alpha", "mu"}));
  EXPECT_EQ(PyDict().stringKeys(), std::vector<std::string>{});
}

// stringKeys refuses the whole listing when one key is not a text. The message names that key and,
// between blank lines, the path of the dictionary; an empty path leaves its line empty.
TEST(PyDict, StringKeysRefuseNonTextKey)
{
  struct Case { std::string parent; std::string message; };
  const Case cases[] = {
    {"", "The key '3' in\n\n\n\nis not the expected type 'string'."},
    {"BC.Wall", "The key '3' in\n\nBC.Wall\n\nis not the expected type 'string'."},
  };
  for (const Case& c : cases)
  {
    PyDict top;
    top["a"] = 1;
    top[3] = 1;
    // With an empty parent this is a copy of top, which has no path. Otherwise it is a handle on
    // top's own dictionary whose path is joined from "BC" and "Wall" to BC.Wall.
    PyDict d = c.parent.empty() ? top : PyDict(top, "BC", "Wall");
    try
    {
      d.stringKeys();
      // Reached only when nothing was thrown. The explicit try block is used because the message
      // has to be compared, which EXPECT_THROW does not allow.
      ADD_FAILURE() << "no exception";
    }
    catch (const KeyTypeException& e)
    {
      EXPECT_EQ(e.message(), c.message);
    }
  }

  // A byte string is not a text key either.
  PyDict d;
  // A valid text key goes in first, so the refusal has to come from a key further on.
  test::setPython(d, "x", "0");
  {
    // Declared before the Python objects of this block so that it is released after them: their
    // reference counts must not change without the lock.
    PyInterpreterLock lock;
    bp::object target = static_cast<const bp::dict&>(d);
    // PyBytes_FromString returns a new reference, which the handle takes over and releases; a
    // plain pointer would leak it.
    target[bp::object(bp::handle<>(PyBytes_FromString("raw")))] = 1;
  }
  try
  {
    d.stringKeys();
    ADD_FAILURE() << "no exception";
  }
  catch (const KeyTypeException& e)
  {
    // The key appears in its Python form b'raw', inside the quotes that the message adds itself.
    EXPECT_EQ(e.message(), "The key 'b'raw'' in\n\n\n\nis not the expected type 'string'.");
  }
}

TEST(PyDict, KeysAndPopitem)
{
  PyDict d;
  d["a"] = 1;
  d["b"] = 2;
  // keys and popitem return Python objects that are used and released in this scope, so the lock
  // is held to the end of the test.
  PyInterpreterLock lock;
  EXPECT_EQ(bp::len(d.keys()), 2);
  // Python's popitem takes the pair inserted last, so "b" comes out and "a" remains.
  const bp::tuple item = d.popitem();
  EXPECT_EQ(std::string(bp::extract<std::string>(item[0])), "b");
  EXPECT_EQ(int(bp::extract<int>(item[1])), 2);
  EXPECT_EQ(d.size(), 1);
}

// The check throws while keys are left over and removes those it reports from the dictionary it
// was called on. Running it on a copy leaves the entry in d, because the two have separate top
// levels.
TEST(PyDict, CheckUnknownInputsEmptiesWhatItReports)
{
  PyDict empty;
  EXPECT_NO_THROW(empty.checkUnknownInputs({}));

  PyDict d;
  d["left"] = 1;
  PyDict copy(d);
  EXPECT_THROW(copy.checkUnknownInputs({}), UnknownInputsException);
  EXPECT_EQ(copy.size(), 0);
  EXPECT_EQ(d.size(), 1);
}

// ---------------------------------------------------------------------------
TEST(PyDict, FromJSONConversionRules)
{
  // Boost's property tree keeps JSON scalars as text, so quoted and bare values convert alike: "7"
  // and 7 both become the integer 7. For the same reason null arrives as the text 'null', and an
  // empty array or object cannot be told from an empty text.
  struct Case { std::string json; std::string stored; };
  // An integer must fit an int: -2147483648 does, while 2147483648 is one too large and becomes a
  // real. Truth values are recognised in lower case alone, so "True" stays a text.
  const Case cases[] = {
    // integers, reals, truth values and texts
    {R"({"a": 3})", "{'a': 3}"},
    {R"({"a": -2147483648})", "{'a': -2147483648}"},
    {R"({"a": 2147483648})", "{'a': 2147483648.0}"},
    {R"({"a": 4294967296})", "{'a': 4294967296.0}"},
    {R"({"a": 3.5})", "{'a': 3.5}"},
    {R"({"a": 1e3})", "{'a': 1000.0}"},
    {R"({"a": "7"})", "{'a': 7}"},
    {R"({"a": " 5 "})", "{'a': 5}"},
    {R"({"a": "5x"})", "{'a': '5x'}"},
    {R"({"a": true})", "{'a': 1}"},
    {R"({"a": "true"})", "{'a': 1}"},
    {R"({"a": false})", "{'a': 0}"},
    {R"({"a": "True"})", "{'a': 'True'}"},
    {R"({"a": null})", "{'a': 'null'}"},
    {R"({"a": "abc"})", "{'a': 'abc'}"},
    {R"({"a": "\u00e9"})", "{'a': 'é'}"},
    {R"({"a": ""})", "{'a': ''}"},
    // lists of numbers come from arrays; objects of numbers keep their keys
    {R"({"a": [1, 2]})", "{'a': [1, 2]}"},
    {R"({"a": [1, 2.5]})", "{'a': [1.0, 2.5]}"},
    {R"({"a": ["1", "2"]})", "{'a': [1, 2]}"},
    {R"({"a": {"x": 1, "y": 2}})", "{'a': {'x': 1, 'y': 2}}"},
    {R"({"a": {"x": 1, "y": 2.5}})", "{'a': {'x': 1, 'y': 2.5}}"},
    {R"({"Solver": {"FillLevel": 1}})", "{'Solver': {'FillLevel': 1}}"},
    // empty containers are empty texts
    {R"({"a": {}})", "{'a': ''}"},
    {R"({"a": []})", "{'a': ''}"},
    // other arrays and objects become dictionaries
    {R"({"a": ["p", "q"]})", "{'a': {'': 'q'}}"},
    {R"({"a": [[1, 2], [3]]})", "{'a': {'': [3]}}"},
    {R"({"a": {"Name": "TetGen", "q": 1.5}})", "{'a': {'Name': 'TetGen', 'q': 1.5}}"},
    {R"({"a": {"b": {"c": true, "d": "x"}}})", "{'a': {'b': {'c': 1, 'd': 'x'}}}"},
    // keys as written, later equal keys win, document order kept
    {R"({"a.b": 1})", "{'a.b': 1}"},
    {R"({"a": 1, "a": 2})", "{'a': 2}"},
    {R"({"z": 1, "m": 2, "b": 3})", "{'z': 1, 'm': 2, 'b': 3}"},
    // a top-level array fills the empty key
    {R"([1, "x"])", "{'': 'x'}"},
  };
  // The property tree holds array elements as children with an empty key. An array that is not
  // purely numeric is therefore written element by element to the key '', and the last one
  // remains: ["p", "q"] gives {'': 'q'}. A numeric array shares one element type, so [1, 2.5]
  // becomes [1.0, 2.5], while the values of an object convert separately.
  for (const Case& c : cases)
  {
    PyDict d;
    d.fromJSON(c.json);
    EXPECT_EQ(d.str(), c.stored) << c.json;
  }
}

// fromJSON merges into the dictionary. An existing key gets its new value at its old position,
// here even with another type, and new keys are appended.
TEST(PyDict, FromJSONKeepsKeysItDoesNotSet)
{
  PyDict d;
  d["keep"] = 1;
  d["set"] = 2;
  d.fromJSON(R"({"set": "x", "new": 4})");
  EXPECT_EQ(d.str(), "{'keep': 1, 'set': 'x', 'new': 4}");
}

// The text is parsed as a whole before anything is stored, so the well-formed "a" ahead of the
// error does not reach d.
TEST(PyDict, FromJSONMalformedReportsAndRaises)
{
  PyDict d;
  d["keep"] = 1;
  const std::string json = R"({"a": 1, "b": )";
  // fromJSON prints the offending text before the exception leaves it, so capturing has to start
  // before the call.
  testing::internal::CaptureStdout();
  EXPECT_THROW(d.fromJSON(json), boost::property_tree::json_parser_error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to parse json string : \n\n" + json + "\n\n");
  EXPECT_EQ(d.str(), "{'keep': 1}");
}

// A json_parser_error without a file name prints as <unspecified file>(line): message. Comparing
// the full text therefore also pins the line at which the limit is exceeded, such as 3 after two
// leading newlines.
TEST(PyDict, FromJSONRefusesNestingBeyondTheLimit)
{
  // n objects, each the value of "a" in the one around it, the innermost {"a": 1}.
  auto objects = [](int n, const std::string& before = "") {
    // For n = 2 the result is {"a": {"a": 1}}; the text in before is put in front unchanged, and
    // need not be valid JSON.
    std::string json = before;
    for (int i = 0; i < n; ++i)
      json += "{\"a\": ";
    json += "1";
    return json + std::string(n, '}');
  };
  const std::string limit = std::to_string(PyDict::maxJSONDepth);
  const std::string refusal = ": arrays and objects nested deeper than " + limit + " levels";
  struct Case { std::string json; std::string error; };
  // The limit itself is accepted and one level more is refused. In the array case the enclosing
  // object supplies the extra level. The 1000 stray closing brackets must not take the depth count
  // below zero, or it would start at -1000 and let the objects behind them through.
  const Case cases[] = {
    {objects(PyDict::maxJSONDepth), ""},
    {objects(PyDict::maxJSONDepth + 1), "<unspecified file>(1)" + refusal},
    {objects(20000), "<unspecified file>(1)" + refusal},
    {objects(PyDict::maxJSONDepth + 1, "\n\n"), "<unspecified file>(3)" + refusal},
    // arrays count as levels too
    {"{\"a\": " + std::string(PyDict::maxJSONDepth, '[') + "1" + std::string(PyDict::maxJSONDepth, ']') + "}",
     "<unspecified file>(1)" + refusal},
    // brackets inside strings, escaped quotes included, are text
    {"{\"a\": \"\\\"" + std::string(3000, '[') + "\"}", ""},
    // closing brackets with nothing open do not make room for deeper nesting
    {std::string(1000, ']') + objects(PyDict::maxJSONDepth + 1), "<unspecified file>(1)" + refusal},
  };
  for (const Case& c : cases)
  {
    PyDict d;
    d["keep"] = 1;
    testing::internal::CaptureStdout();
    std::string error;
    try
    {
      d.fromJSON(c.json);
    }
    catch (const boost::property_tree::json_parser_error& e)
    {
      error = e.what();
    }
    // Capturing ends before the expectations run, so that their failure messages are not swallowed
    // with the output.
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.error.empty())
    {
      // The message shows 40 characters of the input because the largest case is long: 20000
      // levels of six opening characters and one closing brace, plus the 1, make 140001.
      EXPECT_EQ(error, "") << c.json.substr(0, 40);
      EXPECT_EQ(out, "");
      continue;
    }
    EXPECT_EQ(error, c.error) << c.json.substr(0, 40);
    EXPECT_EQ(out, "Failed to parse json string : \n\n" + c.json + "\n\n");
    EXPECT_EQ(d.str(), "{'keep': 1}");
  }

  // Just under the limit the whole depth is stored, every level a dictionary.
  PyDict d;
  d.fromJSON(objects(PyDict::maxJSONDepth));
  std::string stored;
  for (int i = 0; i < PyDict::maxJSONDepth; ++i)
    stored += "{'a': ";
  stored += "1" + std::string(PyDict::maxJSONDepth, '}');
  EXPECT_EQ(d.str(), stored);

  PyDict text;
  // The JSON value is an escaped quote followed by three brackets. It must arrive unescaped, and
  // the brackets must not count as open arrays.
  text.fromJSON("{\"a\": \"\\\"[[[\"}");
  EXPECT_EQ(text.str(), "{'a': '\"[[['}");
}

// A number beyond the range of a double is refused naming its place and the number as
// written, before anything is stored and without the parse failure's report. Before, it
// was kept as a text, and an array holding one became a dictionary of its elements under
// the empty key ({'': 25}), which the parameter check then named.
TEST(PyDict, FromJSONRefusesANumberBeyondTheRangeOfADouble)
{
  // The path is written like that of a nested dictionary, with dots for names and brackets for
  // array positions. A top-level array has no name, so its second element is [1].
  struct Case { std::string json; std::string path; std::string number; };
  // The largest double is about 1.8e308, so 1e400 and -1E+309 are both out of range. A quoted
  // "1e400" is refused too, since quoted numbers convert like bare ones.
  const Case cases[] = {
    {R"({"a": 1e400})", "a", "1e400"},
    {R"({"a": -1E+309})", "a", "-1E+309"},
    {R"({"a": "1e400"})", "a", "1e400"},
    {R"({"Tess_Params": [1e400, 0.01, 25]})", "Tess_Params[0]", "1e400"},
    {R"({"a": [1, 2, 3e999]})", "a[2]", "3e999"},
    {R"({"Wing": {"bcType": "Wall", "q": -1e400}})", "Wing.q", "-1e400"},
    {R"([25, 1e400])", "[1]", "1e400"},
  };
  for (const Case& c : cases)
  {
    PyDict d;
    d["keep"] = 1;
    testing::internal::CaptureStdout();
    try
    {
      d.fromJSON(c.json);
      ADD_FAILURE() << c.json;
    }
    catch (const PyDict::NumberRangeError& e)
    {
      EXPECT_EQ(c.path, e.path()) << c.json;
      EXPECT_EQ(c.number, e.number()) << c.json;
      // The number is quoted as it stands in the input, so -1E+309 keeps its capital E and plus
      // sign.
      EXPECT_EQ("the number " + c.path + " = " + c.number + " lies beyond the range of a double", std::string(e.what()));
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout()) << c.json;
    EXPECT_EQ("{'keep': 1}", d.str()) << c.json;
  }

  // Below the normal range a number is kept as read; a text that is no number stays a text.
  struct Kept { std::string json; std::string stored; };
  // 1e-320 is a subnormal double and survives, 1e-400 rounds to 0.0 without an error, and 1e308 is
  // still below the largest double. The trailing x makes "1e400x" a text, so the range rule does
  // not apply to it.
  const Kept kept[] = {
    {R"({"a": 1e-320})", "{'a': 1e-320}"},
    {R"({"a": 1e-400})", "{'a': 0.0}"},
    {R"({"a": "1e400x"})", "{'a': '1e400x'}"},
    {R"({"a": [1e308, 2]})", "{'a': [1e+308, 2.0]}"},
  };
  for (const Kept& k : kept)
  {
    PyDict d;
    d.fromJSON(k.json);
    EXPECT_EQ(k.stored, d.str()) << k.json;
  }
}

// ---------------------------------------------------------------------------
TEST(PyDict, SecondThreadUsesDictionariesWhileFirstHoldsOne)
{
  // first stays alive while the main thread waits in join. If a living PyDict held the interpreter
  // lock, the other thread could not get it and the test would hang.
  PyDict first;
  first["owner"] = std::string("main");

  const ParameterNumeric<int> count("count", NoDefault, NoLimit, NoLimit, "count");
  std::string seen;
  int read = 0;
  // The Python objects of this thread are created and destroyed inside it; what leaves it is a
  // plain int and a std::string.
  std::thread other([&] {
    PyDict second;
    second["count"] = 41;
    second.fromJSON(R"({"extra": [1, 2]})");
    read = second.get(count) + 1;
    seen = second.str();
  });
  // read and seen are ordinary variables, so they may be looked at only after the join.
  other.join();

  EXPECT_EQ(read, 42);
  EXPECT_EQ(seen, "{'count': 41, 'extra': [1, 2]}");
  EXPECT_EQ(first.str(), "{'owner': 'main'}");
}

// Each thread builds its own dictionaries and shares just the const parameter and the atomic
// counter, so a mismatch would mean that calls disturb each other inside the interpreter.
TEST(PyDict, ThreadsWorkConcurrently)
{
  const ParameterNumeric<int> value("value", NoDefault, NoLimit, NoLimit, "value");
  std::atomic<int> failures(0);
  auto work = [&](int seed) {
    for (int i = 0; i < 200; ++i)
    {
      PyDict d;
      d["value"] = seed + i;
      PyDict copy(d);
      if (copy.get(value) != seed + i)
        ++failures;
    }
  };
  std::vector<std::thread> threads;
  // The seeds 0, 1000, 2000 and 3000, with -1000 for the main thread, give ranges of 200 values
  // that do not overlap, so a value from another thread's dictionary would be noticed.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back(work, 1000 * t);
  work(-1000);
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(PyDict, ConstDictionaryReadFromThreadsWithoutTheLock)
{
  PyDict source;
  source["i"] = 7;
  source["r"] = 2.5;
  source["s"] = std::string("text");
  source[3] = 9;
  PyDict inner;
  inner["count"] = 41;
  source["inner"] = inner;
  // Reading through a const reference makes the index operator return a PyDictConstItem, which
  // cannot be assigned through.
  const PyDict& d = source;

  const ParameterDict innerParam("inner", NoDefault, checkNoInputs, "inner options");
  const ParameterNumeric<int> count("count", NoDefault, NoLimit, NoLimit, "count");
  std::atomic<int> wrong(0);
  auto read = [&] {
    for (int k = 0; k < 300; ++k)
    {
      // The items are created, copied and destroyed here without the caller holding the lock, so
      // these operations have to take it themselves.
      const PyDictConstItem item = d["s"];
      const PyDictConstItem copy(item);
      // An integer may be read as a double, which is why "i" gives both 7 and 7.0; the opposite
      // direction is not tried here.
      if (d["i"].as<int>() != 7 || d["r"].as<double>() != 2.5 || d["i"].as<double>() != 7.0 ||
          copy.as<std::string>() != "text" || d[3].as<int>() != 9)
        ++wrong;
      // The raw dictionary handed to a handle, which takes the lock itself.
      const bp::dict& raw = d;
      const PyDict view(raw, "", "top");
      if (!view.has_key("inner") || view.size() != 5 || view.parent() != "top")
        ++wrong;
      if (d.get(innerParam).get(count) != 41 || d.str().find("'s': 'text'") == std::string::npos)
        ++wrong;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back(read);
  read();
  // The threads refer to local variables of this test, so they must end before those are read or
  // go out of scope.
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(wrong.load(), 0);

  // The kind of Python error tells the cause apart: KeyError for a missing key, TypeError for a
  // value of the wrong kind, OverflowError for an integer too large for int. Each one is cleared
  // before the next read.
  EXPECT_THROW(d["absent"].as<int>(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_KeyError));
  EXPECT_THROW(d["s"].as<int>(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_TypeError));
  EXPECT_THROW(d["i"].as<std::string>(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_TypeError));
  EXPECT_THROW(d["s"].as<double>(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_TypeError));
  // 2**40 is 1099511627776, beyond a 32-bit int but exact as a double. It is stored through source
  // and is visible in d, which refers to the same object.
  test::setPython(source, "big", "2**40");
  EXPECT_EQ(d["big"].as<double>(), 1099511627776.0);
  EXPECT_THROW(d["big"].as<int>(), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_OverflowError));
}
