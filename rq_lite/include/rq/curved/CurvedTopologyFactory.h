// CurvedTopologyFactory: the curved family's TopologyFactory, answered by every curved
// entity's Inquire_Factory. Models, regions, shells, vertices and edges are made as
// CurvedModel, CurvedRegion, CurvedShell, CurvedVertex and CurvedEdge by their Op_Create
// (the region, shell, vertex and edge operations refuse an owner, string or vertex of
// another family with 2089, making nothing; a new vertex takes the point of `like`, the
// origin without one; a new edge has no curve); Construct_Vertex gives an unlinked curved
// vertex at the origin, Construct_Edge an unlinked curved edge without a curve.
//
// Strings are CurvedStrings: Construct_String gives an unlinked empty one; Create_String
// makes one of the listed curved edges in the model (CurvedString::Op_Create from the
// list), refusing a model or edge of another family with 2089, making nothing.
//
// Construct_Coedge, Construct_Loop, Construct_Face and Construct_Sheet give an unlinked
// CurvedCoedge (no surface curve), CurvedLoop, CurvedFace (no surface) and CurvedSheet,
// for the abstract loop, face and sheet operations to link.
//
// Threads: stateless; one process-wide instance (Instance()).
#ifndef RQ_CURVED_CURVEDTOPOLOGYFACTORY_H
#define RQ_CURVED_CURVEDTOPOLOGYFACTORY_H

#include "rq/topology/TopologyFactory.h"

namespace RQ
{

class CurvedTopologyFactory : public TopologyFactory
{
public:
  static CurvedTopologyFactory const* Instance();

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
