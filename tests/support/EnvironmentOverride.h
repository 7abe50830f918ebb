#pragma once

#include <windows.h>

#include <string>

// Sets one variable of this process's environment, which the loaded DLL shares,
// and puts the old value back when it goes. A null value removes the variable.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const wchar_t* name, const wchar_t* value) : name_(name)
    {
        const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
        had_ = size != 0;
        if (had_)
        {
            saved_.resize(size);
            saved_.resize(::GetEnvironmentVariableW(name, &saved_[0], size));
        }
        ::SetEnvironmentVariableW(name, value);
    }
    ~EnvironmentOverride() { ::SetEnvironmentVariableW(name_.c_str(), had_ ? saved_.c_str() : nullptr); }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::wstring name_;
    std::wstring saved_;
    bool had_ = false;
};
