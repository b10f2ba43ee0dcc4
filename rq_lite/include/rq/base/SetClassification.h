// SetClassification: where a point, a loop or a shell lies with respect to a set (a face's
// loops, a shell, a region): inside, on its boundary, or outside. A plain value, safe in
// any thread.
#ifndef RQ_BASE_SETCLASSIFICATION_H
#define RQ_BASE_SETCLASSIFICATION_H

namespace RQ
{

enum SetClassification
{
  SetClassification_In = 0,
  SetClassification_On = 1,
  SetClassification_Out = 2
};

} // namespace RQ

#endif
