// The process-wide basis cache: one mapper, one basis per type value handed out again on
// every request, the element types' bases present without messages, the first request of
// a value without a basis logging once, and lookups and evaluations from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

typedef CMeshElement E;

// The types that must have a non-empty basis. The thread test also uses the position in this list
// to pair a type with its expected values, so both loops have to go through it in the same order.
std::vector<E::Type> const elementTypes = {
  E::Edge2,  E::Edge3,  E::Edge4,  E::Tri3,    E::Tri6,    E::Tri7,    E::Tri9,    E::Tri13,  E::Quad4,  E::Quad8,
  E::Quad9,  E::Quad12, E::Quad16, E::Tet4,    E::Tet10,   E::Tet14,   E::Tet15,   E::Pyra5,  E::Pyra13, E::Pyra18,
  E::Pyra19, E::Prism6, E::Prism15, E::Prism20, E::Prism21, E::Hex8,   E::Hex20,   E::Hex26,  E::Hex27,
};

} // namespace

// Callers may keep the pointer they are given: asking again for the same type returns the same
// object and builds nothing new.
TEST(CMeshElementBasisMapper, OneBasisPerTypeForTheLifeOfTheProcess)
{
  RecordingErrorHandler log;
  CMeshElementBasisMapper& mapper = CMeshElementBasisMapper::Singleton();
  EXPECT_EQ(&mapper, &CMeshElementBasisMapper::Singleton());
  for (E::Type type : elementTypes)
  {
    CMeshElementBasis const* basis = mapper.Inquire_Basis(type);
    // ASSERT rather than EXPECT, since the next lines dereference the pointer.
    ASSERT_NE(basis, nullptr);
    EXPECT_EQ(basis->Inquire_Type(), type);
    EXPECT_GT(basis->Inquire_NumShapeFunctions(), 0);
    EXPECT_EQ(mapper.Inquire_Basis(type), basis);
  }
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshElementBasisMapper, ValuesWithoutABasisGetAnEmptyOneCachedLikeAnyOther)
{
  RecordingErrorHandler log;
  CMeshElementBasisMapper& mapper = CMeshElementBasisMapper::Singleton();
  // The cache outlives a single test, and the construction errors appear just on the first request
  // in the process. Another test using this value earlier would leave the log empty here.
  E::Type const value = static_cast<E::Type>(14); // asked for nowhere else
  CMeshElementBasis const* basis = mapper.Inquire_Basis(value);
  ASSERT_NE(basis, nullptr);
  EXPECT_EQ(basis->Inquire_Type(), value);
  EXPECT_EQ(basis->Inquire_NumShapeFunctions(), 0);
  std::string const unknown = ":  Unknown element type 14\n";
  // Seven errors in the order the constructor meets them. The node count is asked for twice, and
  // each of the two failures that print a type name is preceded by the error from looking that
  // name up.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "CMeshElement::Type_Inquire_NumVertices" + unknown, "CMeshElement::Type_Inquire_NumVertices" + unknown,
              "CMeshElement::Type_Inquire_Description" + unknown,
              "CMeshElementBasis::Assign_Parameters:  UnknownCMeshElementType not supported when computing parameters!\n",
              "CMeshElement::Type_Inquire_LinearEquivalent" + unknown, "CMeshElement::Type_Inquire_Description" + unknown,
              "CMeshElementBasis::CMeshElementBasis:  UnknownCMeshElementType not supported when modifying "
              "lagMonomials_!\n"}));
  log.Forget();
  EXPECT_EQ(mapper.Inquire_Basis(value), basis);
  EXPECT_TRUE(log.Messages().empty());
  // Another test may already have requested these two, so what the first call logs is not checked;
  // the silence of the second call holds either way.
  for (E::Type type : {E::NoType, E::AnyFace})
  {
    CMeshElementBasis const* empty = mapper.Inquire_Basis(type);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Inquire_NumShapeFunctions(), 0);
    log.Forget();
    EXPECT_EQ(mapper.Inquire_Basis(type), empty);
    EXPECT_TRUE(log.Messages().empty());
  }
}

// The known types are looked up and evaluated once before the threads start, which gives reference
// values and fills the cache. The value 15 is then the entry the threads compete to create.
TEST(CMeshElementBasisMapper, LookupsAndEvaluationsFromSeveralThreads)
{
  RecordingErrorHandler log;
  CMeshElementBasisMapper& mapper = CMeshElementBasisMapper::Singleton();
  double const p[3] = {0.2, 0.3, 0.4};
  std::vector<std::vector<double>> expected;
  for (E::Type type : elementTypes)
  {
    CMeshElementBasis const* basis = mapper.Inquire_Basis(type);
    expected.emplace_back(basis->Inquire_NumShapeFunctions());
    basis->Evaluate(p, expected.back().data());
  }
  // Every thread also asks for one value never asked before, all at once.
  E::Type const fresh = static_cast<E::Type>(15);
  int const numThreads = 6;
  // Start gate: a thread spins until all six have arrived, which makes the first requests for the
  // fresh value likely to overlap.
  std::atomic<int> ready(0);
  // One element per thread, here and in mismatches, so the threads write to separate objects and
  // need no lock. The vectors are sized beforehand and do not grow.
  std::vector<CMeshElementBasis const*> freshBases(numThreads, nullptr);
  std::vector<int> mismatches(numThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < numThreads; ++t)
    threads.emplace_back([&, t]() {
      ready.fetch_add(1);
      while (ready.load() < numThreads)
        std::this_thread::yield();
      freshBases[t] = mapper.Inquire_Basis(fresh);
      for (int round = 0; round < 50; ++round)
        for (std::size_t i = 0; i < elementTypes.size(); ++i)
        {
          double values[CMeshElementBasis::maxShapeFunctions];
          CMeshElementBasis const* basis = mapper.Inquire_Basis(elementTypes[i]);
          basis->Evaluate(p, values);
          // Compared exactly: the same basis with the same parameter has to repeat the same
          // arithmetic, so a difference in the last bit already counts as a mismatch.
          for (std::size_t k = 0; k < expected[i].size(); ++k)
            mismatches[t] += values[k] != expected[i][k];
        }
    });
  // Joining comes before the results are read; the expectations then run on the main thread.
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < numThreads; ++t)
  {
    EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    // Had two threads each kept a basis of their own, at least one pointer would differ from the
    // cached one.
    EXPECT_EQ(freshBases[t], mapper.Inquire_Basis(fresh)) << "thread " << t;
  }
}
