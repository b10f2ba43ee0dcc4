// RegionStatistics: the topology counts of one region, gathered at a level word (the bits of
// TopologyStatisticsLevel): whether it is infinite, its shells (also by cached sign),
// sheets, strings, cells, faces, loops, edges and vertices, and for a mesh region also the
// counts by compressed-mesh element type, by owning topology and by non-linear type, the
// degree and the highest non-linear vertex type. A plain value record, used as
// StringStatistics is (zero-filled with its owner set, computed once, then read).
//
// Gathering (Compute_TopologyStatistics): the shells by the sign they have cached (a sign
// never computed counts as unknown; nothing is computed), then the region's own compressed
// form when it has one (cells, interior faces, edges and vertices;
// Append_CompressedRegionStatistics), then, unless level bit 8 is set, its sheets and
// strings (records added in with operator+=) and its independent vertices; the record then
// checks itself. An uncompressed region counts nothing of its own (Append_RegionStatistics
// answers 0). Every step runs; the answer is the code of the integrity check when it fails
// (2089), else that of the independent vertices, else the strings', else the sheets', else
// the region's own step's, else the shell signs' (2088 for an unknown sign).
//
// Check_Integrity, ToCharString, ToBriefCharString and Print_TopologyStatistics as for
// StringStatistics, with the relations of a region ("INTERNAL ERROR:  RegionStatistics::
// Check_Integrity:  <relation text>"; the mid-edge count is tested only when compressed).
//
// Threads: a record belongs to one thread; gathering only reads the topology.
#ifndef RQ_TOPOLOGY_REGIONSTATISTICS_H
#define RQ_TOPOLOGY_REGIONSTATISTICS_H

#include "rq/topology/SheetStatistics.h"

namespace RQ
{

class Region;

class RegionStatistics
{
public:
  explicit RegionStatistics(Region const* region = nullptr) : region_p_(region) {}

  static Error Compute_TopologyStatistics(Region const* region, int level, RegionStatistics** out);
  static Error Print_TopologyStatistics(Region const* region, int level);

  Error Compute_TopologyStatistics(int level);
  Error Check_Integrity() const;
  CharString ToCharString() const;
  CharString ToBriefCharString() const;

  Error Append_IndepBoundaryVertexStatistics();
  Error Append_CompressedIndepBoundaryVertexStatistics();
  Error Append_StringStatistics();
  Error Append_SheetStatistics();
  Error Append_RegionStatistics();
  Error Append_CompressedRegionStatistics();

  RegionStatistics& operator+=(SheetStatistics const& sheet);
  RegionStatistics& operator+=(StringStatistics const& string);

  Region const* region_p_ = nullptr;
  int flags_ = 0;
  bool curved_ = false;
  Entity const* mesh_support_p_ = nullptr;
  bool compressed_ = false;
  int degree_ = 0;
  MeshStatisticsServices::NonLinearType non_linear_type_ = MeshStatisticsServices::NonLinear_None;
  bool infinite_ = false;
  int num_shells_ = 0;
  int num_sheets_ = 0;
  int num_strings_ = 0;
  int num_cells_ = 0;
  int num_faces_ = 0;
  int num_loops_ = 0;
  int num_edges_ = 0;
  int num_vertices_ = 0;
  // Unknown, positive, negative, open (the values of Shell::Sign).
  int num_shells_by_sign_[4] = {};
  int num_elements_[128] = {};
  int num_general_cells_ = 0;
  int num_general_faces_ = 0;
  int num_general_edges_ = 0;
  int num_faces_in_sheet_ = 0;
  int num_faces_in_region_ = 0;
  int num_edges_in_string_ = 0;
  int num_edges_in_sheet_ = 0;
  int num_edges_in_region_ = 0;
  int num_indep_vertices_ = 0;
  int num_vertices_in_string_ = 0;
  int num_vertices_in_sheet_ = 0;
  int num_vertices_in_region_ = 0;
  // At vertex, in edge, in face, in cell.
  int num_vertices_by_non_linear_type_[4] = {};
  // Wire, lamina, manifold, non-manifold, unknown (compressed).
  int num_edges_by_topol_type_[5] = {};
  int num_vertices_by_topol_type_[5] = {};
};

bool operator==(RegionStatistics const& a, RegionStatistics const& b);
inline bool operator!=(RegionStatistics const& a, RegionStatistics const& b)
{
  return !(a == b);
}

} // namespace RQ

#endif
