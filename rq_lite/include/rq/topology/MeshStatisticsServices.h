// MeshStatisticsServices: what the topology statistics (StringStatistics, SheetStatistics,
// RegionStatistics, ModelStatistics) ask of the mesh family and of the compressed meshes,
// which live in the folders above this one. The mesh realisation registers one instance
// for the process (Assign); until one is registered the statistics read the answers of this
// base class, those of a process without mesh topology: no mesh entity is held compressed
// or has a mesh parent or a degree, no face or edge chain has an element type, and every
// element-type code is unknown (degree 0, no linear equivalent, no vertices, described as
// "UnknownCMeshElementType").
//
// Element-type codes are the compressed-mesh element codes (0 none; edges 10-12, triangles
// 20-24, quadrilaterals 30-34, tetrahedra 40-43, pyramids 50-53, prisms 60-63, hexahedra
// 80-83; super-types 100-126). The element-type queries answer as the compressed-mesh
// element queries do, reporting unknown codes themselves.
//
// Owner queries take a mesh owner (a mesh model, region, sheet or string, handed as its
// abstract class) and are asked only of owners that answer false to Is_CurvedTopology:
//   - Inquire_Compressed: a string or sheet held compressed; a region holding a compressed
//     form of its own or having a sheet held compressed; a model with a region holding a
//     compressed form or a sheet or string held compressed;
//   - Inquire_MeshParent: the entity that supports the mesh owner, or null;
//   - Inquire_Degree: the degree that the mesh owner reports (1 linear, 2 quadratic, 3 cubic).
// Inquire_CompressedForm reads the compressed form of a sheet, string or region (false, and
// the form untouched, when it has none): the element types in storage order (faces of a
// sheet, edges of a string, cells of a region), the compressed faces owned by a region
// (owning dimension 3), the compressed edges owned by a sheet (dimension 2) or a region
// (dimension 3), the vertices the compressed form owns (those of its owner's class that have
// no edges) and, for a string, its boundary vertices.
//
// Ownership and threads: the registered instance lives as long as the process (or until
// another is assigned) and is not owned by this class. Registration is meant for start-up;
// the queries are const and may run on any thread.
#ifndef RQ_TOPOLOGY_MESHSTATISTICSSERVICES_H
#define RQ_TOPOLOGY_MESHSTATISTICSSERVICES_H

#include <vector>

#include "rq/object/EntityList.h"

namespace RQ
{

class Edge;
class Entity;
class Face;
class Topology;
class Vertex;

class MeshStatisticsServices
{
public:
  // The kind of a mesh vertex: a corner, or the interior node of an edge, face or cell.
  enum NonLinearType
  {
    NonLinear_None = 0,
    NonLinear_MidEdge = 1,
    NonLinear_MidFace = 2,
    NonLinear_MidCell = 3
  };

  // Room for the vertex kinds of any element (the largest element has 27 vertices).
  static constexpr int maxElementVertices = 27;

  // What the statistics read of a compressed form (see the opening comment).
  struct CompressedForm
  {
    std::vector<int> element_types;
    int num_owned_faces = 0;
    int num_owned_edges = 0;
    EntityList<Vertex> owned_vertices;
    EntityList<Vertex> boundary_vertices;
  };

  MeshStatisticsServices() = default;
  virtual ~MeshStatisticsServices() = default;
  MeshStatisticsServices(MeshStatisticsServices const&) = delete;
  MeshStatisticsServices& operator=(MeshStatisticsServices const&) = delete;

  // Registers the process's services (null: back to the answers of this class).
  static void Assign(MeshStatisticsServices const* services);
  // The registered services, or an instance of this class when none is registered.
  static MeshStatisticsServices const& Inquire();

  // Element types.
  virtual int Type_Inquire_Degree(int type) const;
  virtual int Type_Inquire_LinearEquivalent(int type) const;
  virtual int Type_Inquire_NumVertices(int type) const;
  // Writes the kind of each vertex of the element, in its vertex order.
  virtual void Type_Inquire_NonLinearVertices(int type, NonLinearType* kinds) const;
  virtual char const* Type_Inquire_Description(int type) const;

  // Mesh owners.
  virtual bool Inquire_Compressed(Topology const* owner) const;
  virtual Entity const* Inquire_MeshParent(Topology const* owner) const;
  virtual int Inquire_Degree(Topology const* owner) const;
  virtual bool Inquire_CompressedForm(Topology const* owner, CompressedForm* form) const;

  // The element type of a mesh face: Tri3 for a triangle, else the type of the compressed
  // face built from it; 0 when it can be represented by none.
  virtual int Face_Inquire_ElementType(Face const* face) const;
  // True when the chain of mesh edges that starts at `first` and runs through mid-edge
  // vertices forms one compressed edge element; its type is then stored.
  virtual bool Edge_Inquire_ElementType(Edge const* first, int* type) const;
};

} // namespace RQ

#endif
