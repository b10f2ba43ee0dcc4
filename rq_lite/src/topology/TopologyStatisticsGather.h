// TopologyStatisticsGather: the counting steps that the four topology statistics records
// share (vertices by owner, non-linear and topological type; edges by topological type;
// element codes), and their reads of what the topology classes keep to themselves (a
// vertex's non-linear type and stored owner, a shell's cached sign), their static entry
// points, and the adding of child records into a containing record. Private to the
// topology library.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYSTATISTICSGATHER_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYSTATISTICSGATHER_H

#include <algorithm>
#include <memory>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Edge.h"
#include "rq/topology/SheetStatistics.h"
#include "rq/topology/Shell.h"
#include "rq/topology/StringStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

class TopologyStatisticsGather
{
public:
  // The mesh realisation's kind of the vertex (0 none ... 3 mid-cell).
  static int Vertex_NonLinearType(Vertex const* vertex) { return vertex->Inquire_NonLinearDimension_(); }
  // True when the vertex's stored owning-topology class is Vertex.
  static bool Vertex_Independent(Vertex const* vertex)
  {
    return vertex->Low_Inquire_OwningTopologyClassID() == Vertex::Static_ClassID();
  }
  // The sign the shell has cached (unknown when never computed); computes nothing.
  static int Shell_CachedSign(Shell const* shell) { return shell->Inquire_Sign_(); }

  // How a list of vertices is counted. Every member may be left null (nothing counted).
  struct VertexCount
  {
    // Level bit 4: each vertex must be independent, else this message (with the vertex's
    // description and address) and 2088; the independent ones count in `owned`.
    char const* independent_message = nullptr;
    // Level bit 4: `owned` gets the number of vertices (unless independence is checked).
    int* owned = nullptr;
    // Level bit 4: each vertex's kind, at most non_linear_max, counts in non_linear[kind];
    // another kind logs the message (with the kind) and gives 2088.
    char const* non_linear_message = nullptr;
    int non_linear_max = 0;
    int* non_linear = nullptr;
    // Level bit 2: topol_types[topol_fixed] gets the number of vertices, or, when
    // topol_fixed is -1, each vertex's topological type counts in its entry; an unknown
    // type logs topol_message and gives 2088.
    int* topol_types = nullptr;
    int topol_fixed = -1;
    char const* topol_message = nullptr;
  };

  // Adds the vertices to `num_vertices`, then counts them as `how` says at the level.
  // 0, or 2088 when a vertex was unexpected (all are counted that can be).
  static Error Count_Vertices(EntityList<Vertex> const& vertices, int flags, int* num_vertices,
                              VertexCount const& how);
  // The independent vertices of a sheet, region or model record `r`, held compressed or
  // not (Count_Vertices): their number; for a mesh or compressed record their kinds, which
  // must all be corners; their topological types (all unknown when compressed). The
  // messages name the step: "INTERNAL ERROR:  <record>::Append_[Compressed]
  // IndepBoundaryVertexStatistics:  Unknown non-linear type (%d)!\n" (and "...Unknown
  // topological type!\n").
  template<class R>
  static Error Count_IndependentVertices(R& r, EntityList<Vertex> const& vertices, bool compressed,
                                         char const* record)
  {
    CharString const step = CharString::Sprintf("INTERNAL ERROR:  %s::Append_%sIndepBoundaryVertexStatistics:  ",
                                                record, compressed ? "Compressed" : "");
    CharString const nonLinear = step + "Unknown non-linear type (%d)!\n";
    CharString const topol = step + "Unknown topological type!\n";
    VertexCount how;
    how.owned = &r.num_indep_vertices_;
    if (compressed || !r.curved_)
    {
      how.non_linear_message = nonLinear.ConstData();
      how.non_linear = r.num_vertices_by_non_linear_type_;
    }
    how.topol_types = r.num_vertices_by_topol_type_;
    if (compressed)
      how.topol_fixed = 4;
    else
      how.topol_message = topol.ConstData();
    return Count_Vertices(vertices, r.flags_, &r.num_vertices_, how);
  }
  // Each edge's topological type in its entry of the five counts; an unknown type logs the
  // message and gives 2088.
  static Error Count_EdgeTopolTypes(EntityList<Edge> const& edges, int* counts, char const* message);
  // Counts every element code of a compressed form (Count_Element, naming `where`), then
  // fills the super-type entries; `degree` receives the degree of the counts. The last
  // failing code's status.
  static Error Count_CompressedElements(std::vector<int> const& types, int* counts, char const* where, int* degree);
  // Adds 1 to counts[type]. A type outside 0-127 (a corrupt element) is not counted: logs
  // "INTERNAL ERROR:  <where>:  Invalid element type (%d)!\n" and answers 3074.
  static Error Count_Element(int* counts, int type, char const* where);

  // Adds the entries first..last of the source counts to the target's.
  static void Add_Range(int* target, int const* source, int first, int last)
  {
    for (int code = first; code <= last; ++code)
      target[code] += source[code];
  }
  template<int N>
  static void Add_All(int (&target)[N], int const (&source)[N])
  {
    Add_Range(target, source, 0, N - 1);
  }

  // The static entry points of every record: a new record of the owner computed at the
  // level and handed out (the caller owns it, also after a failure); or a record computed
  // and its full report logged at info level. The computation's code.
  template<class Record, class Owner>
  static Error Compute_New(Owner const* owner, int level, Record** out)
  {
    auto record = std::make_unique<Record>(owner);
    Error const code = record->Compute_TopologyStatistics(level);
    *out = record.release();
    return code;
  }
  template<class Record, class Owner>
  static Error Compute_Print(Owner const* owner, int level)
  {
    Record record(owner);
    Error const code = record.Compute_TopologyStatistics(level);
    ErrorLogger::LogInfo(record.ToCharString());
    return code;
  }

  // Computes a child record for each listed child with the container's level and bit 8,
  // adds it in and answers the last non-zero child code.
  template<class Record, class Child, class Container>
  static Error Gather_Children(Container& container, EntityList<Child> const& children)
  {
    Error code;
    for (int i = 0; i < children.Size(); ++i)
    {
      Record child(children[i]);
      Error const status = child.Compute_TopologyStatistics(container.flags_ | TopologyStatistics_Child);
      container += child;
      if (status != Error::No_errors)
        code = status;
    }
    return code;
  }

  // target += string, for a sheet, region or model record: the level bits of the target
  // decide whether owning-topology, non-linear and topological-type counts are added.
  template<class T>
  static void Add_String(T& target, StringStatistics const& string)
  {
    if (string.degree_ > 1 && target.non_linear_type_ == MeshStatisticsServices::NonLinear_None)
      target.non_linear_type_ = MeshStatisticsServices::NonLinear_MidEdge;
    target.degree_ = std::max(target.degree_, string.degree_);
    ++target.num_strings_;
    target.num_edges_ += string.num_edges_;
    target.num_vertices_ += string.num_vertices_;
    Add_EdgeElements(target, string);
    if (target.flags_ & TopologyStatistics_OwningTopology)
    {
      target.num_edges_in_string_ += string.num_edges_;
      target.num_indep_vertices_ += string.num_indep_vertices_;
      target.num_vertices_in_string_ += string.num_vertices_in_string_;
      Add_Range(target.num_vertices_by_non_linear_type_, string.num_vertices_by_non_linear_type_, 0, 1);
    }
    Add_TopolTypes(target, string);
  }

  // target += sheet, for a region or model record.
  template<class T>
  static void Add_Sheet(T& target, SheetStatistics const& sheet)
  {
    target.non_linear_type_ = std::max(target.non_linear_type_, sheet.non_linear_type_);
    target.degree_ = std::max(target.degree_, sheet.degree_);
    ++target.num_sheets_;
    target.num_faces_ += sheet.num_faces_;
    target.num_strings_ += sheet.num_strings_;
    target.num_loops_ += sheet.num_loops_;
    target.num_edges_ += sheet.num_edges_;
    target.num_vertices_ += sheet.num_vertices_;
    Add_FaceElements(target, sheet);
    Add_EdgeElements(target, sheet);
    if (target.flags_ & TopologyStatistics_OwningTopology)
    {
      target.num_faces_in_sheet_ += sheet.num_faces_;
      target.num_edges_in_string_ += sheet.num_edges_in_string_;
      target.num_edges_in_sheet_ += sheet.num_edges_in_sheet_;
      target.num_indep_vertices_ += sheet.num_indep_vertices_;
      target.num_vertices_in_string_ += sheet.num_vertices_in_string_;
      target.num_vertices_in_sheet_ += sheet.num_vertices_in_sheet_;
      Add_Range(target.num_vertices_by_non_linear_type_, sheet.num_vertices_by_non_linear_type_, 0, 2);
    }
    Add_TopolTypes(target, sheet);
  }

  // Element codes 1-19, super-type 100 (Edge) and the general edges.
  template<class T, class S>
  static void Add_EdgeElements(T& target, S const& source)
  {
    Add_Range(target.num_elements_, source.num_elements_, 1, 19);
    Add_Range(target.num_elements_, source.num_elements_, 100, 100);
    target.num_general_edges_ += source.num_general_edges_;
  }
  // Element codes 20-39, super-types 111 (Tri) and 112 (Quad) and the general faces.
  template<class T, class S>
  static void Add_FaceElements(T& target, S const& source)
  {
    Add_Range(target.num_elements_, source.num_elements_, 20, 39);
    Add_Range(target.num_elements_, source.num_elements_, 111, 112);
    target.num_general_faces_ += source.num_general_faces_;
  }
  // With the target's level bit 2: the five edge and the five vertex topological types.
  template<class T, class S>
  static void Add_TopolTypes(T& target, S const& source)
  {
    if (!(target.flags_ & TopologyStatistics_TopologicalTypes))
      return;
    Add_All(target.num_edges_by_topol_type_, source.num_edges_by_topol_type_);
    Add_All(target.num_vertices_by_topol_type_, source.num_vertices_by_topol_type_);
  }
};

} // namespace RQ

#endif
