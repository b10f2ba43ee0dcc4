// What the stand-in's units share: the versions it reports and the failure control that
// every routine with a status consults first.
#ifndef AFLR_AFLRINTERNAL_H
#define AFLR_AFLRINTERNAL_H

#include "aflr/aflr.h"

#define AFLR_STANDIN_VERSION_DATE "12/01/26"
#define AFLR_STANDIN_AFLR2_VERSION "9.15.1"
#define AFLR_STANDIN_AFLR3_VERSION "16.32.4"
#define AFLR_STANDIN_AFLR4_VERSION "10.4.2"

namespace aflr_standin
{
// The status to return when a failure of routine was requested (and forgets it), else 0.
INT_ failing(const char* routine);
} // namespace aflr_standin

#endif // AFLR_AFLRINTERNAL_H
