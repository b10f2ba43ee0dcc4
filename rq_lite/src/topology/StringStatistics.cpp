// StringStatistics: gathering the counts of one string, the static entry points and
// equality. The integrity relations and the reports are shared with the other records
// (TopologyStatisticsReport.h).
#include "rq/topology/StringStatistics.h"

#include "TopologyStatisticsGather.h"
#include "TopologyStatisticsReport.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyStatisticsLevel.h"

namespace RQ
{

// Fills one record with the counts of a string's edges, elements and vertices. The static entry
// points hand the string and level to TopologyStatisticsGather, while the member
// Compute_TopologyStatistics does the counting. It first settles flags_, curved_ and compressed_,
// which the Append methods it then picks from rely on. One Append pass covers the edges and the
// vertices owned by strings, a second the vertices that own themselves, and both pass the same
// num_vertices_ and type tables to Count_Vertices. Integrity, text reports and equality are
// delegated to TopologyStatisticsReport.
Error StringStatistics::Compute_TopologyStatistics(String const* string, int level, StringStatistics** out)
{
  return TopologyStatisticsGather::Compute_New(string, level, out);
}

Error StringStatistics::Print_TopologyStatistics(String const* string, int level)
{
  return TopologyStatisticsGather::Compute_Print<StringStatistics>(string, level);
}

// Runs every applicable step even after a failure and returns one error by precedence: the
// integrity check first, then the boundary vertices, then the edge pass. If the edge pass and the
// integrity check both fail, the caller sees only the integrity error.
Error StringStatistics::Compute_TopologyStatistics(int level)
{
  flags_ = level;
  curved_ = string_p_->Is_CurvedTopology();
  compressed_ = false;
  degree_ = 0;
  Error code;
  // The mesh services are asked only about strings that are not curved, so a curved string keeps
  // compressed_ false and takes the plain edge pass.
  if (curved_)
    code = Append_StringStatistics();
  else
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    compressed_ = mesh.Inquire_Compressed(string_p_);
    mesh_support_p_ = mesh.Inquire_MeshParent(string_p_);
    code = compressed_ ? Append_CompressedStringStatistics() : Append_StringStatistics();
  }
  // With the Child bit set, the vertices that own themselves are left out, and the record covers
  // only what the edge pass counted.
  if (!(flags_ & TopologyStatistics_Child))
  {
    Error const vertices =
      compressed_ ? Append_CompressedIndepBoundaryVertexStatistics() : Append_IndepBoundaryVertexStatistics();
    if (vertices != Error::No_errors)
      code = vertices;
  }
  Error const check = Check_Integrity();
  return check != Error::No_errors ? check : code;
}

// Handles the vertices whose owning topology is of class Vertex; those owned by a string are
// counted in Append_StringStatistics. The two selections differ only in the class ID, so a vertex
// falls into one of them at most.
Error StringStatistics::Append_IndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(string_p_, Vertex::Static_ClassID(),
                                                                          &vertices);
  TopologyStatisticsGather::VertexCount how;
  how.independent_message =
    "INTERNAL ERROR:  StringStatistics::Append_IndepBoundaryVertexStatistics:  Expected %s %p to be global boundary!\n";
  how.owned = &num_indep_vertices_;
  // The non-linear table is supplied only for a mesh string that has such vertices; otherwise
  // those members of how keep their defaults.
  if (!curved_ && vertices.Size() > 0)
  {
    how.non_linear_message =
      "INTERNAL ERROR:  StringStatistics::Append_IndepBoundaryVertexStatistics:  Unknown non-linear type (%d)!\n";
    how.non_linear = num_vertices_by_non_linear_type_;
  }
  how.topol_types = num_vertices_by_topol_type_;
  how.topol_message = "INTERNAL ERROR:  StringStatistics::Append_IndepBoundaryVertexStatistics:  Unknown topological type!\n";
  return TopologyStatisticsGather::Count_Vertices(vertices, flags_, &num_vertices_, how);
}

// Counterpart of Append_IndepBoundaryVertexStatistics that takes its vertices from the compressed
// form instead of searching the topology.
Error StringStatistics::Append_CompressedIndepBoundaryVertexStatistics()
{
  MeshStatisticsServices::CompressedForm form;
  MeshStatisticsServices::Inquire().Inquire_CompressedForm(string_p_, &form);
  TopologyStatisticsGather::VertexCount how;
  how.independent_message = "INTERNAL ERROR:  StringStatistics::Append_CompressedIndepBoundaryVertexStatistics:  "
                            "Expected %s %p to be global boundary!\n";
  how.owned = &num_indep_vertices_;
  if (form.boundary_vertices.Size() > 0)
  {
    how.non_linear_message = "INTERNAL ERROR:  StringStatistics::Append_CompressedIndepBoundaryVertexStatistics:  "
                             "Unknown non-linear type (%d)!\n";
    how.non_linear = num_vertices_by_non_linear_type_;
  }
  how.topol_types = num_vertices_by_topol_type_;
  // Uses the same type index, 4, under which Append_CompressedStringStatistics books the edges.
  how.topol_fixed = 4;
  return TopologyStatisticsGather::Count_Vertices(form.boundary_vertices, flags_, &num_vertices_, how);
}

Error StringStatistics::Append_StringStatistics()
{
  Error status;
  EntityList<Edge> edges;
  string_p_->Inquire_Edges(&edges, nullptr);
  num_edges_ = edges.Size();
  if (!curved_ && edges.Size() > 0)
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    // The first edge's type stands for the whole string, so this relies on all edges of a mesh
    // string having the same element type.
    int type = 0;
    if (mesh.Edge_Inquire_ElementType(edges[0], &type))
    {
      // The whole string counts as edges of the chain's type, one element per chain.
      if (type < 0 || type > 127)
        status = TopologyStatisticsGather::Count_Element(num_elements_, type,
                                                         "StringStatistics::Append_StringStatistics");
      else
      {
        // An element of degree n is a chain of n edges, so the edge count is divided to count
        // elements. Six edges of degree 2 give num_edges_ 3 and num_elements_[type] 3. Type 0 gets
        // degree 0 and, like degree 1, skips the division, which also keeps zero from being a
        // divisor.
        degree_ = type == 0 ? 0 : mesh.Type_Inquire_Degree(type);
        if (degree_ > 1)
          num_edges_ /= degree_;
        num_elements_[type] = num_edges_;
        // Must follow the assignment above, since the super types are worked out from the
        // num_elements_ table.
        ModelStatistics::NumCMeshElements_Compute_NumCMeshElementSuperTypes(num_elements_);
      }
    }
    else
      num_general_edges_ = num_edges_;
  }
  if (flags_ & TopologyStatistics_TopologicalTypes)
  {
    Error const types = TopologyStatisticsGather::Count_EdgeTopolTypes(
      edges, num_edges_by_topol_type_, "INTERNAL ERROR:  StringStatistics::Append_StringStatistics:  Unknown topological type!\n");
    if (types != Error::No_errors)
      status = types;
    // The types were counted edge by edge, so they are scaled by the same degree to stay in step
    // with num_edges_. Six edges of one type at degree 2 become 3. The division is per slot and
    // drops remainders.
    if (degree_ > 1)
      for (int i = 0; i < 4; ++i)
        num_edges_by_topol_type_[i] /= degree_;
  }
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(string_p_, String::Static_ClassID(),
                                                                          &vertices);
  TopologyStatisticsGather::VertexCount how;
  how.owned = &num_vertices_in_string_;
  if (!curved_)
  {
    how.non_linear_message = "INTERNAL ERROR:  StringStatistics::Append_StringStatistics:  Unknown non-linear type (%d)!\n";
    how.non_linear_max = MeshStatisticsServices::NonLinear_MidEdge;
    how.non_linear = num_vertices_by_non_linear_type_;
  }
  how.topol_types = num_vertices_by_topol_type_;
  how.topol_message = "INTERNAL ERROR:  StringStatistics::Append_StringStatistics:  Unknown topological type!\n";
  // Runs even if the edges gave an error. A vertex error then replaces the edge error held in
  // status.
  Error const counted = TopologyStatisticsGather::Count_Vertices(vertices, flags_, &num_vertices_, how);
  return counted != Error::No_errors ? counted : status;
}

Error StringStatistics::Append_CompressedStringStatistics()
{
  MeshStatisticsServices::CompressedForm form;
  MeshStatisticsServices::Inquire().Inquire_CompressedForm(string_p_, &form);
  // The compressed form has one entry per element, so the number of entries is the edge count and
  // no division by degree follows, unlike in Append_StringStatistics.
  num_edges_ += static_cast<int>(form.element_types.size());
  Error const status = TopologyStatisticsGather::Count_CompressedElements(
    form.element_types, num_elements_, "StringStatistics::Append_CompressedStringStatistics", &degree_);
  // No edges are examined here: all of them go into slot 4, outside the slots 0 to 3 that the
  // plain pass scales.
  if (flags_ & TopologyStatistics_TopologicalTypes)
    num_edges_by_topol_type_[4] += num_edges_;
  TopologyStatisticsGather::VertexCount how;
  how.owned = &num_vertices_in_string_;
  how.non_linear_message =
    "INTERNAL ERROR:  StringStatistics::Append_CompressedStringStatistics:  Unknown non-linear type (%d)!\n";
  how.non_linear_max = MeshStatisticsServices::NonLinear_MidEdge;
  how.non_linear = num_vertices_by_non_linear_type_;
  how.topol_types = num_vertices_by_topol_type_;
  how.topol_fixed = 4;
  Error const counted = TopologyStatisticsGather::Count_Vertices(form.owned_vertices, flags_, &num_vertices_, how);
  return counted != Error::No_errors ? counted : status;
}

Error StringStatistics::Check_Integrity() const
{
  return TopologyStatisticsReport::Check_Integrity(*this);
}

CharString StringStatistics::ToCharString() const
{
  return TopologyStatisticsReport::Full(*this);
}

CharString StringStatistics::ToBriefCharString() const
{
  return TopologyStatisticsReport::Brief(*this);
}

bool operator==(StringStatistics const& a, StringStatistics const& b)
{
  return TopologyStatisticsReport::Equal(a, b);
}

} // namespace RQ
