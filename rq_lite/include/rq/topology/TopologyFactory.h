// TopologyFactory: the seam through which the abstract topology makes new entities. An
// operation that makes entities makes them of the family of the entity at hand: curved
// entities when that entity answers Is_CurvedTopology, mesh entities otherwise. Each
// realisation answers its family's factory from Topology::Inquire_Factory; the abstract
// classes never name a realisation class.
//
// Contract of every creation operation: it constructs an entity of the factory's family,
// links it into its owner as the matching creation operation of the realisation does
// (for a region: stored in the place, its infinite flag set, linked into the model), and
// answers 0; on failure it kills what it made, clears the place and answers the failure.
// The operations that need a creation operation add it here as they are built.
//
// Ownership and threads: factories are stateless objects that live as long as the
// process; they may be used from any thread.
#ifndef RQ_TOPOLOGY_TOPOLOGYFACTORY_H
#define RQ_TOPOLOGY_TOPOLOGYFACTORY_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class Coedge;
class Edge;
class Face;
class Loop;
class Model;
class Region;
class Sheet;
class Shell;
class String;
class Vertex;

class TopologyFactory
{
public:
  virtual ~TopologyFactory() = default;

  // A new model of the family with its infinite region. Unlike the other creation
  // operations, the model is stored in the place before it gets its region and stays
  // there when that fails (the status is answered).
  virtual Error Create_Model(Model** model) const = 0;
  // A new region of the family in the model, infinite or finite, linked into the model's
  // region ring.
  virtual Error Create_Region(Model* model, bool infinite, Region** region) const = 0;
  // A new, empty string of the family, linked into nothing (the temporary string is made
  // this way and linked in by its maker).
  virtual String* Construct_String() const = 0;

  // A new shell of the family in the region (Shell::Op_Create with `sign`, a
  // Shell::Sign), stored in the place.
  virtual Error Create_Shell(Region* region, int sign, Shell** shell) const = 0;

  // Loops and faces: new, empty entities of the family, linked into nothing (the Euler
  // operators link them in). Each answers null only when the family makes none.
  virtual Vertex* Construct_Vertex() const = 0;
  virtual Edge* Construct_Edge() const = 0;
  virtual Coedge* Construct_Coedge() const = 0;
  virtual Loop* Construct_Loop() const = 0;
  virtual Face* Construct_Face() const = 0;

  // Vertex and edge operations: a new wire vertex of the family in the model at the point
  // of `like` (a mesh vertex with its non-linear type too); a new edge of the family in
  // `string` (none: a wire edge of the model) from `start` to `end`, without geometry.
  virtual Error Create_Vertex(Model* model, Vertex const* like, Vertex** vertex) const = 0;
  virtual Error Create_Edge(String* string, Vertex* start, Vertex* end, Edge** edge) const = 0;

  // Sheet operations: a new, empty sheet of the family linked into nothing; a new string
  // of the family in the model holding the listed edges (which have no string), owner of
  // the edges and offered to their vertices.
  virtual Sheet* Construct_Sheet() const = 0;
  virtual Error Create_String(Model* model, EntityList<Edge> const& edges, String** string) const = 0;
};

} // namespace RQ

#endif
