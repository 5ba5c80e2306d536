// Empties an array of counted references so that the objects it held are destroyed only after the
// array itself is consistent again: a destructor that reaches back into the array's owner then
// sees an empty array, never one half torn down.
#pragma once

#include "TarnArray.h"

template <class T>
void ReleaseAll(Array<T>& array)
{
    Array<T> released(array);
    array.SetSize(0);
}
