// AssemblyEdgeAttribute: the model assembler's cache on one curved edge: the edge's extent
// box and its length, filled on demand so that the box and length queries of the sewing
// passes measure each edge once.
//
// It hangs on exactly one edge (an UnsharedAttribute of the assembler's own registry,
// which is unshared, of the attribute's slot size and without class identifier; the
// attribute has no class identifier of its own either). The box starts as three empty
// intervals and the length as 0, which means "not measured". A change of the edge sets
// the length to 0 (the box stays until the next fill). A copy of the edge gets an
// attribute of the same registry with the same box and length (a derived copy reuses the
// one it has, and its length is set to 0); a derived replacement sets the length to 0;
// then the attribute moves to the replacing edge as every following attribute does.
//
// The attribute is private to the assembler, which deletes it with its registry. Threads:
// the assembler's one thread; events arrive under the edge's mutex.
#ifndef RQ_SRC_OPERATIONS_ASSEMBLYEDGEATTRIBUTE_H
#define RQ_SRC_OPERATIONS_ASSEMBLYEDGEATTRIBUTE_H

#include "rq/base/IntervalVector3D.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{
class CurvedEdge;
} // namespace RQ

class AssemblyEdgeAttribute : public RQ::UnsharedAttribute
{
public:
  // Enters the registry and attaches to the edge, not yet measured.
  AssemblyEdgeAttribute(RQ::AttributeRegistry* registry, RQ::CurvedEdge* edge);
  ~AssemblyEdgeAttribute() override;

  // "Assembly CurvedEdge Attribute".
  char const* Inquire_Description() const override;

  // Measures the edge: its length (CurvedEdge::Compute_Length at LargeSamePoint_; any
  // error but Inaccurate_length, 2104, is returned with nothing else done), then its
  // extent box (whose error is returned).
  RQ::Error Fill();
  // Fill unless the length is already known.
  RQ::Error Conditionally_Fill();

  RQ::IntervalVector3D const& Inquire_ExtentBox() const { return box_; }
  double Inquire_Length() const { return length_; }

  // The attribute of `edge` in `registry`, or null.
  static AssemblyEdgeAttribute* Edge_Find(RQ::Entity const* edge, RQ::AttributeRegistry const* registry);
  // A registry for the attributes (unshared, their slot size, no class), made with new.
  static RQ::AttributeRegistry* Create_Registry();

  // True: the copy reaction reads box and length and gives the copy an attribute.
  bool Inquire_CopyReactionLocal() const override;

protected:
  // Length := 0; 0.
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const* event) override;
  // The copy gets box and length (see above); 0.
  RQ::Error Handle_CopyEvent(RQ::CopyEvent const* event) override;
  // A derived replacement forgets the length, then the attribute follows the edge.
  RQ::Error Handle_ReplaceEvent(RQ::ReplaceEvent const* event) override;

private:
  RQ::IntervalVector3D box_ = RQ::IntervalVector3D::Invalid();
  double length_ = 0.0;
};

#endif
