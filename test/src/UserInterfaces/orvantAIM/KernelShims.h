// Kernel answers that the wake tests force: this test program defines KV_imprintBody,
// KV_indexBodyTopo and KV_isSame in front of the kernel's, so that the plug-ins it loads reach them too. Unless
// told otherwise they pass the call on to the kernel.
#ifndef TEST_USERINTERFACES_ORVANTAIM_KERNELSHIMS_H
#define TEST_USERINTERFACES_ORVANTAIM_KERNELSHIMS_H

#include <utility>
#include <vector>

#include "kelvane/kelvane.h"

namespace waketest
{

// KV_imprintBody of this body fails with KV_CONSTERR (null: none).
extern kvo failImprintOf;
// KV_indexBodyTopo answers this when it is not 0.
extern int indexAnswer;
// KV_isSame answers 0 for these pairs, in either order.
extern std::vector<std::pair<kvo, kvo>> forcedSame;

} // namespace waketest

#endif
