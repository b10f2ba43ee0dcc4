// The entities the native file tests write: placed entities, each with a Transform of its
// own (the identity until the test turns it), named "piece 0", "piece 1", ... in the
// order they are added, held both as a vector and as the entity list the writer takes.
// They go with the scene; a test that hands them to an owner of their own (a database)
// clears `placed`.
#ifndef TEST_RQ_LITE_OBJECT_PLACEDSCENE_H
#define TEST_RQ_LITE_OBJECT_PLACEDSCENE_H

#include <vector>

#include "NativeTestEntities.h"
#include "rq/base/CharString.h"
#include "rq/object/EntityList.h"
#include "rq/object/Transform.h"

namespace RQTest
{

struct PlacedScene
{
  PlacedScene() = default;
  PlacedScene(PlacedScene const&) = delete;
  PlacedScene& operator=(PlacedScene const&) = delete;
  ~PlacedScene()
  {
    for (PlacedEntity* entity : placed)
      entity->Delete();
  }

  // A new placed entity with the values, appended to both lists.
  PlacedEntity* Add(int number, double weight)
  {
    PlacedEntity* const entity = new PlacedEntity();
    entity->label = RQ::CharString::Sprintf("piece %d", static_cast<int>(placed.size()));
    entity->number = number;
    entity->weight = weight;
    RQ::Transform* transform = nullptr;
    RQ::Transform::Create(&transform);
    entity->placement = transform;
    placed.push_back(entity);
    list.Append(entity);
    return entity;
  }

  std::vector<PlacedEntity*> placed;
  RQ::EntityList<RQ::Entity> list;
};

} // namespace RQTest

#endif
