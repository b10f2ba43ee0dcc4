// MeshTopologyFactory: the mesh family's TopologyFactory, answered by every mesh entity's
// Inquire_Factory. Models, regions, shells, vertices, edges and strings are made as
// MeshModel, MeshRegion, MeshShell, MeshVertex, MeshEdge and MeshString by their
// Op_Create (the region, shell, vertex, edge and string operations refuse an owner,
// string, vertex or edge of another family with 2089, making nothing; a new vertex takes
// the point and the non-linear type of `like`, the origin and type 0 without one; a new
// edge is straight). The Construct_ operations give unlinked, empty mesh entities
// (vertex, edge, coedge, loop, face without plane, sheet, string), for the base
// operations to link in.
//
// Threads: stateless; one process-wide instance (Instance()).
#ifndef RQ_MESH_MESHTOPOLOGYFACTORY_H
#define RQ_MESH_MESHTOPOLOGYFACTORY_H

#include "rq/topology/TopologyFactory.h"

namespace RQ
{

class MeshTopologyFactory : public TopologyFactory
{
public:
  static MeshTopologyFactory const* Instance();

  Error Create_Model(Model** model) const override;
  Error Create_Region(Model* model, bool infinite, Region** region) const override;
  String* Construct_String() const override;
  Error Create_Shell(Region* region, int sign, Shell** shell) const override;
  Vertex* Construct_Vertex() const override;
  Edge* Construct_Edge() const override;
  Coedge* Construct_Coedge() const override;
  Loop* Construct_Loop() const override;
  Face* Construct_Face() const override;
  Error Create_Vertex(Model* model, Vertex const* like, Vertex** vertex) const override;
  Error Create_Edge(String* string, Vertex* start, Vertex* end, Edge** edge) const override;
  Sheet* Construct_Sheet() const override;
  Error Create_String(Model* model, EntityList<Edge> const& edges, String** string) const override;
};

} // namespace RQ

#endif
