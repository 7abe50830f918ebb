#pragma once

#include <utility>

// The base of a case table's row that is built by name: each of the row's setters,
// as `LintCase& ExitsWith(DWORD code) { return Set(&LintCase::exitCode, code); }`,
// names the field it gives a value and returns the row for the next one. The field
// may be one the row inherits.
template <class Case>
struct CaseBuilder
{
    template <class Field, class Owner, class Value>
    Case& Set(Field Owner::*field, Value&& value)
    {
        Case& row = static_cast<Case&>(*this);
        row.*field = std::forward<Value>(value);
        return row;
    }
};
