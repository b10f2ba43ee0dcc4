// The topology tests' realisations: the teardown of a test model and the test solid's
// extent entity.
#include "rq_lite/topology/TopologyTestRealisations.h"

#include <vector>

namespace RQTest
{

RQ_DEFINE_CLASSID(TestCurvedRegion, RQ::Region)

namespace
{

// The entities of a wire ring, each taken out of the ring (its wire destroyed).
template<class T>
std::vector<T*> Take_WireRing(RQ::Wire*& head)
{
  std::vector<T*> entities;
  while (head)
  {
    T* const entity = static_cast<T*>(head->Inquire_Entity());
    WireRing::Low_Ring_Remove(head, head, entity->Test_WireSlot());
    entities.push_back(entity);
  }
  return entities;
}

} // namespace

void TestModel::Test_DeleteAll()
{
  for (TestEdge* edge : Take_WireRing<TestEdge>(mwe_p_))
    edge->Delete();
  for (TestVertex* vertex : Take_WireRing<TestVertex>(mwv_p_))
    vertex->Delete();
  std::vector<RQ::Region*> regions;
  for (RQ::Region* r = mr_p_; r && (regions.empty() || r != mr_p_); r = r->Inquire_NextInModel())
    regions.push_back(r);
  std::vector<RQ::String*> strings;
  for (RQ::String* s = mstr_p_; s && (strings.empty() || s != mstr_p_);
       s = static_cast<TestString*>(s)->Test_Next())
    strings.push_back(s);
  Test_Forget();
  for (RQ::Region* region : regions)
    region->Delete();
  for (RQ::String* string : strings)
    string->Delete();
  Delete();
}

RQ::Error TestSolid::Create_ExtentEntity(RQ::Entity** out) const
{
  ++calls;
  *out = nullptr;
  return makeExtentEntity ? makeExtentEntity(out) : RQ::Error::No_errors;
}

} // namespace RQTest
