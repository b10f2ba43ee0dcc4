// The per-thread root finder and its release: one system per thread, reused by every
// call and only growing; Session::Flush destroys the calling thread's one, so that the
// next call builds a new one, and leaves other threads' systems alone; threads find
// roots side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "rq/base/Polynomial.h"
#include "rq/base/PolynomialSystem.h"
#include "rq/base/Session.h"

using RQ::Interval;
using RQ::PolynomialSystem;
using RQ::Session;

namespace
{

class SessionTest : public RQTest::ModelSizeGuard
{
};

// The product of (x - r) over the roots, in the power basis.
std::vector<double> FromRoots(std::vector<double> const& roots)
{
  std::vector<double> c = {1.0};
  for (double r : roots)
  {
    std::vector<double> next(c.size() + 1, 0.0);
    for (std::size_t i = 0; i < c.size(); i++)
    {
      next[i] -= r * c[i];
      next[i + 1] += c[i];
    }
    c = next;
  }
  return c;
}

// Finds the roots of the product over [0, 1]; true when exactly those were found.
bool FindsRoots(std::vector<double> const& expected)
{
  std::vector<double> const c = FromRoots(expected);
  std::vector<double> roots(expected.size());
  int count = 0;
  RQ::Polynomial::FindRoots(c.data(), static_cast<int>(expected.size()), Interval(0.0, 1.0), roots.data(),
                            &count);
  if (count != static_cast<int>(expected.size()))
    return false;
  for (int i = 0; i < count; i++)
    if (std::fabs(roots[i] - expected[i]) > 1e-8)
      return false;
  return true;
}

// Lets a group of threads wait for each other.
class Rendezvous
{
public:
  explicit Rendezvous(int parties) : parties_(parties) {}
  void Wait()
  {
    std::unique_lock<std::mutex> lock(mutex_);
    int const round = round_;
    if (++arrived_ == parties_)
    {
      arrived_ = 0;
      round_++;
      all_.notify_all();
      return;
    }
    all_.wait(lock, [&] { return round_ != round; });
  }

private:
  std::mutex mutex_;
  std::condition_variable all_;
  int parties_;
  int arrived_ = 0;
  int round_ = 0;
};

} // namespace

TEST_F(SessionTest, EachThreadReusesItsSystemUntilFlushed)
{
  Session::Flush();
  PolynomialSystem* first = PolynomialSystem::CreateOrDestroyInstance(false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Inquire_AllocatedDegree(), 0);

  EXPECT_TRUE(FindsRoots({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
  EXPECT_EQ(PolynomialSystem::CreateOrDestroyInstance(false), first);
  EXPECT_EQ(first->Inquire_AllocatedDegree(), 6);
  EXPECT_TRUE(FindsRoots({0.25, 0.75}));
  EXPECT_EQ(PolynomialSystem::CreateOrDestroyInstance(false), first);
  EXPECT_EQ(first->Inquire_AllocatedDegree(), 6); // only grows

  Session::Flush();
  PolynomialSystem* fresh = PolynomialSystem::CreateOrDestroyInstance(false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Inquire_AllocatedDegree(), 0); // a new system
  EXPECT_TRUE(FindsRoots({0.5}));
  EXPECT_EQ(fresh->Inquire_AllocatedDegree(), 1);

  EXPECT_EQ(PolynomialSystem::CreateOrDestroyInstance(true), nullptr);
  Session::Flush(); // nothing to release
  EXPECT_TRUE(FindsRoots({0.5}));
}

TEST_F(SessionTest, ThreadsFindRootsWithTheirOwnSystems)
{
  int const threads = 4;
  RQTest::RecordingHandler handler;
  Rendezvous rendezvous(threads);
  std::mutex mutex;
  std::vector<PolynomialSystem*> systems(threads, nullptr);
  std::vector<int> failures(threads, 0);
  std::vector<int> degreesAfterFlush(threads, -1);

  auto work = [&](int t) {
    // Polynomials of degrees 1 to 5 with roots that differ per thread.
    auto findSome = [&](int rounds) {
      for (int k = 0; k < rounds; k++)
      {
        std::vector<double> roots;
        for (int i = 0; i <= (k + t) % 5; i++)
          roots.push_back((i + 1) / 7.0 + 0.01 * t);
        if (!FindsRoots(roots))
          failures[t]++;
      }
    };
    findSome(40);
    PolynomialSystem* mine = PolynomialSystem::CreateOrDestroyInstance(false);
    {
      std::lock_guard<std::mutex> lock(mutex);
      systems[t] = mine;
    }
    rendezvous.Wait(); // every system is alive here
    if (t == 0)
      Session::Flush();
    rendezvous.Wait();
    {
      PolynomialSystem* now = PolynomialSystem::CreateOrDestroyInstance(false);
      std::lock_guard<std::mutex> lock(mutex);
      degreesAfterFlush[t] = now->Inquire_AllocatedDegree();
      if (t != 0 && now != mine)
        failures[t] += 1000;
    }
    findSome(40);
  };

  std::vector<std::thread> pool;
  for (int t = 0; t < threads; t++)
    pool.emplace_back(work, t);
  for (std::thread& thread : pool)
    thread.join();

  EXPECT_EQ(std::set<PolynomialSystem*>(systems.begin(), systems.end()).size(), static_cast<std::size_t>(threads));
  EXPECT_EQ(failures, std::vector<int>(threads, 0));
  // The flushing thread got a new system; the others kept theirs.
  EXPECT_EQ(degreesAfterFlush, (std::vector<int>{0, 5, 5, 5}));
  EXPECT_TRUE(handler.Messages().empty());
}
