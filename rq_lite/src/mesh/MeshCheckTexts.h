// MeshCheckTexts: how the integrity checks of the mesh cells and containers name an
// entity in their messages (a private header of the mesh sources): its address, and its
// description or "(none)" for a null entity.
#ifndef RQ_SRC_MESH_MESHCHECKTEXTS_H
#define RQ_SRC_MESH_MESHCHECKTEXTS_H

#include "rq/object/Entity.h"

namespace RQ
{
namespace MeshCheckTexts
{

inline void const* Address(Entity const* entity)
{
  return static_cast<void const*>(entity);
}

inline char const* Description(Entity const* entity)
{
  return entity ? entity->Inquire_Description() : "(none)";
}

} // namespace MeshCheckTexts
} // namespace RQ

#endif
