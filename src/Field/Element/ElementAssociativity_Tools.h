// What the element DOF maps and their builders of every dimension share besides their
// storage: the record of a check's texts, the raising of a failed check, the texts that
// name one kind of DOF (nodes, edges, areas, faces or the cell interior) in the checks
// and dumps of a builder or a map, the one list of a builder's numbers, and
// the writing of a dump's list lines.
//
// Each dimension keeps its own table of these records (the texts differ from dimension
// to dimension in small ways that callers see); the shared code reads the texts from
// the table and never spells one of its own.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITY_TOOLS_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITY_TOOLS_H

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace VARN
{

// The DOF map of one element and its builder, one specialisation per topology.
template<class TopoDim, class Topology> class ElementAssociativity;
template<class TopoDim, class Topology> class ElementAssociativityConstructor;

namespace ElementAssociativityDetail
{

// The condition text of a check and its printf-style detail over up to two ints
// (nullptr: the check carries its condition text alone).
struct CheckText
{
  const char* condition;
  const char* detail;
};

// Throws AssertionException with the condition text alone, or with the detail formatted
// from a and b (a format with one conversion reads a only).
[[noreturn]] void raise(const CheckText& text, int a, int b);

inline void check(bool ok, const CheckText& text, int a = 0, int b = 0)
{
  if (!ok)
    raise(text, a, b);
}

// One kind of DOF in a builder: its dump labels and the texts of its checks.
struct ConstructorKindTexts
{
  const char* countLabel;       // header field, "  nNode_ = "
  const char* listLabel;        // "nodeList ="
  const char* flagLabel;        // "isSetNodeGlobalMapping ="
  const char* flagCondition;    // "isSetNodeGlobalMapping_[n]"
  const char* globalDetail;     // detail of the single-entry accessor (nodeGlobal)
  CheckText setArray;           // count test of the array setter
  CheckText setVector;          // size test of the vector setter
  CheckText getArray;           // count test of the getter
  const char* getEntryDetail;   // detail of the getter's entry test
  const char* wholeEntryDetail; // detail of the entry test of getGlobalMapping
};

// One kind of DOF in a finished map.
struct KindTexts
{
  const char* countLabel; // header field, nullptr when the header leaves the count out
  const char* listLabel;  // "nodeList ="
  CheckText getArray;     // count test of the getter
};

// A builder's numbers (and a finished map's while they are gathered), all kinds in one
// list: up to InlineCount of them kept in the object itself, a longer list in one array
// of its own. Copies are deep; the content after reshape is unspecified until written.
class GlobalList
{
public:
  static const int InlineCount = 8;

  GlobalList() = default;
  GlobalList(const GlobalList& other) { *this = other; }
  GlobalList(GlobalList&& other) noexcept { swap(other); }
  GlobalList& operator=(const GlobalList& other)
  {
    if (this == &other)
      return *this;
    GlobalList copy;
    copy.reshape(other.size_);
    std::copy(other.data(), other.data() + other.size_, copy.data());
    swap(copy);
    return *this;
  }
  GlobalList& operator=(GlobalList&& other) noexcept
  {
    swap(other);
    return *this;
  }

  // Room for n numbers.
  void reshape(int n)
  {
    std::unique_ptr<int[]> heap = n > InlineCount ? std::make_unique<int[]>(n) : nullptr;
    heap_.swap(heap);
    size_ = n;
  }
  void swap(GlobalList& other) noexcept
  {
    std::swap(size_, other.size_);
    std::swap(inline_, other.inline_);
    heap_.swap(other.heap_);
  }

  int size() const { return size_; }
  int* data() { return size_ > InlineCount ? heap_.get() : inline_; }
  const int* data() const { return size_ > InlineCount ? heap_.get() : inline_; }

private:
  int size_ = 0;
  int inline_[InlineCount] = {};
  std::unique_ptr<int[]> heap_;
};

// indent, label, then " " and each entry, then end; the line ends with a flush.
void writeList(std::ostream& out, const std::string& indent, const char* label,
               const std::vector<int>& entries, const char* end);
void writeList(std::ostream& out, const std::string& indent, const char* label, const int* entries, int n,
               const char* end);
void writeList(std::ostream& out, const std::string& indent, const char* label,
               const std::vector<bool>& flags, const char* end);

} // namespace ElementAssociativityDetail

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITY_TOOLS_H
