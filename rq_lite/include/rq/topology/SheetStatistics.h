// SheetStatistics: the topology counts of one sheet, gathered at a level word (the bits of
// TopologyStatisticsLevel): its strings, faces, loops, edges and vertices, and for a mesh
// sheet also the faces and edges by compressed-mesh element type, the edges and vertices by
// owning topology, the vertices by non-linear type, the degree of its elements and the
// highest non-linear vertex type they call for. A plain value record, used as
// StringStatistics is (zero-filled with its owner set, computed once, then read).
//
// Gathering (Compute_TopologyStatistics): the sheet's faces, loops and the edges and vertices
// it owns (Append_SheetStatistics, or Append_CompressedSheetStatistics for a sheet held
// compressed), then, unless level bit 8 is set, its strings (each a StringStatistics added
// in with operator+=) and its independent vertices; the record then checks itself. The
// sheet's own edges count as manifold edges without element type (divided by the degree
// when it is 2 or more). Every step runs; the answer is the code of the integrity check when
// it fails (2089), else that of the independent vertices, else the last failing string's,
// else that of the sheet's own step: 2088 for an unexpected non-linear or topological type,
// 3074 for an element type outside 0-127 (not counted).
//
// Check_Integrity, ToCharString, ToBriefCharString and Print_TopologyStatistics as for
// StringStatistics, with the relations of a sheet ("INTERNAL ERROR:  SheetStatistics::
// Check_Integrity:  <relation text>").
//
// Threads: a record belongs to one thread; gathering only reads the topology.
#ifndef RQ_TOPOLOGY_SHEETSTATISTICS_H
#define RQ_TOPOLOGY_SHEETSTATISTICS_H

#include "rq/topology/MeshStatisticsServices.h"
#include "rq/topology/StringStatistics.h"

namespace RQ
{

class Sheet;

class SheetStatistics
{
public:
  explicit SheetStatistics(Sheet const* sheet = nullptr) : sheet_p_(sheet) {}

  static Error Compute_TopologyStatistics(Sheet const* sheet, int level, SheetStatistics** out);
  static Error Print_TopologyStatistics(Sheet const* sheet, int level);

  Error Compute_TopologyStatistics(int level);
  Error Check_Integrity() const;
  CharString ToCharString() const;
  CharString ToBriefCharString() const;

  Error Append_IndepBoundaryVertexStatistics();
  Error Append_CompressedIndepBoundaryVertexStatistics();
  Error Append_StringStatistics();
  Error Append_SheetStatistics();
  Error Append_CompressedSheetStatistics();

  // Adds a string's record (level bits of this record decide what is added).
  SheetStatistics& operator+=(StringStatistics const& string);

  Sheet const* sheet_p_ = nullptr;
  int flags_ = 0;
  bool curved_ = false;
  Entity const* mesh_support_p_ = nullptr;
  bool compressed_ = false;
  int degree_ = 0;
  MeshStatisticsServices::NonLinearType non_linear_type_ = MeshStatisticsServices::NonLinear_None;
  int num_strings_ = 0;
  int num_faces_ = 0;
  int num_loops_ = 0;
  int num_edges_ = 0;
  int num_vertices_ = 0;
  int num_elements_[128] = {};
  int num_general_faces_ = 0;
  int num_general_edges_ = 0;
  int num_edges_in_string_ = 0;
  int num_edges_in_sheet_ = 0;
  int num_indep_vertices_ = 0;
  int num_vertices_in_string_ = 0;
  int num_vertices_in_sheet_ = 0;
  // At vertex, in edge, in face.
  int num_vertices_by_non_linear_type_[3] = {};
  // Wire, lamina, manifold, non-manifold, unknown (compressed).
  int num_edges_by_topol_type_[5] = {};
  int num_vertices_by_topol_type_[5] = {};
};

bool operator==(SheetStatistics const& a, SheetStatistics const& b);
inline bool operator!=(SheetStatistics const& a, SheetStatistics const& b)
{
  return !(a == b);
}

} // namespace RQ

#endif
