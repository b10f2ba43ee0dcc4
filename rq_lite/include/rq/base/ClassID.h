// Run-time class identifiers of the boundary-model library.
//
// A ClassID is one pointer to an immortal identifier node holding the class name and a
// link to the parent class's node; copies denote the same class, and two identifiers are
// the same class exactly when they point to the same node (names are only labels and are
// never compared). An empty identifier has no node.
//
// Lifetime: nodes and their names are made by the naming constructors and live until the
// process ends; the destructor of ClassID does nothing. Each class of the scheme makes
// its identifier once, in its Static_ClassID (see Object.h).
//
// Threads: construction of a node is safe from any thread; identifiers are only read
// afterwards, so comparisons and membership tests need no lock. No operation fails.
#ifndef RQ_BASE_CLASSID_H
#define RQ_BASE_CLASSID_H

namespace RQ
{

class ClassID
{
public:
  // An empty identifier: in no class, description "Undefined".
  ClassID() = default;
  // A root identifier; the name is copied.
  explicit ClassID(char const* name);
  // An identifier whose parent is the given identifier's node; the name is copied.
  ClassID(char const* name, ClassID const& parent);
  ClassID(ClassID const&) = default;
  ClassID& operator=(ClassID const&) = default;
  ~ClassID() = default;

  bool Inquire_Undefined() const { return node_ == nullptr; }
  // The parent's identifier; empty for a root or an empty identifier.
  ClassID Inquire_ParentClassID() const;
  // The class name; "Undefined" for an empty identifier.
  char const* Inquire_Description() const;
  // True when this identifier is other or descends from it. An empty identifier is in no
  // class, and no identifier is in an empty one.
  bool Is_InClassID(ClassID const& other) const;

  bool operator==(ClassID const& other) const { return node_ == other.node_; }
  bool operator!=(ClassID const& other) const { return node_ != other.node_; }

  // The node's address, for hash tables keyed by class.
  static unsigned long Key_Hash(ClassID const& id);

private:
  struct Node;
  explicit ClassID(Node const* node) : node_(node) {}
  static Node const* MakeNode(char const* name, Node const* parent);

  Node const* node_ = nullptr;
};

} // namespace RQ

#endif
