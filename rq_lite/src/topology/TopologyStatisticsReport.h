// TopologyStatisticsReport: what the four topology statistics records (StringStatistics,
// SheetStatistics, RegionStatistics, ModelStatistics) share beyond gathering: the integrity
// relations of their counts, the full and the short report, and equality. One template per
// operation serves all four; the differences between the records (which counts they have,
// which relations they test, which lines they print) are decided at compile time from the
// record's class. Private to the topology library.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYSTATISTICSREPORT_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYSTATISTICSREPORT_H

#include <algorithm>
#include <type_traits>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/MeshStatisticsServices.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"

namespace RQ
{

namespace TopologyStatisticsReport
{

// These tests match the exact class. A type that is none of the four would fall through to the
// final `else` of ClassName, OwnerWord and Owner and be handled as a string record.
template<class R>
constexpr bool isModel = std::is_same<R, ModelStatistics>::value;
template<class R>
constexpr bool isRegion = std::is_same<R, RegionStatistics>::value;
template<class R>
constexpr bool isSheet = std::is_same<R, SheetStatistics>::value;
template<class R>
constexpr bool isString = std::is_same<R, StringStatistics>::value;
// Records with cells, shells and interior (region-owned) counts.
template<class R>
constexpr bool isVolume = isModel<R> || isRegion<R>;

// Field width of the full report's counts and texts.
constexpr int width = 10;

// Names the record in the log lines of the integrity check, whereas OwnerWord names the owner in
// the report titles.
template<class R>
char const* ClassName()
{
  if constexpr (isModel<R>)
    return "ModelStatistics";
  else if constexpr (isRegion<R>)
    return "RegionStatistics";
  else if constexpr (isSheet<R>)
    return "SheetStatistics";
  else
    return "StringStatistics";
}

template<class R>
char const* OwnerWord()
{
  if constexpr (isModel<R>)
    return "Model";
  else if constexpr (isRegion<R>)
    return "Region";
  else if constexpr (isSheet<R>)
    return "Sheet";
  else
    return "String";
}

// The branches not taken are discarded at compile time, so a record needs just its own owner
// pointer as a member. The result may be null for a record made by hand.
template<class R>
Topology const* Owner(R const& r)
{
  if constexpr (isModel<R>)
    return r.model_p_;
  else if constexpr (isRegion<R>)
    return r.region_p_;
  else if constexpr (isSheet<R>)
    return r.sheet_p_;
  else
    return r.string_p_;
}

// Taking the array by reference lets the length come from the member's declaration, so the records
// may have arrays of different lengths; a plain pointer does not compile here.
template<int N>
int Sum(int const (&counts)[N])
{
  int sum = 0;
  for (int count : counts)
    sum += count;
  return sum;
}

// Both ends are included: SumRange(counts, 1, 19) adds nineteen entries. It picks one dimension's
// codes out of num_elements_, where the super-type entries must stay out of the sum or elements
// would count twice.
inline int SumRange(int const* counts, int first, int last)
{
  int sum = 0;
  for (int code = first; code <= last; ++code)
    sum += counts[code];
  return sum;
}

// Edges (vertices) by owning topology, as far as the record has them.
template<class R>
int EdgeOwners(R const& r)
{
  // The sum builds up by record class: nothing for a string, string plus sheet for a sheet, and
  // the region's share on top for a region or model. Members that a class lacks are never named in
  // its instance.
  int sum = 0;
  if constexpr (!isString<R>)
    sum += r.num_edges_in_string_ + r.num_edges_in_sheet_;
  if constexpr (isVolume<R>)
    sum += r.num_edges_in_region_;
  return sum;
}

template<class R>
int VertexOwners(R const& r)
{
  // Unlike edges, vertices have an owner split in a string record too: independent ones and those
  // in the string.
  int sum = r.num_indep_vertices_ + r.num_vertices_in_string_;
  if constexpr (!isString<R>)
    sum += r.num_vertices_in_sheet_;
  if constexpr (isVolume<R>)
    sum += r.num_vertices_in_region_;
  return sum;
}

// ---- Integrity relations ----

template<class R>
class Checker
{
public:
  // Holds a reference and copies nothing, so the record must outlive the checker; Check_Integrity
  // uses it within one expression.
  explicit Checker(R const& r) : r_(r) {}

  // Runs through the relations without stopping at a failure, so one run logs each relation that
  // does not hold. The return value tells just whether there was one.
  Error Run()
  {
    Degree();
    if constexpr (isString<R>)
    {
      EdgeElements();
      EdgeTopolTypes();
      VertexOwning();
      VertexNonLinear();
      MidEdge();
    }
    else
    {
      if constexpr (isModel<R>)
        Expect(r_.num_infinite_regions_ + r_.num_finite_regions_ == r_.num_regions_, "Regions do not sum properly!\n");
      if constexpr (isVolume<R>)
      {
        Expect(Sum(r_.num_shells_by_sign_) == r_.num_shells_, "Shells do not sum properly!\n");
        // Cells without a type code are kept in num_general_cells_, so both parts are needed: 8
        // cells with codes 40-99 and 2 general ones must make 10 cells. Faces and edges follow the
        // same scheme below.
        if (mesh_)
          Expect(SumRange(r_.num_elements_, 40, 99) + r_.num_general_cells_ == r_.num_cells_,
                 "Cell element types do not sum properly!\n");
      }
      if (mesh_)
        Expect(SumRange(r_.num_elements_, 20, 39) + r_.num_general_faces_ == r_.num_faces_,
               "Face element types do not sum properly!\n");
      // A sheet record has no split of its faces by owner, so this relation is left to region and
      // model records.
      if constexpr (isVolume<R>)
        Owning(r_.num_faces_in_sheet_ + r_.num_faces_in_region_, r_.num_faces_,
               "Face owning Topologies do not sum properly!\n", "Face owning Topologies not expected!\n");
      Owning(EdgeOwners(r_), r_.num_edges_, "Edge owning Topologies do not sum properly!\n",
             "Edge owning Topologies not expected!\n");
      EdgeTopolTypes();
      EdgeElements();
      VertexOwning();
      VertexNonLinear();
      // For a region record the mid-edge relation is tested in compressed form alone; an
      // uncompressed region skips it, while sheets and models are tested in both forms.
      if (!isRegion<R> || r_.compressed_)
        MidEdge();
      if (mesh_)
      {
        // A complete element of degree n has n - 1 interior nodes along each direction: degree 3
        // gives d = 2, hence 4 nodes inside a quadrilateral face and 8 inside a hexahedral cell.
        // InteriorNodes falls back on these figures where the type tells nothing.
        int const d = r_.degree_ - 1;
        NonLinearCount(r_.num_vertices_by_non_linear_type_[2],
                       InteriorNodes(20, 39, MeshStatisticsServices::NonLinear_MidFace, r_.num_faces_, d * d),
                       "Unexpected number of non-linear Face Vertices!\n");
        if constexpr (isVolume<R>)
          NonLinearCount(r_.num_vertices_by_non_linear_type_[3],
                         InteriorNodes(40, 99, MeshStatisticsServices::NonLinear_MidCell, r_.num_cells_, d * d * d),
                         "Unexpected number of non-linear Cell Vertices!\n");
      }
    }
    // Stands outside the branches because it applies to string records as well as to the others.
    VertexTopolTypes();
    return ok_ ? Error::No_errors : Error::Invalid_specification;
  }

private:
  R const& r_;
  // The flags below are initialised from r_, and members are initialised in the order of
  // declaration, so r_ has to stay declared first.
  bool const mesh_ = !r_.curved_;
  bool const owners_ = (r_.flags_ & TopologyStatistics_OwningTopology) != 0;
  bool const types_ = (r_.flags_ & TopologyStatistics_TopologicalTypes) != 0;
  // Goes from true to false and never back, so a relation that holds later cannot cancel an
  // earlier failure.
  bool ok_ = true;

  void Expect(bool holds, char const* text)
  {
    if (holds)
      return;
    // The text goes in as an argument and not as the format, so a percent sign in it would be
    // printed as it stands. It has to bring its own line end.
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  %s::Check_Integrity:  %s", ClassName<R>(), text));
    ok_ = false;
  }
  // With the level bit the parts sum to the whole; without it they are all zero.
  void Summed(bool bit, int parts, int whole, char const* sum_text, char const* zero_text)
  {
    // With the bit, 3 edges in strings and 5 in sheets must match 8 edges in total. Without it, a
    // part of even 1 is reported, since these counts should not have been gathered at that level.
    if (bit)
      Expect(parts == whole, sum_text);
    else
      Expect(parts == 0, zero_text);
  }
  // Serves the splits that are gathered under the owning-topology bit. The non-linear kinds of
  // vertices are among them, because Count_Vertices counts them under that same bit.
  void Owning(int parts, int whole, char const* sum_text, char const* zero_text)
  {
    Summed(owners_, parts, whole, sum_text, zero_text);
  }
  // A count of zero or less passes.
  void NonLinearCount(int count, int expected, char const* text) { Expect(count <= 0 || count == expected, text); }
  // The interior nodes (of `kind`) that the `total` elements with codes `first` to `last`
  // have: per element type as its vertex table says, since complete and incomplete types
  // (Quad9 and Tri6, Tet15 and Tet10) may share a mesh; an element of a type the services
  // do not describe, or of no type, counts `perElement`, as a complete element of the
  // degree has.
  int InteriorNodes(int first, int last, MeshStatisticsServices::NonLinearType kind, int total, int perElement) const
  {
    // Codes that the services describe are counted from their vertex table. The rest of `total` is
    // found by subtraction at the end, which brings in the general elements as well without a
    // separate argument.
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    int nodes = 0;
    int typed = 0;
    for (int code = first; code <= last; ++code)
    {
      // The services are asked about a code just when the record has elements of it; an unused
      // code gives 0 vertices and is skipped by the next test.
      int const count = r_.num_elements_[code];
      int const vertices = count > 0 ? mesh.Type_Inquire_NumVertices(code) : 0;
      // The upper limit protects the fixed-size `kinds` array that is filled next. Elements
      // skipped here do not enter `typed`, so they are counted with perElement after the loop.
      if (vertices <= 0 || vertices > MeshStatisticsServices::maxElementVertices)
        continue;
      MeshStatisticsServices::NonLinearType kinds[MeshStatisticsServices::maxElementVertices] = {};
      mesh.Type_Inquire_NonLinearVertices(code, kinds);
      int interior = 0;
      for (int i = 0; i < vertices; ++i)
        if (kinds[i] == kind)
          ++interior;
      nodes += count * interior;
      typed += count;
    }
    // Example for the faces of a degree 2 mesh: 4 Quad9 with one interior node, 3 Tri6 with none
    // and 3 general faces make nodes = 4 and typed = 7, so 4 + (10 - 7) * 1 = 7 nodes are
    // expected. The max keeps the remainder from going negative when more elements are typed than
    // the total says.
    return nodes + std::max(total - typed, 0) * perElement;
  }

  void Degree()
  {
    // A record without owner (made by hand) has no degree to compare with.
    Topology const* owner = Owner(r_);
    // The degree is asked of the owner again, so the owner pointer must still be valid when the
    // check runs. A record whose degree is 0 is not compared.
    if (mesh_ && r_.degree_ != 0 && owner)
      Expect(r_.degree_ == MeshStatisticsServices::Inquire().Inquire_Degree(owner), "Incorrectly computed degree!\n");
  }
  void EdgeElements()
  {
    // Curved records are left out, as the element codes describe mesh edges. The super-type entry
    // 100 lies outside the range and is not added a second time.
    if (mesh_)
      Expect(SumRange(r_.num_elements_, 1, 19) + r_.num_general_edges_ == r_.num_edges_,
             "Edge element types do not sum properly!\n");
  }
  void EdgeTopolTypes()
  {
    // Tested for curved and mesh records alike, since topological types do not depend on element
    // codes.
    Summed(types_, Sum(r_.num_edges_by_topol_type_), r_.num_edges_, "Edge topological types do not sum properly!\n",
           "Edge topological types not expected!\n");
  }
  void VertexOwning()
  {
    Owning(VertexOwners(r_), r_.num_vertices_, "Vertex owning Topologies do not sum properly!\n",
           "Vertex owning Topologies not expected!\n");
  }
  void VertexNonLinear()
  {
    // The kinds split the vertices completely: in a mesh of 25 vertices with 9 at corners, 12 in
    // edges and 4 in faces, the sum 25 must equal num_vertices_.
    if (mesh_)
      Owning(Sum(r_.num_vertices_by_non_linear_type_), r_.num_vertices_,
             "Vertex non-linear types do not sum properly!\n", "Vertex non-linear types not expected!\n");
  }
  void MidEdge()
  {
    // Each edge is expected to have degree - 1 nodes between its ends, so 10 edges of degree 3
    // give 20. Where the kinds were not gathered the count is 0, which NonLinearCount lets pass.
    if (mesh_)
      NonLinearCount(r_.num_vertices_by_non_linear_type_[1], (r_.degree_ - 1) * r_.num_edges_,
                     "Unexpected number of non-linear Edge Vertices!\n");
  }
  void VertexTopolTypes()
  {
    Summed(types_, Sum(r_.num_vertices_by_topol_type_), r_.num_vertices_,
           "Vertex topological types do not sum properly!\n", "Vertex topological types not expected!\n");
  }
};

// Returns No_errors or Invalid_specification; which relations failed can be read in the error log
// alone. The record itself is not changed.
template<class R>
Error Check_Integrity(R const& r)
{
  return Checker<R>(r).Run();
}

// ---- Reports ----

template<class R>
char const* Kind(R const& r)
{
  // The curved flag is tested first, so a curved record is never titled as compressed, whatever
  // its other flag says.
  return r.curved_ ? "Curved-surface" : (r.compressed_ ? "Compressed Mesh" : "Mesh");
}

inline char const* SupportText(Entity const* support)
{
  return support ? support->Inquire_Description() : "none";
}

// Builds the full report line by line.
template<class R>
class FullReport
{
public:
  // Keeps a reference to the record, which must live until Run has returned; the text is built in
  // the object and handed out as a value.
  explicit FullReport(R const& r) : r_(r) {}

  // Goes from the owner's own data down through the dimensions to the vertices. Totals are printed
  // even when they are 0, whereas the parts below them appear just when they are not, which keeps
  // the report short.
  CharString Run()
  {
    text_.AssignSprintf("====> %s %s topology statistics <====\n", Kind(r_), OwnerWord<R>());
    Header();
    if constexpr (isModel<R>)
    {
      Count("Number of regions\t:  %*d\n", r_.num_regions_);
      NonZero("  Infinite\t\t:  %*d\n", r_.num_infinite_regions_);
      NonZero("  Finite\t\t:  %*d\n", r_.num_finite_regions_);
    }
    if constexpr (isVolume<R>)
    {
      Count("Number of shells\t:  %*d\n", r_.num_shells_);
      // The position in this table is the index into num_shells_by_sign_, so the order of the
      // texts must follow the order of the entries.
      static char const* const signs[4] = {"  Unknown sign\t\t:  %*d\n", "  Positive\t\t:  %*d\n",
                                           "  Negative\t\t:  %*d\n", "  Open\t\t\t:  %*d\n"};
      for (int sign = 0; sign < 4; ++sign)
        NonZero(signs[sign], r_.num_shells_by_sign_[sign]);
      Count("Number of sheets\t:  %*d\n", r_.num_sheets_);
    }
    if constexpr (isModel<R>)
      Count("Number of strings\t:  %*d\n", r_.num_strings_);
    if constexpr (isVolume<R>)
      if (mesh_)
      {
        // The number of cells is printed even when it is 0, but the element listing is skipped
        // then, as its headings would stand over nothing.
        Count("Number of cells\t\t:  %*d\n", r_.num_cells_);
        if (r_.num_cells_ > 0)
          Elements(40, 99, 121, 124, r_.num_general_cells_);
      }
    if constexpr (!isString<R>)
    {
      Count("Number of faces\t\t:  %*d\n", r_.num_faces_);
      if (mesh_ && r_.num_faces_ > 0)
        Faces();
      // Compressed records get no line for loops; Equal likewise leaves loops out as soon as one
      // of the two records is compressed.
      if (!r_.compressed_)
        Count("Number of loops\t\t:  %*d\n", r_.num_loops_);
    }
    Count("Number of edges\t\t:  %*d\n", r_.num_edges_);
    if (r_.num_edges_ > 0)
      Edges();
    Count("Number of vertices\t:  %*d\n", r_.num_vertices_);
    if (r_.num_vertices_ > 0)
      Vertices();
    text_ += "========================================\n";
    return text_;
  }

private:
  R const& r_;
  bool const mesh_ = !r_.curved_;
  bool const owners_ = (r_.flags_ & TopologyStatistics_OwningTopology) != 0;
  bool const types_ = (r_.flags_ & TopologyStatistics_TopologicalTypes) != 0;
  CharString text_;

  // The format must contain exactly one `%*d`: the star takes `width` and the d takes the count,
  // in this order. Text has the same contract with `%*s`.
  void Count(char const* format, int count) { text_ += CharString::Sprintf(format, width, count); }
  void NonZero(char const* format, int count)
  {
    if (count != 0)
      Count(format, count);
  }
  void Text(char const* format, char const* value) { text_ += CharString::Sprintf(format, width, value); }
  void Element(char const* name, int count)
  {
    // The name is padded to four characters, so that Tri and Quad line up in the listing; a longer
    // name is printed in full and shifts its line.
    if (count != 0)
      text_ += CharString::Sprintf("    %-4s\t\t:  %*d\n", name, width, count);
  }
  // The listing by element type over the codes, then by super-type, each closed by the
  // general count.
  void Elements(int first, int last, int first_super, int last_super, int general)
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    text_ += "  By element type\t:\n";
    // Element drops zero counts itself; the test here also avoids asking the services to describe
    // codes that do not occur.
    for (int code = first; code <= last; ++code)
      if (r_.num_elements_[code] != 0)
        Element(mesh.Type_Inquire_Description(code), r_.num_elements_[code]);
    Element("General", general);
    text_ += "  By element super-type\t:\n";
    for (int code = first_super; code <= last_super; ++code)
      if (r_.num_elements_[code] != 0)
        Element(mesh.Type_Inquire_Description(code), r_.num_elements_[code]);
    // General elements have neither a code nor a super-type, so they are repeated here to let both
    // listings add up to the total.
    Element("General", general);
  }

  void Header()
  {
    // The degree and the mesh support are printed for mesh records alone. The non-linear type
    // needs a degree above 1, and string records have no line for it.
    if (mesh_)
    {
      Count("Degree\t\t\t:  %*d\n", r_.degree_);
      if constexpr (!isString<R>)
        if (r_.degree_ > 1)
          Text("  Non-linear type\t:  %*s\n", ModelStatistics::MeshVertexNonLinearType_Inquire_Description(r_.non_linear_type_));
      Text("  Mesh Support\t\t:  %*s\n", SupportText(r_.mesh_support_p_));
    }
    if constexpr (isModel<R>)
      if (r_.flags_ & TopologyStatistics_ModelType)
      {
        static char const* const types[4] = {"wire", "open shell", "manifold", "non-manifold"};
        // The type of a compressed model is marked as approximate when it is an open shell or a
        // manifold; wire and non-manifold are printed without the mark.
        bool const approximate = r_.compressed_ && (r_.topol_type_ == Model::TopolType_OpenShell ||
                                                    r_.topol_type_ == Model::TopolType_Manifold);
        // The type is taken as an int so that it can be checked against the four texts before it
        // is used as an index; a value outside 0-3 prints "unknown".
        int const type = r_.topol_type_;
        text_ += CharString::Sprintf("Topological type%s:  %*s\n", approximate ? " (appr) " : "\t", width,
                                     type >= 0 && type < 4 ? types[type] : "unknown");
      }
    if constexpr (isRegion<R>)
      text_ += CharString::Sprintf("Type\t\t\t:  %s\n", r_.infinite_ ? "infinite" : "finite");
  }

  void Faces()
  {
    // The split by owner exists in region and model records. In a sheet record the faces belong to
    // the sheet itself, and Add_Sheet counts them that way when it adds a sheet to a container.
    if constexpr (isVolume<R>)
      if (owners_)
      {
        text_ += "  By owning Topology\t:\n";
        NonZero("    In Region\t\t:  %*d\n", r_.num_faces_in_region_);
        NonZero("    In Sheet\t\t:  %*d\n", r_.num_faces_in_sheet_);
      }
    Elements(20, 39, 111, 112, r_.num_general_faces_);
  }

  void TopolTypes(int const (&counts)[5])
  {
    text_ += "  By topological type\t:\n";
    // Indexed like the counts. The last entry takes the vertices that Count_IndependentVertices
    // puts there with topol_fixed 4, for compressed records whose types are not inquired.
    static char const* const lines[5] = {"    Wire\t\t:  %*d\n", "    Lamina\t\t:  %*d\n", "    Manifold\t\t:  %*d\n",
                                         "    Non-manifold\t:  %*d\n", "    Unknown (compr)\t:  %*d\n"};
    for (int type = 0; type < 5; ++type)
      NonZero(lines[type], counts[type]);
  }

  void Edges()
  {
    // The edges of a string record belong to its string, so a split by owner would tell nothing
    // and is left out.
    if constexpr (!isString<R>)
      if (owners_)
      {
        text_ += "  By owning Topology\t:\n";
        if constexpr (isVolume<R>)
          NonZero("    In Region\t\t:  %*d\n", r_.num_edges_in_region_);
        NonZero("    In Sheet\t\t:  %*d\n", r_.num_edges_in_sheet_);
        NonZero("    In String\t\t:  %*d\n", r_.num_edges_in_string_);
      }
    if (types_)
      TopolTypes(r_.num_edges_by_topol_type_);
    if (mesh_)
      Elements(1, 19, 100, 100, r_.num_general_edges_);
  }

  void Vertices()
  {
    if (owners_)
    {
      text_ += "  By owning Topology\t:\n";
      if constexpr (isVolume<R>)
        NonZero("    In Region\t\t:  %*d\n", r_.num_vertices_in_region_);
      if constexpr (!isString<R>)
        NonZero("    In Sheet\t\t:  %*d\n", r_.num_vertices_in_sheet_);
      NonZero("    In String\t\t:  %*d\n", r_.num_vertices_in_string_);
      NonZero("    Indep Vertex\t:  %*d\n", r_.num_indep_vertices_);
      // The kinds stand inside the owner block because they are gathered under the same level bit.
      // At degree 1 there are no nodes between the corners, so the listing is dropped.
      if (r_.degree_ > 1)
      {
        int const* kinds = r_.num_vertices_by_non_linear_type_;
        text_ += "  By non-linear type\t:\n";
        // Higher kinds are read just for records that can have them: entry 3 for regions and
        // models, entry 2 from sheets upwards. This agrees with Add_String, which adds entries
        // 0-1, and Add_Sheet, which adds 0-2.
        if constexpr (isVolume<R>)
          NonZero("    In Cell\t\t:  %*d\n", kinds[3]);
        if constexpr (!isString<R>)
          NonZero("    In Face\t\t:  %*d\n", kinds[2]);
        NonZero("    In Edge\t\t:  %*d\n", kinds[1]);
        NonZero("    At Vertex\t\t:  %*d\n", kinds[0]);
      }
    }
    if (types_)
      TopolTypes(r_.num_vertices_by_topol_type_);
  }
};

template<class R>
CharString Full(R const& r)
{
  return FullReport<R>(r).Run();
}

// Prints one line per dimension with the total, boundary and interior numbers. It does not look at
// the level bits: if the owners were not gathered, their counts are 0 and a line reads, for
// example, 54/0/0.
template<class R>
CharString Brief(R const& r)
{
  MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
  bool const meshOwner = !r.curved_;
  CharString text = CharString::Sprintf("====> %s %s brief topology statistics <====\n", Kind(r), OwnerWord<R>());
  if (meshOwner)
  {
    text += CharString::Sprintf("  Degree\t- %d\n", r.degree_);
    if constexpr (!isString<R>)
      if (r.degree_ > 1)
        text += CharString::Sprintf("  Non-linear\t- %s\n",
                                    ModelStatistics::MeshVertexNonLinearType_Inquire_Description(r.non_linear_type_));
    text += CharString::Sprintf("  Mesh Support\t- %s\n", SupportText(r.mesh_support_p_));
  }
  text += "\n";
  text += "  Quantities\t- Total/Boundary/Interior\n";
  text += "  -----------------------------------------\n";
  // Captures `text` by reference and appends to it, so the place of each call decides where its
  // lines appear. Super-types with no elements are passed over.
  auto superTypes = [&](int first, int last) {
    for (int code = first; code <= last; ++code)
      if (r.num_elements_[code] != 0)
        text += CharString::Sprintf("    Num %-4s\t- %d\n", mesh.Type_Inquire_Description(code), r.num_elements_[code]);
  };
  if constexpr (isVolume<R>)
    if (r.num_cells_ != 0)
    {
      // Cells get a single number, without boundary and interior parts, since there is no split of
      // cells by owner.
      text += CharString::Sprintf("  Num C\t\t- %d\n", r.num_cells_);
      if (meshOwner)
        superTypes(121, 124);
    }
  if constexpr (!isString<R>)
    if (r.num_faces_ != 0)
    {
      // Faces in sheets are the boundary and faces in regions the interior. A box of one region,
      // meshed with 2 x 2 x 2 hexahedra, has 36/24/12.
      if constexpr (isVolume<R>)
        text += CharString::Sprintf("  Num F\t\t- %d/%d/%d\n", r.num_faces_, r.num_faces_in_sheet_, r.num_faces_in_region_);
      else
        text += CharString::Sprintf("  Num F\t\t- %d\n", r.num_faces_);
      if (meshOwner)
      {
        superTypes(111, 112);
        if (r.num_general_faces_ != 0)
          text += CharString::Sprintf("    Num Gen F\t- %d\n", r.num_general_faces_);
      }
    }
  if constexpr (isVolume<R>)
  {
    // Here the boundary of an edge count means edges in strings, so edges lying in sheets count as
    // interior together with those in regions. The same box has 54 edges, 24 of them in strings,
    // 24 in sheets and 6 in the region: 54/24/30.
    text += CharString::Sprintf("  Num E\t\t- %d/%d/%d\n", r.num_edges_, r.num_edges_in_string_,
                                r.num_edges_in_sheet_ + r.num_edges_in_region_);
    // Independent vertices join those in strings as the boundary. With 8 corners, 12 vertices in
    // strings, 6 in sheets and 1 in the region, the box gives 27/20/7.
    text += CharString::Sprintf("  Num V\t\t- %d/%d/%d\n", r.num_vertices_, r.num_indep_vertices_ + r.num_vertices_in_string_,
                                r.num_vertices_in_sheet_ + r.num_vertices_in_region_);
  }
  else if constexpr (isSheet<R>)
  {
    // A sheet has no region part. A square sheet of 2 x 2 quadrilaterals gives 12/8/4 for its
    // edges and 9/8/1 for its vertices.
    text += CharString::Sprintf("  Num E\t\t- %d/%d/%d\n", r.num_edges_, r.num_edges_in_string_, r.num_edges_in_sheet_);
    text += CharString::Sprintf("  Num V\t\t- %d/%d/%d\n", r.num_vertices_, r.num_indep_vertices_ + r.num_vertices_in_string_,
                                r.num_vertices_in_sheet_);
  }
  else
  {
    text += CharString::Sprintf("  Num E\t\t- %d\n", r.num_edges_);
    // For a string the boundary consists of the independent vertices alone: an open string of 4
    // edges with independent ends gives 5/2/3.
    text += CharString::Sprintf("  Num V\t\t- %d/%d/%d\n", r.num_vertices_, r.num_indep_vertices_, r.num_vertices_in_string_);
  }
  text += "========================================\n";
  return text;
}

// ---- Equality ----

template<int N>
bool Same(int const (&a)[N], int const (&b)[N])
{
  // Both arrays have the length N by their type, so a comparison of arrays of different lengths
  // does not compile.
  for (int i = 0; i < N; ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

// Compares the gathered counts and not the identity of what was counted: owner and mesh support
// are left out, so records of two different owners can be equal. Whether a record is compressed is
// not compared either, but it limits which counts are.
template<class R>
bool Equal(R const& a, R const& b)
{
  // After this test both records have the same level bits and the same curved flag, so the tests
  // below may look at those of `a` alone.
  if (a.flags_ != b.flags_ || a.curved_ != b.curved_ || a.degree_ != b.degree_)
    return false;
  if constexpr (!isString<R>)
    if (a.non_linear_type_ != b.non_linear_type_)
      return false;
  if constexpr (isModel<R>)
  {
    // The topological type is meaningful just when its level bit is set; otherwise a difference in
    // it is ignored.
    if ((a.flags_ & TopologyStatistics_ModelType) && a.topol_type_ != b.topol_type_)
      return false;
    if (a.num_regions_ != b.num_regions_ || a.num_infinite_regions_ != b.num_infinite_regions_ ||
        a.num_finite_regions_ != b.num_finite_regions_)
      return false;
  }
  if constexpr (isVolume<R>)
    if (a.num_shells_ != b.num_shells_ || a.num_sheets_ != b.num_sheets_ || a.num_cells_ != b.num_cells_ ||
        !Same(a.num_shells_by_sign_, b.num_shells_by_sign_))
      return false;
  if constexpr (!isString<R>)
  {
    if (a.num_strings_ != b.num_strings_ || a.num_faces_ != b.num_faces_)
      return false;
    if (!a.compressed_ && !b.compressed_ && a.num_loops_ != b.num_loops_)
      return false;
  }
  if (a.num_edges_ != b.num_edges_ || a.num_vertices_ != b.num_vertices_)
    return false;
  // Element codes and general counts are compared between two uncompressed mesh records. If either
  // one is compressed, the totals tested above have to suffice.
  if (!a.curved_ && !a.compressed_ && !b.compressed_)
  {
    if (!Same(a.num_elements_, b.num_elements_) || a.num_general_edges_ != b.num_general_edges_)
      return false;
    if constexpr (!isString<R>)
      if (a.num_general_faces_ != b.num_general_faces_)
        return false;
    if constexpr (isVolume<R>)
      if (a.num_general_cells_ != b.num_general_cells_)
        return false;
  }
  // Counts that the level did not ask for are skipped, so leftovers in them cannot make two
  // records differ.
  if (a.flags_ & TopologyStatistics_OwningTopology)
  {
    if (a.num_indep_vertices_ != b.num_indep_vertices_ || a.num_vertices_in_string_ != b.num_vertices_in_string_)
      return false;
    if constexpr (!isString<R>)
      if (a.num_edges_in_string_ != b.num_edges_in_string_ || a.num_edges_in_sheet_ != b.num_edges_in_sheet_ ||
          a.num_vertices_in_sheet_ != b.num_vertices_in_sheet_)
        return false;
    if constexpr (isVolume<R>)
      if (a.num_faces_in_sheet_ != b.num_faces_in_sheet_ || a.num_faces_in_region_ != b.num_faces_in_region_ ||
          a.num_edges_in_region_ != b.num_edges_in_region_ || a.num_vertices_in_region_ != b.num_vertices_in_region_)
        return false;
    // The non-linear kinds belong to meshes, so curved records are compared without them.
    if (!a.curved_ && !Same(a.num_vertices_by_non_linear_type_, b.num_vertices_by_non_linear_type_))
      return false;
  }
  if (a.flags_ & TopologyStatistics_TopologicalTypes)
    if (!Same(a.num_edges_by_topol_type_, b.num_edges_by_topol_type_) ||
        !Same(a.num_vertices_by_topol_type_, b.num_vertices_by_topol_type_))
      return false;
  return true;
}

} // namespace TopologyStatisticsReport

} // namespace RQ

#endif
