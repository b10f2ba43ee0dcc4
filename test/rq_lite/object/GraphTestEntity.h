// GraphTestEntity: a test entity that stands on others, for the support scanner, the
// entity mapper and the copier tests.
//
// It holds parent references (strongly binding: a parent lives while a child holds it and
// cannot be deleted before it), each reported to a scan as a parent with its own
// forceMajor and neverMajor flags; at most one private support reference, reported as
// private support; and, when reportChildren is set, it reports as children the entities
// that hold parent references to it. It counts its scans, can fail them, answers Is_Major
// as it was built, and copies itself with the same references, rewired through a mapper
// (a reference to an entity the mapper maps to another names that one; one mapped to
// nothing stays; failCopy makes the copy fail). Deleting a graph entity drops its
// references, and with them every parent nothing else holds. The class counts the graph
// entities alive.
//
// Graph makes graph entities for one test and deletes them at its end: it drops every
// reference first (so cycles go too), then deletes what is left.
#ifndef TEST_RQ_LITE_OBJECT_GRAPHTESTENTITY_H
#define TEST_RQ_LITE_OBJECT_GRAPHTESTENTITY_H

#include <memory>
#include <vector>

#include "ObjectTestEntities.h"

namespace RQTest
{

class GraphTestEntity : public TestEntity
{
  RQ_DECLARE_CLASSID(GraphTestEntity)

public:
  explicit GraphTestEntity(bool major = true, bool* destroyed = nullptr);
  char const* Inquire_Description() const override { return "Graph Test Entity"; }
  bool Is_Major() const override { return major_; }

  void Add_Parent(RQ::Entity* parent, bool forceMajor = false, bool neverMajor = false);
  void Assign_PrivateSupport(RQ::Entity* support);
  int Inquire_ParentCount() const { return static_cast<int>(parents_.size()); }
  RQ::Entity* Inquire_Parent(int i) const { return parents_[i].reference->Get(); }
  RQ::Entity* Inquire_PrivateSupport() const { return privateSupport_->Get(); }
  // Drops every reference; the entity itself may go as a side effect (when it is the
  // last holder of something that holds it), so nothing may touch it afterwards.
  void Drop_References();

  bool reportChildren = false;
  // The result of every scan of this entity (its neighbours are not reported when it is
  // not 0).
  RQ::Error scanResult;
  mutable int scans = 0;
  // When set, Internal_Copy answers null (as on running out of memory).
  bool failCopy = false;

  // The number of graph entities alive.
  static int live;

protected:
  ~GraphTestEntity() override;
  Entity* Internal_Copy() const override;
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override;

private:
  struct ParentLink
  {
    std::unique_ptr<RQ::ParentReference<RQ::Entity>> reference;
    bool forceMajor;
    bool neverMajor;
  };

  bool major_;
  std::vector<ParentLink> parents_;
  std::unique_ptr<RQ::PrivateSupportEntityReference<RQ::Entity>> privateSupport_;
};

// Graph entities made by a test. The destructor drops every reference (parents go
// with their last holder, cycles included), then deletes what is left.
class Graph
{
public:
  ~Graph()
  {
    for (std::size_t i = 0; i < made_.size(); i++)
      if (!*destroyed_[i])
        made_[i]->Drop_References();
    for (std::size_t i = 0; i < made_.size(); i++)
      if (!*destroyed_[i])
        made_[i]->Delete();
  }
  GraphTestEntity* Major() { return Make(true); }
  GraphTestEntity* Minor() { return Make(false); }
  std::vector<GraphTestEntity*> const& All() const { return made_; }
  // Takes in an entity made elsewhere (a copy, say), to be deleted with the others.
  void Adopt(RQ::Entity* entity)
  {
    GraphTestEntity* const graph = GraphTestEntity::Downcast(entity);
    destroyed_.push_back(std::make_unique<bool>(false));
    graph->Watch_Destruction(destroyed_.back().get());
    made_.push_back(graph);
  }

private:
  GraphTestEntity* Make(bool major)
  {
    destroyed_.push_back(std::make_unique<bool>(false));
    made_.push_back(new GraphTestEntity(major, destroyed_.back().get()));
    return made_.back();
  }
  std::vector<GraphTestEntity*> made_;
  std::vector<std::unique_ptr<bool>> destroyed_;
};

} // namespace RQTest

#endif
