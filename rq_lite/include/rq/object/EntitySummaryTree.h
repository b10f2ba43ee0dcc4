// EntitySummaryTree: a human-readable inventory of a list of entities, counted per class
// and grouped by the class hierarchy.
//
// The tree has one node per class that occurs in the list or has a descendant class that
// does; the root is Entity. Every class between Entity and an entity's class gets a node,
// created from the root down, even when no entity is of exactly that class. A node keeps
// the distinct descriptions (Inquire_Description) of the entities of exactly its class, in
// order of first appearance, each with its count; subclass nodes follow in order of first
// appearance. Descriptions are kept to their first MaxDescriptionLength (95) characters:
// longer texts are cut, and two texts equal over those characters count as one.
//
// Summarize appends the node's lines to a text and returns the node's total (its own
// entities plus those of all its subclasses). A node without entities appends nothing. A
// node with exactly one description and no subclass appends one line named by that
// description; any other node appends a header line named by its class with its total,
// then one line per own description ("*" and the description) one level deeper, then its
// subclasses one level deeper. Lines end with "\n".
//
// A summary line (Format_SummaryLine) at level L has 2L + 2 blanks, the name left-aligned
// in a field of 44 - (2L + 2) columns and cut to that width, one blank and the count
// right-aligned in 6 columns: 51 columns in all, wider only when the count needs more than
// 6 digits. From level 21 on the name field is empty. The buffer must hold at least
// SummaryLineSize(level) characters.
//
// Nothing here reports an error. Threads: a tree is used by one thread at a time; the
// entities summarised must not change meanwhile.
#ifndef RQ_OBJECT_ENTITYSUMMARYTREE_H
#define RQ_OBJECT_ENTITYSUMMARYTREE_H

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/ClassID.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class Entity;

class EntitySummaryTreeNode
{
public:
  // Descriptions longer than this are cut to this many characters.
  static constexpr int MaxDescriptionLength = 95;

  // A node of an undefined class, with no description and no subclass.
  EntitySummaryTreeNode() = default;
  explicit EntitySummaryTreeNode(ClassID const& classID);
  // Copies take the class, share the counts and subclass arrays and own their own copies
  // of the description texts.
  EntitySummaryTreeNode(EntitySummaryTreeNode const& other);
  EntitySummaryTreeNode& operator=(EntitySummaryTreeNode const& other);
  ~EntitySummaryTreeNode();

  ClassID const& Inquire_ClassID() const { return class_; }
  Array<char*> const& Inquire_Descriptions() const { return descriptions_; }
  Array<int> const& Inquire_Counts() const { return counts_; }
  Array<EntitySummaryTreeNode> const& Inquire_Subclasses() const { return subclasses_; }

  // Counts the entity under its (cut) description: one more for a stored equal text,
  // else a new description with count 1.
  void Append(Entity const* entity);
  // *own receives the sum of this node's own counts; the result adds, recursively, the
  // totals of all subclasses.
  int Inquire_NumEntities(int* own) const;
  // Appends this node's lines at the level and returns its total.
  int Summarize(CharString& text, int level) const;

private:
  friend class EntitySummaryTree;

  // The child of the class, appended empty when missing.
  EntitySummaryTreeNode& FindOrCreate_Subclass(ClassID const& classID);
  void Free_Descriptions();
  void Copy_Descriptions(Array<char*> const& from);

  ClassID class_;
  Array<char*> descriptions_;
  Array<int> counts_;
  Array<EntitySummaryTreeNode> subclasses_;
};

class EntitySummaryTree
{
public:
  // A root for Entity, then Append of every listed entity in list order.
  explicit EntitySummaryTree(EntityList<Entity> const& entities);
  EntitySummaryTree(EntitySummaryTree const&) = delete;
  EntitySummaryTree& operator=(EntitySummaryTree const&) = delete;
  ~EntitySummaryTree() = default;

  EntitySummaryTreeNode const& Inquire_Root() const { return root_; }

  // Counts the entity in the node of its class.
  void Append(Entity const* entity);
  // The root for the root's class; otherwise the child of the class in the node of its
  // parent class, each found or created in turn from the root down. A class outside the
  // root's hierarchy answers the root.
  EntitySummaryTreeNode& FindOrCreate_EntitySummaryTreeNode(ClassID const& classID);
  // Appends the root's lines at the level and returns the total.
  int Summarize(CharString& text, int level) const;

  // Characters a buffer needs for a summary line at the level (terminator included).
  static int SummaryLineSize(int level);
  // Formats one line (no line end) into the buffer and returns the buffer.
  static char const* Format_SummaryLine(char* buffer, int level, char const* name, int count);

private:
  friend class EntitySummaryTreeNode;

  // The line with its line end, appended to the text.
  static void Append_SummaryLine(CharString& text, int level, char const* name, int count);

  EntitySummaryTreeNode root_;
};

} // namespace RQ

#endif
