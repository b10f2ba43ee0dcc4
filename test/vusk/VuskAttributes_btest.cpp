// Tests of the export's attribute dictionaries: the kernel id and the attributes of a
// kernel object carried over to an RQ entity, the value texts of numeric attributes
// beyond their format widths, the skipped coordinate-system attributes and the entity left
// bare when the attributes cannot be counted.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityList.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskKernelScene.h"

namespace
{

using Pairs = std::map<std::string, std::string>;

// The pairs of every dictionary attribute of the entity, in chain order.
std::vector<Pairs> Dictionaries(RQ::Entity const* entity)
{
  RQ::EntityList<RQ::Attribute> attributes;
  entity->Inquire_Attributes(RQ::DictionaryAttribute::Singleton_AttributeRegistry(), &attributes, nullptr);
  std::vector<Pairs> all;
  for (int i = 0; i < attributes.Size(); i++)
  {
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and this
    // function returns one. The null check below therefore has to skip the entry itself.
    RQ::DictionaryAttribute const* const dictionary = RQ::DictionaryAttribute::Downcast(attributes[i]);
    EXPECT_NE(nullptr, dictionary);
    if (!dictionary)
      continue;
    // The map sorts by key, so the order of entries inside a dictionary does not affect a
    // comparison. The order of the dictionaries themselves does.
    Pairs pairs;
    RQ::Array<RQ::CharString> const keys = dictionary->Keys();
    for (int k = 0; k < keys.Size(); k++)
      pairs[keys[k].ConstData()] = dictionary->Value(keys[k]).ConstData();
    all.push_back(pairs);
  }
  return all;
}

// One kernel attribute to put on the object.
struct KernelAttribute
{
  std::string name;
  // Selects the member that holds the value: ints for KV_ATTRINT, reals for KV_ATTRREAL and
  // KV_ATTRCSYS, text for KV_ATTRSTRING. KV_ATTRPTR uses none of them.
  int type;
  std::vector<int> ints;
  std::vector<double> reals;
  std::string text;
};

class AttributeSetTest : public VuskTest::KernelScene
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base SetUp only leaves that function; the wrapper makes this one stop
    // too.
    ASSERT_NO_FATAL_FAILURE(KernelScene::SetUp());
    ASSERT_EQ(RQ::Error::No_errors, RQ::BSplineCurve::Create(false, &carrier_));
  }
  void TearDown() override
  {
    // The entity goes first, while the kernel scene is still up.
    carrier_->Delete();
    KernelScene::TearDown();
  }

  // Makes a node at the origin and adds the attributes in the order given.
  kvo Attributed(std::vector<KernelAttribute> const& attributes)
  {
    kvo const node = Node({0, 0, 0});
    for (KernelAttribute const& a : attributes)
    {
      // Strings and pointers leave reals empty and so pass 0; a coordinate system passes its nine
      // reals.
      int const len = a.type == KV_ATTRINT ? static_cast<int>(a.ints.size()) : static_cast<int>(a.reals.size());
      // pointee_ has no terminating zero, so reading it as text would run past its four bytes. The
      // pointer case expects an empty value.
      EXPECT_EQ(KV_SUCCESS, KV_attributeAdd(node, a.name.c_str(), a.type, len, a.ints.data(), a.reals.data(),
                                            a.type == KV_ATTRPTR ? pointee_ : a.text.c_str()))
        << a.name;
    }
    return node;
  }

  RQ::BSplineCurve* carrier_ = nullptr;
  // What a pointer attribute points at: not a text.
  char const pointee_[4] = {'a', 'b', 'c', 'd'};
};

TEST_F(AttributeSetTest, KernelIdAndAttributesBecomeDictionaries)
{
  std::vector<double> const csys = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  struct Case
  {
    char const* name;
    std::vector<KernelAttribute> attributes;
    // Passed on to AttributeSet; when true, only the id dictionary is expected although the node
    // has attributes.
    bool idOnly;
    std::uint64_t id;
    std::vector<Pairs> dictionaries;
  };
  // Integers are padded to eight characters plus a space, so -5 gives six blanks and "-5 ", while
  // ten-digit values simply grow wider. Names are case-sensitive: "name" lands in ZR::Common,
  // "Name" stays with the id. ZR::Common comes second and is absent when it would be empty.
  // INT_MIN is written as a difference because 2147483648 does not fit an int.
  std::vector<Case> const cases = {
    {"no attributes", {}, false, 0x20100005u, {{{"subClass", "ZR::Kelvane"}, {"kelvaneID", "537919493"}}}},
    {"a sign-widened id", {}, false, 0xFFFFFFFF80100003u,
     {{{"subClass", "ZR::Kelvane"}, {"kelvaneID", "18446744071563116547"}}}},
    {"common and kernel attributes",
     {{"color", KV_ATTRREAL, {}, {1, 0.5, -0.25}, ""},
      {"mark", KV_ATTRINT, {-5, 1234567890, -2147483647 - 1}, {}, ""},
      {"name", KV_ATTRSTRING, {}, {}, "wing tip"},
      {"frame", KV_ATTRCSYS, {}, csys, ""},
      {"layer", KV_ATTRINT, {7}, {}, ""},
      {"tiny", KV_ATTRREAL, {}, {-1.5e-300, 2.}, ""},
      {"Name", KV_ATTRSTRING, {}, {}, ""}},
     false,
     0x40100002u,
     {{{"subClass", "ZR::Kelvane"},
       {"kelvaneID", "1074790402"},
       {"mark", "      -5 1234567890 -2147483648 "},
       {"tiny", "-1.50000000000000e-300 2.00000000000000e+00 "},
       {"Name", ""}},
      {{"subClass", "ZR::Common"},
       {"color", "1.00000000000000e+00 5.00000000000000e-01 -2.50000000000000e-01 "},
       {"name", "wing tip"},
       {"layer", "       7 "}}}},
    {"only common attributes", {{"layer", KV_ATTRSTRING, {}, {}, "L2"}}, false, 1u,
     {{{"subClass", "ZR::Kelvane"}, {"kelvaneID", "1"}}, {{"subClass", "ZR::Common"}, {"layer", "L2"}}}},
    {"kernel attributes named like the entries they replace",
     {{"kelvaneID", KV_ATTRSTRING, {}, {}, "mine"}, {"subClass", KV_ATTRSTRING, {}, {}, "Other"}},
     false,
     9u,
     {{{"subClass", "Other"}, {"kelvaneID", "mine"}}}},
    {"coordinate systems leave no trace",
     {{"color", KV_ATTRCSYS, {}, csys, ""}, {"frame", KV_ATTRCSYS, {}, csys, ""}},
     false,
     3u,
     {{{"subClass", "ZR::Kelvane"}, {"kelvaneID", "3"}}}},
    {"a pointer is no text", {{"owner", KV_ATTRPTR, {}, {}, ""}}, false, 4u,
     {{{"subClass", "ZR::Kelvane"}, {"kelvaneID", "4"}, {"owner", ""}}}},
    {"the id alone", {{"name", KV_ATTRSTRING, {}, {}, "n"}, {"mark", KV_ATTRINT, {1}, {}, ""}}, true, 5u,
     {{{"subClass", "ZR::Kelvane"}, {"kelvaneID", "5"}}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::BSplineCurve* carrier = nullptr;
    // A new entity per case, so that dictionaries of earlier cases cannot show up in this one.
    ASSERT_EQ(RQ::Error::No_errors, RQ::BSplineCurve::Create(false, &carrier));
    VUSK::ParseID id;
    id.entity = Attributed(c.attributes);
    id.kelvaneID = c.id;
    VuskTest::Output const out = VuskTest::Record([&] { VUSK::AttributeSet(id, carrier, c.idOnly); });
    EXPECT_EQ(c.dictionaries, Dictionaries(carrier));
    EXPECT_EQ("", out.printed);
    carrier->Delete();
  }
}

// No entity is set on the id, so counting fails with -2. Not even the id 7 is stored, whereas a
// node with zero attributes still gets its id dictionary.
TEST_F(AttributeSetTest, UncountableAttributesLeaveTheEntityBare)
{
  VUSK::ParseID id;
  id.kelvaneID = 7;
  VuskTest::Output const out = VuskTest::Record([&] { VUSK::AttributeSet(id, carrier_, false); });
  EXPECT_EQ(" Warning: KV_attributeNum = -2 (attributeSet)!\n", out.printed);
  EXPECT_TRUE(Dictionaries(carrier_).empty());
}

// The id text is the decimal the format gives, over a seeded table of ids of every size.
TEST(KelvaneIDText, IsTheDecimalOfTheId)
{
  std::mt19937_64 random(20261231);
  // Edges where the digit count or the 32-bit range changes, up to the largest id with its 20
  // digits.
  std::vector<std::uint64_t> ids = {0, 1, 9, 10, 4294967295ull, 4294967296ull, ~0ull};
  // Shifting by 0 to 63 bits spreads the ids over all magnitudes; a shift of 60, for example,
  // leaves at most 15.
  for (int n = 0; n < 3000; n++)
    ids.push_back(random() >> (random() % 64));
  for (std::uint64_t const id : ids)
  {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%" PRIu64, id);
    ASSERT_STREQ(expected, VUSK::KelvaneID_Text(id).ConstData()) << id;
  }
}

} // namespace
