// ModelStatistics: the topology counts of one model, gathered at a level word (the bits of
// TopologyStatisticsLevel): with bit 1 its topological type, then its regions (infinite and
// finite), shells by cached sign, sheets, strings, cells, faces, loops, edges and vertices,
// and for a mesh model also the counts by compressed-mesh element type, by owning topology
// and by non-linear type, the degree and the highest non-linear vertex type. A plain value
// record, used as StringStatistics is (zero-filled with its owner set, computed once, then
// read).
//
// Gathering (Compute_TopologyStatistics): with bit 1 the topological type (for a model held
// compressed from its counts alone: one finite and one infinite region with two shells are
// manifold, one infinite region with one shell an open shell, anything else non-manifold),
// then the records of its regions, sheets and strings, each computed with level bit 8 added
// so that every sheet, string and independent vertex is counted once, here, then the
// independent vertices; the record then checks itself. Every step runs; the answer is the
// code of the integrity check when it fails (2089), else that of the independent vertices,
// else the strings', else the sheets', else the regions', else that of the topological type.
//
// The static helpers read an element-count array (num_elements_ of any of the four records,
// 128 counts indexed by element-type code) through the element-type queries of
// MeshStatisticsServices:
//   - NumCMeshElements_Compute_Degree: the degree of the present code (count above 0) among
//     1-99 that comes last, not the largest degree; 0 when none is present;
//   - NumCMeshElements_Compute_MaximumMeshVertexNonLinearType: the largest vertex kind of
//     the present non-linear codes among 1-99; mid-edge becomes mid-face when `promote`;
//   - NumCMeshElements_Compute_NumEquivLinearCMeshElements: the count of present codes
//     among 1-99 whose linear equivalent is `linear`;
//   - NumCMeshElements_Compute_NumCMeshElementSuperTypes: overwrites the super-type entries
//     100 (Edge), 111 (Tri), 112 (Quad), 121 (Tet), 122 (Pyra), 123 (Prism), 124 (Hex);
//   - MeshVertexNonLinearType_Inquire_Description: "None", "Mid-Edge", "Mid-Face",
//     "Mid-Cell", "UnknownNonLinearType" for any other value.
//
// Check_Integrity, ToCharString, ToBriefCharString and Print_TopologyStatistics as for
// StringStatistics, with all the relations ("INTERNAL ERROR:  ModelStatistics::
// Check_Integrity:  <relation text>").
//
// Threads: a record belongs to one thread; gathering only reads the topology.
#ifndef RQ_TOPOLOGY_MODELSTATISTICS_H
#define RQ_TOPOLOGY_MODELSTATISTICS_H

#include "rq/topology/Model.h"
#include "rq/topology/RegionStatistics.h"

namespace RQ
{

class ModelStatistics
{
public:
  explicit ModelStatistics(Model const* model = nullptr) : model_p_(model) {}

  static Error Compute_TopologyStatistics(Model const* model, int level, ModelStatistics** out);
  static Error Print_TopologyStatistics(Model const* model, int level);

  Error Compute_TopologyStatistics(int level);
  Error Check_Integrity() const;
  CharString ToCharString() const;
  CharString ToBriefCharString() const;

  Error Append_IndepBoundaryVertexStatistics();
  Error Append_CompressedIndepBoundaryVertexStatistics();
  Error Append_StringStatistics();
  Error Append_SheetStatistics();
  Error Append_RegionStatistics();

  ModelStatistics& operator+=(RegionStatistics const& region);
  ModelStatistics& operator+=(SheetStatistics const& sheet);
  ModelStatistics& operator+=(StringStatistics const& string);

  static int NumCMeshElements_Compute_Degree(int const* counts);
  static MeshStatisticsServices::NonLinearType NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(
    int const* counts, bool promote);
  static int NumCMeshElements_Compute_NumEquivLinearCMeshElements(int const* counts, int linear);
  static void NumCMeshElements_Compute_NumCMeshElementSuperTypes(int* counts);
  static char const* MeshVertexNonLinearType_Inquire_Description(MeshStatisticsServices::NonLinearType type);

  Model const* model_p_ = nullptr;
  int flags_ = 0;
  bool curved_ = false;
  Entity const* mesh_support_p_ = nullptr;
  bool compressed_ = false;
  int degree_ = 0;
  MeshStatisticsServices::NonLinearType non_linear_type_ = MeshStatisticsServices::NonLinear_None;
  Model::TopolType topol_type_ = Model::TopolType_Wire;
  int num_regions_ = 0;
  int num_shells_ = 0;
  int num_sheets_ = 0;
  int num_strings_ = 0;
  int num_cells_ = 0;
  int num_faces_ = 0;
  int num_loops_ = 0;
  int num_edges_ = 0;
  int num_vertices_ = 0;
  int num_infinite_regions_ = 0;
  int num_finite_regions_ = 0;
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

bool operator==(ModelStatistics const& a, ModelStatistics const& b);
inline bool operator!=(ModelStatistics const& a, ModelStatistics const& b)
{
  return !(a == b);
}

} // namespace RQ

#endif
