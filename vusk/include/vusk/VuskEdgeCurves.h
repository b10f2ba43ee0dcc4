// The edge curves of an export as first built. Before the repair runs, every curved edge
// of the database's curved models that has a curve gets two copies of it: one kept to be
// put back on the edge, and one for the file, numbered over all models ("edgecurve-%d"
// from 1, hidden: "visible" "0", dictionary "ZR::Common") and, when the mapper knows one
// kernel object for the edge, carrying its kernel id ("orig_kelvaneID", dictionary
// "ZR::Kelvane"). After a successful repair the copies for the file join the database, and
// every edge that the repair left with sense 1 gets its kept copy back, with sense 0 and
// over the limits its curve had when kept, so that it still runs between its vertices.
//
// The edges are watched while the repair runs: an edge that it deletes is forgotten, one
// that it replaces is followed to its successor, so a kept copy never goes to another edge.
//
// Ownership: copies that end up bound to nothing (kept copies not put back, copies for the
// file that never joined the database) are deleted with the object.
//
// Threads: one export at a time; the database must not change between the calls except by
// the repair.
#ifndef VUSK_VUSKEDGECURVES_H
#define VUSK_VUSKEDGECURVES_H

#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReferenceList.h"

namespace RQ
{
class Curve;
class CurvedEdge;
class Database;
class Entity;
class ForeignEntityMapper;
}

namespace VUSK
{

class KeptEdgeCurves
{
public:
  KeptEdgeCurves() = default;
  KeptEdgeCurves(KeptEdgeCurves const&) = delete;
  KeptEdgeCurves& operator=(KeptEdgeCurves const&) = delete;
  ~KeptEdgeCurves();

  // Copies the curves of the database's edges (see above).
  void Keep(RQ::Database const* database, RQ::ForeignEntityMapper const* feMapper);
  // Attaches the copies for the file to the database; its status.
  RQ::Error Attach_Exports(RQ::Database* database);
  // Puts the kept copies back on the edges of sense 1.
  void Restore_ReversedCurves(RQ::Database const* database);

private:
  void Keep_Edge(RQ::CurvedEdge* edge, RQ::ForeignEntityMapper const* feMapper, int number);

  RQ::EntityReferenceList<RQ::CurvedEdge> edges_;
  std::vector<RQ::Curve*> kept_;
  std::vector<RQ::Interval> limits_;
  std::vector<bool> restored_;
  RQ::EntityList<RQ::Entity> exports_;
  bool exportsAttached_ = false;
};

} // namespace VUSK

#endif
