#pragma once
// The loop's thread and the check on loop-only entry points.
//
// Events, the display list, the save store and the picture cache's loop side
// belong to the thread that runs the frame loop. In debug and sanitizer
// builds (MARBEK_THREAD_CHECKS) each such entry point starts with
// RT_LOOP_ONLY("Class::call"): a call from another thread stops the program
// with a message naming the call and the thread. The check is a compare of
// thread ids; release builds leave it out.
#include <thread>

namespace rt {

// The loop's thread: the one that made the loop, or that reset it last.
void setLoopThread(std::thread::id id);
bool onLoopThread();

// Writes "<call> is loop-only but was called on thread <name> (<id>)" to
// standard error and aborts.
[[noreturn]] void loopOnlyCallOffLoop(const char* call);

}  // namespace rt

#if !defined(NDEBUG) || defined(MARBEK_THREAD_CHECKS)
#define RT_LOOP_THREAD_CHECKS 1
#define RT_LOOP_ONLY(call)                                      \
    do {                                                        \
        if (!::rt::onLoopThread()) ::rt::loopOnlyCallOffLoop(call); \
    } while (0)
#else
#define RT_LOOP_THREAD_CHECKS 0
#define RT_LOOP_ONLY(call) ((void)0)
#endif
