// ComplexTopologyInquirer: stateless queries that span several topology entities: how an
// edge or a vertex is used when the senses of its uses are ignored, which edge joins two
// vertices, how to step along the boundary of a sheet or around a vertex, which coedges of
// a loop enclose area, and the conversion of one list of entities into another.
//
// Terms: the partner of a coedge is its next coedge around the edge (ec_next_p_), its
// radial predecessor the coedge whose partner it is; a string edge is an edge held by a
// string (it bounds sheets), a sheet-interior edge one without a string; an independent
// boundary vertex is one that owns itself.
//
// Conventions of every query:
//   - entities come in as pointers to const; every output list and sense array is cleared
//     at the start;
//   - queries that gather distinct entities do so through an EntitySet (a marker bit
//     private to the call), each entity once in order of first acceptance; a per-entity
//     list fed to the set in one step goes in from its last entry to its first;
//   - filters that drop entries walk from the last entry to the first and move the last
//     entry into each gap, so kept entries do not keep their order;
//   - the sets that both add and remove (bounding edges, bounding coedges) hand out their
//     members in no particular order.
// With no free marker bit (the process has 63) a set marks nothing and a list may hold an
// entity more than once; the walks still end, since they follow finite rings.
//
// The element-level queries and the list conversions report no error of their own: they
// answer 0, a flag, an entity or a list. The orientation, connectivity and separation
// queries below say what they report; every walk among them that ends only when it meets
// entities it already holds (the face walks, the edge-bounded faces, the connected
// topology of a vertex and the recursive neighbour regions) needs marker bits of its own:
// when the pool has none left it answers General_unknown (1), after the pool's message,
// with its outputs cleared (the recursive neighbour list is left as given), and walks
// nothing. Those calling them pass the 1 on. Threads: the queries take no lock and change only the mark bits they reserved, so
// they may run concurrently over topology that nothing changes meanwhile.
#ifndef RQ_TOPOLOGY_COMPLEXTOPOLOGYINQUIRER_H
#define RQ_TOPOLOGY_COMPLEXTOPOLOGYINQUIRER_H

#include "rq/base/ClassID.h"
#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

class Coedge;
class Face;
class Loop;
class Model;
class Region;
class Sheet;
class Shell;
class String;

class ComplexTopologyInquirer
{
public:
  ComplexTopologyInquirer() = delete;

  // ---- Element-level queries ----

  // True when the model has no shell, no wire edge and no wire vertex.
  static bool Model_Inquire_Empty(Model const* model);
  // The sheet's faces that are not listed (in no particular order).
  static Error Sheet_Inquire_UnlistedFaces(Sheet const* sheet, EntityList<Face> const& listed,
                                           EntityList<Face>& out);
  // 0 wire, 1 one coedge, 2 two coedges (whatever their senses), 3 more.
  static Error Edge_Inquire_UnorientedTopologicalType(Edge const* edge, Edge::TopolType* type);
  // 0 wire vertex; 1 on the rim of one open fan of faces; 2 inside one closed fan (or
  // alone in one singular loop); 3 anything else. The fan walk turns where two faces
  // meet with the same sense on an edge.
  static Error Vertex_Inquire_UnorientedTopologicalType(Vertex const* vertex, Vertex::TopolType* type);
  // An edge other than `excluded` from `from` to `to` (sense 0) or from `to` to `from`
  // (sense 1); false, a null edge and sense 0 when there is none.
  static bool Vertex_Inquire_EdgeConnectingVertex(Vertex const* from, Vertex const* to, Edge const* excluded,
                                                  Edge** edge, unsigned char* sense);
  // The face across the coedge's edge from the coedge's face used with `sense`, with the
  // sense that orients it consistently (the same face, opposite sense, on a lamina edge).
  static Error OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(Face const* face, unsigned char sense,
                                                                Coedge const* coedge, Face** adjacent,
                                                                unsigned char* adjacent_sense);
  // The coedge before (after) the given one along the boundary of its sheet, turning
  // about its start (end) vertex across sheet-interior edges; `count` receives the number
  // of interior edges passed. Null after a full turn that meets no string edge.
  static Coedge* Coedge_Inquire_PrevInSheetBoundary(Coedge const* coedge, int* count);
  static Coedge* Coedge_Inquire_NextInSheetBoundary(Coedge const* coedge, int* count);
  // The first coedge on a string edge met turning about the coedge's start vertex (from
  // the coedge itself); null, with `count` the edges passed, when the vertex lies inside
  // the sheet.
  static Coedge* Coedge_Inquire_PrevSheetBoundaryAroundVertex(Coedge const* coedge, int* count);
  static Coedge* Coedge_Inquire_NextSheetBoundaryAroundVertex(Coedge const* coedge, int* count);
  // The coedges that start at the coedge's start vertex, from it around the vertex until
  // the sheet boundary or the coedge itself is reached.
  static EntityList<Coedge> Coedge_Inquire_InteriorFan(Coedge const* coedge);
  // The loop's coedges less those of edges that the loop runs along twice in opposite
  // directions (slits and bridges); nothing for a singular loop.
  static Error Loop_Inquire_AreaEnclosingCoedges(Loop const* loop, EntityList<Coedge>* coedges);

  // ---- List conversions (distinct entities unless said otherwise) ----

  static Error Faces_Inquire_Sheets(EntityList<Face> const* faces, EntityList<Sheet>* sheets);
  static Error Edges_Inquire_Sheets(EntityList<Edge> const* edges, EntityList<Sheet>* sheets);
  static Error Edges_Inquire_Strings(EntityList<Edge> const* edges, EntityList<String>* strings);
  static Error Sheets_Inquire_Strings(EntityList<Sheet> const* sheets, EntityList<String>* strings);
  // Each sheet's front shell, then its back shell.
  static Error Sheets_Inquire_Shells(EntityList<Sheet> const* sheets, EntityList<Shell>* shells);
  static Error Sheets_Inquire_Regions(EntityList<Sheet> const* sheets, EntityList<Region>* regions);
  static Error Edges_Inquire_Vertices(EntityList<Edge> const* edges, EntityList<Vertex>* vertices);
  static Error Faces_Inquire_Vertices(EntityList<Face> const* faces, EntityList<Vertex>* vertices);
  static Error Vertices_Inquire_Edges(EntityList<Vertex> const* vertices, EntityList<Edge>* edges);
  static Error Faces_Inquire_Edges(EntityList<Face> const* faces, EntityList<Edge>* edges);
  // Every string edge of the faces and every sheet-interior edge that they use an odd
  // number of times (no particular order).
  static Error Faces_Inquire_BoundingEdges(EntityList<Face> const* faces, EntityList<Edge>* edges);
  // The vertices of the bounding edges.
  static Error Faces_Inquire_BoundingVertices(EntityList<Face> const* faces, EntityList<Vertex>* vertices);
  // Every coedge on a string edge and every coedge on a sheet-interior edge whose partner
  // belongs to no listed face (no particular order).
  static Error Faces_Inquire_BoundingCoedges(EntityList<Face> const* faces, EntityList<Coedge>* coedges);
  // The sheet-interior edges met a second time, in the order of that meeting.
  static Error Faces_Inquire_ConnectingSheetInteriorEdges(EntityList<Face> const* faces, EntityList<Edge>* edges);
  // The faces' vertices that are not on a sheet boundary and not bounding vertices.
  static Error Faces_Inquire_ConnectingSheetInteriorVertices(EntityList<Face> const* faces,
                                                             EntityList<Vertex>* vertices);
  // The string edges of the sheet that also bound `other`.
  static Error Sheet_Inquire_EdgesConnectingSheet(Sheet const* sheet, Sheet const* other, EntityList<Edge>* edges);
  // The sheet's vertices (edges) whose owning topology is of class `id`.
  static void Sheet_Inquire_VerticesByOwningTopologyClassID(Sheet const* sheet, ClassID const& id,
                                                            EntityList<Vertex>* vertices);
  static void Sheet_Inquire_EdgesByOwningTopologyClassID(Sheet const* sheet, ClassID const& id,
                                                         EntityList<Edge>* edges);
  // The region's vertices (edges) whose owning topology is of class `id`.
  static void Region_Inquire_VerticesByOwningTopologyClassID(Region const* region, ClassID const& id,
                                                             EntityList<Vertex>* vertices);
  static void Region_Inquire_EdgesByOwningTopologyClassID(Region const* region, ClassID const& id,
                                                          EntityList<Edge>* edges);
  static void Model_Inquire_VerticesByOwningTopologyClassID(Model const* model, ClassID const& id,
                                                            EntityList<Vertex>* vertices);
  static void Model_Inquire_EdgesByOwningTopologyClassID(Model const* model, ClassID const& id,
                                                         EntityList<Edge>* edges);
  static void String_Inquire_VerticesByOwningTopologyClassID(String const* string, ClassID const& id,
                                                             EntityList<Vertex>* vertices);
  // The distinct vertices of the strings (each string's list from its last entry).
  static Error Strings_Inquire_Vertices(EntityList<String> const* strings, EntityList<Vertex>* vertices);
  // Each independent boundary vertex of the string once for every entry of its oriented
  // strings that is `other`.
  static Error String_Inquire_VerticesConnectingString(String const* string, String const* other,
                                                       EntityList<Vertex>* vertices);

  // ---- Orientation ----
  // A sense is 0 (the face, sheet or edge used unchanged) or 1 (used reversed). An oriented
  // face (f, s) steps to its neighbours with OrientedFace_Inquire_AdjacentSheetFaceAroundEdge;
  // the face walks are breadth-first, with their output list as the queue.

  // Every oriented face reached from (face, sense) across any edge, the start first; a face
  // reached with both senses (the two sides of an open sheet) is listed twice.
  static Error Face_Inquire_ConnectedOrientedFaces(Face const* face, unsigned char sense, EntityList<Face>* faces,
                                                   Array<unsigned char>* senses);
  // The faces reached from (face, 0) across edges with exactly two coedges (and, with
  // `stop_at_strings`, no string), each with the sense that orients it consistently with
  // the face; with `same_sense_only` only faces reached with sense 0. A face needed with
  // both senses logs "ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces:
  // Mobius topology detected!\n" (two blanks after the colon) and gives 3079 with both
  // outputs cleared.
  static Error Face_Inquire_SimplyConnectedOrientedSheetFaces(Face const* face, bool same_sense_only,
                                                              bool stop_at_strings, EntityList<Face>* faces,
                                                              Array<unsigned char>* senses);
  // Which string edges stop the walks above: none, the edges of permanent strings only
  // (the edges that editing parks in the model's temporary string are crossed: turning a
  // face parks there the edges across which it disagrees with its neighbours), or all.
  enum class StringStop
  {
    None,
    Permanent,
    All
  };
  static Error Face_Inquire_SimplyConnectedOrientedSheetFaces(Face const* face, bool same_sense_only, StringStop stop,
                                                              EntityList<Face>* faces, Array<unsigned char>* senses);
  // One coedge per boundary cycle of the sheet region around the face (bounded by string
  // edges): the cycle's last coedge, from the one that started it, whose start vertex is an
  // independent boundary vertex, or the starting coedge when it has none.
  static Error Face_Inquire_SheetBoundaries(Face const* face, EntityList<Coedge>* coedges);
  // Consumes the list: splits it into components (walks as above, `same_sense_only`
  // false) and lists, in component order, the faces reversed against their component's
  // first face. A 3079 returns at once: the output keeps earlier components, the input the
  // faces not yet handled.
  static Error Faces_Inquire_InconsistentlyOrientedSheetFaces(EntityList<Face>* faces, bool stop_at_strings,
                                                              EntityList<Face>* out);
  static Error Faces_Inquire_InconsistentlyOrientedSheetFaces(EntityList<Face>* faces, StringStop stop,
                                                              EntityList<Face>* out);
  // The sheet's faces reversed against their neighbours inside regions bounded by
  // permanent strings.
  static Error Sheet_Inquire_InconsistentlyOrientedFaces(Sheet const* sheet, EntityList<Face>* out);
  // The sheets to reverse so that the model's faces agree across manifold edges, strings
  // included. A sheet with faces of both kinds logs "INTERNAL ERROR:
  // ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets:  Sheet has not
  // been separated!\n" and gives 2089 (the output keeps the sheets gathered).
  static Error Model_Inquire_InconsistentlyOrientedSheets(Model const* model, EntityList<Sheet>* out);
  // The distinct oriented sheets of the oriented faces: sense 0 ones first, then sense 1
  // ones; a sheet used both ways is listed twice.
  static Error OrientedFaces_Inquire_OrientedSheets(EntityList<Face> const* faces,
                                                    Array<unsigned char> const* senses, EntityList<Sheet>* sheets,
                                                    Array<unsigned char>* sheet_senses);
  // The shell's oriented sheets less the sheets it uses on both sides (no particular order).
  static Error Shell_Inquire_VolumeEnclosingOrientedSheets(Shell const* shell, EntityList<Sheet>* sheets,
                                                           Array<unsigned char>* senses);
  // The model's sheets whose front shell's region is finite and back shell's infinite.
  static Error Model_Inquire_SheetsPointingAwayFromInfiniteRegion(Model const* model, EntityList<Sheet>* out);
  // The region's sheets used against its kind (a finite region uses its sheets with 1, the
  // infinite one with 0).
  static Error Region_Inquire_InconsistentlyOrientedSheets(Region const* region, EntityList<Sheet>* out);
  // The string edge continuing the oriented edge past its end (before its start), where
  // exactly two string edge ends meet; null otherwise, at an independent boundary vertex
  // with `stop_at_boundary_vertices`, for a continuation in another string with that flag
  // (a warning), or for one of the other sense with `same_sense_only` (its sense is then
  // written). Errors: "ComplexTopologyInquirer::OrientedEdge_Inquire_NextStringEdge:  Edge
  // does not belong to a String!\n" and "INTERNAL ERROR:  ComplexTopologyInquirer::
  // OrientedEdge_Inquire_NextStringEdge:  Unexpected configuration of String Edges!\n"
  // (Prev likewise); warnings "ComplexTopologyInquirer::OrientedEdge_Inquire_NextStringEdge:
  // Edge not in same String but joining Vertex not marked as Model boundary!\n" (Prev
  // likewise).
  static Edge* OrientedEdge_Inquire_NextStringEdge(Edge const* edge, unsigned char sense, unsigned char* next_sense,
                                                   bool same_sense_only, bool stop_at_boundary_vertices);
  static Edge* OrientedEdge_Inquire_PrevStringEdge(Edge const* edge, unsigned char sense, unsigned char* prev_sense,
                                                   bool same_sense_only, bool stop_at_boundary_vertices);
  // The chain of string edges through the edge, from its backward end to its forward end,
  // each with the sense in which it runs along the edge; a closed chain once.
  static Error Edge_Inquire_SimplyConnectedOrientedStringEdges(Edge const* edge, bool same_sense_only,
                                                               bool stop_at_boundary_vertices,
                                                               EntityList<Edge>& edges, Array<unsigned char>& senses);
  // Consumes the list: the chains' edges reversed against their chain's first edge.
  static Error Edges_Inquire_InconsistentlyOrientedStringEdges(EntityList<Edge>* edges,
                                                               bool stop_at_boundary_vertices, EntityList<Edge>* out);
  static Error String_Inquire_InconsistentlyOrientedEdges(String const* string, EntityList<Edge>* out);
  // The strings to reverse; a string with edges of both kinds logs "INTERNAL ERROR:
  // ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedStrings:  String has not
  // been separated!\n" and gives 2089.
  static Error Model_Inquire_InconsistentlyOrientedStrings(Model const* model, EntityList<String>* out);

  // ---- Connectivity and separation ----

  // The face and every face reached from it without crossing a bounding edge (crossing an
  // edge reaches every face around it), breadth-first.
  static Error Face_Inquire_EdgeBoundedFaces(Face const* face, EntityList<Edge> const* bounding_edges,
                                             EntityList<Face>* faces);
  // Where the listed faces of the sheet meet its other faces: those edges (with their
  // vertices) and the listed faces' independent boundary vertices that touch an unlisted
  // face of the sheet, each once in the order met.
  static Error Sheet_Inquire_FaceSeparatingEdgesAndVertices(Sheet const* sheet, EntityList<Face> const* faces,
                                                            EntityList<Edge>* edges, EntityList<Vertex>* vertices);
  // The vertices at which the listed edges of the string meet its other edges.
  static Error String_Inquire_EdgeSeparatingVertices(String const* string, EntityList<Edge> const* edges,
                                                     EntityList<Vertex>* vertices);
  // The distinct other regions across the region's oriented sheets.
  static Error Region_Inquire_NeighborRegions(Region const* region, EntityList<Region>* regions);
  // Extends the list, keeping its entries and order, with every region connected to them
  // through shared sheets, breadth-first, none twice.
  static Error Regions_Inquire_NeighborRegions_Recursive(EntityList<Region>& regions);
  // The distinct other shells across the shell's oriented sheets.
  static Error Shell_Inquire_NeighborShells(Shell const* shell, EntityList<Shell>* shells);
  // Everything reached from the vertex through sheets and strings; the vertices
  // breadth-first from the vertex.
  static Error Vertex_Inquire_ConnectedTopology(Vertex const* vertex, EntityList<Sheet>& sheets,
                                                EntityList<String>& strings, EntityList<Vertex>& vertices);
  // As above, with the regions around that part and the parts those regions reach.
  static Error Vertex_Inquire_RegionConnectedTopology(Vertex const* vertex, EntityList<Region>& regions,
                                                      EntityList<Sheet>& sheets, EntityList<String>& strings,
                                                      EntityList<Vertex>& vertices);
};

} // namespace RQ

#endif
