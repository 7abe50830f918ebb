#include "support/Thread.h"

#include <gtest/gtest.h>

#include <utility>

Thread::Thread(std::function<void()> body)
    : body_(std::move(body)), handle_(::CreateThread(nullptr, 0, Run, this, 0, nullptr))
{
    if (!handle_)
        ADD_FAILURE() << "CreateThread failed, error " << ::GetLastError();
}

void Thread::Join()
{
    if (!handle_)
        return;
    ::WaitForSingleObject(handle_.Get(), INFINITE);
    handle_.Reset();
}

DWORD WINAPI Thread::Run(void* parameter)
{
    static_cast<Thread*>(parameter)->body_();
    return 0;
}
