// Private pieces shared by the units of the surface-curve imprinter: the orientation
// bytes and what a point hits.
#ifndef RQ_SRC_OPERATIONS_CURVEDFACESURFACECURVEIMPRINTERPARTS_H
#define RQ_SRC_OPERATIONS_CURVEDFACESURFACECURVEIMPRINTERPARTS_H

#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/Entity.h"

namespace RQ
{
// Sense bytes: along (0) or against (1).
constexpr unsigned char Orientation_same = 0;
constexpr unsigned char Orientation_opposite = 1;
} // namespace RQ

namespace ImprinterParts
{

// The hit: the sub-entity (edge or vertex) when set, else the entity (the face).
inline RQ::Entity* Hit(RQ::CurvedFaceIsectPoint const& p)
{
  return const_cast<RQ::Entity*>(p.end1.subEntity ? p.end1.subEntity : p.end1.entity);
}

inline RQ::CurvedVertex* Hit_Vertex(RQ::CurvedFaceIsectPoint const& p)
{
  RQ::Entity* const hit = Hit(p);
  return hit ? RQ::CurvedVertex::Downcast(hit) : nullptr;
}

inline RQ::CurvedEdge* Hit_Edge(RQ::CurvedFaceIsectPoint const& p)
{
  RQ::Entity* const hit = Hit(p);
  return hit ? RQ::CurvedEdge::Downcast(hit) : nullptr;
}

inline bool Hit_IsEdge(RQ::CurvedFaceIsectPoint const& p)
{
  return Hit_Edge(p) != nullptr;
}

inline RQ::CurvedFace* Hit_Face(RQ::CurvedFaceIsectPoint const& p)
{
  RQ::Entity* const hit = Hit(p);
  return hit ? RQ::CurvedFace::Downcast(hit) : nullptr;
}

} // namespace ImprinterParts

#endif
