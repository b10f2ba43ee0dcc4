// Reading back the record of a test model that holds one entity in its support list (the
// way the record tests write an entity with no model of its own): the model read is
// deleted and the entity read handed to the test, or null where the read went wrong (the
// failed check says how).
#ifndef TEST_RQ_LITE_TOPOLOGY_RECORDREADBACK_H
#define TEST_RQ_LITE_TOPOLOGY_RECORDREADBACK_H

#include <gtest/gtest.h>

#include <string>

#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

namespace RQTest
{

inline void Read_SupportedEntity(std::string const& path, bool ascii, RQ::Entity** read)
{
  *read = nullptr;
  FileStream in(path, ascii, false);
  TopologyFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), RQ::Error::No_errors);
  ASSERT_EQ(result.Size(), 1);
  auto* const readModel = static_cast<TestModel*>(RQ::Model::Downcast(result[0]));
  ASSERT_NE(readModel, nullptr);
  ASSERT_EQ(readModel->testSupport.Size(), 1);
  *read = readModel->testSupport[0];
  readModel->testSupport.Clear();
  readModel->Delete();
}

} // namespace RQTest

#endif
