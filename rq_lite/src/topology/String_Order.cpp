// String: the sorted inquiries, the extent box, the record, the support scan and the
// integrity check.
#include "rq/topology/String.h"

#include <cstdint>

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/Vertex.h"
#include "TopologyLists.h"
#include "TopologyRecord.h"

namespace RQ
{

// Puts the edges of a string in chain order and builds the end and vertex inquiries on that order,
// caches the extent box, and reads, writes, scans and checks the string. The ring from stre_p_
// gives membership but not sequence, so Inquire_SortedEdges follows the sorted neighbours in both
// directions and compares the result with the ring's size. If they disagree it yields an empty
// list, which the vertex and end inquiries pass on as no vertices or null ends. After Read_Native
// the links hold UIDs, so Map_EntityReferences must run before anything walks the ring.
void String::Inquire_SortedEdges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Edge> sorted;
  if (stre_p_)
  {
    int ring = 0;
    Inquire_Edges(nullptr, &ring);
    // Each walk stops at the ring's size: a chain longer than the ring is broken too.
    sorted.Append(stre_p_);
    // Walks back from stre_p_ to the start of the chain, or round to stre_p_ again if it is
    // closed. In a closed chain A, B, C starting at A this collects A, C, B. The result is then
    // reversed to B, C, A, and the forward walk stops at once because the edge after A is B, the
    // new first entry.
    for (Edge* prev = stre_p_->Inquire_PrevSortedInString(); prev && prev != sorted[0] && sorted.Size() <= ring;
         prev = prev->Inquire_PrevSortedInString())
      sorted.Append(prev);
    EntityList<Edge> forward;
    for (int i = sorted.Size() - 1; i >= 0; i--)
      forward.Append(sorted[i]);
    sorted = forward;
    for (Edge* next = sorted[sorted.Size() - 1]->Inquire_NextSortedInString();
         next && next != sorted[0] && sorted.Size() <= ring; next = next->Inquire_NextSortedInString())
      sorted.Append(next);
    // Too few edges means that the chain does not reach the whole ring. A runaway walk stops at
    // one more than the ring's size, so it fails this test as well.
    if (sorted.Size() != ring)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  String::Inquire_SortedEdges:  # sorted Edges (%d) != # unsorted Edges (%d)!\n",
        sorted.Size(), ring));
      sorted.Clear();
    }
  }
  TopologyLists::Hand_Out(sorted, edges, count);
}

// Takes the start of each edge and then the end of the last, so n edges give n + 1 vertices. A
// closed chain A, B, C therefore lists A twice, as A, B, C, A. Unlike Inquire_Vertices, duplicates
// are kept.
void String::Inquire_SortedVertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Edge> sorted;
  Inquire_SortedEdges(&sorted, nullptr);
  EntityList<Vertex> found;
  for (int i = 0; i < sorted.Size(); i++)
    found.Append(sorted[i]->Inquire_StartVertex());
  if (sorted.Size())
    found.Append(sorted[sorted.Size() - 1]->Inquire_EndVertex());
  TopologyLists::Hand_Out(found, vertices, count);
}

// The caller provides room for two pointers. A closed chain gives the same vertex in both, and an
// empty or unsortable string gives two nulls.
void String::Inquire_EndVertices(Vertex** ends) const
{
  EntityList<Vertex> sorted;
  Inquire_SortedVertices(&sorted, nullptr);
  ends[0] = sorted.Size() ? sorted[0] : nullptr;
  ends[1] = sorted.Size() ? sorted[sorted.Size() - 1] : nullptr;
}

// A string of a single edge returns that edge in both places.
void String::Inquire_EndEdges(Edge** ends) const
{
  EntityList<Edge> sorted;
  Inquire_SortedEdges(&sorted, nullptr);
  ends[0] = sorted.Size() ? sorted[0] : nullptr;
  ends[1] = sorted.Size() ? sorted[sorted.Size() - 1] : nullptr;
}

// The error is cached along with the box, and box is overwritten even on failure, so it is
// meaningful only when the result is No_errors.
Error String::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const* const cached = str_extent_box_.Value(this);
  box = cached->box;
  return cached->error;
}

EntityExtentBox String::Compute_ExtentBox(String const* string)
{
  return string->Compute_ExtentBox();
}

EntityExtentBox String::Compute_ExtentBox() const
{
  EntityExtentBox result;
  bool merged = false;
  TopologyLists::Walk_Ring(stre_p_, &Edge::estr_next_p_, [&](Edge* edge) {
    IntervalVector3D box = IntervalVector3D::Invalid();
    Error const status = edge->Inquire_ExtentBox(box);
    if (status != Error::No_errors)
    {
      // This return leaves only the lambda. The walk goes on with the next edge, the failed one
      // adds nothing to the box, and the last failure is the one reported.
      result.error = status;
      return;
    }
    // The first good box is assigned rather than united, so the initial content of result.box
    // cannot enlarge the extents.
    if (merged)
      result.box.Unite(box);
    else
      result.box = box;
    merged = true;
  });
  // An empty ring ends here. An error from an edge is kept rather than replaced by No_extents.
  if (!merged && result.error == Error::No_errors)
    result.error = Error::No_extents;
  return result;
}

void String::Reset_ExtentBox()
{
  if (!Is_CurvedTopology())
    Reset_ExtentBox_Cached();
  // With no box cached there is nothing to drop, and the model is not told either. The reset thus
  // travels upwards only when this string held a value.
  if (!str_extent_box_.Inquire_Value())
    return;
  str_extent_box_.Reset();
  if (strm_p_)
    strm_p_->Reset_ExtentBox();
}

void String::Reset_ExtentBox_Cached() {}

// Only the cached box is dropped here; neither the transformer nor the matrix is used.
Error String::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  Reset_ExtentBox();
  return Error::No_errors;
}

// Writes the box and then the links in the order model, next, edge. Read_Native must read them in
// that same order. The previous link is not part of the record.
Error String::Write_Native(NativeFileWriter* writer) const
{
  Error const boxed = TopologyRecord::Write_Box(writer, str_extent_box_.Inquire_Value());
  if (boxed != Error::No_errors)
    return boxed;
  return TopologyRecord::Write_UIDs(writer, {strm_p_, str_next_p_, stre_p_});
}

Error String::Read_Native(NativeFileReader const* reader, String* string)
{
  Error const boxed = TopologyRecord::Read_Box(reader, string->str_extent_box_);
  if (boxed != Error::No_errors)
    return boxed;
  // Until Map_EntityReferences the members hold the UIDs read.
  return TopologyRecord::Read_UIDs(reader, &string->strm_p_, &string->str_next_p_, &string->stre_p_);
}

Error String::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "model", &strm_p_);
  mapper->Map_Entity(&str_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next in model", &str_next_p_);
  TopologyRecord::Map_Link(mapper, this, "edge", &stre_p_);
  return Error::No_errors;
}

Error String::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error status;
  // With none of the 0xF0 bits set the scan goes to the sheets that use the string, or to the
  // model if there are none. Otherwise it goes to the self-owned vertices and then the edges. Both
  // ways stop at the first error.
  if (!(scanner->Inquire_RelationType() & 0xF0))
  {
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    if (sheets.Size() == 0)
      return strm_p_ ? scanner->Scan_Child(strm_p_) : status;
    for (int i = 0; i < sheets.Size() && status == Error::No_errors; i++)
      status = scanner->Scan_Child(sheets[i]);
    return status;
  }
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, Vertex::Static_ClassID(), &vertices);
  for (int i = 0; i < vertices.Size() && status == Error::No_errors; i++)
    status = scanner->Scan_Parent(vertices[i], false, false);
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size() && status == Error::No_errors; i++)
    status = scanner->Scan_Parent(edges[i], false, false);
  return status;
}

Error String::Internal_Check_Integrity(Model const* model) const
{
  if (strm_p_ != model)
  {
    ErrorLogger::LogError("strm_p_ invalid!\n");
    return Error::Invalid_topology;
  }
  // An empty string earns a warning, not an error. Returning here also keeps the null stre_p_ from
  // the chain search below.
  if (!stre_p_)
  {
    ErrorLogger::LogWarning("String contains no Edges!\n");
    return Error::No_errors;
  }
  Error result;
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  // Faults found here do not end the loop, so one run logs every wrong edge.
  for (int i = 0; i < edges.Size(); i++)
  {
    Edge const* const edge = edges[i];
    if (edge->estr_p_ != this)
    {
      ErrorLogger::LogError("estr_p_ invalid!\n");
      result = Error::Invalid_topology;
    }
    Model const* const of = edge->Inquire_Model();
    if (of != model)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "%s %p lies in different %s (%p) from %s %p (%p)!\n", edge->Inquire_Description(),
        static_cast<void const*>(edge), of ? of->Inquire_Description() : "Model", static_cast<void const*>(of),
        Inquire_Description(), static_cast<void const*>(this), static_cast<void const*>(model)));
      result = Error::Invalid_topology;
    }
  }
  // The model's temporary string is exempt from the chain rule: its edges need not be connected.
  if (TemporaryString::Model_Inquire_TemporaryString(strm_p_, false) == this)
    return result;
  // The edges must form one chain from end to end (or one closed chain).
  EntityList<Edge> chain;
  Array<unsigned char> senses;
  Error const walked =
    ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges(stre_p_, true, true, chain, senses);
  if (walked != Error::No_errors)
  {
    ErrorLogger::LogError("String::Internal_Check_Integrity:  Failure in "
                          "ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges!\n");
    return walked;
  }
  // The chain is followed from stre_p_ alone, so a smaller number means some edges are not
  // connected to it. A ring of 5 edges with a chain of 3 is reported as Invalid_topology.
  if (chain.Size() != edges.Size())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "String::Internal_Check_Integrity:  # sorted Edges (%d) != # unsorted Edges (%d)!\n", chain.Size(),
      edges.Size()));
    return Error::Invalid_topology;
  }
  return result;
}

} // namespace RQ
