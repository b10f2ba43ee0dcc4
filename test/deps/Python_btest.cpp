// The embedded Python interpreter is reachable through Boost.Python.
#include <gtest/gtest.h>
#include <boost/python.hpp>

// Stores a number and a string in a Python dictionary and extracts both as C++ values.
TEST(Deps, EmbeddedPythonDictionary)
{
  namespace bp = boost::python;
  // Python objects need a running interpreter, so this precedes the dictionary.
  if (!Py_IsInitialized()) Py_Initialize();
  bp::dict d;
  d["Alpha"] = 2.5;
  d["Name"] = "TetGen";
  EXPECT_EQ(bp::len(d), 2);
  EXPECT_DOUBLE_EQ(bp::extract<double>(d["Alpha"]), 2.5);
  EXPECT_EQ(std::string(bp::extract<std::string>(d["Name"])), "TetGen");
}
