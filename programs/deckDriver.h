/*
 * What the framework test drivers deckTest and meshedDeckTest share: the start (banner
 * and command line), the boundary-condition tuple, the check of the problem's "cmean"
 * value and the deck steps of the "deckAIM" module, driven through the framework's
 * client calls (orvant/orvant.h).
 *
 * Contract:
 *  - Every report goes to the `out` stream given; nothing throws.
 *  - Statuses are the framework's (0 success), or kCmeanStatus from checkCmean.
 *  - The tuple's texts are the kernel's (KV_alloc, KV_strdup) and released with KV_free
 *    when its holder goes; the framework copies what it is set to.
 *  - The deck steps change the process's current directory for a moment and restore it.
 */
#ifndef PROGRAMS_DECKDRIVER_H
#define PROGRAMS_DECKDRIVER_H

#include <cstdio>
#include <string>

#include "orvant/orvant.h"

namespace programs
{

// The size of the analysis-path buffer: a path must be shorter.
constexpr std::size_t kAnalysisPathSize = 260;
// The status of a "cmean" of the wrong type or length.
constexpr int kCmeanStatus = -306;
// The problem's model file, relative to the folder the drivers run in.
constexpr const char* kModelFile = "../lthrData/cfdMultiBody.lthr";

// Prints the banner of `program` and reads the command line into `path`. Returns -1
// when the driver goes on, otherwise its exit status (1: usage or a path too long).
int startDriver(const char* program, int argc, const char* const argv[], std::string& path,
                std::FILE* out);

// The three (name, value) pairs of the boundary conditions: six kernel-allocated texts,
// made on first use and released when the holder goes.
class BoundaryConditionTuple
{
public:
  BoundaryConditionTuple() = default;
  BoundaryConditionTuple(const BoundaryConditionTuple&) = delete;
  BoundaryConditionTuple& operator=(const BoundaryConditionTuple&) = delete;
  ~BoundaryConditionTuple() { release(); }

  // The texts, name and value of each pair; null when the kernel has no memory.
  char** texts();
  void release();

private:
  char** texts_ = nullptr;
};

// Checks what orvant_getValue gave of "cmean": a real of length 1 is announced and
// stored in `value` (status 0); anything else is reported, status kCmeanStatus.
int checkCmean(int type, int length, const void* data, double& value, std::FILE* out);

// The deck steps on the loaded deck module: its inputs, pre-analysis, the visit of the
// analysis directory and post-analysis with the owner record. A directory that cannot be
// entered ends the steps after its message, with status 0 and no post-analysis.
int runDeckSteps(orvantObject* deck, const orvantOwner& owner, const std::string& path,
                 BoundaryConditionTuple& tuple, std::FILE* out);

} // namespace programs

#endif
