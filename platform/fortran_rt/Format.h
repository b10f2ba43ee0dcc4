// Formatted output: a format text such as "(A, I2, 2X, 6(F19.16,1X))" applied to a list
// of items gives the records (lines) that a formatted write produces.
//
// Contract:
//  - Edit descriptors: A and Aw (text), Iw and Iw.m (integer; I0 is the minimal width),
//    Fw.d (fixed-point real), nX (n blanks), / (ends the record), quoted literals ('..'
//    or "..", a doubled quote stands for one), repeat counts before a descriptor, a slash
//    or a parenthesised group (nested to any depth). Commas between descriptors are
//    optional.
//  - Format control: data descriptors take the items in order; literals, blanks and
//    slashes are written until the next data descriptor that finds no item left, or the
//    end of the format. When items remain at the end of the format, the record ends and
//    control goes back to the last top-level group (with its repeat count), or to the
//    start when there is none. A format with two slashes and no items gives three empty
//    records; "(A)" with no items gives one empty record.
//  - Aw: a text longer than w gives its first w characters, a shorter one is
//    right-justified. A alone writes the whole text, trailing blanks included.
//  - Iw: right-justified, minus sign for negative values; a value that does not fit in w
//    characters gives w asterisks.
//  - Fw.d: the value rounded to d decimals (to nearest, ties to even on the exact binary
//    value; single precision is widened exactly first), right-justified; the "0" before
//    the decimal point is written when it fits and dropped when only that makes the
//    value fit; a value that still does not fit gives w asterisks. A value that rounds to
//    zero is written without a minus sign. NaN is written "NaN" and infinities
//    "Infinity" or "Inf" (with their sign), right-justified, when they fit.
//  - nX writes n blanks, also at the end of a record.
//  - An unparsable format, an item that does not suit its descriptor (a real for I, a
//    text for F, a number for A), or a format whose repeated part has no data
//    descriptor while items remain throws FormatError.
#ifndef FORTRAN_RT_FORMAT_H
#define FORTRAN_RT_FORMAT_H

#include <string>
#include <string_view>
#include <vector>

#include "fortran_rt/Items.h"

namespace fortran_rt
{

std::vector<std::string> format_records(std::string_view format, const std::vector<Item>& items);

// A formatted write into one text (an internal write): the single record. A format
// that produces more than one record throws FormatError.
std::string format_text(std::string_view format, const std::vector<Item>& items);

// The single edits, as the descriptors Iw.m and Fw.d write them.
std::string edit_integer(long long value, int w, int m = 1);
std::string edit_fixed(double value, int w, int d);

} // namespace fortran_rt

#endif
