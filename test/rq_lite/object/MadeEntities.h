// The entities one test makes, each watched for its destruction: those still alive when
// the owner goes are deleted then, so a test need not delete what it made, and may
// delete any of them itself (or let the code under test delete them) and ask whether
// they are gone. Declare the owner before the objects that must go before the entities
// (databases, registries).
#ifndef TEST_RQ_LITE_OBJECT_MADEENTITIES_H
#define TEST_RQ_LITE_OBJECT_MADEENTITIES_H

#include <cstddef>
#include <memory>
#include <vector>

#include "ObjectTestEntities.h"

namespace RQTest
{

class Made
{
public:
  Made() = default;
  Made(Made const&) = delete;
  Made& operator=(Made const&) = delete;
  ~Made()
  {
    for (std::size_t i = 0; i < entities_.size(); i++)
      if (!*gone_[i])
        entities_[i]->Delete();
  }

  // A new T made with the arguments followed by its destruction flag.
  template<class T = TestMajorEntity, class... Args>
  T* Make(Args... args)
  {
    gone_.push_back(std::make_unique<bool>(false));
    T* const entity = new T(args..., gone_.back().get());
    entities_.push_back(entity);
    return entity;
  }

  // True once an entity made here was destroyed (false for any other entity).
  bool Gone(RQ::Entity const* entity) const
  {
    for (std::size_t i = 0; i < entities_.size(); i++)
      if (entities_[i] == entity)
        return *gone_[i];
    return false;
  }

private:
  std::vector<RQ::Entity*> entities_;
  std::vector<std::unique_ptr<bool>> gone_;
};

} // namespace RQTest

#endif
