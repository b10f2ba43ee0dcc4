// The pieces of the compressed-mesh layer's tables that live in units of their own
// (CMeshServices_Sheet.cpp, CMeshServices_Region.cpp), for the unit that builds and
// installs the tables, and the entries every form answers alike.
#ifndef RQ_CMESH_CMESHSERVICESPARTS_H
#define RQ_CMESH_CMESHSERVICESPARTS_H

#include "rq/base/Array.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/MeshStatisticsServices.h"

namespace RQ
{

struct MeshCompressedServices;
struct MeshProjectionServices;
class Topology;
class Entity;
class EntityError;
class IntervalVector3D;
class IsectProjPoint;
class Shell;
class Vector3D;
class Vertex;

// The entries that every compressed form answers alike, one per operation over the form
// class (CMeshString, CMeshSheet, CMeshRegion).
template <class Form>
Error Form_Check_Integrity(Form const* form, int level, Array<EntityError>* errors)
{
  return form->Check_Integrity(level, errors);
}

template <class Form>
Error Form_Compute_ExtentBox(Form const* form, IntervalVector3D* box)
{
  return form->Compute_ExtentBox(*box);
}

template <class Form>
Error Form_Inquire_Entity(Form const* form, Entity const** entity)
{
  *entity = form;
  return Error::No_errors;
}

template <class Form>
Error Form_Delete(Form* form)
{
  return form->Delete();
}

template <class Form>
Error Form_Map(UIDMapper const* mapper, Form** slot)
{
  mapper->Map_Entity(slot);
  return Error::No_errors;
}

// The compressed sheet's entries and the compressed string's compressing and lowering
// entries.
void Fill_CMeshSheetEntries(MeshCompressedServices& s);
// The entries that hand a compressed sheet's elements and their flat pieces (node points
// by triangle and line table) to the mesh's integration.
void Fill_CMeshSheetElementEntries(MeshCompressedServices& s);
// The compressed region's entries.
void Fill_CMeshRegionEntries(MeshCompressedServices& s);

// The table of the curved layer's MeshProjectionServices (CMeshServices_Projection.cpp).
MeshProjectionServices const& MeshProjectionTable();
// Its point-classifier entries for hits on mesh sheets (MeshSheet_ShellNormal.cpp; see
// MeshProjectionServices::Compute_HitVertex and Compute_ShellNormal).
bool MeshSheet_Compute_HitVertex(IsectProjPoint const& hit, Vertex const** vertex);
bool MeshSheet_Compute_ShellNormal(IsectProjPoint const& hit, Shell const* shell, Vertex const* vertex,
                                   Vector3D& normal, double* angle, Error* status);
// The statistics' view of a compressed mesh region's form (its cell types and the vertices
// it owns); false for other owners.
bool Region_Inquire_CompressedForm(Topology const* owner, MeshStatisticsServices::CompressedForm* form);

} // namespace RQ

#endif
