// StringStatistics: the topology counts of one string, gathered at a level word (the bits of
// TopologyStatisticsLevel): its edges and vertices, and for a mesh string also the edges by
// compressed-mesh element type, the vertices by owning topology and by non-linear type, and
// the degree of its elements. A plain value record: zero-filled with its owner set by the
// constructor, filled once by the member Compute_TopologyStatistics (computing twice counts
// twice), then read, compared, checked or reported. It owns nothing it points to.
//
// Gathering (Compute_TopologyStatistics): the string's own edges and vertices
// (Append_StringStatistics, or Append_CompressedStringStatistics for a string held
// compressed), then, unless level bit 8 is set (a containing record counts them itself), its
// independent vertices; the record then checks itself. A mesh string's edges count as one
// element type, that of the element chain from its first edge: a quadratic (cubic) chain
// counts half (a third) of the mesh edges. Every step runs; the answer is the code of the
// integrity check when it fails (2089), else that of the independent vertices, else that of
// the string's own step: 2088 for an unexpected non-linear or topological type or a boundary
// vertex that is not independent, 3074 for an element type outside 0-127 (not counted).
// Messages go out at error level.
//
// Check_Integrity tests the relations the counts must satisfy (degree, edge element and
// topological types, vertex owners, non-linear and topological types), logging
// "INTERNAL ERROR:  StringStatistics::Check_Integrity:  <relation text>" for each that
// fails, and answers 2089 when one failed. ToCharString and ToBriefCharString render the
// full and the short report; Print_TopologyStatistics logs the full one at info level.
//
// Threads: a record belongs to one thread; gathering only reads the topology.
#ifndef RQ_TOPOLOGY_STRINGSTATISTICS_H
#define RQ_TOPOLOGY_STRINGSTATISTICS_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"

namespace RQ
{

class Entity;
class String;

class StringStatistics
{
public:
  explicit StringStatistics(String const* string = nullptr) : string_p_(string) {}

  // A new record for the string computed at the level, handed out through `out` (the
  // caller deletes it); answers the code of computing it.
  static Error Compute_TopologyStatistics(String const* string, int level, StringStatistics** out);
  // Computes a record of its own and logs its full report at info level (whatever the code).
  static Error Print_TopologyStatistics(String const* string, int level);

  Error Compute_TopologyStatistics(int level);
  Error Check_Integrity() const;
  CharString ToCharString() const;
  CharString ToBriefCharString() const;

  // The gathering steps (see the opening comment); each answers 0 or its failure.
  Error Append_IndepBoundaryVertexStatistics();
  Error Append_CompressedIndepBoundaryVertexStatistics();
  Error Append_StringStatistics();
  Error Append_CompressedStringStatistics();

  String const* string_p_ = nullptr;
  int flags_ = 0;
  bool curved_ = false;
  Entity const* mesh_support_p_ = nullptr;
  bool compressed_ = false;
  int degree_ = 0;
  int num_edges_ = 0;
  int num_vertices_ = 0;
  int num_elements_[128] = {};
  int num_general_edges_ = 0;
  int num_indep_vertices_ = 0;
  int num_vertices_in_string_ = 0;
  // At vertex, in edge.
  int num_vertices_by_non_linear_type_[2] = {};
  // Wire, lamina, manifold, non-manifold, unknown (compressed).
  int num_edges_by_topol_type_[5] = {};
  int num_vertices_by_topol_type_[5] = {};
};

bool operator==(StringStatistics const& a, StringStatistics const& b);
inline bool operator!=(StringStatistics const& a, StringStatistics const& b)
{
  return !(a == b);
}

} // namespace RQ

#endif
