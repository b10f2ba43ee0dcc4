// EntitySummaryTree: per-class counts grouped by the class hierarchy, the collapsed and
// expanded node layouts, the fixed-width summary lines (cut names, wide counts, deep
// levels), cut descriptions, and node copies owning their own texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySummaryTree.h"

using namespace RQ;

namespace SummaryTest
{

// A small geometry hierarchy: Entity > Geometry > Surface > Plane and Cylinder. Each
// entity answers the description it was made with.
class Geometry : public Entity
{
  RQ_DECLARE_CLASSID(Geometry)

public:
  // The text is kept as a member because Inquire_Description hands out a pointer into it, valid
  // for as long as the entity lives.
  explicit Geometry(std::string description) : description_(std::move(description)) {}
  char const* Inquire_Description() const override { return description_.c_str(); }
  Error Inquire_ExtentBox(IntervalVector3D& box) const override
  {
    box = IntervalVector3D::Unit();
    return Error::No_errors;
  }
  Error Check_Integrity(int level, Array<EntityError>* errors) const override
  {
    return Entity::Check_Integrity(level, errors);
  }

protected:
  // The tests here only count and describe entities, so these overrides do nothing and report
  // success, and the copy answers null.
  Error Internal_Transform(EntityTransformer*, TransformMatrix const&) override { return Error::No_errors; }
  Entity* Internal_Copy() const override { return nullptr; }
  Error Scan_SupportEntities(EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(UIDMapper const*) override { return Error::No_errors; }
  Error Write_Native(NativeFileWriter*) const override { return Error::No_errors; }

private:
  std::string description_;
};

// The inherited constructor lets a test create a Surface directly, so a class in the middle of the
// hierarchy can have members of its own beside its subclasses.
class Surface : public Geometry
{
  RQ_DECLARE_CLASSID(Surface)

public:
  using Geometry::Geometry;
};

class Plane : public Surface
{
  RQ_DECLARE_CLASSID(Plane)

public:
  using Surface::Surface;
};

class Cylinder : public Surface
{
  RQ_DECLARE_CLASSID(Cylinder)

public:
  using Surface::Surface;
};

// Each definition names the parent class, and the tree follows this chain rather than the C++
// bases. For Plane it runs through Surface and Geometry up to RQ::Entity, giving print levels 3,
// 2, 1 and 0.
RQ_DEFINE_CLASSID(Geometry, RQ::Entity)
RQ_DEFINE_CLASSID(Surface, Geometry)
RQ_DEFINE_CLASSID(Plane, Surface)
RQ_DEFINE_CLASSID(Cylinder, Surface)

} // namespace SummaryTest

namespace
{

using SummaryTest::Cylinder;
using SummaryTest::Plane;
using SummaryTest::Surface;

// The entities of one test, deleted at the end.
class Entities
{
public:
  // Deletion goes by the private owned list, so it does not depend on what a test does with the
  // public one.
  ~Entities()
  {
    for (Entity* entity : owned_)
      entity->Delete();
  }
  // The new entity is owned by this object and also appended to the list handed to the tree.
  // Callers may use the returned pointer until the end of the test but must not delete it.
  template<class T>
  T* Make(std::string description)
  {
    T* entity = new T(std::move(description));
    owned_.push_back(entity);
    list.Append(entity);
    return entity;
  }
  EntityList<Entity> list;

private:
  std::vector<Entity*> owned_;
};

// A summary line built column by column: blanks, the name padded to its column, a blank
// and the count right-aligned in 6.
std::string Line(int level, std::string const& name, std::string const& count)
{
  // Two blanks per level after the first two: level 3 starts its name in column 8.
  int const indent = 2 * level + 2;
  std::string line(static_cast<std::size_t>(indent), ' ');
  line += name;
  // The name field ends at column 44 whatever the level. For "Plane" at level 3 that is 44 - 8 - 5
  // = 31 blanks. The subtraction is unsigned, so a name longer than its field would wrap to a huge
  // length; callers pass names already cut to fit. The same holds for counts above 6 digits.
  line += std::string(static_cast<std::size_t>(44 - indent) - name.size(), ' ');
  line += ' ';
  line += std::string(6 - count.size(), ' ') + count;
  return line + "\n";
}

// The total is optional, and the text is copied into the returned string before the local
// CharString goes away.
std::string Summary(EntityList<Entity> const& list, int* total = nullptr)
{
  EntitySummaryTree const tree(list);
  CharString text;
  int const sum = tree.Summarize(text, 0);
  if (total)
    *total = sum;
  return text.ConstData();
}

TEST(EntitySummaryTree, TwoPlanesCollapseIntoOneLineBelowTheirAncestors)
{
  Entities entities;
  entities.Make<Plane>("Plane");
  entities.Make<Plane>("Plane");
  int total = 0;
  std::string const text = Summary(entities.list, &total);
  EXPECT_EQ(total, 2);
  // Both planes share one description, so their class needs a single line without a star. The
  // ancestors have no members of their own and print the sum of what lies below them.
  EXPECT_EQ(text, Line(0, "Entity", "2") + Line(1, "Geometry", "2") + Line(2, "Surface", "2") +
                    Line(3, "Plane", "2"));
  EXPECT_EQ(text.substr(0, text.find('\n')).size(), 51u);
  // The helper itself is checked against a literal line, so that a mistake in its column
  // arithmetic cannot agree with itself.
  EXPECT_EQ(Line(0, "Entity", "2"), "  Entity                                          2\n");
}

TEST(EntitySummaryTree, OneClassWithTwoDescriptionsGetsStarredLines)
{
  Entities entities;
  entities.Make<Plane>("Plane");
  entities.Make<Plane>("Tilted Plane");
  entities.Make<Plane>("Plane");
  // A second description splits the class: its own line keeps the sum of 3, and each description
  // gets a starred line one level deeper, with 2 and 1, in the order they were first met.
  EXPECT_EQ(Summary(entities.list), Line(0, "Entity", "3") + Line(1, "Geometry", "3") +
                                      Line(2, "Surface", "3") + Line(3, "Plane", "3") +
                                      Line(4, "*Plane", "2") + Line(4, "*Tilted Plane", "1"));
}

TEST(EntitySummaryTree, OwnMembersComeBeforeSubclassesInOrderOfFirstAppearance)
{
  Entities entities;
  entities.Make<Cylinder>("Cylinder");
  entities.Make<Surface>("Offset Surface");
  entities.Make<Plane>("Plane");
  entities.Make<Cylinder>("Cylinder");
  int total = 0;
  // Surface has a member of its own as well as subclasses, so that member gets a starred line at
  // the subclasses' level, ahead of them. Cylinder precedes Plane because it was made first, and
  // the 4 on the Surface line is 1 + 2 + 1.
  EXPECT_EQ(Summary(entities.list, &total),
            Line(0, "Entity", "4") + Line(1, "Geometry", "4") + Line(2, "Surface", "4") +
              Line(3, "*Offset Surface", "1") + Line(3, "Cylinder", "2") + Line(3, "Plane", "1"));
  EXPECT_EQ(total, 4);

  EntitySummaryTree const tree(entities.list);
  EntitySummaryTreeNode const& surface = tree.Inquire_Root().Inquire_Subclasses()[0].Inquire_Subclasses()[0];
  int own = -1;
  // The return value covers the node and everything below it, while the out parameter counts only
  // the entities of exactly this class.
  EXPECT_EQ(surface.Inquire_NumEntities(&own), 4);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(tree.Inquire_Root().Inquire_NumEntities(&own), 4);
  EXPECT_EQ(own, 0);
}

TEST(EntitySummaryTree, EmptyListAppendsNothing)
{
  EntityList<Entity> const none;
  EntitySummaryTree const tree(none);
  // Existing text shows that Summarize appends to its argument and does not clear it, even when
  // there is nothing to add.
  CharString text("kept");
  EXPECT_EQ(tree.Summarize(text, 0), 0);
  EXPECT_EQ(std::string(text.ConstData()), "kept");
}

TEST(EntitySummaryTree, SummaryLineColumns)
{
  struct Case
  {
    int level;
    char const* name;
    int count;
    std::string expected;
  };
  // Must outlive the cases, which keep only the pointer from c_str().
  std::string const longName(60, 'n');
  // Names are cut where the count column begins: 42 characters remain at level 0 and 36 at level
  // 3. At level 21 the indent alone is 44, so the name vanishes, and at level 30 the indent of 62
  // pushes the count to the right. A count of seven digits is not cut but makes the line one
  // character longer.
  std::vector<Case> const cases = {
    {0, "Total", 2, "  Total" + std::string(37, ' ') + "      2"},
    {0, longName.c_str(), 7, "  " + std::string(42, 'n') + "      7"},
    {3, longName.c_str(), 7, "        " + std::string(36, 'n') + "      7"},
    {0, "Total", 1000000, "  Total" + std::string(37, ' ') + " 1000000"},
    {0, "Total", -5, "  Total" + std::string(37, ' ') + "     -5"},
    {21, "Deep", 3, std::string(44, ' ') + "      3"},
    {30, "Deeper", 3, std::string(62, ' ') + "      3"},
  };
  for (Case const& c : cases)
  {
    // The size has to be asked for the level at hand, because deep levels give lines longer than
    // the usual 51 characters.
    std::vector<char> buffer(static_cast<std::size_t>(EntitySummaryTree::SummaryLineSize(c.level)));
    char const* line = EntitySummaryTree::Format_SummaryLine(buffer.data(), c.level, c.name, c.count);
    EXPECT_EQ(line, buffer.data());
    EXPECT_EQ(std::string(line), c.expected) << "level " << c.level << " count " << c.count;
  }
  EXPECT_EQ(cases[0].expected.size(), 51u);
}

TEST(EntitySummaryTree, LongDescriptionsAreCutTo95Characters)
{
  std::string const head(95, 'd');
  Entities entities;
  // The two tails differ only after the 95th character. Once cut, all three descriptions are equal
  // and are counted as one entry of 3.
  entities.Make<Plane>(head + "-first-tail");
  entities.Make<Plane>(head + "-other-tail");
  entities.Make<Plane>(head);
  EntitySummaryTree const tree(entities.list);
  EntitySummaryTreeNode const& plane =
    tree.Inquire_Root().Inquire_Subclasses()[0].Inquire_Subclasses()[0].Inquire_Subclasses()[0];
  ASSERT_EQ(plane.Inquire_Descriptions().Size(), 1);
  EXPECT_EQ(std::string(plane.Inquire_Descriptions()[0]), head);
  EXPECT_EQ(plane.Inquire_Counts()[0], 3);
  CharString text;
  EXPECT_EQ(tree.Summarize(text, 0), 3);
  // A class with a single description prints that description in place of the class name, cut once
  // more to the 36 characters that level 3 leaves.
  EXPECT_NE(std::string(text.ConstData()).find(Line(3, std::string(36, 'd'), "3")), std::string::npos);
}

TEST(EntitySummaryTree, NodeCopiesOwnTheirDescriptionsAndShareCounts)
{
  Entities entities;
  entities.Make<Plane>("Plane");
  entities.Make<Plane>("Tilted Plane");
  EntitySummaryTree tree(entities.list);
  // Walks from the root each time instead of keeping a node, because the node arrays may be
  // separated when the tree changes.
  auto planeOf = [](EntitySummaryTreeNode const& root) -> EntitySummaryTreeNode const& {
    return root.Inquire_Subclasses()[0].Inquire_Subclasses()[0].Inquire_Subclasses()[0];
  };
  EntitySummaryTreeNode const& plane = planeOf(tree.Inquire_Root());

  EntitySummaryTreeNode copy;
  copy = tree.Inquire_Root();
  EXPECT_EQ(copy.Inquire_ClassID(), Entity::Static_ClassID());
  // Copying a node shares its subclass array with the original until one of them is changed.
  EXPECT_TRUE(copy.Inquire_Subclasses().IsSharedWith(tree.Inquire_Root().Inquire_Subclasses()));

  // Starts out with a different class ID to show that assignment overwrites it.
  EntitySummaryTreeNode planeCopy(Entity::Static_ClassID());
  planeCopy = plane;
  EXPECT_EQ(planeCopy.Inquire_ClassID(), Plane::Static_ClassID());
  EXPECT_TRUE(planeCopy.Inquire_Counts().IsSharedWith(plane.Inquire_Counts()));
  ASSERT_EQ(planeCopy.Inquire_Descriptions().Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    // Different pointers with equal text: each node owns its description strings, so they cannot
    // share them the way they share the counts.
    EXPECT_NE(planeCopy.Inquire_Descriptions()[i], plane.Inquire_Descriptions()[i]);
    EXPECT_STREQ(planeCopy.Inquire_Descriptions()[i], plane.Inquire_Descriptions()[i]);
  }
  // Counting more in the tree leaves the copies as they were.
  tree.Append(entities.list[0]);
  int own = 0;
  // The tree counts the first plane a second time and reaches 3, while both copies stay at 2. The
  // shared arrays must therefore be split before the tree writes to them.
  EXPECT_EQ(planeOf(tree.Inquire_Root()).Inquire_NumEntities(&own), 3);
  EXPECT_EQ(planeCopy.Inquire_NumEntities(&own), 2);
  EXPECT_EQ(copy.Inquire_NumEntities(&own), 2);
  EXPECT_EQ(planeOf(copy).Inquire_NumEntities(&own), 2);

  // The copy constructor has to duplicate the texts just as assignment does.
  EntitySummaryTreeNode const copied(planeCopy);
  EXPECT_NE(copied.Inquire_Descriptions()[0], planeCopy.Inquire_Descriptions()[0]);
  EXPECT_STREQ(copied.Inquire_Descriptions()[1], "Tilted Plane");
}

TEST(EntitySummaryTree, FindOrCreateBuildsEveryAncestorFromTheRootDown)
{
  EntityList<Entity> const none;
  EntitySummaryTree tree(none);
  EXPECT_EQ(&tree.FindOrCreate_EntitySummaryTreeNode(Entity::Static_ClassID()), &tree.Inquire_Root());
  // One request on an empty tree creates Geometry, Surface and Plane in turn, each as the single
  // child of the one before.
  EntitySummaryTreeNode& plane = tree.FindOrCreate_EntitySummaryTreeNode(Plane::Static_ClassID());
  EXPECT_EQ(plane.Inquire_ClassID(), Plane::Static_ClassID());
  ASSERT_EQ(tree.Inquire_Root().Inquire_Subclasses().Size(), 1);
  EntitySummaryTreeNode const& geometry = tree.Inquire_Root().Inquire_Subclasses()[0];
  EXPECT_EQ(geometry.Inquire_ClassID(), SummaryTest::Geometry::Static_ClassID());
  ASSERT_EQ(geometry.Inquire_Subclasses().Size(), 1);
  EXPECT_EQ(geometry.Inquire_Subclasses()[0].Inquire_ClassID(), Surface::Static_ClassID());
  // The same address shows that a repeated request finds the existing node and adds no duplicate.
  EXPECT_EQ(&tree.FindOrCreate_EntitySummaryTreeNode(Plane::Static_ClassID()), &plane);
  // Nodes without members print nothing.
  CharString text;
  EXPECT_EQ(tree.Summarize(text, 0), 0);
  EXPECT_TRUE(text.IsEmpty());
}

} // namespace
