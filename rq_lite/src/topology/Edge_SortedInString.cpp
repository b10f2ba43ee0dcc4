// Edge: its neighbours along its string, the edge that continues at its end vertex and the
// one that leads into its start vertex.
#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// The walk at the end vertex (next) or at the start vertex (previous): the end flag that
// this edge has at that vertex, and the inquiry's name for the messages.
struct SortedWalk
{
  char const* name;
  unsigned char flag;
};

constexpr SortedWalk NextWalk = {"Edge::Inquire_NextSortedInString", 1};
constexpr SortedWalk PrevWalk = {"Edge::Inquire_PrevSortedInString", 0};

void Log_Internal(SortedWalk const& walk, char const* what)
{
  ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  %s:  %s!\n", walk.name, what));
}

} // namespace

Edge* Edge::Inquire_SortedInString_(bool next) const
{
  SortedWalk const& walk = next ? NextWalk : PrevWalk;
  if (!estr_p_)
  {
    ErrorLogger::LogError(CharString::Sprintf("%s:  Edge does not belong to a String!\n", walk.name));
    return nullptr;
  }
  Vertex* const vertex = next ? ev_end_p_ : ev_start_p_;
  if (!vertex || vertex->v_owner_classid_ == Vertex::Static_ClassID())
    return nullptr;
  EntityList<Edge> edges;
  Array<unsigned char> flags;
  vertex->Inquire_OrientedStringEdges(&edges, &flags, nullptr);
  if (edges.Size() != 2)
  {
    if (next)
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  %s:  Expected 2 Edges in String interior - found %d at %s!\n", walk.name, edges.Size(),
        vertex->Inquire_Point().ToCharString().ConstData()));
    else
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  %s:  Expected 2 Edges in String interior - found %d!\n", walk.name, edges.Size()));
    return nullptr;
  }
  if (flags[0] == flags[1])
  {
    Log_Internal(walk, "Expected 2 Edges in String interior with opposing orientations relative to Vertex");
    return nullptr;
  }
  if (edges[0]->estr_p_ != edges[1]->estr_p_)
  {
    Log_Internal(walk, "Edge not in same String but joining Vertex not marked as Model boundary");
    return nullptr;
  }
  if (edges[0] == this && flags[0] == walk.flag)
    return edges[1];
  if (edges[1] == this && flags[1] == walk.flag)
    return edges[0];
  Log_Internal(walk, "Unexpected configuration of String Edges");
  return nullptr;
}

Edge* Edge::Inquire_NextSortedInString() const
{
  return Inquire_SortedInString_(true);
}

Edge* Edge::Inquire_PrevSortedInString() const
{
  return Inquire_SortedInString_(false);
}

} // namespace RQ
