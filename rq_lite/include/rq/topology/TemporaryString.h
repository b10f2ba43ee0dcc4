// TemporaryString: the model's temporary string, where edges that need a string but have
// lost theirs are parked while topology is edited, and the edge side of the owning-topology
// bookkeeping that moves edges into and out of it.
//
// The temporary string is an ordinary string of the model's family (made through the
// model's factory), in the model's string ring and referenced by the model. It is made by
// the first edge that needs it and killed when its last edge leaves. An edge is in the
// temporary string when its string is the one that the model references; any other string
// is permanent.
//
// Messages: placing an edge that already has a string logs "TemporaryString::
// Edge_Low_Assign_TemporaryOwningTopology_ByClassID:  %s %p already belongs to %s %s
// %p!\n" at warning level ("temporary" or "permanent", then the string) and changes
// nothing. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_TEMPORARYSTRING_H
#define RQ_TOPOLOGY_TEMPORARYSTRING_H

#include "rq/base/ClassID.h"
#include "rq/base/Error.h"

namespace RQ
{

class Edge;
class Model;
class String;

class TemporaryString
{
public:
  // The model's temporary string; with `create` one is made when there is none. Null
  // when there is none (or the model's family makes no strings).
  static String* Model_Inquire_TemporaryString(Model* model, bool create);
  // Kills the model's temporary string when it exists and holds no edge.
  static void Model_Flush_TemporaryString(Model* model);
  // String: into the temporary string (unless the edge has a string already); any other
  // class: out of the temporary string, which is killed when left empty. An edge in a
  // permanent string stays.
  static void Edge_Low_Assign_TemporaryOwningTopology_ByClassID(Edge* edge, ClassID const& id);
  // Recomputes the edge's owner class and places the edge when it changed; with
  // `with_vertices` also recomputes both vertices. 0.
  static Error Edge_ComputeAndAssign_OwningTopology(Edge* edge, bool with_vertices, bool interior);

private:
  // Drops the model's reference, unlinks the string from the model and deletes it.
  static void Kill_TemporaryString(Model* model, String* string);
};

} // namespace RQ

#endif
