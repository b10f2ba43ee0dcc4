// SheetStatistics: gathering the counts of one sheet, adding string records, the static
// entry points and equality. The integrity relations and the reports are shared with the
// other records (TopologyStatisticsReport.h).
#include "rq/topology/SheetStatistics.h"

#include "TopologyStatisticsGather.h"
#include "TopologyStatisticsReport.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Face.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyStatisticsLevel.h"

namespace RQ
{

// Gathers the counts of one sheet into a record that can be checked, compared and printed. The
// static entry points hand the sheet to shared templates; the member Compute_TopologyStatistics
// then does the gathering. It picks the plain or the compressed count of faces, loops, edges and
// vertices, adds strings and independent vertices unless the child flag is set, and finishes with
// the integrity check. The degree found while counting faces decides how edges are counted
// afterwards, so the order of these steps matters.
Error SheetStatistics::Compute_TopologyStatistics(Sheet const* sheet, int level, SheetStatistics** out)
{
  return TopologyStatisticsGather::Compute_New(sheet, level, out);
}

Error SheetStatistics::Print_TopologyStatistics(Sheet const* sheet, int level)
{
  return TopologyStatisticsGather::Compute_Print<SheetStatistics>(sheet, level);
}

// sheet_p_ must be set before the call. The flags and derived fields are reset here but the
// counters are not, and several of them are added to, so the method expects a fresh record.
Error SheetStatistics::Compute_TopologyStatistics(int level)
{
  flags_ = level;
  curved_ = sheet_p_->Is_CurvedTopology();
  compressed_ = false;
  degree_ = 0;
  non_linear_type_ = MeshStatisticsServices::NonLinear_None;
  Error code;
  // A curved sheet has no mesh data to ask for, so it goes straight to the plain count, with
  // compressed_ still false and the degree at 0.
  if (curved_)
    code = Append_SheetStatistics();
  else
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    compressed_ = mesh.Inquire_Compressed(sheet_p_);
    mesh_support_p_ = mesh.Inquire_MeshParent(sheet_p_);
    code = compressed_ ? Append_CompressedSheetStatistics() : Append_SheetStatistics();
  }
  // Strings and independent vertices can be shared with other sheets. A record computed with the
  // child flag leaves them out, so that adding up several sheets does not count them twice.
  if (!(flags_ & TopologyStatistics_Child))
  {
    Error const strings = Append_StringStatistics();
    if (strings != Error::No_errors)
      code = strings;
    Error const vertices =
      compressed_ ? Append_CompressedIndepBoundaryVertexStatistics() : Append_IndepBoundaryVertexStatistics();
    if (vertices != Error::No_errors)
      code = vertices;
  }
  // The check runs even after a failed step, and its error outranks the ones before it.
  Error const check = Check_Integrity();
  return check != Error::No_errors ? check : code;
}

// Takes the vertices whose owning topology is a vertex rather than an edge, string or sheet; those
// owned by the sheet are counted in Append_SheetStatistics.
Error SheetStatistics::Append_IndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(sheet_p_, Vertex::Static_ClassID(),
                                                                         &vertices);
  return TopologyStatisticsGather::Count_IndependentVertices(*this, vertices, false, "SheetStatistics");
}

// Same selection as the plain form; the flag passed to the shared counter is what tells it that
// the sheet is compressed.
Error SheetStatistics::Append_CompressedIndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(sheet_p_, Vertex::Static_ClassID(),
                                                                         &vertices);
  return TopologyStatisticsGather::Count_IndependentVertices(*this, vertices, true, "SheetStatistics");
}

// Has to follow the sheet's own count, because that one divides the edge totals by the degree and
// would divide the string edges with them.
Error SheetStatistics::Append_StringStatistics()
{
  EntityList<String> strings;
  sheet_p_->Inquire_Strings(&strings, nullptr);
  return TopologyStatisticsGather::Gather_Children<StringStatistics>(*this, strings);
}

Error SheetStatistics::Append_SheetStatistics()
{
  Error status;
  sheet_p_->Inquire_Loops(nullptr, &num_loops_);
  if (curved_)
    sheet_p_->Inquire_Faces(nullptr, &num_faces_);
  else
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    EntityList<Face> faces;
    sheet_p_->Inquire_Faces(&faces, nullptr);
    num_faces_ = faces.Size();
    for (int i = 0; i < faces.Size(); ++i)
    {
      int const type = mesh.Face_Inquire_ElementType(faces[i]);
      // Type 0 means a face that is no mesh element, which is counted as general. A type that
      // cannot be counted sets the status, but the loop goes on to the remaining faces.
      if (type == 0)
        ++num_general_faces_;
      else
      {
        Error const counted =
          TopologyStatisticsGather::Count_Element(num_elements_, type, "SheetStatistics::Append_SheetStatistics");
        if (counted != Error::No_errors)
          status = counted;
      }
    }
    // The degree is derived from the element counts, so it is known just after the loop, and the
    // edge count below depends on it.
    degree_ = ModelStatistics::NumCMeshElements_Compute_Degree(num_elements_);
    // A sheet with more loops than faces (faces with holes) needs mid-face vertices.
    if (degree_ > 1)
      non_linear_type_ =
        ModelStatistics::NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(num_elements_, num_faces_ < num_loops_);
    ModelStatistics::NumCMeshElements_Compute_NumCMeshElementSuperTypes(num_elements_);
  }

  // The sheet's own edges: manifold, without element type, one per element edge.
  EntityList<Edge> edges;
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(sheet_p_, Sheet::Static_ClassID(), &edges);
  int const owned = edges.Size();
  // An element edge of degree 2 consists of two mesh edges, so 6 owned edges give (0 + 6) / 2 = 3.
  // The division covers what is already in the counter: with 4 there before, the result would be 5
  // and not 7.
  auto add = [this, owned](int& count) { count = degree_ >= 2 ? (count + owned) / degree_ : count + owned; };
  add(num_edges_);
  if (flags_ & TopologyStatistics_OwningTopology)
    add(num_edges_in_sheet_);
  if (flags_ & TopologyStatistics_TopologicalTypes)
    add(num_edges_by_topol_type_[Edge::TopolType_Manifold]);
  if (!curved_)
    add(num_general_edges_);

  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(sheet_p_, Sheet::Static_ClassID(), &vertices);
  TopologyStatisticsGather::VertexCount how;
  // The pointers set in `how` choose the counters that get filled. A curved sheet leaves the
  // non-linear ones unset, as it has no mid-edge or mid-face mesh vertices to sort.
  how.owned = &num_vertices_in_sheet_;
  if (!curved_)
  {
    how.non_linear_message = "INTERNAL ERROR:  SheetStatistics::Append_SheetStatistics:  Unknown non-linear type (%d)!\n";
    how.non_linear_max = MeshStatisticsServices::NonLinear_MidFace;
    how.non_linear = num_vertices_by_non_linear_type_;
  }
  how.topol_types = num_vertices_by_topol_type_;
  // Vertices owned by the sheet lie inside it, so they are entered as manifold without an inquiry
  // for each.
  how.topol_fixed = Vertex::TopolType_Manifold;
  Error const counted = TopologyStatisticsGather::Count_Vertices(vertices, flags_, &num_vertices_, how);
  return counted != Error::No_errors ? counted : status;
}

// Works from the totals of the compressed form and walks no Face objects.
Error SheetStatistics::Append_CompressedSheetStatistics()
{
  MeshStatisticsServices::CompressedForm form;
  MeshStatisticsServices::Inquire().Inquire_CompressedForm(sheet_p_, &form);
  // One loop per compressed face.
  int const faces = static_cast<int>(form.element_types.size());
  num_faces_ += faces;
  num_loops_ += faces;
  Error const status = TopologyStatisticsGather::Count_CompressedElements(
    form.element_types, num_elements_, "SheetStatistics::Append_CompressedSheetStatistics", &degree_);
  // With one loop per face there are no holes, hence the constant false where the plain count
  // compares loops with faces.
  if (degree_ > 1)
    non_linear_type_ = ModelStatistics::NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(num_elements_, false);

  // The owned edges are added as the form gives them, with no division by the degree. They count
  // as general without a test of curved_, since a compressed sheet is not curved.
  num_edges_ += form.num_owned_edges;
  if (flags_ & TopologyStatistics_OwningTopology)
    num_edges_in_sheet_ += form.num_owned_edges;
  if (flags_ & TopologyStatistics_TopologicalTypes)
    num_edges_by_topol_type_[Edge::TopolType_Manifold] += form.num_owned_edges;
  num_general_edges_ += form.num_owned_edges;

  TopologyStatisticsGather::VertexCount how;
  how.owned = &num_vertices_in_sheet_;
  how.non_linear_message =
    "INTERNAL ERROR:  SheetStatistics::Append_CompressedSheetStatistics:  Unknown non-linear type (%d)!\n";
  how.non_linear_max = MeshStatisticsServices::NonLinear_MidFace;
  how.non_linear = num_vertices_by_non_linear_type_;
  how.topol_types = num_vertices_by_topol_type_;
  how.topol_fixed = Vertex::TopolType_Manifold;
  Error const counted = TopologyStatisticsGather::Count_Vertices(form.owned_vertices, flags_, &num_vertices_, how);
  return counted != Error::No_errors ? counted : status;
}

// Returns the record itself, so that several strings can be added in one expression.
SheetStatistics& SheetStatistics::operator+=(StringStatistics const& string)
{
  TopologyStatisticsGather::Add_String(*this, string);
  return *this;
}

Error SheetStatistics::Check_Integrity() const
{
  return TopologyStatisticsReport::Check_Integrity(*this);
}

CharString SheetStatistics::ToCharString() const
{
  return TopologyStatisticsReport::Full(*this);
}

CharString SheetStatistics::ToBriefCharString() const
{
  return TopologyStatisticsReport::Brief(*this);
}

bool operator==(SheetStatistics const& a, SheetStatistics const& b)
{
  return TopologyStatisticsReport::Equal(a, b);
}

} // namespace RQ
