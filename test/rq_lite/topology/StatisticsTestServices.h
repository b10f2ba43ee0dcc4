// Mesh answers for the topology statistics tests: registered for its lifetime as the
// process's MeshStatisticsServices, it answers the element-type queries with the compressed
// mesh's own element table (CMeshElement) and the owner, face and edge queries from what
// the test set:
//   - owners: compressed when listed in `compressed`, the mesh parent from `parents`
//     (none by default), the degree from `degrees` (1 by default: a linear mesh), the
//     compressed form from `forms` (none by default);
//   - faces: the type in `faceTypes`, else Tri3 for a face of three edges, Quad4 for four,
//     none otherwise;
//   - edge chains: the type in `edgeTypes`, else an Edge2 element.
#ifndef TEST_RQ_LITE_TOPOLOGY_STATISTICSTESTSERVICES_H
#define TEST_RQ_LITE_TOPOLOGY_STATISTICSTESTSERVICES_H

#include <map>
#include <set>

#include "rq/cmesh/CMeshElement.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/MeshStatisticsServices.h"

namespace RQTest
{

class StatisticsTestServices : public RQ::MeshStatisticsServices
{
public:
  StatisticsTestServices() { RQ::MeshStatisticsServices::Assign(this); }
  ~StatisticsTestServices() override { RQ::MeshStatisticsServices::Assign(nullptr); }

  int Type_Inquire_Degree(int type) const override { return RQ::CMeshElement::Type_Inquire_Degree(Type(type)); }
  int Type_Inquire_LinearEquivalent(int type) const override
  {
    return RQ::CMeshElement::Type_Inquire_LinearEquivalent(Type(type));
  }
  int Type_Inquire_NumVertices(int type) const override { return RQ::CMeshElement::Type_Inquire_NumVertices(Type(type)); }
  void Type_Inquire_NonLinearVertices(int type, NonLinearType* kinds) const override
  {
    RQ::CMeshElement::NonLinearType codes[RQ::CMeshElement::maxNumVertices] = {};
    RQ::CMeshElement::Type_Inquire_NonLinearVertices(Type(type), codes);
    for (int i = 0; i < RQ::CMeshElement::Type_Inquire_NumVertices(Type(type)); ++i)
      kinds[i] = static_cast<NonLinearType>(codes[i]);
  }
  char const* Type_Inquire_Description(int type) const override
  {
    return RQ::CMeshElement::Type_Inquire_Description(Type(type));
  }

  bool Inquire_Compressed(RQ::Topology const* owner) const override { return compressed.count(owner) > 0; }
  RQ::Entity const* Inquire_MeshParent(RQ::Topology const* owner) const override
  {
    auto const found = parents.find(owner);
    return found == parents.end() ? nullptr : found->second;
  }
  int Inquire_Degree(RQ::Topology const* owner) const override
  {
    auto const found = degrees.find(owner);
    return found == degrees.end() ? 1 : found->second;
  }
  bool Inquire_CompressedForm(RQ::Topology const* owner, CompressedForm* form) const override
  {
    auto const found = forms.find(owner);
    if (found == forms.end())
      return false;
    form->element_types = found->second.element_types;
    form->num_owned_faces = found->second.num_owned_faces;
    form->num_owned_edges = found->second.num_owned_edges;
    form->owned_vertices = found->second.owned_vertices;
    form->boundary_vertices = found->second.boundary_vertices;
    return true;
  }
  int Face_Inquire_ElementType(RQ::Face const* face) const override
  {
    auto const found = faceTypes.find(face);
    if (found != faceTypes.end())
      return found->second;
    int edges = 0;
    face->Inquire_Edges(nullptr, &edges);
    return edges == 3 ? RQ::CMeshElement::Tri3 : (edges == 4 ? RQ::CMeshElement::Quad4 : 0);
  }
  bool Edge_Inquire_ElementType(RQ::Edge const* first, int* type) const override
  {
    auto const found = edgeTypes.find(first);
    *type = found == edgeTypes.end() ? RQ::CMeshElement::Edge2 : found->second;
    return true;
  }

  std::set<RQ::Topology const*> compressed;
  std::map<RQ::Topology const*, RQ::Entity const*> parents;
  std::map<RQ::Topology const*, int> degrees;
  std::map<RQ::Topology const*, CompressedForm> forms;
  std::map<RQ::Face const*, int> faceTypes;
  std::map<RQ::Edge const*, int> edgeTypes;

private:
  static RQ::CMeshElement::Type Type(int code) { return static_cast<RQ::CMeshElement::Type>(code); }
};

} // namespace RQTest

#endif
