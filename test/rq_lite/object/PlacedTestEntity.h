// PlacedTestEntity: a major test entity with a box in space, for the transformer, group
// and instance tests. Transforming it moves its box (the box of the moved corners) and
// counts the call; `transformResult` makes its transformation fail instead. It may stand
// on parents (strongly binding parent references, reported to scans as parents); a copy
// has the same box and parents, rewired through the copier's mapper. `dependent`, when
// set, is transformed by it through the transformer's Internal_Transform, whose result
// it keeps in `dependentResult`.
#ifndef TEST_RQ_LITE_OBJECT_PLACEDTESTENTITY_H
#define TEST_RQ_LITE_OBJECT_PLACEDTESTENTITY_H

#include <memory>
#include <vector>

#include "ObjectTestEntities.h"
#include "rq/base/IntervalVector3D.h"

namespace RQTest
{

class PlacedTestEntity : public TestEntity
{
  RQ_DECLARE_CLASSID(PlacedTestEntity)

public:
  explicit PlacedTestEntity(RQ::IntervalVector3D const& box = RQ::IntervalVector3D::Unit(),
                            bool* destroyed = nullptr);
  char const* Inquire_Description() const override { return "Placed Test Entity"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;

  void Add_Parent(RQ::Entity* parent);
  RQ::Entity* Inquire_Parent(int i) const { return parents_[i]->Get(); }
  // Drops the parent references (parents nothing else holds go with them).
  void Drop_Parents() { parents_.clear(); }

  RQ::IntervalVector3D box;
  // The result of Inquire_ExtentBox (the box is given whatever it is).
  RQ::Error boxResult;
  mutable int boxQueries = 0;
  int transforms = 0;
  RQ::Error transformResult;
  RQ::Entity* dependent = nullptr;
  RQ::Error dependentResult;

protected:
  RQ::Error Internal_Transform(RQ::EntityTransformer* transformer,
                               RQ::TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override;

private:
  std::vector<std::unique_ptr<RQ::ParentReference<RQ::Entity>>> parents_;
};

} // namespace RQTest

#endif
