// EventCounter: counts the change, merge and split events that reach an entity, through a
// probe attribute on it (merges and splits are let through). The operation tests share it.
#ifndef TEST_RQ_LITE_TOPOLOGY_EVENTCOUNTER_H
#define TEST_RQ_LITE_TOPOLOGY_EVENTCOUNTER_H

#include "rq_lite/object/ObjectTestEntities.h"

namespace RQTest
{

struct EventCounter
{
  explicit EventCounter(RQ::Entity* entity) : probe(ProbeAttribute::Create(entity))
  {
    probe->onChange = [this](RQ::ChangeEvent const*) { ++changes; };
    probe->onMerge = [this](RQ::MergeEvent const*) {
      ++merges;
      return RQ::Error(RQ::Error::No_errors);
    };
    probe->onSplit = [this](RQ::SplitEvent const*) {
      ++splits;
      return RQ::Error(RQ::Error::No_errors);
    };
  }
  ProbeAttribute* probe;
  int changes = 0;
  int merges = 0;
  int splits = 0;
};

} // namespace RQTest

#endif
