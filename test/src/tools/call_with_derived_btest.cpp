// call_with_derived: the first class of the list whose identity is the object's is the
// one called, with the further arguments forwarded; an object of no listed class (and
// any object over an empty list) is reported by name before anything is called.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/exception/get_error_info.hpp>
#include <boost/mpl/vector.hpp>

#include "tools/call_with_derived.h"

using namespace VARN;

namespace
{
class Shape
{
public:
  virtual ~Shape() {}
  virtual const std::type_info& derivedTypeID() const = 0;
  template <class T>
  const T& cast() const
  {
    VARN_ASSERT(typeid(T) == derivedTypeID());
    return static_cast<const T&>(*this);
  }
};

template <class Derived>
class ShapeType : public Shape
{
public:
  const std::type_info& derivedTypeID() const override { return typeid(Derived); }
};

struct Circle : ShapeType<Circle> { double r = 2; };
struct Square : ShapeType<Square> { double a = 3; };
struct Triangle : ShapeType<Triangle> { double h = 4; };
// Is a Circle, but names itself: the identity decides, not the base.
struct Ring : Circle { const std::type_info& derivedTypeID() const override { return typeid(Ring); } };

// Records which class it was called with and what it received.
struct Recorder
{
  std::vector<std::string>& calls;
  void operator()(const Circle& c, int n, std::unique_ptr<int>&& p, double& out) const
  {
    calls.push_back("Circle " + std::to_string(n) + " " + std::to_string(*p));
    out = c.r;
  }
  void operator()(const Square& s, int n, std::unique_ptr<int>&& p, double& out) const
  {
    calls.push_back("Square " + std::to_string(n) + " " + std::to_string(*p));
    out = s.a;
  }
};

struct Counter
{
  int& count;
  template <class T>
  void operator()(const T&) const { ++count; }
};

std::string developerText(const VARNException& e)
{
  const std::string& m = e.message();
  const std::size_t at = m.find("Developer Error!!!\n");
  return at == std::string::npos ? m : m.substr(at);
}

typedef boost::mpl::vector2<Circle, Square> Shapes;

// The shapes are built apart from the cases, which see them only by their base.
class call_with_derived_Shapes : public testing::Test
{
protected:
  void SetUp() override
  {
    shapes.push_back(std::make_unique<Circle>());
    shapes.push_back(std::make_unique<Square>());
    shapes.push_back(std::make_unique<Triangle>());
    shapes.push_back(std::make_unique<Ring>());
  }
  std::vector<std::unique_ptr<Shape>> shapes;
};
} // namespace

TEST_F(call_with_derived_Shapes, CallsTheListedClassWithTheArgumentsForwarded)
{
  std::vector<std::string> calls;
  double out = 0;
  call_with_derived<Shapes>(Recorder{calls}, *shapes[0], 7, std::make_unique<int>(8), out);
  EXPECT_EQ(out, 2);
  call_with_derived<Shapes>(Recorder{calls}, *shapes[1], 9, std::make_unique<int>(10), out);
  EXPECT_EQ(out, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"Circle 7 8", "Square 9 10"}));

  // A class listed twice is called once.
  int count = 0;
  call_with_derived<boost::mpl::vector3<Square, Circle, Square>>(Counter{count}, *shapes[1]);
  EXPECT_EQ(count, 1);
}

TEST_F(call_with_derived_Shapes, ObjectOfNoListedClassIsReportedByName)
{
  int count = 0;
  struct Case { const char* name; std::string type, list; std::function<void()> call; };
  const Case cases[] = {
    {"class not listed", "(anonymous namespace)::Triangle",
     demangle(typeid(Shapes).name()), [&] { call_with_derived<Shapes>(Counter{count}, *shapes[2]); }},
    {"derived from a listed class", "(anonymous namespace)::Ring",
     demangle(typeid(Shapes).name()), [&] { call_with_derived<Shapes>(Counter{count}, *shapes[3]); }},
    {"empty list", "(anonymous namespace)::Circle",
     demangle(typeid(boost::mpl::vector0<>).name()),
     [&] { call_with_derived<boost::mpl::vector0<>>(Counter{count}, *shapes[0]); }},
  };
  for (const Case& c : cases)
  {
    try
    {
      c.call();
      ADD_FAILURE() << c.name << ": no exception";
    }
    catch (const DeveloperException& e)
    {
      EXPECT_EQ(developerText(e), "Developer Error!!!\n\nCould not find derived type:\n\n" + c.type +
                                    "\n\nin the sequence:\n\n" + c.list) << c.name;
      const char* const* file = boost::get_error_info<boost::throw_file>(e);
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(std::string(*file), "src/tools/call_with_derived.h") << c.name;
    }
  }
  EXPECT_EQ(count, 0);
  EXPECT_NE(demangle(typeid(Shapes).name()).find("boost::mpl::vector2<(anonymous namespace)::Circle, "
                                                 "(anonymous namespace)::Square"),
            std::string::npos);
}
