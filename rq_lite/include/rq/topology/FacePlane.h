// FacePlane: the plane of one planar mesh face, its unit normal and its offset (the
// points p of the plane satisfy normal . p = offset). A mesh face owns one, fills it when
// it computes its plane and reverses and transforms it with itself.
//
// Validity: the plane is valid when the normal's x component is at most 1. A new face
// plane has the normal (2, 0, 0) and offset 0, which marks it as not yet computed; its
// users compute it first when x is above 1. Reverse_Orientation and Internal_Transform
// leave a plane that is not yet valid unchanged.
//
// Native record (a whole record): the entity header "FacePlane", the normal as a Vector3
// (also when not yet valid) and the offset as a Real64. Read_Native hands out a new face
// plane only when both fields were read (a half-read one is deleted); a plane read with x
// above 1 stays not yet valid. Nothing to map.
//
// Errors: Inquire_ExtentBox refuses (a plane has no finite extent): the empty box,
// "FacePlane::Inquire_ExtentBox:  Unsupported entity type\n" at error level and 2088. The
// check checks nothing (the face compares its plane with a recomputed one).
//
// Ownership: the face plane owns nothing and refers to nothing; it belongs to no family
// (Inquire_Factory answers null). Threads: no locks; it is changed only by the thread
// that changes its mesh sheet.
#ifndef RQ_TOPOLOGY_FACEPLANE_H
#define RQ_TOPOLOGY_FACEPLANE_H

#include "rq/base/UnparameterizedPlane.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class NativeFileReader;

class FacePlane : public Topology
{
  RQ_DECLARE_CLASSID(FacePlane)

public:
  // A new face plane: normal (2, 0, 0), offset 0.
  static FacePlane* Create();

  UnparameterizedPlane const& Inquire_Plane() const { return fp_plane_; }
  void Assign_Plane(UnparameterizedPlane const& plane) { fp_plane_ = plane; }
  bool Inquire_Valid() const { return fp_plane_.normal[0] <= 1.0; }

  // A valid plane: the normal and the offset negated. 0.
  Error Reverse_Orientation();

  char const* Inquire_Description() const override;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given; 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Entity* Copy(bool share) const override;
  TopologyFactory const* Inquire_Factory() const override { return nullptr; }

  static Error Read_Native(NativeFileReader const* reader, Entity** out);

protected:
  FacePlane();
  ~FacePlane() override = default;

  // A valid plane moves with the matrix (UnparameterizedPlane::Apply_Transform). 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new face plane with the same normal and offset.
  Entity* Internal_Copy() const override;
  // Nothing to hand over; 0.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // Nothing to map; 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  UnparameterizedPlane fp_plane_;
};

} // namespace RQ

#endif
