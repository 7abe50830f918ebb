#pragma once

#include <utility>

// The base of a case table's row, whose setters name the field each value goes into,
// so that a row reads Case("About").Installed().Offset(kAbout) rather than
// {"About", true, 1, false}:
//
//   struct Case : NamedFields<Case>
//   {
//       Case& Offset(UINT value) { return Set(offset, value); }
//       UINT offset = 0;
//   };
template <class Row>
class NamedFields
{
protected:
    template <class Field, class Value>
    Row& Set(Field& field, Value&& value)
    {
        field = std::forward<Value>(value);
        return static_cast<Row&>(*this);
    }
};
