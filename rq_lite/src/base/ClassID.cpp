// Identifier nodes of the run-time class scheme: made once per class, never freed.
#include "rq/base/ClassID.h"

#include <atomic>
#include <string>

namespace RQ
{

// A node lives until the process ends. Every node is also pushed on one process-wide
// chain, so that the nodes stay reachable from a global (leak checkers see them held)
// without ever being destroyed while exit-time code may still ask for a class.
struct ClassID::Node
{
  std::string name;
  Node const* parent;
  Node const* nextMade;
};

ClassID::Node const* ClassID::MakeNode(char const* name, Node const* parent)
{
  static std::atomic<Node*> madeNodes{nullptr};
  // Immortal by design (see Node): the one place where the scheme allocates.
  Node* node = new Node{name ? name : "", parent, nullptr};
  Node* head = madeNodes.load(std::memory_order_relaxed);
  do
    node->nextMade = head;
  while (!madeNodes.compare_exchange_weak(head, node, std::memory_order_release,
                                          std::memory_order_relaxed));
  return node;
}

ClassID::ClassID(char const* name) : node_(MakeNode(name, nullptr)) {}

ClassID::ClassID(char const* name, ClassID const& parent) : node_(MakeNode(name, parent.node_)) {}

ClassID ClassID::Inquire_ParentClassID() const
{
  return ClassID(node_ ? node_->parent : nullptr);
}

char const* ClassID::Inquire_Description() const
{
  return node_ ? node_->name.c_str() : "Undefined";
}

bool ClassID::Is_InClassID(ClassID const& other) const
{
  for (Node const* node = node_; node; node = node->parent)
    if (node == other.node_)
      return true;
  return false;
}

unsigned long ClassID::Key_Hash(ClassID const& id)
{
  return reinterpret_cast<unsigned long>(id.node_);
}

} // namespace RQ
