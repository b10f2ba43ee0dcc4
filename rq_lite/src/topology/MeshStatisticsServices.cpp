// MeshStatisticsServices: the process-wide registration and the answers of a process
// without mesh topology.
#include "rq/topology/MeshStatisticsServices.h"

#include <atomic>

namespace RQ
{

namespace
{

// Keeps one process-wide pointer to the object that answers questions about mesh topology, and
// gives neutral answers when none is set. Assign stores the address without taking a copy, so the
// object must outlive its use, and storing null brings the neutral answers back. The virtual-style
// answers below are zero, false, null or a fixed text.
std::atomic<MeshStatisticsServices const*> registered{nullptr};

} // namespace

void MeshStatisticsServices::Assign(MeshStatisticsServices const* services)
{
  registered.store(services);
}

MeshStatisticsServices const& MeshStatisticsServices::Inquire()
{
  static MeshStatisticsServices const none;
  // One load serves both the null test and the dereference, so an Assign on another thread cannot
  // slip in between them.
  MeshStatisticsServices const* const services = registered.load();
  return services ? *services : none;
}

int MeshStatisticsServices::Type_Inquire_Degree(int) const
{
  return 0;
}

int MeshStatisticsServices::Type_Inquire_LinearEquivalent(int) const
{
  return 0;
}

int MeshStatisticsServices::Type_Inquire_NumVertices(int) const
{
  return 0;
}

// Writes nothing, so the caller must fill the array with defaults beforehand.
void MeshStatisticsServices::Type_Inquire_NonLinearVertices(int, NonLinearType*) const {}

char const* MeshStatisticsServices::Type_Inquire_Description(int) const
{
  return "UnknownCMeshElementType";
}

bool MeshStatisticsServices::Inquire_Compressed(Topology const*) const
{
  return false;
}

Entity const* MeshStatisticsServices::Inquire_MeshParent(Topology const*) const
{
  return nullptr;
}

int MeshStatisticsServices::Inquire_Degree(Topology const*) const
{
  return 0;
}

bool MeshStatisticsServices::Inquire_CompressedForm(Topology const*, CompressedForm*) const
{
  return false;
}

int MeshStatisticsServices::Face_Inquire_ElementType(Face const*) const
{
  return 0;
}

bool MeshStatisticsServices::Edge_Inquire_ElementType(Edge const*, int*) const
{
  return false;
}

} // namespace RQ
