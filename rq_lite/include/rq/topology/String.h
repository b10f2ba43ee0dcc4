// String: the abstract string (the one-dimensional topology: a ring of edges), realised
// by the curved and the mesh families. A string is one of the owning-topology classes
// (dimension 1).
//
// Members: str_extent_box_, the cached extent box; strm_p_, the string's model (null
// while it is in none); str_prev_p_ and str_next_p_, its links in the model's string
// ring; stre_p_, the first edge of its edge ring (null when it has no edges). A new string
// has all members null and no cached box.
//
// Edge ring: circular and doubly linked through the edges' estr_prev_p_ and estr_next_p_,
// in insertion order; Low_Add_Edge puts an edge before the head (at the end), and the
// edge's estr_p_ is set exactly while it is in the ring. An edge that already has a string
// is refused ("INTERNAL ERROR:  String::Low_Add_Edge:  %s %p is already attached to %s %s
// %p!\n" with "SAME" or "DIFFERENT").
//
// Sorted order: along the string from each edge's start to its end
// (Edge::Inquire_Next/PrevSortedInString). A broken chain logs "INTERNAL ERROR:
// String::Inquire_SortedEdges:  # sorted Edges (%d) != # unsorted Edges (%d)!\n" and the
// sorted inquiries then give nothing.
//
// List inquiries: with a count pointer they only count (the list is left alone); without
// one they clear the list and fill it.
//
// Extent box: the union of the edges' boxes, computed on first inquiry under the cache's
// own mutex; 2090 for a string without edges; an edge's failing status passes on.
//
// Native record (after the realisation's header): the three intervals of the cached box
// (each [1, 0] when none is cached; writing never computes one), then the UIDs of strm_p_,
// str_next_p_ and stre_p_. Reading caches a box only when all three are non-empty; the
// model rebuilds str_prev_p_ and the edge ring after a read.
//
// Operations: edges move between strings (Op_Transfer_Edges, Op_Split, Op_Merge) and a
// string separates into its chains (Op_Separate, and the variants at listed vertices or
// around listed edges). Where parts separate, their meeting vertices become independent
// boundary vertices; where strings merge, the meeting vertices become interior unless
// kept. Events: a SplitEvent (string, new string) per split, a MergeEvent (survivor,
// absorbed) per merge, the absorbed string then destroyed without a DeleteEvent; a
// DeleteEvent for a string that a split leaves empty; ChangeEvents for the string after a
// reversal, an edge maximisation that merged, a vertex transfer, and a closed string cut
// once and kept. Nothing is rolled back after a failure.
//
// Ownership: the model owns its strings; a string owns neither its edges nor its
// vertices, only its box value. Threads: one thread per model; the box is computed at most
// once per reset under the cache's mutex.
#ifndef RQ_TOPOLOGY_STRING_H
#define RQ_TOPOLOGY_STRING_H

#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Edge;
class Model;
class Region;
class Shell;
class NativeFileReader;
class Sheet;
class Vertex;

class String : public Topology
{
  RQ_DECLARE_CLASSID(String)

public:
  Model* Inquire_Model() const { return strm_p_; }
  Edge* Inquire_FirstEdge() const { return stre_p_; }

  // The edges in ring order from stre_p_ (with a count pointer only their number).
  void Inquire_Edges(EntityList<Edge>* edges, int* count) const;
  // The distinct vertices met walking the ring, each edge's start vertex, then its end.
  virtual void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;
  // The distinct sheets of the edges (each edge's sheets from the last to the first).
  virtual void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const;

  // The shells (regions) on the front, then the back side of each of the string's sheets,
  // each once.
  void Inquire_Shells(EntityList<Shell>* shells, int* count) const;
  void Inquire_Regions(EntityList<Region>* regions, int* count) const;

  // The coedge that continues `coedge` along its string on the sheet's boundary (after
  // it, or before it): null at an independent boundary vertex, or when the next (previous)
  // coedge along the sheet boundary runs with the other sense.
  static Coedge* Coedge_Inquire_NextInString(Coedge const* coedge);
  static Coedge* Coedge_Inquire_PrevInString(Coedge const* coedge);

  // A string has nothing to regularise: the flag (when given) is false. 0.
  Error Op_Regularize(bool* changed);
  // Makes the listed vertices interior vertices of this string, each with a ChangeEvent,
  // then one ChangeEvent for the string: its status when non-zero, else the last non-zero
  // vertex event's.
  Error Op_Transfer_Vertices(EntityList<Vertex>& vertices);
  // Hands out the vertices owned by this string that should not be (where it branches,
  // ends or stops being a simple chain) and makes each an independent boundary vertex; the
  // first failure is answered at once.
  Error Op_Assign_BoundaryVertices(EntityList<Vertex>& vertices) const;
  // True, with the vertices, where `other` meets this string at an independent vertex with
  // exactly one edge ending and one starting there.
  Error Op_Inquire_Mergeable(String const* other, bool* mergeable, EntityList<Vertex>* vertices) const;

  // Moves the listed edges, all of one source string (that of the first edge), into this
  // string. Where listed edges meet edges that stay in the source, the meeting vertices
  // become independent boundary vertices first (a failure there moves nothing). Where the
  // moved edges meet this string's earlier edges, the meeting vertices become interior
  // vertices of this string (Op_Transfer_Vertices), except those in `kept_vertices`
  // (optional), which stay independent. An empty list does nothing. 0 or the first failure.
  Error Op_Transfer_Edges(EntityList<Edge> const* edges, EntityList<Vertex> const* kept_vertices);
  // Moves the listed edges into a new empty string of this string's family, added to the
  // model and handed out in `new_string`, then a SplitEvent (this, new) and a box reset.
  // A string left without edges is deleted after a DeleteEvent, whose status is answered.
  // An empty list still makes the (empty) new string. The first failure is answered at once;
  // a failure after the new string was made leaves it in the model.
  Error Op_Split(EntityList<Edge> const* edges, String** new_string);
  // A MergeEvent (this, other), whose non-zero status is answered with nothing changed;
  // then all of other's edges move into this string (Op_Transfer_Edges with
  // `kept_vertices`, optional) and, on success, other leaves its model and is destroyed
  // without a DeleteEvent. Mergeability is not tested here (Op_Inquire_Mergeable).
  Error Op_Merge(String* other, EntityList<Vertex> const* kept_vertices);
  // Splits the string into its connected chains: first the boundary vertices are assigned
  // (Op_Assign_BoundaryVertices); a temporary string becomes an ordinary one; then every
  // chain met from the first edge but the last is split off into a new string, appended to
  // `new_strings` (cleared first) in the order found. A string of fewer than two edges is
  // not changed. The first failure is answered.
  Error Op_Separate(EntityList<String>* new_strings);
  // Makes the listed vertices (those not yet independent) independent boundary vertices
  // and separates the string there (Op_Separate into `new_strings`). Listed vertices
  // through which one string still runs on both sides (a closed string cut once) either
  // stay independent with a ChangeEvent for this string (`keep` true) or become ordinary
  // vertices again (`keep` false).
  Error Op_Separate_AtListedVertices(EntityList<Vertex> const* vertices, bool keep, EntityList<String>* new_strings);
  // Separates the listed edges from the rest of the string: the vertices where they meet
  // other edges of the string become independent boundary vertices, then Op_Separate into
  // `new_strings` (cleared first). Edges that meet no other edge change nothing (0).
  Error Op_Separate_ListedEdges(EntityList<Edge> const* edges, EntityList<String>* new_strings);
  // Reverses every edge in ring order, then a ChangeEvent for the string; its status.
  // Realisations that hold derived forms of the string extend it.
  virtual Error Op_Reverse_Orientation();
  // Reverses the edges that run against the string's orientation; `count` (required)
  // receives their number. The last non-zero reversal status, else 0.
  Error Op_OrientRelatively_Edges(int* count);
  // Merges the two edges at every interior vertex of the string where that is possible
  // (Vertex::Euler_Merge_Edges), then, when anything merged, a ChangeEvent for the string
  // and a box reset. A string that cannot be processed (a mesh string of degree 2 or more)
  // answers 3095 with "String::Maximize_Edges:  %s!\n" and changes nothing. The first
  // failing merge is answered at once.
  Error Maximize_Edges();

  // Kills the string: a DeleteEvent first. With `keep` the edges survive without a string
  // and the string's vertices have their owners recomputed (the first failure is
  // answered at once and the emptied string stays); without it the string's sheets, its
  // edges and then the vertices it owned (unless a model is being torn down) are killed,
  // going on after failures. Then the string leaves its model and is deleted. The last
  // non-zero status.
  Error Op_Kill(bool keep);

  // The edges in order along the string, or nothing for a broken chain; the start
  // vertex of each sorted edge and the end vertex of the last (a closed string repeats its
  // first vertex); the first and last sorted vertex (edge), both null without edges.
  virtual void Inquire_SortedEdges(EntityList<Edge>* edges, int* count) const;
  virtual void Inquire_SortedVertices(EntityList<Vertex>* vertices, int* count) const;
  virtual void Inquire_EndVertices(Vertex** ends) const;
  void Inquire_EndEdges(Edge** ends) const;

  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  virtual EntityExtentBox Compute_ExtentBox() const;
  // The cache's compute function: Compute_ExtentBox of the string.
  static EntityExtentBox Compute_ExtentBox(String const* string);
  static Error Read_Native(NativeFileReader const* reader, String* string);

protected:
  String() = default;
  ~String() override = default;

  // Links a newly constructed string into the model. 0.
  Error Op_Create(Model* model);
  // Links the edge in at the end of the edge ring (into an empty ring as its head); an
  // edge with a string is refused (message above) and left unchanged.
  void Low_Add_Edge(Edge* edge);
  // Unlinks the string from its model's ring and clears its three model links.
  void Low_Remove_From_Model();
  // Drops the cached box (for a mesh string first its cached compressed form, through
  // Reset_ExtentBox_Cached); when one was cached, the model's box too.
  void Reset_ExtentBox();
  // Drops what a mesh realisation caches about its edges. Nothing here.
  virtual void Reset_ExtentBox_Cached();
  // True when the edges are linear (every curved string; a mesh string of degree below
  // 2), which Maximize_Edges requires. True here.
  virtual bool Inquire_LinearEdges_() const;
  // Resets the box; 0. A string holds no geometry of its own.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // strm_p_ a Model, str_prev_p_ and str_next_p_ Strings, stre_p_ an Edge. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Children: the sheets, or the model of a string without sheets; parents: the edges.
  // The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The string's checks as a member of `model`: "strm_p_ invalid!\n", "estr_p_
  // invalid!\n", "%s %p lies in different %s (%p) from %s %p (%p)!\n" (3074), the
  // warning "String contains no Edges!\n".
  Error Internal_Check_Integrity(Model const* model) const;

  LazyPointer<EntityExtentBox, String, &String::Compute_ExtentBox> str_extent_box_;

  Model* strm_p_ = nullptr;
  String* str_prev_p_ = nullptr;
  String* str_next_p_ = nullptr;
  Edge* stre_p_ = nullptr;

  friend class Edge;
  friend class Model;
  friend class TemporaryString;
};

} // namespace RQ

#endif
