// Per-class counts of a list of entities and their indented, fixed-width summary lines.
#include "rq/object/EntitySummaryTree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "rq/object/Entity.h"

namespace RQ
{

namespace
{

// Width of the indentation plus the name column, and of the count column.
constexpr int nameColumns = 44;
// This is a minimum width: a count of 1234567 takes seven columns and makes the line longer.
constexpr int countColumns = 6;

// A heap copy (released with free) of at most `limit` characters of the text.
char* Copy_Text(char const* text, int limit)
{
  std::size_t const length = strnlen(text, static_cast<std::size_t>(limit));
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy)
    throw std::bad_alloc();
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

} // namespace

EntitySummaryTreeNode::EntitySummaryTreeNode(ClassID const& classID) : class_(classID) {}

// The descriptions are owned heap strings, so they are copied one by one; two nodes sharing the
// pointers would both free them.
EntitySummaryTreeNode::EntitySummaryTreeNode(EntitySummaryTreeNode const& other)
  : class_(other.class_), counts_(other.counts_), subclasses_(other.subclasses_)
{
  Copy_Descriptions(other.descriptions_);
}

EntitySummaryTreeNode& EntitySummaryTreeNode::operator=(EntitySummaryTreeNode const& other)
{
  // Without this check, self-assignment would free the very strings it is about to copy.
  if (this == &other)
    return *this;
  class_ = other.class_;
  counts_ = other.counts_;
  subclasses_ = other.subclasses_;
  Free_Descriptions();
  Copy_Descriptions(other.descriptions_);
  return *this;
}

EntitySummaryTreeNode::~EntitySummaryTreeNode() { Free_Descriptions(); }

void EntitySummaryTreeNode::Free_Descriptions()
{
  for (int i = 0; i < descriptions_.Size(); ++i)
    std::free(descriptions_[i]);
  // Emptying the array keeps the freed pointers from being read or freed again.
  descriptions_.Clear();
}

void EntitySummaryTreeNode::Copy_Descriptions(Array<char*> const& from)
{
  Array<char*> copies;
  copies.Reserve(from.Size());
  for (int i = 0; i < from.Size(); ++i)
    copies.Append(Copy_Text(from[i], MaxDescriptionLength));
  descriptions_ = copies;
}

// Entry i of counts_ belongs to entry i of descriptions_, so both arrays must grow together. The
// text is cut before it is compared, so descriptions that differ only beyond MaxDescriptionLength
// share one count. Entities described as a, a, b leave the counts 2 and 1.
void EntitySummaryTreeNode::Append(Entity const* entity)
{
  char* description = Copy_Text(entity->Inquire_Description(), MaxDescriptionLength);
  for (int i = 0; i < descriptions_.Size(); ++i)
  {
    if (std::strcmp(descriptions_[i], description) == 0)
    {
      std::free(description);
      counts_[i] += 1;
      return;
    }
  }
  descriptions_.Append(description);
  counts_.Append(1);
}

// Returns the total of the whole subtree and writes this node's share to own, which must not be
// null. Own counts of 2 and 1 with a subclass holding 4 give 3 in own and 7 as the result.
int EntitySummaryTreeNode::Inquire_NumEntities(int* own) const
{
  int sum = 0;
  for (int i = 0; i < counts_.Size(); ++i)
    sum += counts_[i];
  *own = sum;
  int total = sum;
  for (int i = 0; i < subclasses_.Size(); ++i)
  {
    int childOwn = 0;
    total += subclasses_[i].Inquire_NumEntities(&childOwn);
  }
  return total;
}

int EntitySummaryTreeNode::Summarize(CharString& text, int level) const
{
  int own = 0;
  int const total = Inquire_NumEntities(&own);
  if (total == 0)
    return 0;
  // A single description without subclasses fits on one line; a class heading would only repeat
  // its count.
  if (descriptions_.Size() == 1 && subclasses_.IsEmpty())
  {
    EntitySummaryTree::Append_SummaryLine(text, level, descriptions_[0], counts_[0]);
    return total;
  }
  // The heading shows the subtree total and the starred lines the node's own entities: with 3 own
  // entities of one description and 4 in a subclass, the lines read 7, 3 and 4.
  EntitySummaryTree::Append_SummaryLine(text, level, class_.Inquire_Description(), total);
  for (int i = 0; i < descriptions_.Size(); ++i)
  {
    CharString const starred = CharString::Sprintf("*%s", descriptions_[i]);
    EntitySummaryTree::Append_SummaryLine(text, level + 1, starred.ConstData(), counts_[i]);
  }
  for (int i = 0; i < subclasses_.Size(); ++i)
    subclasses_[i].Summarize(text, level + 1);
  return total;
}

// The returned reference points into subclasses_, so use it before anything more is appended
// there.
EntitySummaryTreeNode& EntitySummaryTreeNode::FindOrCreate_Subclass(ClassID const& classID)
{
  for (int i = 0; i < subclasses_.Size(); ++i)
  {
    if (subclasses_[i].class_ == classID)
      return subclasses_[i];
  }
  subclasses_.Append(EntitySummaryTreeNode(classID));
  return subclasses_[subclasses_.Size() - 1];
}

EntitySummaryTree::EntitySummaryTree(EntityList<Entity> const& entities)
  : root_(Entity::Static_ClassID())
{
  for (int i = 0; i < entities.Size(); ++i)
    Append(entities[i]);
}

void EntitySummaryTree::Append(Entity const* entity)
{
  FindOrCreate_EntitySummaryTreeNode(entity->Inquire_ClassID()).Append(entity);
}

// Climbs to the root through the parents, then creates missing nodes on the way back. For C below
// B below the root, B is found or added under the root first, then C under B. A class without a
// defined parent is counted at the root itself.
EntitySummaryTreeNode& EntitySummaryTree::FindOrCreate_EntitySummaryTreeNode(ClassID const& classID)
{
  if (classID == root_.class_ || classID.Inquire_Undefined())
    return root_;
  ClassID const parent = classID.Inquire_ParentClassID();
  if (parent.Inquire_Undefined())
    return root_;
  return FindOrCreate_EntitySummaryTreeNode(parent).FindOrCreate_Subclass(classID);
}

int EntitySummaryTree::Summarize(CharString& text, int level) const
{
  return root_.Summarize(text, level);
}

int EntitySummaryTree::SummaryLineSize(int level)
{
  // Indentation (at least the one blank), name column, blank, the widest int with its
  // sign, terminator.
  int const indent = std::abs(2 * level + 2) + 1;
  // Level 0 gives 3 + 41 + 1 + 11 + 1 = 57 bytes; at level 30 the indentation is 63, the name
  // column is 0 and the size is 76.
  int const name = indent < nameColumns ? nameColumns - indent : 0;
  return indent + name + 1 + 11 + 1;
}

// The buffer must hold SummaryLineSize(level) bytes, the bound handed to snprintf.
char const* EntitySummaryTree::Format_SummaryLine(char* buffer, int level, char const* name, int count)
{
  int const indent = 2 * level + 2;
  // A negative precision would print the whole name: deep levels get an empty column.
  int const width = indent < nameColumns ? nameColumns - indent : 0;
  // Width and precision are equal, so a short name is padded and a long one cut to the same
  // column: at level 0 the name gets 42 characters after 2 blanks.
  std::snprintf(buffer, static_cast<std::size_t>(SummaryLineSize(level)), "%*s%-*.*s %*d", indent, " ",
                width, width, name, countColumns, count);
  return buffer;
}

void EntitySummaryTree::Append_SummaryLine(CharString& text, int level, char const* name, int count)
{
  std::vector<char> buffer(static_cast<std::size_t>(SummaryLineSize(level)));
  text += Format_SummaryLine(buffer.data(), level, name, count);
  text += "\n";
}

} // namespace RQ
