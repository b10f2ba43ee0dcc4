// CurvedRegion: a region of a curved model, the realisation of Region. It adds no data.
// Run-time type "CurvedRegion" (parent Region), description "Curved Region", curved
// topology, the curved family's factory.
//
// Op_Create constructs a region, stores it in the place and creates it in the model with
// the infinite flag (an infinite region becomes the model's head region); on failure the
// region is killed and the place cleared.
//
// Check_Integrity empties a given error list (nothing is added, the level is not used)
// and checks every shell of the region in ring order with level 0 and no list; the last
// failure, else 0.
//
// File record: the entity header "CurvedRegion", then the Region record (box, model, next
// region, first shell, infinite flag). Read_Native hands the region out only on success.
// Internal_Copy copies the cached box, the model, ring and shell links and the flag; the
// copy protocol remaps the links.
//
// Ownership and threads: as Region.
#ifndef RQ_CURVED_CURVEDREGION_H
#define RQ_CURVED_CURVEDREGION_H

#include "rq/object/EntityError.h"
#include "rq/topology/Region.h"

namespace RQ
{

class CurvedModel;
class NativeFileReader;

class CurvedRegion : public Region
{
  RQ_DECLARE_CLASSID(CurvedRegion)

public:
  static Error Op_Create(CurvedModel* model, bool infinite, CurvedRegion** region);
  static Error Read_Native(NativeFileReader const* reader, Entity** region);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

protected:
  CurvedRegion() = default;
  ~CurvedRegion() override = default;

  Error Write_Native(NativeFileWriter* writer) const override;
  Entity* Internal_Copy() const override;
};

} // namespace RQ

#endif
