// CurvedString: a string of curved topology, the realisation of String: a chain of curved
// edges joined at curved vertices. It adds no data. Run-time type "CurvedString" (parent
// String), description "Curved String", curved topology, the curved family's factory
// (whose Construct_String and Create_String make curved strings).
//
// Terms: a vertex inside a string is owned by it (owning class String); an independent
// vertex (owning class Vertex) is a corner, where a string may end but never pass through.
// The bending angle at a vertex with exactly two string-edge ends is the first edge's
// Compute_VertexBendingAngle towards the second, in degrees: 0 where the chain goes
// straight on, up to 180 where it turns back; a failing computation counts as 180 (sharp).
//
// Creation. Op_Create (model, out) stores a new empty string in `out` and links it into
// the model; `out` keeps it whatever the status. Op_Create (model, edges, out) first makes
// every vertex of the edges that lies inside some string independent (cutting that string
// there; a failure is answered at once with `out` untouched), then stores a new string in
// `out`, moves each listed edge into it (out of its old string, whose other edges stay,
// flushing an emptied temporary string), links it into the model and settles the owners
// of the edges' vertices: a vertex that would be interior to the new string is owned by
// it, any other becomes independent. Op_Create (model, edges, strings) does the same and
// separates the new string into its connected chains: `strings` lists the chains split
// off in splitting order, then the string made first.
//
// Inquiries. The typed sorted-edge, sorted-vertex and end inquiries are String's. The
// curves are the edges' curves in ring order, each once, edges without one skipped.
// Compute_Length adds the edges' lengths, each edge measured to the tolerance divided by
// the number of edges; a failing edge does not stop the sum (the last failure is
// answered); a string without edges has length 0.
// Inquire_InteriorIndependentVerticesByAngle lists the string's independent vertices that
// would be interior to it and bend by an angle inside `angles` (order not kept); a vertex
// of them without exactly two string-edge ends answers 3074 at once.
//
// Reshaping. Separate_AtSharpVertices (angle) makes every interior vertex whose bending
// angle lies in [angle, 180] independent and separates the string there (new strings in
// `newStrings`, this string keeping one chain; a closed string cut once keeps its cut
// vertex independent); `separated` is true when anything was cut. A vertex without two
// string-edge ends stops the search with 3074, the cut still made at the vertices listed
// so far. Merge_AtCommonVertices (strings, angle) first turns the independent interior
// vertices of each listed string whose bending is at most `angle` back into interior
// vertices, then merges pairs of listed strings (a later one into an earlier one) that
// meet at a smooth common vertex (bending at most `angle`); sharp common vertices stay
// independent. It counts the merges, sets `changed` when anything changed, and goes on
// after failures, answering the last one; its texts ("INTERNAL ERROR:
// String_Inquire_GeometricallyMergeable:  Expected %d oriented String Edges - got %d!\n",
// "... with opposing orientations!\n") are logged at error level. Strings merged away are
// deleted and dropped from `strings`, which keeps the order of the survivors: no list
// handed back names a deleted string (the same holds for `newStrings`).
//
// Check_Integrity empties a given error list (nothing is added, the level is not used);
// a string without edges warns "%s %p contains no Edges!\n" and answers 0. Every edge is
// checked (level 0, no list); consecutive sorted edges must share a vertex ("INTERNAL
// ERROR:  CurvedString::Check_Integrity:  Sequential Edges must have common Vertices!\n")
// that is not independent ("... Cannot have corner Vertex in interior!\n"), 3074 each.
// The last failure, else 0.
//
// File record: the entity header "CurvedString", then the String record. Read_Native
// hands the string out only on success. Internal_Copy copies the String links and the
// cached box; the copy protocol remaps the links.
//
// Ownership and threads: as String; the reshaping operations need exclusive use of the
// model.
#ifndef RQ_CURVED_CURVEDSTRING_H
#define RQ_CURVED_CURVEDSTRING_H

#include "rq/base/Interval.h"
#include "rq/object/EntityError.h"
#include "rq/topology/String.h"

namespace RQ
{

class Curve;
class CurvedEdge;
class CurvedModel;
class CurvedTopologyFactory;
class CurvedVertex;
class NativeFileReader;

class CurvedString : public String
{
  RQ_DECLARE_CLASSID(CurvedString)

public:
  static Error Op_Create(CurvedModel* model, CurvedString** out);
  static Error Op_Create(CurvedModel* model, EntityList<CurvedEdge>& edges, CurvedString** out);
  static Error Op_Create(CurvedModel* model, EntityList<CurvedEdge>& edges, EntityList<CurvedString>& strings);
  static Error Read_Native(NativeFileReader const* reader, Entity** string);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;

  using String::Inquire_EndEdges;
  using String::Inquire_EndVertices;
  using String::Inquire_SortedEdges;
  using String::Inquire_SortedVertices;
  void Inquire_SortedEdges(EntityList<CurvedEdge>* edges, int* count) const;
  void Inquire_SortedVertices(EntityList<CurvedVertex>* vertices, int* count) const;
  void Inquire_EndEdges(CurvedEdge** ends) const;
  void Inquire_EndVertices(CurvedVertex** ends) const;

  Error Inquire_Curves(EntityList<Curve>* curves) const;
  Error Compute_Length(double tolerance, double* length) const;
  Error Inquire_InteriorIndependentVerticesByAngle(Interval const& angles, EntityList<CurvedVertex>& vertices) const;

  Error Separate_AtSharpVertices(double angle, EntityList<CurvedString>* newStrings, bool* separated);
  static Error Merge_AtCommonVertices(EntityList<CurvedString>& strings, double angle, int* mergeCount,
                                      bool* changed);

  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

protected:
  CurvedString() = default;
  ~CurvedString() override = default;

  Error Write_Native(NativeFileWriter* writer) const override;
  Entity* Internal_Copy() const override;

  friend class CurvedTopologyFactory;
};

} // namespace RQ

#endif
