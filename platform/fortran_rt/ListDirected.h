// List-directed ("free-format") records: the text of a list-directed write, and the
// reading of values from lines.
//
// Output contract (list_record):
//  - The record starts with one blank. Texts are written as they are (a FixedText with
//    its trailing blanks); each item after the first is preceded by one blank, except
//    between two texts and after a text that already ends in a blank.
//  - Integers are written in decimal. Reals are written with the fewest significant
//    digits that read back to the same value in their own precision (single or double),
//    in fixed-point form with at least one decimal ("0.5", "100.0", "-2.25") for
//    magnitudes from 1e-5 up to below 1e15, otherwise in exponent form ("1.5E-07",
//    "2.0E+20"); NaN and infinities as "NaN", "Infinity", "-Infinity".
//
// Input contract (read_list):
//  - A read starts at a new line and takes values from as many lines as it needs; the
//    rest of the last line it touched is skipped. Blank lines hold no values and are
//    passed over.
//  - Values are separated by blanks, tabs or a comma (with any blanks around it). Two
//    commas with nothing between them, or a comma before the first value of the read,
//    give a null value: that target keeps what it held. A slash ends the read; the
//    remaining targets keep what they held.
//  - A text value is one word, ending at a blank, comma or slash, unless it is quoted
//    with ' or " (a doubled quote inside stands for one; the quotes end at the line's
//    end when unmatched). A FixedText target is padded or cut to its length.
//  - Integers are written as integers (optional sign, digits) and must fit in an int.
//    Reals are an optional sign, digits with an optional decimal point, and an optional
//    exponent with E, D or Q (upper or lower case): "3", "-.5", "1.", "2.5E-3", "1d0";
//    "NaN", "Inf" and "Infinity" are accepted too. A single-precision target gets the
//    value rounded once from the decimal text.
//  - No further line while values are still needed throws EndOfFile; a value that does
//    not suit its target throws InputError naming the source, the line and the value.
#ifndef FORTRAN_RT_LISTDIRECTED_H
#define FORTRAN_RT_LISTDIRECTED_H

#include <string>
#include <string_view>
#include <vector>

#include "fortran_rt/Items.h"

namespace fortran_rt
{

std::string list_record(const std::vector<Item>& items);

// The list-directed form of one real, without the separating blank.
std::string list_real(double value);
std::string list_real(float value);

// A sequence of lines to read from: a file unit or a text.
class LineSource
{
public:
  virtual ~LineSource() = default;
  // The next line without its line end; false at the end of the data.
  virtual bool next_line(std::string& line) = 0;
  // Names the source and its current line for messages: "<name>, line <n>".
  virtual std::string where() const = 0;
};

// The lines of a text held in memory (an internal file), split at line feeds.
class TextLines : public LineSource
{
public:
  explicit TextLines(std::string text, std::string name = "internal text");
  bool next_line(std::string& line) override;
  std::string where() const override;

private:
  std::string text_;
  std::string name_;
  std::size_t pos_ = 0;
  int line_ = 0;
};

void read_list(LineSource& source, const std::vector<ListTarget>& targets);

} // namespace fortran_rt

#endif
