// ComplexTopologyInquirer: the orientation queries: spreading the orientation of a face to
// its neighbours, the faces, sheets and edges whose orientation disagrees with their
// neighbours', the oriented sheets of oriented faces and the volume-enclosing sheets of a
// shell, and the chains of string edges.
#include "rq/topology/ComplexTopologyInquirer.h"

#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Model.h"
#include "rq/topology/OrientedEntitySet.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TemporaryString.h"

namespace RQ
{

namespace
{

// Passing null for the list asks for the number alone. The face spreading below uses it to cross
// just those edges that have exactly two coedges.
int Coedge_Count(Edge const* edge)
{
  int count = 0;
  edge->Inquire_Coedges(nullptr, &count);
  return count;
}

// Takes the members of `component` out of `input` (one pass from its end, unordered).
template<class T>
void Remove_Component(EntityList<T>* input, EntityList<T> const& component)
{
  // Equal sizes stand for equal contents here, which holds as long as component is drawn from
  // input and neither repeats an entity. The set is then not needed.
  if (component.Size() == input->Size())
  {
    input->Clear();
    return;
  }
  EntitySet<T> members(component);
  for (int i = input->Size() - 1; i >= 0; i--)
    if (members.Contains((*input)[i]))
    {
      // Each member takes out one entry and then leaves the set, so a second entry of the same
      // entity nearer the front would stay in input.
      members.Remove((*input)[i]);
      input->RemoveUnordered(i);
    }
}

// Takes the members of `component` whose sense is 1 (reversed) into `out`, then the whole
// component out of `input`.
template<class T>
void Take_Reversed(EntityList<T>* input, EntityList<T> const& component, Array<unsigned char> const& senses,
                   EntityList<T>* out)
{
  // Senses are relative to the entity the component was grown from, which has sense 0 and so is
  // never reported. Senses {0, 1, 1, 0} send entries 1 and 2 to out, after which all four leave
  // input.
  for (int i = 0; i < component.Size(); i++)
    if (senses[i] == 1)
      out->Append(component[i]);
  Remove_Component(input, component);
}

// Whether the owners found for the reversed entities hold those entities and no more (each
// component was separated into owners of its own); logs `message` when not.
template<class O, class T>
bool Separated(EntityList<O> const& owners, void (O::*inquire)(EntityList<T>*, int*) const, int expected,
               char const* message)
{
  // Each reversed entity lies in one of the owners, so equal totals mean the owners hold nothing
  // else. With 3 reversed faces in a sheet of 5, the total is 5 instead of 3 and the check fails.
  // The member pointer lets the same test serve the faces of sheets and the edges of strings.
  int total = 0;
  for (int i = 0; i < owners.Size(); i++)
  {
    int count = 0;
    (owners[i]->*inquire)(nullptr, &count);
    total += count;
  }
  if (total == expected)
    return true;
  ErrorLogger::LogError(message);
  return false;
}

} // namespace

// ---- Spreading an orientation ----

Error ComplexTopologyInquirer::Face_Inquire_ConnectedOrientedFaces(Face const* face, unsigned char sense,
                                                                   EntityList<Face>* faces,
                                                                   Array<unsigned char>* senses)
{
  faces->Clear();
  senses->Clear();
  // The loop below ends only because the set refuses pairs it already holds. If the set could not
  // be marked, the method returns an error before any walking, with both outputs empty.
  OrientedEntitySet<Face> held;
  if (!held.Inquire_Marked())
    return Error::General_unknown;
  held.Insert(face, sense);
  faces->Append(const_cast<Face*>(face));
  senses->Append(sense);
  EntityList<Coedge> coedges;
  // The output list doubles as the work queue: i runs towards an end that moves as neighbours are
  // appended, so the faces come out breadth first. The senses array grows in step, and entry i of
  // both belongs together.
  for (int i = 0; i < faces->Size(); i++)
  {
    Face const* const f = (*faces)[i];
    unsigned char const sigma = (*senses)[i];
    f->Inquire_Coedges(&coedges, nullptr);
    for (int j = 0; j < coedges.Size(); j++)
    {
      Face* g = nullptr;
      unsigned char tau = 0;
      OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(f, sigma, coedges[j], &g, &tau);
      // Membership is by face and sense together. A face reached once with sense 0 and once with
      // sense 1 is therefore listed twice, which is accepted here but treated as an error in the
      // simply connected variant below.
      if (g && held.Insert(g, tau))
      {
        faces->Append(g);
        senses->Append(tau);
      }
    }
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces(Face const* face, bool same_sense_only,
                                                                              bool stop_at_strings,
                                                                              EntityList<Face>* faces,
                                                                              Array<unsigned char>* senses)
{
  // The flag reaches just two of the stops, All and None; Permanent has to be asked for through
  // the overload taking a StringStop.
  return Face_Inquire_SimplyConnectedOrientedSheetFaces(face, same_sense_only,
                                                        stop_at_strings ? StringStop::All : StringStop::None, faces,
                                                        senses);
}

Error ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces(Face const* face, bool same_sense_only,
                                                                              StringStop stop,
                                                                              EntityList<Face>* faces,
                                                                              Array<unsigned char>* senses)
{
  Model* const model = face->Inquire_Model();
  // The temporary string is looked up only for Permanent. Without a model it stays null, and
  // Permanent then stops at every String edge, just as All does.
  String const* const temporary =
    stop == StringStop::Permanent && model ? TemporaryString::Model_Inquire_TemporaryString(model, false) : nullptr;
  // All stops at any edge in a String, Permanent at any except those of the temporary string, and
  // None at no String edge. Edges outside a String never stop the spread.
  auto const stops = [stop, temporary](Edge const* edge) {
    String const* const string = edge->Inquire_String();
    return string && (stop == StringStop::All || (stop == StringStop::Permanent && string != temporary));
  };
  faces->Clear();
  senses->Clear();
  OrientedEntitySet<Face> held;
  if (!held.Inquire_Marked())
    return Error::General_unknown;
  // The starting face defines sense 0, so every other sense tells whether that face agrees with it
  // (0) or is reversed against it (1).
  held.Insert(face, 0);
  faces->Append(const_cast<Face*>(face));
  senses->Append(0);
  Error result = Error::No_errors;
  EntityList<Coedge> coedges;
  for (int i = 0; i < faces->Size() && result == Error::No_errors; i++)
  {
    Face const* const f = (*faces)[i];
    unsigned char const sigma = (*senses)[i];
    f->Inquire_Coedges(&coedges, nullptr);
    for (int j = 0; j < coedges.Size(); j++)
    {
      Edge const* const edge = coedges[j]->Inquire_Edge();
      // An edge with one coedge has no neighbour to go to, and one with three or more has no
      // single neighbour, so the spread crosses only edges with two.
      if (Coedge_Count(edge) != 2 || stops(edge))
        continue;
      Face* g = nullptr;
      unsigned char tau = 0;
      OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(f, sigma, coedges[j], &g, &tau);
      // With same_sense_only a neighbour of the other sense is left out without an error. As the
      // start has sense 0, all listed faces then have sense 0, and the Mobius case below cannot
      // arise.
      if (!g || (same_sense_only && tau != sigma) || held.Contains(g, tau))
        continue;
      // The pair (g, tau) is new, yet g is already held with the opposite sense. Two paths from
      // the start thus give g contradictory orientations, so no consistent one exists.
      if (held.Contains(g, tau == 1 ? 0 : 1))
      {
        ErrorLogger::LogError(
          "ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces:  Mobius topology detected!\n");
        result = Error::Irreconcilable_orientations;
      }
      held.Insert(g, tau);
      faces->Append(g);
      senses->Append(tau);
      if (result != Error::No_errors)
        break;
    }
  }
  // A failed run hands back empty lists, so callers never see the part gathered before the
  // contradiction.
  if (result != Error::No_errors)
  {
    faces->Clear();
    senses->Clear();
  }
  return result;
}

Error ComplexTopologyInquirer::Face_Inquire_SheetBoundaries(Face const* face, EntityList<Coedge>* coedges)
{
  coedges->Clear();
  // The visited set is reserved first: the cycle walk below ends only on membership.
  EntitySet<Coedge> visited;
  EntityList<Face> faces;
  Array<unsigned char> senses;
  // Collects the patch around face that can be reached in the same sense without crossing a String
  // edge. Its boundary cycles are then found from its coedges on String edges.
  Error const gathered = Face_Inquire_SimplyConnectedOrientedSheetFaces(face, true, true, &faces, &senses);
  if (gathered != Error::No_errors)
    return gathered;
  if (visited.Inquire_Marker() == 0)
    return Error::General_unknown;
  EntityList<Coedge> loop;
  for (int i = 0; i < faces.Size(); i++)
  {
    faces[i]->Inquire_Coedges(&loop, nullptr);
    for (int j = 0; j < loop.Size(); j++)
    {
      Coedge* const c = loop[j];
      // Cycles are started only from String edges, and a coedge passed in an earlier walk does not
      // start another, so each cycle is reported by one coedge.
      if (!c->Inquire_Edge()->Inquire_String() || visited.Contains(c))
        continue;
      // Chooses the coedge that stands for the cycle: the last one met that starts at an
      // independent boundary vertex, or the first one when there is none. In a walk c0, c1, c2, c3
      // where c1 and c3 start at such vertices, c3 is appended.
      Coedge* d = c;
      for (Coedge* q = c; q && !visited.Contains(q);)
      {
        visited.Insert(q);
        if (q->Inquire_StartVertex()->Inquire_IndependentBoundary())
          d = q;
        // The call wants somewhere to put this number; the walk makes no use of it.
        int passed = 0;
        q = Coedge_Inquire_NextInSheetBoundary(q, &passed);
      }
      coedges->Append(d);
    }
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_InconsistentlyOrientedSheetFaces(EntityList<Face>* faces,
                                                                              bool stop_at_strings,
                                                                              EntityList<Face>* out)
{
  return Faces_Inquire_InconsistentlyOrientedSheetFaces(faces, stop_at_strings ? StringStop::All : StringStop::None,
                                                        out);
}

Error ComplexTopologyInquirer::Faces_Inquire_InconsistentlyOrientedSheetFaces(EntityList<Face>* faces,
                                                                              StringStop stop,
                                                                              EntityList<Face>* out)
{
  out->Clear();
  EntityList<Face> component;
  Array<unsigned char> senses;
  // Consumes the caller's list: it is empty on success, while an error leaves the components not
  // yet handled in it. Each pass removes at least the seed, so the loop ends.
  while (faces->Size() > 0)
  {
    Error const status =
      Face_Inquire_SimplyConnectedOrientedSheetFaces((*faces)[0], false, stop, &component, &senses);
    if (status != Error::No_errors)
      return status;
    Take_Reversed(faces, component, senses, out);
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Sheet_Inquire_InconsistentlyOrientedFaces(Sheet const* sheet, EntityList<Face>* out)
{
  // The search empties the list it is given, so it works on this local one. Permanent lets the
  // comparison run across edges of the temporary string but not across other String edges.
  EntityList<Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  return Faces_Inquire_InconsistentlyOrientedSheetFaces(&faces, StringStop::Permanent, out);
}

Error ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets(Model const* model, EntityList<Sheet>* out)
{
  out->Clear();
  EntityList<Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  EntityList<Face> inconsistent;
  // Passing false lets the spread cross String edges too, so faces of different sheets are
  // compared with each other wherever an edge has two coedges.
  Error const status = Faces_Inquire_InconsistentlyOrientedSheetFaces(&faces, false, &inconsistent);
  if (status != Error::No_errors)
    return status;
  Faces_Inquire_Sheets(&inconsistent, out);
  // A sheet can be reported as a whole only if all its faces are reversed. If it mixes both kinds
  // the counts differ and an error is returned, with out still holding the sheets found.
  if (!Separated(*out, &Sheet::Inquire_Faces, inconsistent.Size(),
                 "INTERNAL ERROR:  ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets:  "
                 "Sheet has not been separated!\n"))
    return Error::Invalid_specification;
  return Error::No_errors;
}

// ---- Oriented sheets ----

Error ComplexTopologyInquirer::OrientedFaces_Inquire_OrientedSheets(EntityList<Face> const* faces,
                                                                    Array<unsigned char> const* senses,
                                                                    EntityList<Sheet>* sheets,
                                                                    Array<unsigned char>* sheet_senses)
{
  OrientedEntitySet<Sheet> held;
  // Entry i of senses belongs to face i, so the two inputs must run in parallel. A sheet whose
  // faces come with both senses is held once for each.
  for (int i = 0; i < faces->Size(); i++)
    held.Insert((*faces)[i]->Inquire_Sheet(), (*senses)[i]);
  held.Clear(sheets, sheet_senses);
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Shell_Inquire_VolumeEnclosingOrientedSheets(Shell const* shell,
                                                                           EntityList<Sheet>* sheets,
                                                                           Array<unsigned char>* senses)
{
  shell->Inquire_OrientedSheets(sheets, senses, nullptr);
  // Toggling leaves in the set the sheets that occur an odd number of times. A sheet listed twice
  // has the shell on both its sides and encloses no volume: from A, B, B only A remains.
  EntitySet<Sheet> once;
  for (int i = 0; i < sheets->Size(); i++)
  {
    Sheet const* const sheet = (*sheets)[i];
    if (once.Contains(sheet))
      once.Remove(sheet);
    else
      once.Insert(sheet);
  }
  for (int i = sheets->Size() - 1; i >= 0; i--)
    if (!once.Contains((*sheets)[i]))
    {
      // Both arrays lose the same index in the same way, which keeps each sense beside its sheet.
      sheets->RemoveUnordered(i);
      senses->RemoveUnordered(i);
    }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Model_Inquire_SheetsPointingAwayFromInfiniteRegion(Model const* model,
                                                                                  EntityList<Sheet>* out)
{
  model->Inquire_Sheets(out, nullptr);
  // A side without a shell gives null, and the test below then rejects the sheet, since it needs a
  // region on both sides.
  auto region = [](Sheet const* sheet, bool front) -> Region const* {
    Shell const* const shell = sheet->Inquire_Shell(front);
    return shell ? shell->Inquire_Region() : nullptr;
  };
  for (int i = out->Size() - 1; i >= 0; i--)
  {
    Region const* const front = region((*out)[i], true);
    Region const* const back = region((*out)[i], false);
    // Keeps a sheet only when its front region is finite and its back region is infinite. Sheets
    // between two finite regions, or with the infinite one in front, are dropped.
    if (!(front && !front->Inquire_Infinite() && back && back->Inquire_Infinite()))
      out->RemoveUnordered(i);
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Region_Inquire_InconsistentlyOrientedSheets(Region const* region,
                                                                           EntityList<Sheet>* out)
{
  out->Clear();
  EntityList<Sheet> sheets;
  Array<unsigned char> senses;
  region->Inquire_OrientedSheets(&sheets, &senses, nullptr);
  // The sense every sheet should have: 0 seen from an infinite region, 1 from a finite one. A
  // sheet listed under both senses mismatches in one of its two entries and so is reported once.
  unsigned char const expected = region->Inquire_Infinite() ? 0 : 1;
  for (int i = 0; i < sheets.Size(); i++)
    if (senses[i] != expected)
      out->Append(sheets[i]);
  return Error::No_errors;
}

// ---- Chains of string edges ----

namespace
{

// The continuation of (edge, sense) at the vertex where it ends (`forward`) or starts.
Edge* Continue_StringEdge(Edge const* edge, unsigned char sense, unsigned char* out_sense, bool same_sense_only,
                          bool stop_at_boundary_vertices, bool forward)
{
  char const* const name = forward ? "OrientedEdge_Inquire_NextStringEdge" : "OrientedEdge_Inquire_PrevStringEdge";
  *out_sense = 0;
  if (!edge->Inquire_String())
  {
    ErrorLogger::LogError(
      CharString::Sprintf("ComplexTopologyInquirer::%s:  Edge does not belong to a String!\n", name));
    return nullptr;
  }
  // Picks the vertex to continue from. Forwards this is the end vertex for sense 0 and the start
  // vertex for sense 1; backwards it is the other way round.
  bool const at_end = forward == (sense == 0);
  Vertex const* const v = at_end ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
  if (stop_at_boundary_vertices && v->Inquire_IndependentBoundary())
    return nullptr;
  EntityList<Edge> edges;
  Array<unsigned char> leaving;
  v->Inquire_OrientedStringEdges(&edges, &leaving, nullptr);
  // One entry means the chain ends here, three or more mean it branches; only with exactly two is
  // the continuation unique.
  if (edges.Size() != 2)
    return nullptr;
  // Forwards the given edge arrives at v (leaves with the other sense); backwards it leaves
  // v with its own sense. The continuation keeps (forwards) or flips (backwards) the
  // other entry's leaving sense.
  unsigned char const given = forward ? (sense == 0 ? 1 : 0) : sense;
  // The sense is compared as well as the edge because a closed edge appears in both entries.
  // Forwards with sense 0, given is 1: for entries (edge, 0) and (edge, 1) the second matches,
  // other becomes 0, and the edge is its own continuation with sense 0.
  int other = -1;
  if (edges[0] == edge && leaving[0] == given)
    other = 1;
  else if (edges[1] == edge && leaving[1] == given)
    other = 0;
  if (other < 0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  ComplexTopologyInquirer::%s:  Unexpected configuration of String Edges!\n", name));
    return nullptr;
  }
  Edge* const next = edges[other];
  *out_sense = forward ? leaving[other] : (leaving[other] == 0 ? 1 : 0);
  // When walks stop at boundary vertices, the String should change only at such a vertex, and that
  // case returned earlier. A change found here is logged and ends the chain.
  if (stop_at_boundary_vertices && next->Inquire_String() != edge->Inquire_String())
  {
    ErrorLogger::LogWarning(CharString::Sprintf(
      "ComplexTopologyInquirer::%s:  Edge not in same String but joining Vertex not marked as Model boundary!\n",
      name));
    return nullptr;
  }
  // The sense has already been written by now, so it has meaning only when the returned edge is
  // not null.
  if (same_sense_only && *out_sense != sense)
    return nullptr;
  return next;
}

} // namespace

Edge* ComplexTopologyInquirer::OrientedEdge_Inquire_NextStringEdge(Edge const* edge, unsigned char sense,
                                                                   unsigned char* next_sense, bool same_sense_only,
                                                                   bool stop_at_boundary_vertices)
{
  return Continue_StringEdge(edge, sense, next_sense, same_sense_only, stop_at_boundary_vertices, true);
}

Edge* ComplexTopologyInquirer::OrientedEdge_Inquire_PrevStringEdge(Edge const* edge, unsigned char sense,
                                                                   unsigned char* prev_sense, bool same_sense_only,
                                                                   bool stop_at_boundary_vertices)
{
  return Continue_StringEdge(edge, sense, prev_sense, same_sense_only, stop_at_boundary_vertices, false);
}

Error ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges(Edge const* edge, bool same_sense_only,
                                                                               bool stop_at_boundary_vertices,
                                                                               EntityList<Edge>& edges,
                                                                               Array<unsigned char>& senses)
{
  edges.Clear();
  senses.Clear();
  // The given edge has sense 0 and is the reference. The chain is first followed backwards, then
  // turned round, then followed forwards, so it comes out in order from one end to the other.
  edges.Append(const_cast<Edge*>(edge));
  senses.Append(0);
  for (;;)
  {
    unsigned char sense = 0;
    Edge* const p = OrientedEdge_Inquire_PrevStringEdge(edges[edges.Size() - 1], senses[senses.Size() - 1], &sense,
                                                        same_sense_only, stop_at_boundary_vertices);
    // A null means the chain has ended, while meeting edges[0], still the given edge at this
    // point, means it is closed.
    if (!p || p == edges[0])
      break;
    edges.Append(p);
    senses.Append(sense);
  }
  int const n = edges.Size();
  // Puts the farthest predecessor first and the given edge last, ready for appending successors.
  // From e with predecessors d and c, [e, d, c] becomes [c, d, e], and successors f and g then
  // extend it to [c, d, e, f, g].
  for (int j = 0; j < n / 2; j++)
  {
    Edge* const e = edges[j];
    edges[j] = edges[n - 1 - j];
    edges[n - 1 - j] = e;
    unsigned char const s = senses[j];
    senses[j] = senses[n - 1 - j];
    senses[n - 1 - j] = s;
  }
  for (;;)
  {
    unsigned char sense = 0;
    Edge* const next = OrientedEdge_Inquire_NextStringEdge(edges[edges.Size() - 1], senses[senses.Size() - 1],
                                                           &sense, same_sense_only, stop_at_boundary_vertices);
    // On a closed chain the backward walk has already collected every edge. For a ring a, b, c
    // started at a, the list is now [b, c, a]; the successor of a is b, which is edges[0], so the
    // loop stops at once.
    if (!next || next == edges[0])
      break;
    edges.Append(next);
    senses.Append(sense);
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Edges_Inquire_InconsistentlyOrientedStringEdges(EntityList<Edge>* edges,
                                                                               bool stop_at_boundary_vertices,
                                                                               EntityList<Edge>* out)
{
  out->Clear();
  EntityList<Edge> chain;
  Array<unsigned char> senses;
  while (edges->Size() > 0)
  {
    // The result needs no test, as that method returns No_errors on every path. The chain always
    // holds its starting edge, so each pass shortens the input and the loop ends.
    Edge_Inquire_SimplyConnectedOrientedStringEdges((*edges)[0], false, stop_at_boundary_vertices, chain, senses);
    Take_Reversed(edges, chain, senses, out);
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::String_Inquire_InconsistentlyOrientedEdges(String const* string, EntityList<Edge>* out)
{
  EntityList<Edge> edges;
  string->Inquire_Edges(&edges, nullptr);
  // Stops at boundary vertices, so edges are compared only along stretches between them. The local
  // list is used up by the call.
  return Edges_Inquire_InconsistentlyOrientedStringEdges(&edges, true, out);
}

Error ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedStrings(Model const* model, EntityList<String>* out)
{
  out->Clear();
  EntityList<Edge> edges;
  Model_Inquire_EdgesByOwningTopologyClassID(model, String::Static_ClassID(), &edges);
  EntityList<Edge> inconsistent;
  // Passing false lets chains run through boundary vertices from one String into the next, so the
  // orientations of neighbouring Strings are compared. An edge without a String would be logged as
  // an error, hence the selection by owner class above.
  Edges_Inquire_InconsistentlyOrientedStringEdges(&edges, false, &inconsistent);
  Edges_Inquire_Strings(&inconsistent, out);
  // As with sheets, a String can be reported only if all its edges are reversed; otherwise an
  // error is returned with out already filled.
  if (!Separated(*out, &String::Inquire_Edges, inconsistent.Size(),
                 "INTERNAL ERROR:  ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedStrings:  "
                 "String has not been separated!\n"))
    return Error::Invalid_specification;
  return Error::No_errors;
}

} // namespace RQ
