// BooleanOp: the operation of a Boolean of two curved models: 0 Union, 1 Intersection,
// 2 Subtraction (the tool taken away from the model).
#ifndef RQ_CURVED_BOOLEANOP_H
#define RQ_CURVED_BOOLEANOP_H

namespace RQ
{

enum BooleanOp : int
{
  Union = 0,
  Intersection = 1,
  Subtraction = 2
};

} // namespace RQ

#endif
