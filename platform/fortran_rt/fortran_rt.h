// The whole run time in one include: fixed-length texts, 1-based array views, items and
// targets, formatted and list-directed records, file units and the console.
#ifndef FORTRAN_RT_FORTRAN_RT_H
#define FORTRAN_RT_FORTRAN_RT_H

#include "fortran_rt/Array1.h"
#include "fortran_rt/FixedText.h"
#include "fortran_rt/Format.h"
#include "fortran_rt/Items.h"
#include "fortran_rt/ListDirected.h"
#include "fortran_rt/RuntimeErrors.h"
#include "fortran_rt/Units.h"

#endif
